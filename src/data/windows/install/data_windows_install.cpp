// Compiled into every program that links the data module's windows, so that
// linking them is what installs them.
#include "data/windows/data_windows.h"

namespace {
[[maybe_unused]] const bool g_installed = (dmwindows::installDataWindows(), true);
}
