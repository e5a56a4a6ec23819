#pragma once

// The stock-count windows in the shell: the blind count (also in consignment
// mode), the interim count and the stock valuation export.

namespace shell {

class WindowRegistry;
void wireStocktaking(WindowRegistry& reg);

} // namespace shell
