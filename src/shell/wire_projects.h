#pragma once

// The project windows in the shell: the three code tables (also as pickers)
// and the summary window.

namespace shell {

class WindowRegistry;
void wireProjects(WindowRegistry& reg);

} // namespace shell
