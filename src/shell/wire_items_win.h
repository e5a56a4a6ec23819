#pragma once

// The item picker windows and the shortage note in the shell: registered,
// and wired into the item window's slots.

namespace shell {

class WindowRegistry;
void wireItemsWin(WindowRegistry& reg);

} // namespace shell
