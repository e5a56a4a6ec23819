#pragma once

// The filter bar's "Limit": switching the row limit off asks first, as the
// whole list may take long to fetch.

class TDM;

namespace master {

// True when the user agrees to list every row.
bool askDataRecLimitOff(TDM& dm);

} // namespace master
