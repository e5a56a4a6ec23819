#pragma once

// The order windows in the shell: the customer-order table (also from the
// partner window) and the other order and stock-level windows.

namespace shell {

class WindowRegistry;
void wireOrders(WindowRegistry& reg);
// The customer-order analysis, the bulk storno windows and the order preparation.
void wireOrderAnalysis(WindowRegistry& reg);

} // namespace shell
