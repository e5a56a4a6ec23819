#pragma once

// The query export and the imports in the shell: the three windows, the
// export runner every master and list window's "Export" calls, and the
// import runner behind their "Import".

namespace shell {

class WindowRegistry;
void wireImportExport(WindowRegistry& reg);

} // namespace shell
