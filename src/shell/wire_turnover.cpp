/*
 * Registers the item turnover viewer and the item information window, and gives two callers a way
 * into the viewer. Both ways find the one registered viewer and end in its megnyit; they differ in
 * the partner and the caller kind they pass on.
 */
#include "shell/wire_turnover.h"

#include "documents/entry/session/entry_windows.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_info_ablak_form.h"
#include "items/tetel_mozgas_megjelenito_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

// Does nothing if the viewer cannot be found.
void forgalom(int tetelKod, int raktarKod, int partnerKod, int hivoFajta)
{
    auto* form = qobject_cast<items::Ttetel_mozgas_megjelenitoForm*>(
        Windows().Window(QStringLiteral("Ttetel_mozgas_megjelenitoForm")));
    if (form) form->megnyit(tetelKod, raktarKod, partnerKod, hivoFajta);
}

} // namespace

void wireTurnover(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Ttetel_mozgas_megjelenitoForm"),
                       OnDataModule<items::Ttetel_mozgas_megjelenitoForm>);
    reg.RegisterWindow(QStringLiteral("Ttetel_info_ablakForm"), OnDataModule<items::Ttetel_info_ablakForm>);
    // The item window keeps the partner filter of the previous opening.
    items::tetelAblakok().forgalmiAdatlap = [](int tetelKod, int raktarKod) {
        auto* form = qobject_cast<items::Ttetel_mozgas_megjelenitoForm*>(
            Windows().Window(QStringLiteral("Ttetel_mozgas_megjelenitoForm")));
        // The viewer's own PartnerKod is read and handed back to it, which is what keeps the
        // filter.
        if (form) form->megnyit(tetelKod, raktarKod, form->PartnerKod, 0);
    };
    // A document line: every partner, from the document's source warehouse.
    documents::entry::entryWindows().forgalmiAdatlap = [](int tetelKod, int raktarKod, int fajta) {
        // Partner 0 stands for no partner filter: item 12, warehouse 3 and kind 5 become
        // megnyit(12, 3, 0, 5).
        forgalom(tetelKod, raktarKod, 0, fajta);
    };
}

} // namespace shell
