#pragma once

// The consignment, serial-unit, price, item-code and partner lists and the
// shipping organiser in the shell.

namespace shell {

class WindowRegistry;
void wireListsTrade(WindowRegistry& reg);

} // namespace shell
