/*
 * Checks what choosing a document kind does to the entry screen and to the header record. The
 * table kCases holds the expected outcome for each kind; one test walks it on a session without a
 * window, another clicks the same kinds on the real form, and both get the hidden controls from
 * expectedHidden. The remaining tests take single rules that depend on settings, the owner or the
 * header's earlier content. They change the database row first and then prepare a session or show
 * it again, and they switch to a different kind, because pressing the current one applies nothing.
 */
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "entry_fixture.h"
#include "platform/widgets/field_binder.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;

namespace {

// One row of expectations for a kind. Rows are filled by position, so the order of the fields
// matters; the last three have defaults and may be left out, but a row that sets forras must also
// give pallet and teljdatum.
struct ProfileCase {
    int kind;
    int irany;
    const char* caption;
    // Bit mask of Grp flags. It is compared as a whole with the profile's hiddenGroups, so a group
    // too many fails just as one too few does.
    unsigned hidden;
    const char* amountField; // "" when the amount edit is hidden
    int mozgasnem;           // after the profile (settings of the fixture)
    // 504 here means the partner was kept, 0 that it was cleared, and another code that a default
    // from the settings replaced it: kind 3 ends with 501, kind 13 with 503.
    int partner;             // after the profile, when 504 stood there before
    // Rows with true expect Panel_fej2 hidden and DBEdit_egyedi_azonosito shown; the others expect
    // the reverse.
    bool pallet = false;
    const char* teljdatum = "Teljesítés dátum:";
    const char* forras = "Forrás:";
};

// Both table tests click through the rows in this order on one session or form, so neighbouring
// rows must differ in kind, or the second click would apply nothing. A kind above 100 expects the
// same as the kind 100 below it, apart from the caption in most pairs. Rows with irany 0 expect
// movement type 0.
const ProfileCase kCases[] = {
    {1, 1, "Raktár mozgás", GrpStock | GrpReference | GrpShipping, "netto_osszeg", 1, 0, true},
    {101, 1, "Raktár mozgás", GrpStock | GrpReference | GrpShipping, "netto_osszeg", 1, 0, true},
    {14, 1, "Felvásárlási jegy", GrpStock | GrpShipping | GrpDocNumber, "netto_egysegar", 1, 504},
    {6, 3, "Raktár mozgás",
     GrpAmount | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCurrency | GrpCashInstrument | GrpDocNumber
         | GrpFulfilment | GrpReference,
     "", 3, 504},
    {106, 3, "Komissió -> Raktárközi mozgás",
     GrpAmount | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCurrency | GrpCashInstrument | GrpDocNumber
         | GrpFulfilment | GrpReference,
     "", 3, 504},
    {7, 2, "Raktár mozgás", GrpReference | GrpShipping, "netto_egysegar", 2, 0, true},
    {107, 2, "Komissió -> Kiadás", GrpReference | GrpShipping, "netto_egysegar", 2, 0, true},
    {3, 2, "Nyugtás eladás", GrpReference | GrpDocNumber | GrpStockDate | GrpFulfilment | GrpDeadline, "netto_egysegar", 4,
     501},
    {4, 2, "Szállítós eladás", GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument, "netto_egysegar", 5, 504},
    {104, 2, "Komissió -> Szállító", GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument, "netto_egysegar", 5,
     504},
    {5, 2, "Számlás eladás", GrpDocNumber, "netto_egysegar", 6, 0},
    {105, 2, "Komissió -> Számla", GrpDocNumber, "netto_egysegar", 6, 0},
    {18, 2, "Export számla", GrpDocNumber, "netto_egysegar", 6, 0},
    {118, 2, "Komissió -> Export számla", GrpDocNumber, "netto_egysegar", 6, 0},
    {16, 2, "Előlegszámla", GrpShipping | GrpDocNumber, "netto_egysegar", 6, 0},
    {2, 3, "Bizományosi átadás", GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument, "netto_egysegar", 7, 0},
    {102, 3, "Komissió -> Bizományosi átadás", GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument,
     "netto_egysegar", 7, 0},
    {9, 0, "Proforma számla", GrpShipping | GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock,
     "netto_egysegar", 0, 0, false, "Teljesítés dátum:", "Telephely:"},
    {10, 0, "Árajánlat", GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock, "netto_egysegar", 0, 502,
     false, "Érvényesség:", "Telephely:"},
    {25, 2, "Munkalap",
     GrpReference | GrpDocNumber | GrpStockDate | GrpTarget | GrpPaymentMethod | GrpShipping | GrpCashInstrument
         | GrpPartnerAddress,
     "netto_egysegar", 5, 502, false, "Kezdete:", "Telephely:"},
    {15, 0, "Árajánlatkérő",
     GrpShipping | GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpFulfilment | GrpDeadline | GrpStock,
     "netto_egysegar", 0, 0, false, "Száll.határidő:", "Telephely:"},
    {13, 2, "Projekt felhasználás", GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCashInstrument,
     "netto_egysegar", 2, 503},
    {11, 0, "Szállítói rendelés", GrpDocNumber | GrpShipping | GrpStockDate | GrpMovementType | GrpTarget,
     "netto_egysegar", 0, 0, false, "Teljesítés dátum:", "Telephely:"},
    {12, 0, "Vevői rendelés (visszaigazolás)",
     GrpDocNumber | GrpStockDate | GrpShipping | GrpMovementType | GrpTarget | GrpStock, "netto_egysegar", 0, 0, false,
     "Száll.határidő:", "Telephely:"},
    {17, 0, "Átvételi jegy",
     GrpDocNumber | GrpStockDate | GrpMovementType | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCurrency
         | GrpCashInstrument | GrpTarget | GrpAmount | GrpStock,
     "", 0, 0, false, "Teljesítés dátum:", "Telephely:"},
};

// Builds the exact set of control names that should be hidden: those of the row's groups, then
// those that the pallet layout takes away besides. A name that comes from both sources counts
// once, since the result is a set.
QSet<QString> expectedHidden(const ProfileCase& c)
{
    QSet<QString> out;
    for (const QString& n : controlsOfGroups(c.hidden)) out.insert(n);
    // The pallet rows are 1, 101, 7 and 107. All four lose these three controls; the amount pair
    // further down goes only for 7 and 107, because 1 % 100 and 101 % 100 both give 1.
    if (c.pallet)
        for (const char* n : {"Label_fokszam", "DBEdit_fokszam", "SpeedButton_fokonyviszam"}) out.insert(QString::fromLatin1(n));
    // A receipt keeps its amount in this layout (the goods' purchase value).
    if (c.pallet && c.kind % 100 != 1)
        for (const char* n : {"Label_osszeg", "DBEdit_Osszeg"}) out.insert(QString::fromLatin1(n));
    return out;
}

// Puts a partner on the header, as a pick would.
void putPartner(DocumentSession& s, int partner)
{
    // The header must be in edit state before the field is set, and the post ends the edit so that
    // the next click starts from a stored record.
    s.headerEdit();
    s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(partner);
    s.model().FejMemoryTable.post();
}

class ProfileTest : public entrytest::EntryTest {};

// Runs all kinds through a single session, so it also shows that nothing from the previous kind's
// profile lingers in the next one.
TEST_F(ProfileTest, EveryKindHeadless)
{
    auto s = preparedSession(8); // no button of its own: the first click always applies
    for (const ProfileCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        // Repeated for every row, because the profile before may have cleared or replaced the
        // partner, and the expected value assumes 504 as the starting point.
        putPartner(*s, 504);
        s->SpeedButton_17Click(c.kind);
        const ProfileView& v = s->profile();
        EXPECT_EQ(s->profileKind(), c.kind);
        EXPECT_EQ(s->RaktarIrany, c.irany);
        EXPECT_EQ(v.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(v.hiddenGroups, c.hidden);
        EXPECT_EQ(v.hiddenControls, expectedHidden(c));
        EXPECT_EQ(v.amountField, QString::fromLatin1(c.amountField));
        EXPECT_EQ(v.palletLayout, c.pallet);
        EXPECT_EQ(v.panelFej2Visible, !c.pallet);
        EXPECT_EQ(v.labels.value(QStringLiteral("Label_teljdatum")), QString::fromUtf8(c.teljdatum));
        EXPECT_EQ(v.labels.value(QStringLiteral("Label_forras")), QString::fromUtf8(c.forras));
        EXPECT_EQ(v.gridLayoutKey, QStringLiteral("RaktarmozgasForm%1").arg(c.kind));
        // The field behind total 1 depends on the kind: the sales revenue total where salesTotals
        // is true for it, the plain net total otherwise.
        EXPECT_EQ(v.totalsFields.value(1),
                  BizonylatFajta::salesTotals(c.kind) ? QStringLiteral("netto_arbevetel_vegosszeg")
                                                      : QStringLiteral("netto_vegosszeg"));
        EXPECT_EQ(header(*s, "bizonylat_fajta").toInt(), c.kind);
        // An empty field reads as 0 through toInt, so an expected 0 accepts both a null and a
        // stored zero, here and for the partner.
        EXPECT_EQ(header(*s, "mozgasnem_kod").toInt(), c.mozgasnem);
        EXPECT_EQ(header(*s, "partner_kod").toInt(), c.partner);
        // These two kinds must also put the session's KeszpenzFizmodKod on the header as payment
        // method.
        if (c.kind == 3 || c.kind == 25) {
            EXPECT_EQ(header(*s, "fizetesmod_kod").toInt(), s->KeszpenzFizmodKod);
        }
    }
}

// Repeats the table with real mouse clicks, to show that the form carries the session's profile
// over to its widgets.
TEST_F(ProfileTest, EveryKindOnTheWindow)
{
    TRaktarmozgasForm form(dm());
    QStringList layouts;
    // Records the key of each grid layout the form asks for. It is set before the first type
    // button is pressed, so that the layout of the opening kind is caught as well.
    form.setGridLayoutLoader([&](const QString& key, QTableView*) { layouts << key; });
    form.pressTypeButton(5);
    form.show();
    // The timer is stopped and its handler called by hand, so that the step runs at a known point
    // and not somewhere between the clicks.
    form.Timer5->stop();
    form.Timer5Timer();
    form.Timer_bizonylat->stop(); // keep the strip open for the clicks
    form.Panel_bizonylat->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // With all bits set this gives the controls of every group, so the loop below also checks
    // those that must stay visible.
    const QStringList allGroupControls = controlsOfGroups(~0u);
    for (const ProfileCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        QToolButton* b = form.typeButton(c.kind);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(b->isChecked());
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.PanelMindigFej->text(), QString::fromUtf8(c.caption));
        const QSet<QString> hidden = expectedHidden(c);
        for (const QString& name : allGroupControls) {
            QWidget* w = form.control(name);
            ASSERT_NE(w, nullptr) << name.toStdString();
            // The delivery-note loader is also hidden until the header has a partner and a source warehouse.
            const bool szallGomb = name == QLatin1String("SpeedButton_szall") && !form.session().SzallitoGombLathato;
            // isHidden reports the widget's own state. isVisible would also be false for a control
            // whose parent panel is hidden, and the comparison would then fail for the wrong
            // reason.
            EXPECT_EQ(w->isHidden(), hidden.contains(name) || szallGomb) << name.toStdString();
        }
        // Skips rows with an empty amount field, where the edit is hidden, and the pallet rows.
        // For the rest the edit must be bound to the field named in the row.
        if (*c.amountField && !c.pallet) {
            auto* binder = form.DBEdit_Osszeg->findChild<platform::ui::FieldBinder*>();
            ASSERT_NE(binder, nullptr);
            EXPECT_EQ(binder->fieldName(), QString::fromLatin1(c.amountField));
        }
        EXPECT_EQ(qobject_cast<QLabel*>(form.control(QStringLiteral("Label_teljdatum")))->text(), QString::fromUtf8(c.teljdatum));
        EXPECT_EQ(form.control(QStringLiteral("Panel_fej2"))->isHidden(), c.pallet);
        EXPECT_EQ(form.control(QStringLiteral("DBEdit_egyedi_azonosito"))->isHidden(), !c.pallet);
        EXPECT_EQ(form.gridLayoutKey(), QStringLiteral("RaktarmozgasForm%1").arg(c.kind));
    }
    EXPECT_EQ(layouts.first(), QStringLiteral("RaktarmozgasForm5"));
    // One layout from opening with kind 5 and one for each click. A click that loads its layout
    // twice or not at all breaks the count.
    EXPECT_EQ(layouts.size(), int(std::size(kCases)) + 1);
    form.close();
}

// With kiskermod at 1 the amount of an invoice is entered gross, with button tag 1. Changing to
// kind 1 must go back to the net amount and tag 0, and the picker must be off.
TEST_F(ProfileTest, GrossEntryForRetailUsersExceptReceipts)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 1 WHERE userid = 'admin'"));
    auto s = preparedSession(5);
    EXPECT_EQ(s->profile().amountField, QStringLiteral("brutto_egysegar"));
    EXPECT_EQ(s->profile().labels.value(QStringLiteral("Label_osszeg")), QStringLiteral("Bruttó egys."));
    EXPECT_EQ(s->profile().amountButtonTag, 1);
    s->SpeedButton_17Click(1);
    EXPECT_EQ(s->profile().amountField, QStringLiteral("netto_osszeg"));
    EXPECT_EQ(s->profile().labels.value(QStringLiteral("Label_osszeg")), QStringLiteral("Nettó összeg"));
    EXPECT_EQ(s->profile().amountButtonTag, 0);
    EXPECT_FALSE(s->profile().amountPickerEnabled);
}

