#pragma once

// The stock, movement and slow-moving lists in the shell: their windows.

namespace shell {

class WindowRegistry;
void wireLists(WindowRegistry& reg);

} // namespace shell
