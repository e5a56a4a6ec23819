#pragma once

// The tax authority's and the central bank's windows in the shell: the
// online-invoice log and the yearly rate refresh.

namespace shell {

class WindowRegistry;
void wireTax(WindowRegistry& reg);

} // namespace shell
