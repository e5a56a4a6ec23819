/*
 * Builds the sales-agent master window: its edit rows, the row rules handed to the shared master
 * editor, and the link from an agent to a staff member. The staff name on screen is calculated
 * from munkatars_kod, so the picker and the Del key write only the code. Both keys of the staff
 * box arrive through the event filter, which routes them to those two methods. The postal code and
 * settlement complete each other through change handlers, set again each time the dataset reports
 * a new structure.
 */
#include "masters/uzletkoto_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/munkatars_nev.h"
#include "data/sql_helpers.h"
#include "data/pick_contract.h"
#include "masters/rules/master_profiles.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::db::Field;

MasterProfile TUzletkotoForm::Profile() { return masters::uzletkotoProfile(); }

// The calcFields hook keeps a reference to dm, so dm must outlive every use of the returned hooks.
master::MasterHooks TUzletkotoForm::Hooks(TDM& dm)
{
    master::MasterHooks h;
    h.calcFields = [&dm](Dataset& ds) {
        ds.fieldByName(QStringLiteral("munkatars_nev"))
            .setValue(munkatarsNev(dm, int(ds.fieldByName(QStringLiteral("munkatars_kod")).asInteger())));
    };
    h.undeletableRow = [](master::MasterEditor& ed) {
        return ed.query().fieldByName(QStringLiteral("kod")).asInteger() == 0
                   ? QStringLiteral("Az üres - üzletkötő nélküli - üzletkötő bejegyzés nem törölhető.")
                   : QString();
    };
    return h;
}

void TUzletkotoForm::attachAddressCompletion(Dataset& query, TDM& dm, const QString& iszamField,
                                             const QString& telepulesField)
{
    Field* iszam = query.findField(iszamField);
    Field* telepules = query.findField(telepulesField);
    // With either field missing neither handler is set, so a query without the address pair is
    // left as it was.
    if (!iszam || !telepules) return;
    // Each one, when filled, fills the other one while that is empty.
    const auto kitolti = [&dm](Field* masik, QString (*keres)(platform::db::Connection&, const QString&)) {
        // The handler holds a bare pointer to the other field and is valid only as long as that
        // field object, which is why a rebuilt structure needs a new attachment.
        return [masik, keres, &dm](Field& f) {
            // A filled settlement stays as it is even when the postal code is changed later; only
            // an empty one is looked up. Emptying a field triggers no lookup either.
            if (!masik->asString().isEmpty() || f.asString().isEmpty()) return;
            const QString v = keres(mainConnectionOf(dm), f.asString());
            if (v.isEmpty()) return;
            // Filling the other one must not fill this one back.
            auto guard = masik->detachOnChange();
            masik->setValue(v);
        };
    };
    // The pairs are crossed: the handler on the postal code writes the settlement, and the one on
    // the settlement writes the postal code.
    iszam->setOnChange(kitolti(telepules, &dmsql::GetTelepules));
    telepules->setOnChange(kitolti(iszam, &dmsql::GetIszam));
}

TUzletkotoForm::TUzletkotoForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(dm), parent, conn)
{
    Dataset& q = editor().query();
    connect(&q, &Dataset::structureChanged, this, [&q, &dm] { attachAddressCompletion(q, dm); });
    addLineRow(QStringLiteral("Név:"), FirstField, "FirstField", "nev");
    addAddressRow(QStringLiteral("Cím:"), {IranyitoszamEdit, "IranyitoszamEdit", "iranyitoszam"},
                  {TelepulesEdit, "TelepulesEdit", "telepules"}, {CimEdit, "CimEdit", "cim"});
    addLineRow(QStringLiteral("Telefon:"), TelefonEdit, "TelefonEdit", "telefon");
    addLineRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, "MegjegyzesEdit", "megjegyzes");
    addLineRow(QStringLiteral("Email:"), EmailEdit, "EmailEdit", "email");

    // The box shows the calculated munkatars_nev, while munkatars_kod is the value the row stores.
    addPickRow(QStringLiteral("Belső munkatárs:"), MunkatarsEdit, "MunkatarsEdit", QStringLiteral("munkatars_nev"),
               MunkatarsButton, "MunkatarsButton", QStringLiteral("Munkatárs törzs"), [this] { MunkatarsValasztas(); },
               QStringLiteral("munkatars_kod"));
    MunkatarsEdit->setToolTip(QStringLiteral("Amennyiben az üzletkötő a cég \r\nmunkatársa és a programot is használja. "
                                             "\r\nItt megadható a programon belüli munkatárs azonosítója."));
}

void TUzletkotoForm::MunkatarsValasztas()
{
    Dataset& q = editor().query();
    // An empty query is accepted only during an insert, since otherwise there is no row to take
    // the code.
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    pick::PickRequest req;
    req.KeresettKod = int(q.fieldByName(QStringLiteral("munkatars_kod")).asInteger());
    const pick::PickResult r = pick::MunkatarsPicker::pick(req);
    if (!r.picked()) return;
    // Editing starts only after a choice, so a cancelled picker leaves the row's state untouched.
    if (!editor().isEditing()) q.edit();
    q.fieldByName(QStringLiteral("munkatars_kod")).setValue(r.KivalasztottKod.toInt());
    MunkatarsEdit->setFocus();
}

void TUzletkotoForm::MunkatarsTorles()
{
    Dataset& q = editor().query();
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    if (!editor().isEditing()) q.edit();
    // Clearing writes code 0, not null, and leaves the posting to the user.
    q.fieldByName(QStringLiteral("munkatars_kod")).setValue(0);
}

bool TUzletkotoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (MunkatarsEdit && watched == MunkatarsEdit && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_F2) {
            platform::ui::runAction([this, k] { k == Qt::Key_Delete ? MunkatarsTorles() : MunkatarsValasztas(); });
            // Returning true consumes the key, so the line edit never handles Del or F2 itself.
            return true;
        }
    }
    return masters::MasterWindow::eventFilter(watched, event);
}
