// Linked into every program that links the document-entry windows, so that
// linking them is what installs them.
#include "documents/entry/window/entry_windows_impl.h"

// Every program linking the library asks the linker for this symbol.
extern "C" const bool lumaro_entry_windows_install = (documents::entry::installEntryWindows(), true);
