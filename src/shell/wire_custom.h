#pragma once

// The customer modules' windows in the shell, one block per module.

namespace shell {

class WindowRegistry;
void wireCustom(WindowRegistry& reg);

} // namespace shell
