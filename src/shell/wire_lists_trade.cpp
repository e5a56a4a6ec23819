/*
 * Registers the trade lists and the shipping organiser, and connects some of them to the item and
 * partner windows. Data flows in before a list is shown: the item-code list pulls filters through
 * a callback, while the partner list and price history get theirs pushed in by the slot that opens
 * them. The price history is also reached from the menu, so its handler there can clear what an
 * item call left behind.
 */
#include "shell/wire_lists_trade.h"

#include "data/dm_connection.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/master_form.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_form.h"
#include "partners/partner_actions.h"
#include "lists/trade/window/arjegyzek_listazasa_form.h"
#include "lists/trade/window/arnyilvantartas_lista_form.h"
#include "lists/trade/window/bizomanyban_levo_tetelek_lista_form.h"
#include "lists/trade/window/egyed_mozgas_listazo_form.h"
#include "lists/trade/window/partner_lista_form.h"
#include "lists/trade/window/szallitas_szervezo_form.h"
#include "lists/trade/window/tetel_lista_egyedikod_form.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireListsTrade(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tbizomanyban_levo_tetelek_listaForm"),
                       OnMainConnection<lists::Tbizomanyban_levo_tetelek_listaForm>);
    reg.RegisterWindow(QStringLiteral("TEgyed_mozgas_listazoForm"), OnMainConnection<lists::TEgyed_mozgas_listazoForm>);
    reg.RegisterWindow(QStringLiteral("TEgyedi_listazoForm"), OnMainConnection<lists::TEgyedi_listazoForm>);
    // The serial lists pick a unit from the unit register.
    app::services().picker<pick::TetelEgyediPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TTetel_egyediForm"))); });
    reg.RegisterWindow(QStringLiteral("TArjegyzek_listazasaForm"), OnDataModule<lists::TArjegyzek_listazasaForm>);
    // The item-code list starts from the item window's filters when that is on screen.
    reg.RegisterWindow(QStringLiteral("Ttetel_lista_egyedikodForm"), [] {
        auto* f = new lists::Ttetel_lista_egyedikodForm(shell::dataModule());
        // The callback is asked for the filters when the list wants them, so it sees their state
        // at that moment and not at registration.
        f->tetelAblakSzuro = []() -> const items::TetelSzuro* {
            auto* t = dynamic_cast<items::TTetelForm*>(Windows().Existing(QStringLiteral("TTetelForm")));
            // A hidden item window counts as absent and gives null. Otherwise the pointer leads
            // into the live window's own filters, not to a copy, so it must not be kept after that
            // window is gone.
            return t && t->isVisible() ? &t->torzs().szuro : nullptr;
        };
        return f;
    });
    // The partner list, from the partner window's print with its filters.
    reg.RegisterWindow(QStringLiteral("Tpartner_listaForm"), OnMainConnection<lists::Tpartner_listaForm>);
    partners::partnerAblakok().partnerLista = [](const partners::PartnerFilter& szuro) {
        auto* f = qobject_cast<lists::Tpartner_listaForm*>(Windows().Window(QStringLiteral("Tpartner_listaForm")));
        if (!f) return;
        // The filters are handed over one by one before the list is shown, since ShowModal() comes
        // after the window has what it needs.
        f->atvesz(szuro.nev, szuro.telepules, szuro.isoMinosites, szuro.partnerCsoportKod, szuro.isoStatuszKod);
        ShowModal(f);
    };
    // The price-change history: the menu lists every item and price kind,
    // the item window its item at the forint default price kind.
    using lists::TArnyilvantartas_listaForm;
    reg.RegisterWindow(
        QStringLiteral("TArnyilvantartas_listaForm"), OnMainConnection<TArnyilvantartas_listaForm>,
        [](QWidget* w, const MenuItemDef& item) {
            // The check on the preset keeps the reset to menu items that ask for it. Without the
            // reset, a list last opened from the item window would still carry that item and price
            // kind; 0 in a field means no restriction.
            if (auto* f = qobject_cast<TArnyilvantartas_listaForm*>(w);
                f && QLatin1String(item.preset) == QLatin1String("ClearFilters")) {
                f->TetelKod = 0;
                f->EgysegarKod = 0;
            }
        });
    items::tetelAblakok().arnyilvantartas = [](int tetelKod, int egysegarKod) {
        auto* f = qobject_cast<TArnyilvantartas_listaForm*>(Windows().Window(QStringLiteral("TArnyilvantartas_listaForm")));
        if (!f) return;
        // Both fields are written on each call, so the previous item or a cleared menu state
        // cannot show through. With item 42 and price kind 3, the list opens on exactly that pair.
        f->TetelKod = tetelKod;
        f->EgysegarKod = egysegarKod;
        ShowModal(f);
    };
    // The shipping organiser.
    reg.RegisterWindow(QStringLiteral("Tszallitas_szervezo_Form"), OnDataModule<lists::Tszallitas_szervezo_Form>);
}

} // namespace shell
