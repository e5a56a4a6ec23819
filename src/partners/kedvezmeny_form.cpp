/*
 * Runs the discount master window, where a discount may be bound to a payment method. A change of
 * fizetesmod passes through a field handler that sets kotott_fizetesmod and raises
 * FizetesmodValtozott. The hooks turn the method's code into display texts, refuse a row without a
 * percentage or description and, after a committed post, refresh the editor if the flag is up. The
 * flag is lowered when a new record begins, when the dataset enters edit and just before that
 * refresh, so it speaks only for the current change.
 */
#include "partners/kedvezmeny_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/pick_reference.h"
#include "partners/field_refusal.h"
#include "partners/rules/partner_profiles.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace partners {

namespace {
const QString kFizetesmod = QStringLiteral("fizetesmod");
} // namespace

master::MasterProfile TKedvezmenyForm::Profile() { return partners::kedvezmenyProfile(); }

// The form may be null; the flag and refresh steps are then skipped and the other hooks work as
// usual. The constructor passes `this` before the form's own members are initialised, so this
// function may only store the pointer and must not read through it.
master::MasterHooks TKedvezmenyForm::Hooks(TDM& dm, TKedvezmenyForm* form)
{
    master::MasterHooks h;
    h.newRecord = [form](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("kotott_fizetesmod")).setValue(0);
        ed.query().fieldByName(QStringLiteral("netto_limit")).setValue(0);
        // The state handler in the constructor lowers the flag only for Edit, so an insert has to
        // lower it here.
        if (form) form->FizetesmodValtozott = false;
    };
    h.calcFields = [&dm](Dataset& ds) {
        TFizmodInfo info;
        const int kod = int(ds.fieldByName(kFizetesmod).asInteger());
        // Code 0 means no method: the lookup is skipped and both texts come out empty. With a code
        // set, the first text is the method's name, and the second repeats it only while
        // kotott_fizetesmod is 1.
        if (kod != 0) lookupsOf(dm).GetFizmodInfo(kod, QString(), info);
        const QString nev = kod != 0 ? info.nev : QString();
        ds.fieldByName(QStringLiteral("fizetesmod_szoveg")).setValue(nev);
        ds.fieldByName(QStringLiteral("kotott_fizetesmod_szoveg"))
            .setValue(ds.fieldByName(QStringLiteral("kotott_fizetesmod")).asInteger() == 1 ? nev : QString());
    };
    // A discount of 0 % is no discount: refused as an empty one.
    h.checks = [](master::MasterEditor& ed) {
        const platform::db::Field& k = ed.query().fieldByName(QStringLiteral("kedvezmeny"));
        // RefuseField does not return, so a row lacking both values reports the percentage alone
        // and the description is checked only once that is filled.
        if (k.isNull() || k.asDecimal().isZero())
            RefuseField(ed, QStringLiteral("kedvezmeny"), QStringLiteral("A kedvezmény mező nem maradhat üresen!"));
        if (ed.query().fieldByName(QStringLiteral("lang_0000040e")).asString().isEmpty())
            RefuseField(ed, QStringLiteral("lang_0000040e"), QStringLiteral("A kedvezmény leírása mező nem maradhat üresen!"));
    };
    h.logText = [](Dataset& ds) {
        return ds.fieldByName(QStringLiteral("kedvezmeny")).asString() + QStringLiteral("; ")
               + ds.fieldByName(QStringLiteral("lang_0000040e")).asString() + QStringLiteral("; ")
               + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    h.afterPostCommitted = [form](master::MasterEditor& ed) {
        if (!form || !form->FizetesmodValtozott) return;
        // The flag goes down before the refresh, so a nested call finds nothing to do and a
        // refresh that fails is not repeated by the next post.
        form->FizetesmodValtozott = false;
        ed.Frissit();
    };
    return h;
}

