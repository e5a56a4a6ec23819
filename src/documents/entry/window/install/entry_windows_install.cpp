// Compiled into every program that links the document-entry windows, so that
// linking them is what installs them.
#include "documents/entry/window/entry_windows_impl.h"

namespace {
[[maybe_unused]] const bool g_installed = (documents::entry::installEntryWindows(), true);
}
