/*
 * Puts this window's dialogs behind the hooks of the document session, so that the session can ask
 * for a price, a split, a barcode item or a pick list without knowing a widget. attachPriceDialogs
 * fills the hooks and connects the buttons. Control runs both ways: a click goes from the window
 * into the session, and the session calls back through a hook, which opens its dialog. The hooks
 * that use the window hold it by reference, so the window must be alive whenever the session calls
 * them.
 */
#include "documents/entry/window/raktarmozgas_form_prices.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "data/owner_switches.h"
#include "documents/entry/window/raktar_egysegar_szerkeszto_form.h"
#include "documents/entry/window/raktarmozgas_arbevetel_felosztas_form.h"
#include "documents/entry/window/raktarmozgas_felosztas_form.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/window/kesziteslistak_gyujtese_form.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/entry/window/szallitok_gyujtese_form.h"
#include "items/vonalkod_bekeres.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace documents::entry {

namespace {

// Entering the amount of a receipt line that has none proposes the item's
// last purchase price × quantity (the rules decide; the edit shows it).
class OsszegBelepes : public QObject {
public:
    OsszegBelepes(TRaktarmozgasForm& form, QObject* parent) : QObject(parent), m_form(form) {}

protected:
    // The order matters: the session proposes the amount first, the binder then brings it into the
    // edit, and only then is the text selected, so that typing replaces the proposal. The result
    // is false throughout, because the edit still has to handle the focus event itself.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            platform::ui::runAction([this] { m_form.session().lines().DBEdit_OsszegEnter(); });
            if (auto* b = watched->findChild<platform::ui::FieldBinder*>()) b->refresh();
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->selectAll();
        }
        return false;
    }

private:
    TRaktarmozgasForm& m_form;
};

} // namespace

void attachPriceDialogs(TRaktarmozgasForm& form)
{
    DocumentSession& s = form.session();
    // Session, settings and owner switch are looked up at each call, so the hook works with the
    // settings valid at that moment and not with those at attach time.
    s.lines().tetelDialogusok.ar = [&form](const platform::Decimal& listaar, const platform::Decimal& vegosszeg, int tetelKod,
                                   const platform::Decimal& ertek) -> std::optional<platform::Decimal> {
        DocumentSession& ds = form.session();
        return TRaktar_EgysegarSzerkesztoForm::valaszt(
            ds.dm(), owners::ownerSwitches(ds.settings().tulajdonosAdoszam).priceDialogsStartFromListPrice, listaar,
            vegosszeg, tetelKod, ertek, &form);
    };
    // The edit is also the filter's parent, so the filter is deleted together with the edit it
    // watches.
    form.DBEdit_Osszeg->installEventFilter(new OsszegBelepes(form, form.DBEdit_Osszeg));
    s.lines().tetelDialogusok.felosztas = [&form](int, const QString&, const platform::Decimal&) { openShippingSplit(form); };
    // The item of the line from the item window, or from the barcode prompt.
    if (auto* gomb = qobject_cast<QAbstractButton*>(form.control(QStringLiteral("SpeedButton_EditItemName"))))
        QObject::connect(gomb, &QAbstractButton::clicked, &form, [&form] {
            platform::ui::runAction([&form] { form.session().SpeedButton_EditItemNameClick(); });
        });
    // The answer is copied field by field into the session's own type, which keeps the session
    // free of the barcode prompt's type.
    s.vonalkodDialogus = [] {
        const items::VonalkodValasz v = items::vonalkodBekeres();
        return DocumentSession::VonalkodValasztas{v.tetelKod, v.mennyiseg, v.valasztott};
    };
    // The dialog works on the caller's object by reference; the hook itself returns only whether
    // it was closed with OK.
    s.szallitoGyujtoDialogus = [&form](SzallitokGyujtese& gyujtes) {
        TSzallitok_gyujteseForm dialog(form.session().dm(), gyujtes, &form);
        return dialog.exec() == QDialog::Accepted;
    };
    s.keszitesListaDialogus = [&form](KesziteslistakGyujtese& picker) {
        TKesziteslistak_gyujteseForm dialog(form.session().dm(), picker, BizonylatFajta::nev(picker.bizonylatFajta), &form);
        return dialog.exec() == QDialog::Accepted;
    };
    // The reserved and ordered goods' actions blink while they offer something.
    QObject::connect(&s, &DocumentSession::ajanlatokValtoztak, &form, [&form] {
        const DocumentSession& ds = form.session();
        // With one of the three timers missing, none of them is touched.
        if (!form.Timer_Foglalas || !form.Timer_Rendeles || !form.Timer_szallito) return;
        // A timer is touched only when it disagrees with its flag. Calling start() on a running
        // QTimer begins its interval anew, so frequent signals would keep putting off the next
        // blink.
        if (ds.FoglalasVillog != form.Timer_Foglalas->isActive()) {
            if (ds.FoglalasVillog) form.Timer_Foglalas->start();
            else form.Timer_Foglalas->stop();
        }
        if (ds.SzallitoVillog != form.Timer_szallito->isActive()) {
            if (ds.SzallitoVillog) form.Timer_szallito->start();
            else form.Timer_szallito->stop();
        }
        if (ds.RendelesVillog != form.Timer_Rendeles->isActive()) {
            if (ds.RendelesVillog) form.Timer_Rendeles->start();
            else form.Timer_Rendeles->stop();
        }
    });
    if (auto* gomb = qobject_cast<QAbstractButton*>(form.control(QStringLiteral("SpeedButton_osszeg"))))
        QObject::connect(gomb, &QAbstractButton::clicked, &form,
                         [&form] { platform::ui::runAction([&form] { form.session().lines().DBEdit_OsszegButtonClick(); }); });
}

void openTotalModifier(TRaktarmozgasForm& form, const QString& mezo)
{
    Traktarmozgas_arbevetel_felosztasForm dialog(form.session(), mezo, &form);
    dialog.exec();
    // The focus goes back to the grid after OK and after cancel alike, but only if the grid is on
    // show.
    if (QWidget* grid = form.control(QStringLiteral("DBGridMAIN")))
        if (grid->isVisible()) grid->setFocus();
}

void openShippingSplit(TRaktarmozgasForm& form)
{
    Traktarmozgas_felosztasForm dialog(form.session(), &form);
    dialog.exec();
    // The image is chosen from the session after the dialog has ended, however it was closed: 45
    // with a shipping cost, 44 without.
    if (QAction* a = form.action(QStringLiteral("Felosztas")))
        a->setProperty("ImageIndex", SzallitasFelosztas::vanKoltseg(form.session()) ? 45 : 44);
}

} // namespace documents::entry
