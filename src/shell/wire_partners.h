#pragma once

// The partner tools in the shell: the remark snippet store, the partner
// relations window and the windows the partner window's actions open.

namespace shell {

class WindowRegistry;
void wirePartners(WindowRegistry& reg);

} // namespace shell
