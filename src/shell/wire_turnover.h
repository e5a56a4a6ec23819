#pragma once

// The item turnover viewer and the item information window in the shell:
// registered, and wired into the item window and the document-entry window.

namespace shell {

class WindowRegistry;
void wireTurnover(WindowRegistry& reg);

} // namespace shell
