/*
 * Shows settlements in a master window whose controls display a row but do not let it be typed
 * into, and hands back a postal code or a settlement name when used as a picker. The constructor
 * passes the profile and the hooks to the base class, hides the writing actions except the import,
 * and builds the rows and two lookup queries. FormShow reads those lookups again before the base
 * class shows the window. pickRow turns the caller's presets into filter values, lets the base
 * class run the pick, and takes the answer from the extra values gathered by the pickExtras hook.
 */
#include "masters/irszkod_form.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "data/import_running.h"
#include "data/z_query.h"
#include "masters/rules/master_profiles.h"
#include "masters/rules/master_reads.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile TIrszkodForm::Profile() { return masters::irszkodProfile(); }

master::MasterHooks TIrszkodForm::Hooks()
{
    // Nothing here changes the register but the spreadsheet import, whose
    // rows go in with the register's rights, checks and audit rows.
    master::MasterHooks h = readOnlyHooks();
    // Replaces the constant true of readOnlyHooks. The condition is asked at each call, not once
    // at construction, so the protection lifts only while an import runs.
    h.silentlyProtected = [](master::MasterEditor&) { return !importing::active(); };
    // The same condition once more at the write itself. Both hooks of readOnlyHooks have to be
    // replaced together: with only the first one changed, the inherited beforeWrite would still
    // abort the rows of the import.
    h.beforeWrite = [](master::MasterEditor&, platform::db::Connection&) {
        if (!importing::active()) throw platform::db::SilentAbort();
    };
    // Both values travel with the picked row whichever one is wanted, since this static function
    // cannot see VisszaadottMezo; pickRow chooses between them afterwards.
    h.pickExtras = [](master::MasterEditor& ed) {
        return QVariantMap{{QStringLiteral("cit_zip"), ed.query().fieldByName(QStringLiteral("cit_zip")).asString()},
                           {QStringLiteral("cit_name"), ed.query().fieldByName(QStringLiteral("cit_name")).asString()}};
    };
    return h;
}

TIrszkodForm::TIrszkodForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    auto& q = editor().query();
    // Turns Import off along with the other writing actions, so the lines that show and enable it
    // again must come after this call.
    hideWriting();
    // "Adatok importálása külső fájlból" stays on the pop-up menu.
    Import->setVisible(true);
    Import->setEnabled(true);

    // Takes the pointer by reference, so the new edit lands in the member that is passed in.
    auto line = [&](QLineEdit*& e, const char* name, const char* field) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        platform::ui::bindLineEdit(e, &q, QLatin1String(field));
    };
    // A row showing the name a code field looks up in its own list (read-only).
    auto lookup = [&](const QString& label, QComboBox*& combo, const char* comboName, const QString& field, TZQuery*& query,
                      const masters::LookupSource& source) {
        combo = masters::lookupCombo(*this, query, comboName, field, source);
        // A combo box has no read-only state, so it is disabled to keep the user from choosing
        // another value.
        combo->setEnabled(false);
        addEditRow(label, combo, field);
    };
    // The object name is FirstField although the member is IszamEdit; a search by object name
    // needs the former.
    line(IszamEdit, "FirstField", "cit_zip");
    addEditRow(QStringLiteral("Irányítószám:"), IszamEdit, QStringLiteral("cit_zip"));
    line(TelepulesEdit, "TelepulesEdit", "cit_name");
    addEditRow(QStringLiteral("Település neve:"), TelepulesEdit, QStringLiteral("cit_name"));
    lookup(QStringLiteral("Megye:"), MegyeCombo, "MegyeCombo", QStringLiteral("cit_cty_code"), MegyeZQuery,
           {"MegyeZQuery", masters::megyeListaSql(), QStringLiteral("cty_code"), QStringLiteral("cty_name")});
    auto* gps = new QWidget(this);
    auto* gl = new QHBoxLayout(gps);
    gl->setContentsMargins(0, 0, 0, 0);
    line(HosszEdit, "HosszEdit", "cit_long");
    line(SzelesEdit, "SzelesEdit", "cit_lat");
    // line() makes the edits children of the window, so both are moved under the container that
    // shows them side by side.
    HosszEdit->setParent(gps);
    SzelesEdit->setParent(gps);
    gl->addWidget(HosszEdit);
    gl->addWidget(new QLabel(QStringLiteral(","), gps));
    gl->addWidget(SzelesEdit);
    // Two fields share this row, but it is registered under cit_long alone.
    addEditRow(QStringLiteral("GPS:"), gps, QStringLiteral("cit_long"));
    lookup(QStringLiteral("Település jog:"), JogCombo, "JogCombo", QStringLiteral("cit_rig_id"), JogZQuery,
           {"JogZQuery", masters::telepulesJogallasListaSql(), QStringLiteral("rig_id"), QStringLiteral("rig_name")});
    line(LakosokEdit, "LakosokEdit", "cit_population");
    addEditRow(QStringLiteral("Lakosok:"), LakosokEdit, QStringLiteral("cit_population"));
    line(HazakEdit, "HazakEdit", "cit_homes");
    addEditRow(QStringLiteral("Lakóházak:"), HazakEdit, QStringLiteral("cit_homes"));
}

void TIrszkodForm::FormShow()
{
    platform::ui::runAction([this] {
        // Closed first, so that each show reads both lists anew instead of keeping rows from an
        // earlier show.
        MegyeZQuery->close();
        MegyeZQuery->open();
        JogZQuery->close();
        JogZQuery->open();
    });
    masters::MasterWindow::FormShow();
    // The edit panel is open in both modes; the filter panel in pick mode.
    Kinyit->trigger();
    if (editor().KivalasztoMod) openFilterPanel();
}

pick::PickResult TIrszkodForm::pickRow(const pick::PickRequest& request)
{
    // A copy, because the presets handled here are taken out of it and only the rest goes on to
    // the base class.
    pick::PickRequest rest = request;
    // Without this preset the value of the previous pick stays in force, or 1 if there was none.
    if (rest.presets.contains(QStringLiteral("VisszaadottMezo")))
        VisszaadottMezo = rest.presets.take(QStringLiteral("VisszaadottMezo")).toInt();
    // The caller's filters, or none.
    for (const char* name : {"Iszam", "Telepules"}) {
        const QString param = QLatin1String(name);
        // An absent preset gives an empty text, so a filter left from an earlier pick is cleared
        // too.
        const QString text = rest.presets.take(param).toString();
        if (QLineEdit* f = filterEdit(param)) {
            // Keeps setText from emitting textChanged; the value reaches the editor once, through
            // setFilterValue.
            const QSignalBlocker block(f);
            f->setText(text);
        }
        editor().setFilterValue(param, text);
    }
    pick::PickResult r = masters::MasterWindow::pickRow(rest);
    // Nothing picked gives an empty code. Only 2 selects the name, and any other number the postal
    // code: for a row with 6720 and Szeged, 2 returns "Szeged" while 1 or 0 returns "6720".
    r.KivalasztottKod = !r.picked()              ? QString()
                        : VisszaadottMezo == 2 ? r.extras.value(QStringLiteral("cit_name")).toString()
                                               : r.extras.value(QStringLiteral("cit_zip")).toString();
    return r;
}
