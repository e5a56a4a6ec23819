/*
 * Edits VAT rates and keeps the rate and its VAT-kind flags consistent. A rate other than 0 clears
 * the flags through a field handler, a ticked flag clears the other four, and the controls are
 * enabled again from the current row after each change or scroll. A click on a flag box also
 * starts a timer that saves the row, so a quick second click is still part of the same save. The
 * flag list, the captions and the boxes share one index order.
 */
#include "masters/afa_kulcs_form.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "masters/rules/master_profiles.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::db::Field;

namespace {

// A missing rate does not count as zero, so an empty rate field leaves the VAT-kind boxes
// disabled.
bool rateIsZero(const Field& f) { return !f.isNull() && f.asDecimal().isZero(); }

} // namespace

// The index in this list links a flag to its box and caption in the constructor and to the
// argument of JellegValtas, so the order can only be changed in all of them together.
const QStringList& TAFAkulcsForm::JellegMezok()
{
    static const QStringList fields = {QStringLiteral("mentes"), QStringLiteral("eus_tagorszagbeli_ertekesiteshez"),
                                       QStringLiteral("forditott_adozas"),
                                       QStringLiteral("harmadik_orszagbeli_ertekesiteshez_am"),
                                       QStringLiteral("targyi_adomentes")};
    return fields;
}

// Built once, on the first call. The stored value is the position counted from 1, and the letters
// skip "h": value 7 is point g, 8 is point i and 9 is point j.
const QStringList& TAFAkulcsForm::FadPontNevek()
{
    static const QStringList names = [] {
        QStringList out;
        for (const char* p : {"a", "b", "c", "d", "e", "f", "g", "i", "j"})
            out << QStringLiteral("ÁFA tv.142. par.(1) %1) pontja szerinti fordított adózás").arg(QLatin1String(p));
        return out;
    }();
    return names;
}

MasterProfile TAFAkulcsForm::Profile() { return masters::afaKulcsProfile(); }

master::MasterHooks TAFAkulcsForm::Hooks()
{
    master::MasterHooks h;
    h.newRecord = [](master::MasterEditor& ed) {
        Dataset& q = ed.query();
        q.fieldByName(QStringLiteral("lang_0000040e")).setValue(QStringLiteral("ÁFA"));
        q.fieldByName(QStringLiteral("mentes")).setValue(0);
        q.fieldByName(QStringLiteral("eus_tagorszagbeli_ertekesiteshez")).setValue(0);
    };
    h.checks = [](master::MasterEditor& ed) {
        Dataset& q = ed.query();
        // Only a hint about a short description. The "ÁFA" that newRecord fills in has 3
        // characters and brings it up if left unchanged, while "20%-os ÁFA" has 10 and does not.
        if (q.fieldByName(QStringLiteral("lang_0000040e")).asString().size() < 5)
            platform::ui::showWarningIf(
                ed.interactive(),
                QStringLiteral("Az ÁFA leírás mező értéke jelenik meg a bizonylatok ÁFA csoportonkénti részösseg "
                               "címsorában,\rezért érdemes teljes elnevezést alkalmazni a következő példa alapján:\r"
                               "20%-os ÁFA"),
                QStringLiteral("Tétel felviteli hiba"));
        // Intra-Community supply and export together: export stays.
        Field& kba = q.fieldByName(QStringLiteral("eus_tagorszagbeli_ertekesiteshez"));
        if (kba.asInteger() == 1 && q.fieldByName(QStringLiteral("harmadik_orszagbeli_ertekesiteshez_am")).asInteger() == 1)
            kba.setValue(0);
    };
    return h;
}

// Static and bound only to the query, so the rule works without a window. A query that has no rate
// field is left alone.
void TAFAkulcsForm::attachRateRule(Dataset& query)
{
    Field* rate = query.findField(QStringLiteral("afakulcs"));
    if (!rate) return;
    rate->setOnChange([&query](Field& f) {
        // An empty or zero rate keeps the flags as they are. Entering 27 sets all five to 0, while
        // entering 0 sets none of them, so the kind is still the user's choice.
        if (f.isNull() || rateIsZero(f)) return;
        for (const QString& name : JellegMezok()) query.fieldByName(name).setValue(0);
    });
}

