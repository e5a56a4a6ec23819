#pragma once

// The cash windows in the shell: the cash desks and bank accounts (also the
// cash-means picker) and the cash and bank change entry of the thirteen
// "Pénzügy" items.

namespace shell {

class WindowRegistry;
void wireCash(WindowRegistry& reg);

} // namespace shell
