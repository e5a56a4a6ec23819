/*
 * Drives the real movement window through its widgets and checks that combos, buttons and edits
 * agree with the session's header. Each test builds a form, opens it on a document kind, acts as a
 * user would with clicks, keys or combo choices, and then compares the widgets with the header
 * fields. The picker service and the database settings are arranged before the form is opened.
 */
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "data/pick_contract.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "movement_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;

namespace {

class MovementWindow : public movementtest::MovementTest {
protected:
    // The kind is chosen before the window is shown, and the opening is complete only when Timer5
    // has stopped, so the helper keeps events running until then, for two seconds at most.
    // Touching the widgets earlier would race with that step. A failed ASSERT here leaves only the
    // helper, not the calling test.
    void open(TRaktarmozgasForm& form, int kind)
    {
        form.pressTypeButton(kind);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
        ASSERT_EQ(form.session().profileKind(), kind);
    }
    static void choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // In Qt setCurrentIndex emits currentIndexChanged but not activated, which is kept for the
        // user's own action. Without the explicit emit the display would change and the header
        // would not.
        combo->setCurrentIndex(i);
        // The user's choice: the binder writes on activation.
        emit combo->activated(i);
    }
    void TearDown() override
    {
        app::services().partnerPick = nullptr;
        MovementTest::TearDown();
    }
};

// An ordinary issue type is chosen first, which leaves the source combo enabled. The later
// disabling can then only come from the locked type, not from the state the window opened in.
TEST_F(MovementWindow, ALockedTypeChosenInTheComboDisablesBothWarehouseCombos)
{
    TRaktarmozgasForm form(dm());
    open(form, 7);
    QComboBox* mn = form.DBLookupComboBox_mn;
    EXPECT_GE(mn->findText(QStringLiteral("Zárolt kiadás")), 0);
    // findText returns -1 for a missing entry, so a negative result means the type is not in the
    // list.
    EXPECT_LT(mn->findText(QStringLiteral("Raktári bevét")), 0); // a receipt type is not offered on an issue
    choose(mn, QStringLiteral("Központi kiadás"));
    EXPECT_EQ(headerInt(form.session(), "mozgasnem_kod"), 43);
    EXPECT_EQ(form.DBLookupComboBox_forras->currentText(), QStringLiteral("Központi raktár"));
    EXPECT_TRUE(form.DBLookupComboBox_forras->isEnabled());
    EXPECT_FALSE(form.DBLookupComboBox_cel->isEnabled());
    choose(mn, QStringLiteral("Zárolt kiadás"));
    EXPECT_FALSE(form.DBLookupComboBox_forras->isEnabled());
    EXPECT_FALSE(form.DBLookupComboBox_cel->isEnabled());
    EXPECT_FALSE(form.control(QStringLiteral("SpeedButton_forras_raktar_partner"))->isEnabled());
    EXPECT_FALSE(form.control(QStringLiteral("SpeedButton_forras_raktar_partner"))->isVisible());
    form.close();
}

// In consignment mode the seller is chosen through the button beside the source warehouse, and a
// single pick fills both the warehouse (12) and the partner (610). The ordinary partner button is
// disabled so that the two cannot drift apart.
TEST_F(MovementWindow, ConsignmentSellerByItsPartnerButton)
{
    app::services().partnerPick = [](const pick::PartnerPickRequest& r) {
        EXPECT_EQ(r.partnerTipusIndex, 3);
        EXPECT_EQ(r.KezdoKod, 0);
        pick::PartnerPickResult res;
        res.KivalasztottKod = QStringLiteral("610");
        res.KivalasztottPartner = partner(610);
        return res;
    };
    TRaktarmozgasForm form(dm());
    // Set before opening, so that the window is prepared in consignment mode.
    form.session().BizomanyosMod = true;
    open(form, 5);
    auto* button = qobject_cast<QToolButton*>(form.control(QStringLiteral("SpeedButton_forras_raktar_partner")));
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(headerInt(form.session(), "forras_raktar_kod"), 12);
    EXPECT_EQ(form.DBLookupComboBox_forras->currentText(), QStringLiteral("Bizományi raktár"));
    EXPECT_EQ(headerInt(form.session(), "partner_kod"), 610);
    EXPECT_EQ(form.DBEdit_partner_nev->text(), QStringLiteral("Bizományos Kft"));
    EXPECT_FALSE(form.control(QStringLiteral("SpeedButton_Partner"))->isEnabled());
    form.session().BizomanyosMod = false;
    form.close();
}

