#pragma once

// The label windows in the shell: the designer, the layout picker, the
// staging dialog and windows, and the label staging of the item and
// document-entry windows.

namespace shell {

class WindowRegistry;
void wireLabels(WindowRegistry& reg);

} // namespace shell
