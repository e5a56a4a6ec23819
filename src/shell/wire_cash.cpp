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
#include "shell/window_factories.h"

namespace shell {

void wireCash(WindowRegistry& reg)
{
    // Every voucher booked anywhere (the change entry, a document or supplier
    // invoice paid at once, a storno) is printed on the cash voucher layout,
    // straight to the workstation's printer.
    dmcash::SetPenztarbizonylatPrinter(
        [](const IniFunct::PrintRequest& request) { cash::PrintPenztarbizonylat(shell::dataModule(), request); });
    reg.RegisterWindow(QStringLiteral("Tpenzeszkoz_nevekForm"), OnDataModule<cash::Tpenzeszkoz_nevekForm>);
    app::services().picker<pick::PenzeszkozPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("Tpenzeszkoz_nevekForm")));
    });
    // One window, thirteen items: each sets the kinds and the voucher mode.
    reg.RegisterWindow(
        QStringLiteral("TPenzeszkozForm"), OnDataModule<cash::TPenzeszkozForm>,
        [](QWidget* w, const MenuItemDef& item) {
            if (auto* f = qobject_cast<cash::TPenzeszkozForm*>(w))
                f->setPresets(item.forras, item.cel, item.penztarBizonylat, item.Caption());
        });
    reg.RegisterWindow(QStringLiteral("Tpenzeszkoz_mozgasokForm"), OnDataModule<cash::Tpenzeszkoz_mozgasokForm>);
    // A movement's supplier invoice opens in the supplier invoice register.
    app::services().picker<pick::SzallitoiSzamlaPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TSzallitoi_szamlakForm")));
    });
    reg.RegisterWindow(QStringLiteral("TPenzeszkoz_naploForm"), OnDataModule<cash::TPenzeszkoz_naploForm>);
    reg.RegisterWindow(QStringLiteral("TCashFlow_fokonyviszamosForm"),
                       OnDataModule<cash::TCashFlow_fokonyviszamosForm>);
    // Made with the others; nothing opens them.
    reg.RegisterWindow(QStringLiteral("TcimletezoForm"), OnDataModule<cash::TcimletezoForm>);
    reg.RegisterWindow(QStringLiteral("Tpenztarbizonylat_nyomtatasForm"),
                       OnDataModule<cash::Tpenztarbizonylat_nyomtatasForm>);
}

} // namespace shell
