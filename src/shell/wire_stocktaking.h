#pragma once

// The stock-count windows in the shell: the blind count (also in consignment
// mode), the interim count, the count by shelf package, the stock valuation
// export, the shelf addresses and viewers, and the picking shelf assignment.

namespace shell {

class WindowRegistry;
void wireStocktaking(WindowRegistry& reg);

} // namespace shell
