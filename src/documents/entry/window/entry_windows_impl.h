#pragma once

namespace documents::entry {

// Fills the document-entry seams (entry_windows.h) with this library's
// windows (and the data module's windows below them). Every program linking
// the library runs it before main (install/).
void installEntryWindows();

} // namespace documents::entry
