/*
 * Keeps the price campaigns and lists those valid on a chosen day. The day is not stored as a
 * filter value: the beforeOpen hook reads it from the date box whenever the query opens and writes
 * it into the SQL, while the name goes through the editor's filter value. A change of either box
 * therefore ends in setFilterValue. FormShow resets both boxes before the base class shows the
 * window, and the hooks hold the checks before saving and the protection of campaign 0.
 */
#include "partners/partner_csoport_kampany_form.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "partners/field_refusal.h"
#include "partners/rules/partner_csoport_rules.h"
#include "partners/rules/partner_profiles.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::ui::guarded;

namespace partners {

namespace {
// The name box, the date box and FormShow use this one key, so they act on the same filter value.
const QString kKampanySzuro = QStringLiteral("kampany_szuro");
} // namespace

master::MasterProfile Tpartner_csoport_tetel_kampanyForm::Profile() { return partners::kampanyProfile(); }

// The date box is looked up when the query opens, not when the hooks are built. As long as there
// is no form or box, CampaignDay supplies the day.
master::MasterHooks Tpartner_csoport_tetel_kampanyForm::Hooks(Tpartner_csoport_tetel_kampanyForm* form)
{
    master::MasterHooks h;
    h.beforeOpen = [form](master::MasterEditor&, platform::db::Query& q) {
        // Only the campaigns valid on the chosen day.
        const QDate d = form && form->DateEdit_ervenyes ? form->DateEdit_ervenyes->date() : csoport::CampaignDay();
        q.sql().setLine(6, QStringLiteral("AND ( (datum1 <= :ervenyes) AND (datum2 >= :ervenyes) )"));
        q.setParam(QStringLiteral("ervenyes"), d);
    };
    h.checks = [](master::MasterEditor& ed) {
        const Dataset& q = ed.query();
        // The name is trimmed for the test, so one made of spaces alone is refused as empty.
        if (q.fieldByName(QStringLiteral("nev")).asString().trimmed().isEmpty())
            RefuseField(ed, QStringLiteral("nev"), QStringLiteral("Az kampány mező nem maradhat üresen!"));
        const platform::db::Field& d1 = q.fieldByName(QStringLiteral("datum1"));
        const platform::db::Field& d2 = q.fieldByName(QStringLiteral("datum2"));
        // Each end is tested for null before the two are compared, so a missing date gets its own
        // message and not the one about the order.
        if (d1.isNull()) RefuseField(ed, QStringLiteral("datum1"), QStringLiteral("Az időszak kezdete mező nem maradhat üresen!"));
        if (d2.isNull()) RefuseField(ed, QStringLiteral("datum2"), QStringLiteral("Az időszak vége mező nem maradhat üresen!"));
        // Equal dates pass, so a campaign may last a single day. The refusal names the end date,
        // and the focus goes there.
        if (d2.asDate() < d1.asDate())
            RefuseField(ed, QStringLiteral("datum2"), QStringLiteral("A kezdő dátum nem lehet nagyobb a végdátumnál!"));
    };
    // The open-dated campaign 0 is never deleted, and nothing says so.
    h.silentlyProtected = [](master::MasterEditor& ed) {
        // Applies to a row in Browse state only. The isNull test tells a row without a key from
        // the real campaign 0, since both may read as 0.
        return ed.query().state() == platform::db::DatasetState::Browse
               && ed.query().fieldByName(QStringLiteral("kod")).asInteger() == 0
               && !ed.query().fieldByName(QStringLiteral("kod")).isNull();
    };
    return h;
}

Tpartner_csoport_tetel_kampanyForm::Tpartner_csoport_tetel_kampanyForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(this), parent, conn)
{
    master::MasterEditor& ed = editor();
    Dataset& q = ed.query();

    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 2, 4, 2);
    bl->addWidget(new QLabel(QStringLiteral("Kampány:"), bar));
    Edit_kampany_szuro = new QLineEdit(bar);
    Edit_kampany_szuro->setObjectName(QStringLiteral("Edit_kampany_szuro"));
    bl->addWidget(Edit_kampany_szuro, 1);
    bl->addWidget(new QLabel(QStringLiteral("Érvényes ekkor:"), bar));
    DateEdit_ervenyes = new QDateEdit(bar);
    DateEdit_ervenyes->setObjectName(QStringLiteral("DateEdit_ervenyes"));
    DateEdit_ervenyes->setCalendarPopup(true);
    DateEdit_ervenyes->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    // Set before dateChanged is connected, so filling in the first day doesn't touch the filter.
    DateEdit_ervenyes->setDate(csoport::CampaignDay());
    bl->addWidget(DateEdit_ervenyes);
    if (auto* root = qobject_cast<QVBoxLayout*>(layout())) root->insertWidget(2, bar);
    // Each keystroke is passed to the filter value; Return triggers the ordinary refresh action.
    connect(Edit_kampany_szuro, &QLineEdit::textEdited, this,
            guarded([&ed](const QString& t) { ed.setFilterValue(kKampanySzuro, t); }));
    connect(Edit_kampany_szuro, &QLineEdit::returnPressed, Frissit, &QAction::trigger);
    // The name filter is set again to the value it already has, because the day itself lives only
    // in the date box and takes effect when beforeOpen runs.
    connect(DateEdit_ervenyes, &QDateEdit::dateChanged, this,
            guarded([&ed](const QDate&) { ed.setFilterValue(kKampanySzuro, ed.filterValue(kKampanySzuro)); }));

    FirstField = new QLineEdit(this);
    FirstField->setObjectName(QStringLiteral("FirstField"));
    platform::ui::bindLineEdit(FirstField, &q, QStringLiteral("nev"));
    addEditRow(QStringLiteral("Kampány:"), FirstField, QStringLiteral("nev"));
    auto* period = new QWidget(this);
    auto* pl = new QHBoxLayout(period);
    pl->setContentsMargins(0, 0, 0, 0);
    // The loop goes over the addresses of the two members, so both editors are created alike and
    // stored in the form before they are named and bound below.
    for (QDateEdit** e : {&DateEdit_datum1, &DateEdit_datum2}) {
        *e = new QDateEdit(period);
        (*e)->setCalendarPopup(true);
        (*e)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    }
    DateEdit_datum1->setObjectName(QStringLiteral("DateEdit_datum1"));
    DateEdit_datum2->setObjectName(QStringLiteral("DateEdit_datum2"));
    platform::ui::bindDateEdit(DateEdit_datum1, &q, QStringLiteral("datum1"));
    platform::ui::bindDateEdit(DateEdit_datum2, &q, QStringLiteral("datum2"));
    pl->addWidget(DateEdit_datum1);
    pl->addWidget(new QLabel(QStringLiteral("-"), period));
    pl->addWidget(DateEdit_datum2);
    pl->addStretch(1);
    // One row holds both date editors but is registered under datum1 alone, which is why
    // focusField is also handled here for datum2.
    addEditRow(QStringLiteral("Évényességi időszak:"), period, QStringLiteral("datum1"));
    // The period's two ends take the focus of their own checks.
    connect(&ed, &master::MasterEditor::focusField, this, [this](const QString& field) {
        if (field == QLatin1String("datum1")) DateEdit_datum1->setFocus();
        if (field == QLatin1String("datum2")) DateEdit_datum2->setFocus();
    });
    KodEdit = new QLineEdit(this);
    KodEdit->setObjectName(QStringLiteral("KodEdit"));
    // The key is shown for information and can't be typed.
    KodEdit->setReadOnly(true);
    platform::ui::bindLineEdit(KodEdit, &q, QStringLiteral("kod"));
    addEditRow(QStringLiteral("Kód:"), KodEdit, QStringLiteral("kod"));
}

void Tpartner_csoport_tetel_kampanyForm::FormShow()
{
    // Each showing starts with every name and today's campaigns.
    {
        // Without the blocker on the date box, setDate would run the dateChanged handler while the
        // old name filter is still in force.
        const QSignalBlocker b1(Edit_kampany_szuro);
        const QSignalBlocker b2(DateEdit_ervenyes);
        Edit_kampany_szuro->clear();
        DateEdit_ervenyes->setDate(csoport::CampaignDay());
    }
    // Clearing the box by code doesn't emit textEdited, so the filter value has to be emptied
    // separately. This comes after the day is set, so an opening from here on already uses the new
    // day.
    editor().setFilterValue(kKampanySzuro, QString());
    master::MasterForm::FormShow();
}

} // namespace partners
