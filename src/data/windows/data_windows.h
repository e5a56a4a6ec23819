#pragma once

namespace dmwindows {

// Fills the data module's window seams (data/dm_windows.h) with this
// library's windows, and makes the on-screen dialog service the default.
// Every program linking the library runs it before main (install.cpp).
void installDataWindows();

} // namespace dmwindows
