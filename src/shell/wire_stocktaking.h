#pragma once

// The stock-count windows in the shell: the blind count (also in consignment
// mode), the interim count, the stock valuation export and the shelf
// addresses.

namespace shell {

class WindowRegistry;
void wireStocktaking(WindowRegistry& reg);

} // namespace shell
