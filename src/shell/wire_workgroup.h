#pragma once

// The workgroup windows in the shell: the file store and the linked files
// (opened by the partner, project and event windows).

namespace shell {

class WindowRegistry;
void wireWorkgroup(WindowRegistry& reg);
// The linked-files window on a partner, an event and a project (0 = none).
void openLinkedFiles(int partnerKod, int esemenyKod, int projektKod);

} // namespace shell
