/*
 * Registers three item windows by name and fills slots in two shared tables: the barcode prompt
 * and the item window's list, barcode and unit register actions. The registered windows are
 * fetched by name when a slot is called, not when it is filled, so the unit register may be
 * registered elsewhere. The item's barcode window and the item list are built on the stack instead
 * and last for one call.
 */
#include "shell/wire_items_list.h"

#include "items/tetel_ablakok.h"
#include "items/tetel_egyedi_form.h"
#include "items/tetel_form.h"
#include "items/tetel_lista_form.h"
#include "items/tetel_vonalkod_form.h"
#include "items/vonalkod_bekeres.h"
#include "items/vonalkod_form.h"
#include "planning/shelves/window/tetel_egyed_nyilvantarto_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireItemsList(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TTetel_egyediForm"), OnDataModule<items::TTetel_egyediForm>);
    reg.RegisterWindow(QStringLiteral("Ttetel_kizart_vonalkodokForm"),
                       OnDataModule<items::Ttetel_kizart_vonalkodokForm>);
    reg.RegisterWindow(QStringLiteral("TVonalkodForm"), OnDataModule<items::TVonalkodForm>);

    // Document entry and stocktaking ask for a barcode through this road.
    items::vonalkodBekeresAblak() = [](const items::VonalkodKeres& keres) {
        // A window that is not there and one of another class both become null in the cast, and
        // the caller then gets a default-built answer.
        auto* form = qobject_cast<items::TVonalkodForm*>(Windows().Window(QStringLiteral("TVonalkodForm")));
        return form ? form->bekeres(keres) : items::VonalkodValasz{};
    };

    items::TetelAblakok& a = items::tetelAblakok();
    a.vonalkodok = [](int tetelKod, int) {
        items::Ttetel_vonalkodForm form(shell::dataModule());
        form.megnyit(tetelKod);
    };
    // Both arguments are ignored. Existing() is asked instead of Window() because the filters
    // matter only if an item window is already there; without one the list keeps its own.
    a.tetelLista = [](int, int) {
        items::TTetel_ListaForm form(shell::dataModule());
        // The list starts from the item window's filters.
        if (auto* t = dynamic_cast<items::TTetelForm*>(Windows().Existing(QStringLiteral("TTetelForm"))))
            form.atvesz(t->torzs().szuro);
        form.exec();
    };
    // The item's units in the warehouse, to look at (no pick).
    a.egyedNyilvantarto = [](int tetelKod, int raktarKod) {
        auto* form = qobject_cast<planning::shelves::TTetel_egyed_nyilvantartoForm*>(
            Windows().Window(QStringLiteral("TTetel_egyed_nyilvantartoForm")));
        if (!form) return;
        // The unit picker of document lines uses the same registered window with KivalasztoMod on
        // and its own RmKod, so all four fields are set on each call and nothing carries over from
        // the last one.
        form->TetelKod = tetelKod;
        form->RaktarKod = raktarKod;
        form->RmKod = 0;
        form->KivalasztoMod = false;
        form->exec();
    };
}

} // namespace shell
