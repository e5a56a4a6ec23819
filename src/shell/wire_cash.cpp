#include "shell/wire_cash.h"

#include "cash/desk/window/penzeszkoz_form.h"
#include "cash/desk/window/penzeszkoz_mozgasok_form.h"
#include "cash/desk/window/penzeszkoz_naplo_form.h"
#include "cash/desk/window/penzeszkoz_nevek_form.h"
#include "cash/desk/window/penztarbizonylat_nyomtatas_form.h"
#include "data/cash_service.h"
#include "data/pick_documents.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "shell/data_module.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"

namespace shell {

void wireCash(WindowRegistry& reg)
{
    // Every voucher booked anywhere (the change entry, a document or supplier
    // invoice paid at once, a storno) is printed on the cash voucher layout,
    // straight to the workstation's printer.
    dmcash::SetPenztarbizonylatPrinter(
        [](const IniFunct::PrintRequest& request) { cash::PrintPenztarbizonylat(shell::dataModule(), request); });
    reg.RegisterWindow(QStringLiteral("Tpenzeszkoz_nevekForm"), [] { return new cash::Tpenzeszkoz_nevekForm(shell::dataModule()); });
    app::services().picker<pick::PenzeszkozPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("Tpenzeszkoz_nevekForm")));
    });
    // One window, thirteen items: each sets the kinds and the voucher mode.
    reg.RegisterWindow(
        QStringLiteral("TPenzeszkozForm"), [] { return new cash::TPenzeszkozForm(shell::dataModule()); },
        [](QWidget* w, const MenuItemDef& item) {
            if (auto* f = qobject_cast<cash::TPenzeszkozForm*>(w))
                f->setPresets(item.forras, item.cel, item.penztarBizonylat, item.Caption());
        });
    reg.RegisterWindow(QStringLiteral("Tpenzeszkoz_mozgasokForm"),
                       [] { return new cash::Tpenzeszkoz_mozgasokForm(shell::dataModule()); });
    // A movement's supplier invoice opens in the supplier invoice register.
    app::services().picker<pick::SzallitoiSzamlaPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TSzallitoi_szamlakForm")));
    });
    reg.RegisterWindow(QStringLiteral("TPenzeszkoz_naploForm"), [] { return new cash::TPenzeszkoz_naploForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TCashFlow_fokonyviszamosForm"),
                       [] { return new cash::TCashFlow_fokonyviszamosForm(shell::dataModule()); });
    // Made with the others; nothing opens them.
    reg.RegisterWindow(QStringLiteral("TcimletezoForm"), [] { return new cash::TcimletezoForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tpenztarbizonylat_nyomtatasForm"),
                       [] { return new cash::Tpenztarbizonylat_nyomtatasForm(shell::dataModule()); });
}

} // namespace shell
