// Linked into every program that links the printing windows, so that
// linking them is what installs them.
#include "printing/window/print_windows_impl.h"

// Every program linking the library asks the linker for this symbol.
extern "C" const bool lumaro_print_windows_install = (printing::installPrintWindows(), true);
