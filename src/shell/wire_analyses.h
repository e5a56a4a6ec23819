#pragma once

// The sales and purchase analyses in the shell: their windows and the agent
// picker their panels use.

namespace shell {

class WindowRegistry;
void wireAnalyses(WindowRegistry& reg);

} // namespace shell
