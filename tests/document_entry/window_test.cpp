/*
 * Drives the goods-movement entry window with simulated keys, mouse moves and short timers, and
 * checks both what the widgets show and the session behind them. Each test builds a form and opens
 * it with a document kind; open() waits until the deferred preparation has run, and only then is
 * the window acted on. The header and line tables belong to the form's session, so a reference
 * taken once serves before and after the window is closed. Questions the window asks are answered
 * from m_boxes, where the answer has to be put before the key press that raises the question.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "documents/entry/window/raktarmozgas_form.h"
#include "entry_fixture.h"

using namespace documents::entry;
using platform::ui::DialogButton;

namespace {

class WindowTest : public entrytest::EntryTest {
protected:
    // The window opened by a menu entry: the kind's button down, shown,
    // prepared.
    void open(TRaktarmozgasForm& form, int kind)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        form.pressTypeButton(kind);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The timer must be seen running first, otherwise one that never started would pass below
        // for one that has finished.
        ASSERT_TRUE(form.Timer5->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000); // the deferred preparation ran
        ASSERT_EQ(form.session().profileKind(), kind);
    }
    // A line needs a warehouse, a partner and a movement type on the header, and a quantity.
    static void addLine(TRaktarmozgasForm& form)
    {
        auto& head = form.session().FejMemoryTable;
        // edit() is called only from Browse, since the header may already be open for editing.
        if (head.state() == platform::db::DatasetState::Browse) head.edit();
        head.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
        head.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
        // A movement type that the kind has already set is kept; 6 goes in only where the field is
        // 0.
        if (head.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger() == 0)
            head.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
        head.post();
        auto& lines = form.session().MemoryTable;
        lines.append();
        lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("Csavar"));
        lines.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(platform::Decimal(1));
        lines.post();
    }
};

TEST_F(WindowTest, CaptionAndTitleOfTheKind)
{
    TRaktarmozgasForm form(dm());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Raktár mozgás bizonylat készítés"));
    EXPECT_EQ(form.PanelMindigFej->text(), QStringLiteral("Bizonylat készítés"));
    EXPECT_GE(form.minimumWidth(), 812);
    EXPECT_GE(form.minimumHeight(), 500);
    open(form, 5);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Számlás eladás"));
    // The flag is set on the session alone, so ChangeProfile() is called to bring it into the
    // title.
    form.session().BizomanyosMod = true;
    form.ChangeProfile();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Számlás eladás (bizományos)"));
    form.close();
}

TEST_F(WindowTest, EscCancelsThePendingLineThenAsksBeforeClosing)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    addLine(form);
    auto& lines = form.session().MemoryTable;
    // This second line is not posted, so Esc drops it without a question: the count stays at 1 and
    // the window stays open.
    lines.append();
    lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("Anya"));
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
    EXPECT_EQ(lines.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_TRUE(form.isVisible());

    // With no line pending, Esc now means closing. No keeps the window and the line; Yes further
    // down hides the window, closes the line table and ends the session's interactive state.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::No);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(lines.recordCount(), 1);

    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(lines.isActive());
    EXPECT_FALSE(form.session().interactive());

    // Opened again: an empty document.
    open(form, 5);
    EXPECT_TRUE(lines.isEmpty());
    // The document is empty, so no answer is scripted for this close.
    form.close();
}

TEST_F(WindowTest, EnterMovesToTheNextFieldExceptInTheGrid)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    auto* hivszam = form.control(QStringLiteral("DBEdit_hivszam"));
    hivszam->setFocus();
    QTRY_VERIFY(hivszam->hasFocus());
    QTest::keyClick(hivszam, Qt::Key_Return);
    EXPECT_FALSE(hivszam->hasFocus());
    EXPECT_TRUE(form.isVisible()); // swallowed: no default button fired

    form.DBGridMAIN->setFocus();
    QTRY_VERIFY(form.DBGridMAIN->hasFocus());
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Return);
    EXPECT_TRUE(form.DBGridMAIN->hasFocus());

    // While a partner code is being typed the partner name keeps Enter.
    form.Label_partner_kod->setProperty("Tag", 1);
    form.DBEdit_partner_nev->setFocus();
    QTRY_VERIFY(form.DBEdit_partner_nev->hasFocus());
    QTest::keyClick(form.DBEdit_partner_nev, Qt::Key_Return);
    EXPECT_TRUE(form.DBEdit_partner_nev->hasFocus());
    form.close();
}

TEST_F(WindowTest, TypeButtonStripClosesAfterAWhileAndOpensOnlyForItsOwners)
{
    TRaktarmozgasForm form(dm());
    // Shortened before open(), so that the new interval is in force whenever the window starts the
    // timer.
    form.Timer_bizonylat->setInterval(50); // 2.5 s on screen
    open(form, 5);
    QTRY_VERIFY_WITH_TIMEOUT(form.Panel_bizonylat->isHidden(), 2000);
    EXPECT_FALSE(form.PanelMindigFej->isHidden());
    EXPECT_FALSE(form.session().BizonylatSavNyitva);

    QTest::mouseMove(form.PanelMindigFej);
    EXPECT_TRUE(form.Panel_bizonylat->isHidden()); // not an owner of the strip
    form.close();

    // The strip's owners are told by the tax number in this table, so it is changed before the
    // second form is built.
    dm().ExecSQL(QStringLiteral("UPDATE tulajdonos SET adoszam = '91184098-2-13'"));
    TRaktarmozgasForm owner(dm());
    owner.Timer_bizonylat->setInterval(50);
    open(owner, 5);
    QTRY_VERIFY_WITH_TIMEOUT(owner.Panel_bizonylat->isHidden(), 2000);
    // Two different points, so that the pointer really moves even if it already stood at the first
    // one.
    QTest::mouseMove(owner.PanelMindigFej, QPoint(5, 5));
    QTest::mouseMove(owner.PanelMindigFej, QPoint(10, 8));
    QTRY_VERIFY_WITH_TIMEOUT(owner.session().BizonylatSavNyitva, 1000);
    EXPECT_FALSE(owner.Panel_bizonylat->isHidden());
    // A kind changed on the open strip keeps the partner.
    owner.session().headerEdit();
    owner.session().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    owner.session().FejMemoryTable.post();
    QTest::mouseClick(owner.typeButton(4), Qt::LeftButton);
    EXPECT_EQ(header(owner.session(), "partner_kod").toInt(), 504);
    EXPECT_EQ(owner.windowTitle(), QStringLiteral("Szállítós eladás"));
    owner.close();
}

TEST_F(WindowTest, BlinkingActionsAlternateTheirImage)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    QAction* a = form.action(QStringLiteral("Foglalt_tetelek_betoltese"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible()); // kind 5 offers reserved lines
    // Waiting for 46 and then for 0 shows that the image changes and also comes back.
    form.Timer_Foglalas->setInterval(20);
    form.Timer_Foglalas->start();
    QTRY_COMPARE_WITH_TIMEOUT(a->property("ImageIndex").toInt(), 46, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(a->property("ImageIndex").toInt(), 0, 1000);
    form.Timer_Foglalas->stop();
    EXPECT_EQ(form.action(QStringLiteral("Felosztas"))->property("ImageIndex").toInt(), 44);
    EXPECT_FALSE(form.action(QStringLiteral("Felosztas"))->isEnabled()); // receipts only
    form.close();
}

} // namespace