TEST_F(ProfileTest, MovementTypePresetOnlyWhenInUseAndNotBuiltByAnotherWindow)
{
    struct Case {
        int preset;
        bool kulso;
        int expected;
    };
    // The session starts with kind 7, whose movement type is 2, so an expected 2 means the click
    // on kind 5 left it alone. That happens for 900, which the fixture stores as out of use, for
    // 0, and for a usable 6 when KulsoFeltoltes is set.
    const Case cases[] = {{6, false, 6}, {900, false, 2}, {0, false, 2}, {6, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET szamla_mozgasnem = $1::integer WHERE userid = 'admin'"), {c.preset});
        auto s = preparedSession(7); // issue: preset 2
        s->KulsoFeltoltes = c.kulso;
        s->SpeedButton_17Click(5);
        EXPECT_EQ(header(*s, "mozgasnem_kod").toInt(), c.expected);
    }
}

// Whether the strip is open decides if the partner survives a change of kind. Kind 5 keeps 504
// with the strip open and clears it with the strip closed. Kind 3 keeps it only if the strip is
// open and nyugta_partnermezo_modosithato is 1; in the other two cases 501 takes its place.
TEST_F(ProfileTest, PartnerKeptOnAStripChange)
{
    struct Case {
        int kind;
        bool stripOpen;
        int modosithato;
        int expected;
    };
    const Case cases[] = {
        {5, true, 0, 504}, {5, false, 0, 0},   {3, true, 0, 501}, {3, true, 1, 504},
        {3, false, 1, 501}, {10, true, 0, 504}, {2, true, 0, 504}, {17, true, 0, 504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.kind).arg(c.stripOpen).arg(c.modosithato).toStdString());
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET nyugta_partnermezo_modosithato = $1::integer WHERE userid = 'admin'"),
                       {c.modosithato});
        // A new session for each case, made after the update, so that it starts with the setting
        // of that case.
        auto s = preparedSession(4);
        putPartner(*s, 504);
        s->BizonylatSavNyitva = c.stripOpen;
        s->SpeedButton_17Click(c.kind);
        EXPECT_EQ(header(*s, "partner_kod").toInt(), c.expected);
    }
}

