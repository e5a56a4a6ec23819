// Compiled into every program that links the printing windows, so that
// linking them is what installs them.
#include "printing/window/print_windows_impl.h"

namespace {
[[maybe_unused]] const bool g_installed = (printing::installPrintWindows(), true);
}