// The same edit has two roles. While it is read-only, digits are collected as a partner code and
// shown in the label; once a collective partner makes it editable, keys go into the text.
TEST_F(MovementWindow, TypedCodeInThePartnerNameEdit)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    QLineEdit* edit = form.DBEdit_partner_nev;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("123"));
    EXPECT_EQ(form.Label_partner_kod->text(), QStringLiteral("123 ->"));
    // The label also carries the code as a number in its Tag property, next to the text with the
    // arrow.
    EXPECT_EQ(form.Label_partner_kod->property("Tag").toInt(), 123);
    // A firm without a tax number on an invoice: the window warns.
    m_boxes.expect(QStringLiteral("CÉGNEK"), platform::ui::DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(headerInt(form.session(), "partner_kod"), 123);
    EXPECT_EQ(edit->text(), QStringLiteral("Százhuszonhárom Kft"));
    EXPECT_EQ(form.Label_partner_kod->text(), QString());
    EXPECT_TRUE(edit->isReadOnly());

    // A collective partner's name is typed, not taken as a code.
    form.session().Partner_rogzitese_a_bizonylatra(partner(603));
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_partner_iszam")))->isReadOnly());
    edit->setFocus();
    // The 7 in the name is deliberate: a digit typed here must not start a code.
    QTest::keyClicks(edit, QStringLiteral("Kis Pal 7"));
    EXPECT_EQ(form.Label_partner_kod->text(), QString());
    EXPECT_EQ(edit->text(), QStringLiteral("Kis Pal 7"));
    form.session().model().FejMemoryTable.post(); // the edit writes its text
    EXPECT_EQ(header(form.session(), "partner_nev").toString(), QStringLiteral("Kis Pal 7"));
    EXPECT_EQ(headerInt(form.session(), "partner_kod"), 603);
    form.close();
}

// The user is tied to warehouse 11, so the source combo is disabled. The helper can still make a
// choice because it works on the combo from code.
TEST_F(MovementWindow, AnotherSourceChosenByTheExclusiveUserSnapsBack)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 11 WHERE userid = 'admin'"));
    TRaktarmozgasForm form(dm());
    open(form, 6);
    EXPECT_EQ(form.DBLookupComboBox_forras->currentText(), QStringLiteral("Bolt"));
    EXPECT_FALSE(form.DBLookupComboBox_forras->isEnabled());
    EXPECT_TRUE(form.DBLookupComboBox_cel->isEnabled()); // a transfer chooses its target
    choose(form.DBLookupComboBox_forras, QStringLiteral("Központi raktár"));
    EXPECT_EQ(headerInt(form.session(), "forras_raktar_kod"), 11);
    // The header is checked at once, the combo only after pending events have run, since its
    // display may be put back later than the value.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.DBLookupComboBox_forras->currentText(), QStringLiteral("Bolt"));
    // Choosing the target also brings that warehouse's partner, 611, onto the document.
    choose(form.DBLookupComboBox_cel, QStringLiteral("B telephely"));
    EXPECT_EQ(headerInt(form.session(), "cel_raktar_kod"), 13);
    EXPECT_EQ(headerInt(form.session(), "partner_kod"), 611);
    EXPECT_EQ(form.DBEdit_partner_nev->text(), QStringLiteral("Saját telephely"));
    form.close();
}

} // namespace
