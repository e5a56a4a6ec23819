// Linked into every program that links the window side of the platform, so
// that its boxes are on screen unless a test or a batch run installs others.
#include "platform/widgets/screen_dialog_service.h"

// Every program linking the library asks the linker for this symbol.
extern "C" const bool lumaro_screen_dialogs_install = (platform::widgets::installScreenDialogs(), true);
