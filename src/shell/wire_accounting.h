#pragma once

// The accounting export window in the shell.

namespace shell {

class WindowRegistry;
void wireAccounting(WindowRegistry& reg);

} // namespace shell
