#pragma once

// The partner events and the contracts in the shell: the event kinds (also
// the kind picker), one partner's event log (the partner window's
// "Eseménynapló"), the event list, the contracts (the menu, the partner
// window and the recurring run open them) and the contract list.

namespace shell {

class WindowRegistry;
void wireEventsContracts(WindowRegistry& reg);
// Shows the contracts window for a partner (0: every partner).
void openContractsOf(int partnerKod);

} // namespace shell
