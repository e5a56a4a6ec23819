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

namespace shell {

void wireStocktaking(WindowRegistry& reg)
{
    // One window, two items: the consignment item opens it in consignment mode.
    reg.RegisterWindow(
        QStringLiteral("TVakleltar_kezelesForm"), [] { return new planning::stocktaking::TVakleltar_kezelesForm(shell::dataModule()); },
        [](QWidget* w, const MenuItemDef& item) {
            if (auto* f = qobject_cast<planning::stocktaking::TVakleltar_kezelesForm*>(w))
                f->BizomanyosLeltar = QLatin1String(item.preset) == QLatin1String("Bizomanyos");
        });
    reg.RegisterWindow(QStringLiteral("TIdokozi_leltar_kezelesForm"),
                       [] { return new planning::stocktaking::TIdokozi_leltar_kezelesForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tleltar_dunelvoltForm"), [] { return new planning::stocktaking::Tleltar_dunelvoltForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("Traktar_polcForm"), [] { return new planning::shelves::Traktar_polcForm(shell::dataModule()); });
    // The item window's stock grid opens the item's shelves in the row's warehouse.
    reg.RegisterWindow(QStringLiteral("Ttetel_raktar_polcrendszerForm"),
                       [] { return new planning::shelves::Ttetel_raktar_polcrendszerForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tratkar_mozgas_polcrendszerForm"),
                       [] { return new planning::shelves::Tratkar_mozgas_polcrendszerForm(shell::dataModule()); });
    items::tetelAblakok().polcrendszer = [](int tetelKod, int raktarKod) {
        auto* form = qobject_cast<planning::shelves::Ttetel_raktar_polcrendszerForm*>(
            Windows().Window(QStringLiteral("Ttetel_raktar_polcrendszerForm")));
        if (!form) return;
        form->TetelKod = tetelKod;
        form->RaktarKod = raktarKod;
        ShowModal(form);
    };
    // The document lists' "Tételhez kapcsolódó polcadatok": the selected
    // line's shelf rows.
    documents::registers::RegisterFoBizonylatMuvelet(
        QStringLiteral("polcrendszer"), [](documents::registers::FoBizonylatKornyezet& env) {
            if (env.tetelKod == 0) return;
            auto* form = qobject_cast<planning::shelves::Tratkar_mozgas_polcrendszerForm*>(
                Windows().Window(QStringLiteral("Tratkar_mozgas_polcrendszerForm")));
            if (!form) return;
            form->RmKod = env.tetelKod;
            ShowModal(form);
        });
    reg.RegisterWindow(QStringLiteral("Tkomissio_polcozasForm"), [] { return new planning::shelves::Tkomissio_polcozasForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TPradomitLeltar_kezelesForm"),
                       [] { return new planning::stocktaking::TPradomitLeltar_kezelesForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("Ttetel_atrakoForm"), [] { return new planning::shelves::Ttetel_atrakoForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    items::tetelAblakok().atrako = [](int, int) { ShowModal(Windows().Window(QStringLiteral("Ttetel_atrakoForm"))); };
}

} // namespace shell
