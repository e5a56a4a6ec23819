#pragma once

// The item list, barcode and serial-register windows: registered, and wired
// into the item window's slots and the barcode prompt's road.

namespace shell {

class WindowRegistry;

void wireItemsList(WindowRegistry& reg);

} // namespace shell
