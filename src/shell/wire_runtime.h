#pragma once

namespace shell {

class WindowRegistry;

// The windows of the workstation's start: the start-up hints.
void wireRuntime(WindowRegistry& reg);

} // namespace shell
