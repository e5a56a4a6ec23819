#include "shell/wire_document_fill.h"

#include "documents/entry/session/entry_windows.h"
#include "shell/menu_form.h"
#include "shell/window_registry.h"

namespace shell {

void wireDocumentFill(WindowRegistry&)
{
    // The dispatcher opens the item's window modally with the item's own
    // preparation, as the menu would.
    documents::entry::entryWindows().menuAblak = [](const QString& menuPont) {
        if (TMenuForm* menu = TMenuForm::instance()) menu->RunMenuItem(menuPont);
    };
}

} // namespace shell
