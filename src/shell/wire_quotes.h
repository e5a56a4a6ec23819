#pragma once

// The quote print in the shell: the options window the dispatcher asks, and
// the main window's composite quote (one job, or one preview window).

namespace shell {

class WindowRegistry;
void wireQuotes(WindowRegistry& reg);

} // namespace shell