TAFAkulcsForm::TAFAkulcsForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    Dataset& q = editor().query();
    // A handler set on a field lasts only as long as that field, so it is attached again when the
    // structure changes.
    connect(&q, &Dataset::structureChanged, this, [&q] { attachRateRule(q); });
    // Every change of the rate or the reverse-charge flag judges the
    // controls again.
    connect(&q, &Dataset::rowChanged, this, [this](int) { JellegEngedelyezes(); });
    // Moving to another row changes no field, yet the new row may need other controls enabled.
    q.events().afterScroll = [this](Dataset&) { JellegEngedelyezes(); };

    addLineRow(QStringLiteral("Áfakulcs:"), FirstField, "FirstField", "afakulcs");

    LeirasEdit = addNameRow(QStringLiteral("Leírás:"), NyelvButton, QStringLiteral("lang_0000040e"), QString(),
                            QStringLiteral("LeirasEdit"), false);

    const QStringList captions = {QStringLiteral("ÁFA tárgyi hatályán kívül (ÁTK)"),
                                  QStringLiteral("Adómentes közösségen belüli termékértékesítés (KBA)"),
                                  QStringLiteral("Magyarországi Fordított adózás (FAD)"),
                                  QStringLiteral("Adómentes termékexport harmadik országba (EAM)"),
                                  QStringLiteral("Tárgyi adómentes (TAM)")};
    // The count of 5 has to match the captions, JellegMezok() and the JellegCheck array.
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(captions[i], this);
        box->setObjectName(QStringLiteral("JellegCheck%1").arg(i + 1));
        platform::ui::bindCheckBox(box, &q, JellegMezok()[i]);
        // After the binder has written the click.
        connect(box, &QCheckBox::clicked, this, platform::ui::guarded([this, i] { JellegValtas(i); }));
        addEditRow(QString(), box, JellegMezok()[i]);
        JellegCheck[i] = box;
    }
    FadPontCombo = new QComboBox(this);
    FadPontCombo->setObjectName(QStringLiteral("FadPontCombo"));
    FadPontCombo->setEditable(false);
    // The values 1 to 9 pair with the nine texts by position, so both lists must keep the same
    // length and order.
    platform::ui::bindValueCombo(FadPontCombo, &q, QStringLiteral("fad_pont"), FadPontNevek(),
                                 {1, 2, 3, 4, 5, 6, 7, 8, 9});
    addEditRow(QString(), FadPontCombo, QStringLiteral("fad_pont"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"), QStringLiteral("AlapertelmezettCheck"));

    Timer500 = new QTimer(this);
    // Single shot, and start() on a running timer begins the half second again, so several clicks
    // in a row end in one save.
    Timer500->setSingleShot(true);
    Timer500->setInterval(500);
    connect(Timer500, &QTimer::timeout, this, [this] { Timer500Timer(); });
}

void TAFAkulcsForm::FormShow()
{
    // A save still waiting from an earlier click must not fire on the newly shown window.
    Timer500->stop();
    masters::MasterWindow::FormShow();
    JellegEngedelyezes();
}

// Works from the current row alone, so it can be called after any change. With a closed query both
// field pointers stay null and all the controls are disabled.
void TAFAkulcsForm::JellegEngedelyezes()
{
    const Dataset& q = editor().query();
    const Field* rate = q.isActive() ? q.findField(QStringLiteral("afakulcs")) : nullptr;
    // An empty result set has no row to judge, except while a record is being edited, such as the
    // first one in an empty table.
    const bool zero = rate && (!q.isEmpty() || editor().isEditing()) && rateIsZero(*rate);
    for (QCheckBox* box : JellegCheck) box->setEnabled(zero);
    const Field* fad = q.isActive() ? q.findField(QStringLiteral("forditott_adozas")) : nullptr;
    FadPontCombo->setEnabled(fad && (!q.isEmpty() || editor().isEditing()) && fad->asInteger() == 1);
}

void TAFAkulcsForm::JellegValtas(int index)
{
    // Outside editing there is nothing to clear or save, so the timer is not started either.
    if (!editor().isEditing()) return;
    Dataset& q = editor().query();
    // Reads the field and not the box, so the click must already have been written to it.
    // Unticking leaves the other flags alone but is saved as well.
    if (q.fieldByName(JellegMezok()[index]).asInteger() == 1)
        for (int i = 0; i < 5; ++i)
            if (i != index) q.fieldByName(JellegMezok()[i]).setValue(0);
    Timer500->start();
}

void TAFAkulcsForm::Timer500Timer()
{
    Timer500->stop();
    // The editing may have ended during the half second, by a save or a cancel, so the state is
    // tested again before saving.
    if (editor().isEditing()) platform::ui::runAction([this] { editor().Rogzites(); });
}
