/*
 * Registers the stock-count and shelf windows, and wires the shelf viewers into the places that
 * open them. The item window reaches its viewer through items::tetelAblakok(), the document lists
 * reach theirs through a named operation. Both roads follow the same steps: find the window by
 * name, write the codes into its public fields, then show it modally. The blind count is the one
 * window here whose registration has a step that reads the menu item.
 */
#include "shell/wire_stocktaking.h"

#include "data/dm_connection.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "items/tetel_ablakok.h"
#include "planning/shelves/window/komissio_polcozas_form.h"
#include "planning/shelves/window/raktar_polc_form.h"
#include "planning/shelves/window/tetel_atrako_form.h"
#include "planning/shelves/window/tetel_raktar_polcrendszer_form.h"
#include "planning/stocktaking/window/leltar_dunelvolt_form.h"
#include "planning/stocktaking/window/pradomit_leltar_kezeles_form.h"
#include "planning/stocktaking/window/vakleltar_kezeles_form.h"
#include "shell/data_module.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireStocktaking(WindowRegistry& reg)
{
    // One window, two items: the consignment item opens it in consignment mode.
    reg.RegisterWindow(
        QStringLiteral("TVakleltar_kezelesForm"), OnDataModule<planning::stocktaking::TVakleltar_kezelesForm>,
        [](QWidget* w, const MenuItemDef& item) {
            // The flag is assigned for both menu items, not just switched on. Otherwise a window
            // once opened for consignment would stay in that mode when the other item opened it.
            // The comparison is case-sensitive: "Bizomanyos" gives true, any other preset gives
            // false.
            if (auto* f = qobject_cast<planning::stocktaking::TVakleltar_kezelesForm*>(w))
                f->BizomanyosLeltar = QLatin1String(item.preset) == QLatin1String("Bizomanyos");
        });
    reg.RegisterWindow(QStringLiteral("TIdokozi_leltar_kezelesForm"),
                       OnDataModule<planning::stocktaking::TIdokozi_leltar_kezelesForm>);
    reg.RegisterWindow(QStringLiteral("Tleltar_dunelvoltForm"),
                       OnMainConnection<planning::stocktaking::Tleltar_dunelvoltForm>);
    reg.RegisterWindow(QStringLiteral("Traktar_polcForm"), OnDataModule<planning::shelves::Traktar_polcForm>);
    // The item window's stock grid opens the item's shelves in the row's warehouse.
    reg.RegisterWindow(QStringLiteral("Ttetel_raktar_polcrendszerForm"),
                       OnDataModule<planning::shelves::Ttetel_raktar_polcrendszerForm>);
    reg.RegisterWindow(QStringLiteral("Tratkar_mozgas_polcrendszerForm"),
                       OnDataModule<planning::shelves::Tratkar_mozgas_polcrendszerForm>);
    items::tetelAblakok().polcrendszer = [](int tetelKod, int raktarKod) {
        auto* form = qobject_cast<planning::shelves::Ttetel_raktar_polcrendszerForm*>(
            Windows().Window(QStringLiteral("Ttetel_raktar_polcrendszerForm")));
        // No window under that name, or one of another class, ends the call silently.
        if (!form) return;
        // Both codes are overwritten on each opening, so no item or warehouse is left from the
        // opening before. They must be in place before ShowModal.
        form->TetelKod = tetelKod;
        form->RaktarKod = raktarKod;
        ShowModal(form);
    };
    // The document lists' "Tételhez kapcsolódó polcadatok": the selected
    // line's shelf rows.
    documents::registers::RegisterFoBizonylatMuvelet(
        QStringLiteral("polcrendszer"), [](documents::registers::FoBizonylatKornyezet& env) {
            // 0 means that no line is selected, so there are no shelf rows to show.
            if (env.tetelKod == 0) return;
            auto* form = qobject_cast<planning::shelves::Tratkar_mozgas_polcrendszerForm*>(
                Windows().Window(QStringLiteral("Tratkar_mozgas_polcrendszerForm")));
            if (!form) return;
            // This viewer works from the selected document line, so one code is enough, while the
            // item window's viewer above needs an item and a warehouse.
            form->RmKod = env.tetelKod;
            ShowModal(form);
        });
    reg.RegisterWindow(QStringLiteral("Tkomissio_polcozasForm"),
                       OnDataModule<planning::shelves::Tkomissio_polcozasForm>);
    reg.RegisterWindow(QStringLiteral("TPradomitLeltar_kezelesForm"),
                       OnMainConnection<planning::stocktaking::TPradomitLeltar_kezelesForm>);
    reg.RegisterWindow(QStringLiteral("Ttetel_atrakoForm"), OnMainConnection<planning::shelves::Ttetel_atrakoForm>);
    items::tetelAblakok().atrako = [](int, int) { ShowModal(Windows().Window(QStringLiteral("Ttetel_atrakoForm"))); };
}

} // namespace shell