TEST_F(ProfileTest, PressingThePressedButtonAgainAppliesNothing)
{
    auto s = preparedSession(5);
    putPartner(*s, 504);
    s->headerEdit();
    // 7 and partner 504 differ from what the profile of kind 5 would write, which is 6 and 0. If
    // both are still there after the click, the profile was not applied.
    s->model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(7);
    s->model().FejMemoryTable.post();
    s->SpeedButton_17Click(5);
    EXPECT_EQ(header(*s, "partner_kod").toInt(), 504);
    EXPECT_EQ(header(*s, "mozgasnem_kod").toInt(), 7);
    // Without a button the profile is applied again whatever the kind.
    s->ChangeProfile();
    EXPECT_EQ(header(*s, "partner_kod").toInt(), 0);
    EXPECT_EQ(header(*s, "mozgasnem_kod").toInt(), 6);
}

TEST_F(ProfileTest, OwnerSwitchesAreRows)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '90417326-2-13'"));
    auto s = preparedSession(10);
    // In kCases kind 10 leaves GrpDeadline visible, so the bit can only come from the owner's tax
    // number set above.
    EXPECT_TRUE(s->profile().hiddenGroups & GrpDeadline);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '91073981-2-13'"));
    // After each later change of the owner row the session is shown again, and the click goes to
    // another kind than the current one, so the profile is really rebuilt.
    s->FormShow();
    s->SpeedButton_17Click(5);
    EXPECT_TRUE(s->profile().redWindow);
    EXPECT_TRUE(s->profile().fej2Colour);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '90528433-2-13'"));
    s->FormShow();
    s->SpeedButton_17Click(105);
    EXPECT_TRUE(s->profile().internalRemarkVisible);
    EXPECT_TRUE(s->profile().disabledActions.contains(QStringLiteral("Rogzites")));
}

