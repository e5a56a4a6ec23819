/*
 * Registers three item windows and fills the item window's slots that open them. Each slot fetches
 * its window by name at call time and passes the work to one method of that window, returning what
 * the method returns.
 */
#include "shell/wire_items_win.h"

#include "data/pick_contract.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_form_valaszto.h"
#include "items/tetel_hiany_rogzites_form.h"
#include "items/tetel_kapcsolat_szulo_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireItemsWin(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TTetelForm_"), OnDataModule<items::TTetelForm_>);
    reg.RegisterWindow(QStringLiteral("Ttetel_kapcsolat_szuloForm"), OnDataModule<items::Ttetel_kapcsolat_szuloForm>);
    reg.RegisterWindow(QStringLiteral("Ttetel_hiany_rogzitesForm"), OnDataModule<items::Ttetel_hiany_rogzitesForm>);
    items::TetelAblakok& a = items::tetelAblakok();
    a.tetel = [](const QString& kod) {
        auto* f = dynamic_cast<items::TTetelForm_*>(Windows().Window(QStringLiteral("TTetelForm_")));
        // Null covers both a window that is not found and one of another type. The user sees a
        // message and the caller gets an empty string.
        if (!f) {
            pick::showPickerMissing();
            return QString();
        }
        return f->kapcsoltValasztas(kod);
    };
    a.szuloTetel = [](const QString& kod) {
        auto* f = qobject_cast<items::Ttetel_kapcsolat_szuloForm*>(
            Windows().Window(QStringLiteral("Ttetel_kapcsolat_szuloForm")));
        if (!f) {
            pick::showPickerMissing();
            return QString();
        }
        return f->szuloValasztas(kod);
    };
    a.hiany = [](int tetelKod, int& raktarKod, QString& megjegyzes) {
        auto* f = qobject_cast<items::Ttetel_hiany_rogzitesForm*>(
            Windows().Window(QStringLiteral("Ttetel_hiany_rogzitesForm")));
        // Without the window this gives false and shows no message, and raktarKod and megjegyzes
        // stay as the caller set them. Otherwise both go on by reference, so the window can fill
        // them.
        return f && f->rogzites(tetelKod, raktarKod, megjegyzes);
    };
}

} // namespace shell
