// Linked into every program that links the data module's windows, so that
// linking them is what installs them.
#include "data/windows/data_windows.h"

// Every program linking the library asks the linker for this symbol.
extern "C" const bool lumaro_data_windows_install = (dmwindows::installDataWindows(), true);
