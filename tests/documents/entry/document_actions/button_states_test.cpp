/*
 * Checks which type buttons, header controls and line controls a document session offers in a
 * given state. A test prepares a session of some kind, adds lines or sets flags on it, and
 * compares the result with the expected sets. Flags set directly take effect when
 * BizonylatGombokTiltasa, or MemoryTableAfterScroll for the line controls, is called. User
 * settings are taken when a session is prepared, so a test writes them to _setup first and needs a
 * new session to see a change.
 */
#include <set>

#include "actions_fixture.h"
#include "data/dm_connection.h"
#include "data/sql_helpers.h"

using namespace actionstest;

namespace {

// Collects the kinds whose button is visible, whether it is enabled or not. Tests that care about
// the enabled state read it separately.
std::set<int> visibleKinds(const DocumentSession& s)
{
    std::set<int> out;
    for (auto it = s.TipusGombok.begin(); it != s.TipusGombok.end(); ++it)
        if (it.value().lathato) out.insert(it.key());
    return out;
}

class ButtonStatesTest : public ActionsTest {};

// The type buttons offered for the restricted user, whose menu hides the
// stock receipt (1) and the picking invoice (105).
TEST_F(ButtonStatesTest, TypeButtonsFollowTheDocumentAndTheMenu)
{
    // One state of a document with the complete set of type buttons it should show, so a button
    // too many fails as well as one missing.
    struct Case {
        const char* what;
        int kind;
        bool lines;
        bool collected;        // delivery notes collected
        bool fromDeliveryNote; // a line carries a delivery-note number
        bool external;         // filled from outside
        bool consignment;
        std::set<int> visible;
    };
    // Kinds 1 and 105 appear in no row, as the user's menu hides them, while 25 is in each.
    // Comparing the first two rows shows what a line does to an invoice: 2, 6, 101, 102 and 106
    // disappear and the sales kinds remain.
    const std::vector<Case> cases = {
        {"no lines: by the menu; 13, 14, 17, 18, 118 hidden; 25 and 101 untouched", 5, false, false, false, false, false,
         {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 16, 25, 101, 102, 104, 106, 107}},
        {"invoice with lines: the sales kinds stay offered", 5, true, false, false, false, false,
         {3, 4, 5, 7, 9, 10, 11, 12, 15, 16, 25, 104, 107}},
        {"invoice from collected delivery notes: all hidden but the work sheet", 5, true, true, false, false, false, {25}},
        {"proforma with a delivery-note line: invoice kinds only", 9, true, false, true, false, false,
         {5, 9, 10, 11, 12, 15, 16, 25}},
        {"proforma with lines: may become an invoice or a delivery note", 9, true, false, false, false, false,
         {3, 4, 5, 7, 9, 10, 11, 12, 15, 16, 25, 104, 107}},
        {"filled from outside: only the pressed one", 5, true, false, false, true, false, {5, 25}},
        {"transfer with lines: only the pressed one", 6, true, false, false, false, false, {6, 25}},
        {"consignment, no lines", 5, false, false, false, false, true, {16, 25, 101}},
    };
    // Logged in before the sessions are prepared, because the offered kinds depend on this user's
    // menu.
    login(kKorlatozott);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = preparedSession(c.kind);
        if (c.lines) textLine(*s, QStringLiteral("Csavar"));
        // The conditions are set straight on the session, without real delivery notes or an
        // outside filling. They change nothing by themselves; the call that follows works out the
        // buttons from them.
        if (c.collected) s->GyujtottSzallitok << QStringLiteral("SZ-1");
        s->lines().SzallitorolTetelVan = c.fromDeliveryNote;
        s->KulsoFeltoltes = c.external;
        s->BizomanyosMod = c.consignment;
        s->BizonylatGombokTiltasa();
        EXPECT_EQ(visibleKinds(*s), c.visible);
        // Visible and enabled are separate: in the consignment row button 16 is shown but cannot
        // be pressed, while in the transfer row it is hidden yet still enabled.
        EXPECT_EQ(s->TipusGombok.value(16).engedelyezett, !c.consignment);
    }
}

