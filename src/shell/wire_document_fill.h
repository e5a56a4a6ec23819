#pragma once

// The windows of the main menu the document-entry window opens (partner
// master, item master, picking documents), through the menu's dispatcher.

namespace shell {

class WindowRegistry;
void wireDocumentFill(WindowRegistry& reg);

} // namespace shell
