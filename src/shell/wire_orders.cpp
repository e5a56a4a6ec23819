/*
 * Registers the order and stock-level windows and fills the slots that open them from the item,
 * partner and document windows. Most slots follow one path: fetch the window by name, write the
 * item, partner or warehouse code into its fields, show it modally. The fields outlive a call, so
 * each slot writes both of its codes, using 0 for the one it does not restrict. The order analysis
 * goes through the menu instead.
 */
#include "shell/wire_orders.h"

#include "data/dm_connection.h"
#include "items/tetel_ablakok.h"
#include "partners/partner_actions.h"
#include "planning/levels/window/keszlet_optimalizalo_form.h"
#include "planning/orders/window/beszerzes_tervezes_form.h"
#include "planning/orders/window/foglalasok_form.h"
#include "planning/orders/window/fuggo_rendelesek_form.h"
#include "planning/orders/window/rendelesek_form.h"
#include "planning/orders/window/foglalasok_mini_form.h"
#include "planning/orders/window/rendeles_elokeszites_form.h"
#include "planning/orders/window/rendelesek_torlese_form.h"
#include "documents/entry/session/entry_windows.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireOrders(WindowRegistry& reg)
{
    using planning::orders::TFoglalasokForm;
    // The menu opens the table without filters.
    reg.RegisterWindow(
        QStringLiteral("TFoglalasokForm"), OnMainConnection<TFoglalasokForm>,
        [](QWidget* w, const MenuItemDef& item) {
            // The partner window's slot below leaves its partner in this same window, so a menu
            // item with the ClearFilters preset sets both codes back to 0 before use. Other
            // presets leave the fields alone.
            if (auto* f = qobject_cast<TFoglalasokForm*>(w); f && QLatin1String(item.preset) == QLatin1String("ClearFilters")) {
                f->TetelKod = 0;
                f->PartnerKod = 0;
            }
        });
    // The partner window opens it on its partner, without an item.
    partners::partnerAblakok().foglalasok = [](int partnerKod) {
        auto* f = qobject_cast<TFoglalasokForm*>(Windows().Window(QStringLiteral("TFoglalasokForm")));
        if (!f) return;
        // The item code is cleared as well, or a value left in the window would narrow the
        // partner's orders.
        f->TetelKod = 0;
        f->PartnerKod = partnerKod;
        ShowModal(f);
    };
    reg.RegisterWindow(QStringLiteral("TrendelesekForm"), OnMainConnection<planning::orders::TrendelesekForm>);
    reg.RegisterWindow(QStringLiteral("TBeszerzesTervezesForm"),
                       OnMainConnection<planning::orders::TBeszerzesTervezesForm>);
    // An item's pending orders in the chosen stock row's warehouse (none without one).
    reg.RegisterWindow(QStringLiteral("Ttetel_rendelt_tablaForm"),
                       OnDataModule<planning::orders::Ttetel_rendelt_tablaForm>);
    reg.RegisterWindow(QStringLiteral("Ttetel_foglalas_tablaForm"),
                       OnDataModule<planning::orders::Ttetel_foglalas_tablaForm>);
    // Makes one slot function per window name. The inner lambda copies the name, because it is
    // stored in the slot and runs long after the QString passed in here is gone.
    auto fuggo = [](const QString& ablak) {
        return [ablak](int tetelKod, int raktarKod) {
            // Warehouse code 0 means no stock row is chosen, so nothing opens and no window is
            // looked up.
            if (raktarKod == 0) return;
            // Both windows are handled through TFuggoRendelesekForm, which holds the two fields
            // set below, so a window registered for this must be of that class or derive from it.
            auto* f = qobject_cast<planning::orders::TFuggoRendelesekForm*>(Windows().Window(ablak));
            if (!f) return;
            f->TetelKod = tetelKod;
            f->RaktarKod = raktarKod;
            ShowModal(f);
        };
    };
    // The two slots differ only in the window name: for item 12 in warehouse 3, either one sets
    // TetelKod to 12 and RaktarKod to 3 and shows its own window.
    items::tetelAblakok().fuggoSzallitoiRendelesek = fuggo(QStringLiteral("Ttetel_rendelt_tablaForm"));
    items::tetelAblakok().fuggoVevoiRendelesek = fuggo(QStringLiteral("Ttetel_foglalas_tablaForm"));
    // The item window opens it on its item.
    items::tetelAblakok().rendelesTabla = [](int tetelKod, int) {
        auto* f = qobject_cast<planning::orders::TrendelesekForm*>(Windows().Window(QStringLiteral("TrendelesekForm")));
        if (!f) return;
        f->TetelKod = tetelKod;
        // The second slot argument is ignored and the partner is cleared, so the table shows the
        // item's orders for every partner.
        f->PartnerKod = 0;
        ShowModal(f);
    };
    reg.RegisterWindow(QStringLiteral("Tminimal_maximum_keszlet_optimalizaloForm"),
                       OnDataModule<planning::levels::Tminimal_maximum_keszlet_optimalizaloForm>);
    // The remaining order windows are registered from here, so a caller of wireOrders() need not
    // call wireOrderAnalysis() as well.
    wireOrderAnalysis(reg);
}

void wireOrderAnalysis(WindowRegistry& reg)
{
    using planning::orders::Tfoglalasok_miniForm;
    reg.RegisterWindow(QStringLiteral("Tfoglalasok_miniForm"), OnDataModule<Tfoglalasok_miniForm>);
    reg.RegisterWindow(QStringLiteral("Tfoglalasok_torleseForm"),
                       OnMainConnection<planning::orders::Tfoglalasok_torleseForm>);
    reg.RegisterWindow(QStringLiteral("Trendelesek_torleseForm"),
                       OnMainConnection<planning::orders::Trendelesek_torleseForm>);
    // Built at start-up like every window; nothing opens it.
    reg.RegisterWindow(QStringLiteral("Trendeles_elokeszitesForm"),
                       OnDataModule<planning::orders::Trendeles_elokeszitesForm>);
    // The analysis from the item window (on its item) and from the document
    // window (on its partner), through the menu item's right.
    auto elemzes = [](int tetelKod, int partnerKod) {
        TMenuForm* menu = TMenuForm::instance();
        // With no menu form there is no menu item to run, so the request ends without a message.
        if (!menu) return;
        // The menu item is named by its identifier, and the window comes back through the
        // callback, where its codes are set. They are captured by value, as the callback takes no
        // arguments for them.
        menu->RunMenuItem(QStringLiteral("Vevirendelsek1"), [tetelKod, partnerKod](QWidget* w) {
            if (auto* f = qobject_cast<Tfoglalasok_miniForm*>(w)) {
                f->TetelKod = tetelKod;
                f->PartnerKod = partnerKod;
            }
        });
    };
    // Each caller fixes one code and passes 0 for the other: item 42 gives the pair 42 and 0,
    // partner 7 gives 0 and 7. The helper is captured by copy because it is local to this
    // function.
    items::tetelAblakok().foglalasTabla = [elemzes](int tetelKod, int) { elemzes(tetelKod, 0); };
    documents::entry::entryWindows().foglalasTabla = [elemzes](int partnerKod) { elemzes(0, partnerKod); };
}

} // namespace shell
