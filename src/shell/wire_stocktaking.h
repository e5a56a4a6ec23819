#pragma once

// The stock-count windows in the shell: the blind count (also in consignment
// mode) and the interim count.

namespace shell {

class WindowRegistry;
void wireStocktaking(WindowRegistry& reg);

} // namespace shell