TEST_F(ButtonStatesTest, WorkSheetWithLinesDisablesTheAdvanceInvoice)
{
    auto s = preparedSession(25);
    // No explicit recalculation follows: adding the line is enough to update the buttons and
    // controls.
    textLine(*s, QStringLiteral("Munkadíj"));
    EXPECT_EQ(visibleKinds(*s), std::set<int>{25});
    EXPECT_FALSE(s->TipusGombok.value(16).engedelyezett);
    EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_mn")));
}

TEST_F(ButtonStatesTest, UserBoundToOneWarehouseGetsNoTransferButtons)
{
    // Has to precede preparedSession, which takes the settings for the whole life of the session.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1 WHERE userid = 'admin'"));
    auto s = preparedSession(5);
    const std::set<int> visible = visibleKinds(*s);
    // The transfer kinds disappear, while 1 and 105 stay visible: this is the default user, whose
    // menu does not hide them.
    for (int k : {2, 6, 102, 106}) EXPECT_EQ(visible.count(k), 0u) << k;
    for (int k : {1, 5, 7, 105}) EXPECT_EQ(visible.count(k), 1u) << k;
}

TEST_F(ButtonStatesTest, HeaderControlsFollowLinesAndSettings)
{
    {
        SCOPED_TRACE("no lines: movement type by the kind's setting, currency open");
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET szamla_mozgasnemmezo_modosithato = 0 WHERE userid = 'admin'"));
        auto s = preparedSession(5);
        EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_mn")));
        EXPECT_TRUE(s->actionEnabled(QStringLiteral("SpeedButton_deviza")));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET szamla_mozgasnemmezo_modosithato = 1 WHERE userid = 'admin'"));
        // Recalculating works with the setting taken at the start of the session, so the control
        // stays locked. The session prepared afterwards sees the new value.
        s->BizonylatGombokTiltasa();
        EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_mn"))) << "a change applies from the next document";
        auto next = preparedSession(5);
        EXPECT_TRUE(next->controlEnabled(QStringLiteral("DBLookupComboBox_mn")));
    }
    {
        SCOPED_TRACE("invoice with lines: movement type, warehouses and currency locked");
        // The setting is still 1 from the block above, which opened the movement type for an empty
        // invoice. The lock found here therefore comes from the line.
        auto s = preparedSession(5);
        textLine(*s, QStringLiteral("Csavar"));
        EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_mn")));
        EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
        EXPECT_FALSE(s->controlEnabled(QStringLiteral("SpeedButton_forras_raktar_partner")));
        EXPECT_FALSE(s->actionEnabled(QStringLiteral("SpeedButton_deviza")));
    }
    {
        SCOPED_TRACE("receipt with lines: the movement type stays open");
        auto s = preparedSession(3);
        textLine(*s, QStringLiteral("Csavar"));
        EXPECT_TRUE(s->controlEnabled(QStringLiteral("DBLookupComboBox_mn")));
    }
    {
        SCOPED_TRACE("customer order replacing a saved one is open like an empty one");
        auto s = preparedSession(12);
        textLine(*s, QStringLiteral("Csavar"));
        EXPECT_FALSE(s->actionEnabled(QStringLiteral("SpeedButton_deviza")));
        // The line stays in place and just the key of the replaced document changes, from none to
        // 77. That alone opens the currency button again once the states are recalculated.
        s->ElozmenyKod = 77;
        s->BizonylatGombokTiltasa();
        EXPECT_TRUE(s->actionEnabled(QStringLiteral("SpeedButton_deviza")));
    }
}

TEST_F(ButtonStatesTest, PartnerAndDeliveryNoteButtons)
{
    // The rows separate three influences: the setting decides for the receipt (3), off at 0 and on
    // at 1; the invoice (5) has the button even at 0; the transfer (6) lacks it even at 1.
    // Consignment turns it off for an invoice as well.
    struct Case {
        int kind;
        int nyugtaPartner;
        bool consignment;
        bool partnerButton;
    };
    for (const Case& c : std::vector<Case>{{5, 0, false, true}, {3, 0, false, false}, {3, 1, false, true},
                                           {6, 1, false, false}, {5, 1, true, false}}) {
        SCOPED_TRACE(c.kind);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET nyugta_partnermezo_modosithato = $1 WHERE userid = 'admin'"),
                       {c.nyugtaPartner});
        auto s = preparedSession(c.kind);
        s->BizomanyosMod = c.consignment;
        s->BizonylatGombokTiltasa();
        EXPECT_EQ(s->controlEnabled(QStringLiteral("SpeedButton_Partner")), c.partnerButton);
    }
    auto s = preparedSession(5);
    EXPECT_FALSE(s->SzallitoGombLathato);
    // The delivery-note button needs a partner and a source warehouse in the header. Both are
    // written in one edit and posted before the states are worked out again.
    s->headerEdit();
    s->model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    s->model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
    s->model().FejMemoryTable.post();
    s->BizonylatGombokTiltasa();
    EXPECT_TRUE(s->SzallitoGombLathato);
    // The header is unchanged, so consignment alone hides the button.
    s->BizomanyosMod = true;
    s->BizonylatGombokTiltasa();
    EXPECT_FALSE(s->SzallitoGombLathato);
}