TKedvezmenyForm::TKedvezmenyForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(dm, this), parent, conn)
    , m_dm(dm)
{
    Dataset& q = editor().query();
    // Kotott_fizetesmod follows every change of the method.
    connect(&q, &Dataset::structureChanged, this, [this, &q] {
        // The field is looked up again for each new structure, because the handler sits on the
        // field object and does not carry over to a replacement.
        platform::db::Field* f = q.findField(kFizetesmod);
        if (!f) return;
        f->setOnChange([this](platform::db::Field& field) {
            // Any code other than 0 counts as bound: code 4 gives 1, code 0 gives 0. Writing
            // through the field's own dataset keeps both values in the same row.
            field.dataset().fieldByName(QStringLiteral("kotott_fizetesmod")).setValue(field.asInteger() != 0 ? 1 : 0);
            FizetesmodValtozott = true;
        });
    });
    connect(&q, &Dataset::stateChanged, this, [this](DatasetState st) {
        // A cancelled edit leaves the flag up; lowering it here keeps that from causing a refresh
        // after a later, unrelated edit.
        if (st == DatasetState::Edit) FizetesmodValtozott = false;
    });

    // The percentage heads the panel; its button opens the descriptions in
    // every language.
    FirstField = addNameRow(QStringLiteral("Kedvezmény:"), NyelvButton, QStringLiteral("kedvezmeny"), QString());
    LeirasEdit = new QLineEdit(this);
    LeirasEdit->setObjectName(QStringLiteral("LeirasEdit"));
    platform::ui::bindLineEdit(LeirasEdit, &q, QStringLiteral("lang_0000040e"));
    addEditRow(QStringLiteral("Kedvezmény leírása:"), LeirasEdit, QStringLiteral("lang_0000040e"));
    NettoLimitEdit = new QLineEdit(this);
    NettoLimitEdit->setObjectName(QStringLiteral("NettoLimitEdit"));
    platform::ui::bindLineEdit(NettoLimitEdit, &q, QStringLiteral("netto_limit"));
    addEditRow(QStringLiteral("Nettó limit:"), NettoLimitEdit, QStringLiteral("netto_limit"));

    auto* box = new QWidget(this);
    auto* bl = new QHBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    FizetesmodEdit = new QLineEdit(box);
    FizetesmodEdit->setObjectName(QStringLiteral("FizetesmodEdit"));
    FizetesmodEdit->setReadOnly(true);
    platform::ui::FieldBinder* binder = platform::ui::bindLineEdit(FizetesmodEdit, &q, QStringLiteral("fizetesmod_szoveg"));
    // The box shows a calculated text, so it is refreshed on a change of any field, not just its
    // own. The binder is the context object, so the connection ends when the binder is destroyed.
    connect(&q, &Dataset::fieldChanged, binder, [binder](int) { binder->refresh(); });
    // The box is read-only, and its F2 and Del keys work only through this filter.
    FizetesmodEdit->installEventFilter(this);
    FizetesmodButton = new QToolButton(box);
    FizetesmodButton->setObjectName(QStringLiteral("FizetesmodButton"));
    FizetesmodButton->setText(QStringLiteral("..."));
    FizetesmodButton->setToolTip(QStringLiteral("Fizetésmód törzs"));
    connect(FizetesmodButton, &QToolButton::clicked, this, guarded([this] { FizetesmodValasztas(); }));
    bl->addWidget(FizetesmodEdit, 1);
    bl->addWidget(FizetesmodButton);
    // The row is registered with the container as its control; the proxy passes focus given to the
    // container on to the line edit.
    box->setFocusProxy(FizetesmodEdit);
    addEditRow(QStringLiteral("Kötött fizetésmód:"), box, kFizetesmod);
}

// Shared by choosing and clearing. Only a browsing dataset is switched to edit, so a running
// insert or edit goes on. Nothing is posted here; the change handler on fizetesmod brings
// kotott_fizetesmod into line.
void TKedvezmenyForm::setFizetesmod(int kod)
{
    Dataset& q = editor().query();
    if (q.state() == DatasetState::Browse) q.edit();
    q.fieldByName(kFizetesmod).setValue(kod);
    Frissit->setProperty("ImageIndex", 22);
    FizetesmodEdit->setFocus();
}

void TKedvezmenyForm::FizetesmodValasztas()
{
    Dataset& q = editor().query();
    if (!q.isActive()) return;
    pick::PickRequest req;
    req.KeresettKod = q.isEmpty() ? 0 : int(q.fieldByName(kFizetesmod).asInteger());
    const pick::PickResult r = pick::FizetesmodPicker::pick(req);
    // A cancelled picker returns before the row is put into edit.
    if (!r.picked()) return;
    setFizetesmod(r.KivalasztottKod.toInt());
}

void TKedvezmenyForm::FizetesmodTorles()
{
    // Unlike choosing, clearing never starts an edit: Del on a row that is only being viewed
    // changes nothing.
    if (!editor().isEditing()) return;
    setFizetesmod(0);
}

void TKedvezmenyForm::FormShow()
{
    // The methods' names are read afresh.
    CloseLookup(m_dm, QStringLiteral("fizetesmod"));
    // The base class comes second, so names looked up while it shows the form do not come from the
    // lookup just closed.
    master::MasterForm::FormShow();
}

bool TKedvezmenyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FizetesmodEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The comma expression runs the action and then returns true, so the key goes no further.
        if (key == Qt::Key_F2) return platform::ui::runAction([this] { FizetesmodValasztas(); }), true;
        if (key == Qt::Key_Delete) return platform::ui::runAction([this] { FizetesmodTorles(); }), true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace partners
