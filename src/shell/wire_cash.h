#pragma once

// The cash windows in the shell: the cash desks and bank accounts (also the
// cash-means picker), the cash and bank change entry of the thirteen
// "Pénzügy" items, the movement lines, the journal and the summary; and the
// program's cash voucher printer.

namespace shell {

class WindowRegistry;
void wireCash(WindowRegistry& reg);

} // namespace shell
