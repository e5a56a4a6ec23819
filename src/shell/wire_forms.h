#pragma once

// Dot-matrix printing and the user-defined forms in the shell: the
// dispatcher's dot-matrix print and its screen view, and the windows of a
// user-defined form's print (its variables and the print controller).

namespace shell {

class WindowRegistry;
void wireForms(WindowRegistry& reg);

} // namespace shell
