#pragma once

// The invoice registers and the lists of uninvoiced documents in the shell.

namespace shell {

class WindowRegistry;
void wireRegisters(WindowRegistry& reg);

} // namespace shell
