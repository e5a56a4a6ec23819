#pragma once

// The settings and user windows in the shell: the staff window (also the
// staff picker), the password change, the settings copy, the owner firm and
// the document languages.

namespace shell {

class WindowRegistry;
void wireSettings(WindowRegistry& reg);

} // namespace shell
