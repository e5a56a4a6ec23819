// Compiled into every program that links the window side of the platform, so
// that its boxes are on screen unless a test or a batch run installs others.
#include "platform/widgets/screen_dialog_service.h"

namespace {
[[maybe_unused]] const bool g_installed = (platform::widgets::installScreenDialogs(), true);
}
