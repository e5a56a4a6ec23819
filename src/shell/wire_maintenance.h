#pragma once

// The maintenance windows in the shell: backup (also the archiving item,
// which saves into the temporary folder without asking for a name),
// restore, the SQL console, the opening documents and the average-cost
// check, the language-text editor and the audit-log list, the turnover
// closing list, and the maker's windows: version information, the error
// report and the compliance declaration.

namespace shell {

class WindowRegistry;
void wireMaintenance(WindowRegistry& reg);

} // namespace shell