// Makes the current line a delivery-note line of item 100 with a strict
// form and a serial number, left in edit; the states read it.
void deliveryNoteLine(DocumentSession& s)
{
    auto& lines = s.model().MemoryTable;
    // The edit is left open, so the caller has to cancel it when its checks are done.
    lines.edit();
    lines.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(100);
    lines.fieldByName(QStringLiteral("szigoruszamadasu_nyomtatvany")).setAsInteger(1);
    lines.fieldByName(QStringLiteral("szallito_szama")).setAsString(QStringLiteral("SZ-1"));
    lines.fieldByName(QStringLiteral("egyedi")).setAsInteger(1);
    // The states read the line being edited (its post would check the form's data).
    s.MemoryTableAfterScroll();
}

TEST_F(ButtonStatesTest, LineControlsFollowTheCurrentLine)
{
    auto s = preparedSession(5);
    // A text line has no item behind it, so its quantity is locked and the strict form's field is
    // hidden. Turning the same line into a delivery-note line below reverses both.
    textLine(*s, QStringLiteral("Szöveg"));
    s->tetel_mezok_aktivalasa();
    EXPECT_TRUE(s->TetelMezok.tiltott.contains(QStringLiteral("DBEdit_mennyiseg")));
    EXPECT_TRUE(s->TetelMezok.rejtett.contains(QStringLiteral("DBEdit_szszb_kod")));
    EXPECT_FALSE(s->TetelMezok.rejtett.contains(QStringLiteral("Label_ekaer"))); // an invoice shows it
    EXPECT_EQ(s->TetelMezok.megjegyzesLevonas, 424);

    auto& lines = s->model().MemoryTable;
    deliveryNoteLine(*s);
    // A reference to the session's own state, not a copy, taken after the line's states have been
    // recalculated.
    const auto& t = s->TetelMezok;
    EXPECT_FALSE(t.tiltott.contains(QStringLiteral("DBEdit_mennyiseg")));
    EXPECT_TRUE(t.rejtett.contains(QStringLiteral("DBMemoMegjegyzes")));
    EXPECT_FALSE(t.rejtett.contains(QStringLiteral("DBEdit_szszb_kod")));
    EXPECT_TRUE(t.rejtett.contains(QStringLiteral("DBEdit_raklap")));
    EXPECT_EQ(t.megjegyzesLevonas, 207);
    // A delivery-note line keeps its price unless the setting allows changing it.
    EXPECT_TRUE(t.tiltott.contains(QStringLiteral("DBEdit_Osszeg")));
    EXPECT_TRUE(t.tiltott.contains(QStringLiteral("SpeedButton_EditItemName")));
    EXPECT_FALSE(t.tiltott.contains(QStringLiteral("TetelEgyediKarbantartas")));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET szamla_szallitobol_armodositas = 1 WHERE userid = 'admin'"));
    // Scrolling recalculates the controls but does not read the settings again, so the price
    // remains locked in this document.
    s->MemoryTableAfterScroll();
    EXPECT_TRUE(s->TetelMezok.tiltott.contains(QStringLiteral("DBEdit_Osszeg"))) << "a change applies from the next document";
    lines.cancel();
    // The next document takes the changed setting.
    auto next = preparedSession(5);
    // The same two steps as in the first session, so that the changed setting is the one
    // difference behind the unlocked price.
    textLine(*next, QStringLiteral("Szöveg"));
    deliveryNoteLine(*next);
    EXPECT_FALSE(next->TetelMezok.tiltott.contains(QStringLiteral("DBEdit_Osszeg")));
    next->model().MemoryTable.cancel();
}

} // namespace
