#pragma once

// The project windows in the shell: the three code tables (also as pickers),
// the summary window, the project master (the program's project picker and
// the partner window's list of one partner's projects) and the project list.

namespace shell {

class WindowRegistry;
void wireProjects(WindowRegistry& reg);

} // namespace shell