TEST_F(ProfileTest, PredecessorPanelForTheSourceKindOnly)
{
    auto s = preparedSession(4);
    s->headerEdit();
    s->model().FejMemoryTable.fieldByName(QStringLiteral("forras_bizonylat")).setAsString(QStringLiteral("SZ-2026/12"));
    s->model().FejMemoryTable.fieldByName(QStringLiteral("forras_bizonylat_kod")).setAsInteger(77);
    // The source document is of kind 5, so the panel belongs to kind 5 alone. Kind 18 must hide it
    // although the header still carries the same source, and the text in brackets is the caption
    // of the source kind.
    s->model().FejMemoryTable.fieldByName(QStringLiteral("forras_bizonylat_fajta")).setAsInteger(5);
    s->model().FejMemoryTable.post();
    s->SpeedButton_17Click(5);
    EXPECT_TRUE(s->profile().predecessorVisible);
    EXPECT_EQ(s->profile().predecessorText, QStringLiteral("SZ-2026/12"));
    EXPECT_EQ(s->profile().predecessorKindText, QStringLiteral("(Számlás eladás)"));
    s->SpeedButton_17Click(18);
    EXPECT_FALSE(s->profile().predecessorVisible);
}

TEST_F(ProfileTest, ShippingHiddenWithoutTheDeliverySystem)
{
    // Must come before the session is prepared. Kind 5 itself hides only GrpDocNumber, so a hidden
    // shipping control here is the effect of this setting.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kezbesitesi_rendszer = 0"));
    auto s = preparedSession(5);
    EXPECT_TRUE(s->profile().hiddenControls.contains(QStringLiteral("DBEdit_szallitasmod_str")));
}

} // namespace
