#pragma once

// The bulk item-change windows (on-sale flag, classification code, typical
// supplier), registered for their menu items.

namespace shell {

class WindowRegistry;

void wireBulkItems(WindowRegistry& reg);

} // namespace shell
