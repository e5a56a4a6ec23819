// The two small windows of saving, driven offscreen with real events: the
// work-sheet status dialog and the counting total window.

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "checks_fixture.h"
#include "data/dm_connection.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/entry/window/raktarmozgas_munkalap_statusz_form.h"
#include "documents/entry/window/raktarmozgas_osszeg_dlg_form.h"

namespace checkstest {
namespace {

using documents::entry::Traktarmozgas_munkalap_statuszForm;
using documents::entry::Traktarmozgas_osszeg_dlgForm;

// Runs `step` once the modal dialog is up, then returns its result.
int execWith(QDialog& d, const std::function<void()>& step)
{
    // Queued before exec, which blocks, so the step runs inside the dialog's own event loop.
    // Naming the dialog as context drops the call if the dialog is destroyed first. The step has
    // to close the dialog itself, or exec does not return.
    QTimer::singleShot(0, &d, [&d, step] {
        // A dialog that is not exposed in time is rejected so that exec can still return; the step
        // runs after that all the same, on a dialog already closed.
        if (!QTest::qWaitForWindowExposed(&d)) d.reject();
        step();
    });
    return d.exec();
}

// Gives each test three statuses, one of them out of use, and a document of kind 25 whose header
// starts with status 1.
class StatusDialogTest : public ChecksTest {
protected:
    void SetUp() override
    {
        ChecksTest::SetUp();
        // Rows with kod 0 or below are left in place. Of the three added, 'Régi' has hasznalatban
        // 0, so a list of two entries shows that the dialog filters on that column.
        sql("DELETE FROM munkalap_statuszok WHERE kod > 0;"
            "INSERT INTO munkalap_statuszok (kod, statusz, hasznalatban) VALUES "
            "(1, 'Folyamatban', 1), (2, 'Kész', 1), (3, 'Régi', 0)");
        s = session(25, kAtutalas);
        // Stored before a dialog is opened, so the status found there afterwards can be told from
        // this starting value.
        head(*s, "munkalap_statusz", QStringLiteral("1"));
        post(*s);
    }
    std::unique_ptr<DocumentSession> s;
};

TEST_F(StatusDialogTest, OnlyRogzitGivesOkAndTheChosenStatusStaysOnTheHeader)
{
    // The dialog works on the session's own header table through this pointer, so the choice is
    // read back from the session below and the table must outlive the dialog.
    Traktarmozgas_munkalap_statuszForm d(dm(), mainConnectionOf(dm()), &s->model().FejMemoryTable);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("MUNKALAP státusz aktualizálás"));
    const int r = execWith(d, [&] {
        // Statuses in use only, by name.
        ASSERT_EQ(d.DBLookupComboBox_statusz->count(), 2);
        EXPECT_EQ(d.DBLookupComboBox_statusz->itemText(0), QStringLiteral("Folyamatban"));
        // The header's status 1 is 'Folyamatban', the first by name. One Key_Down moves to 'Kész',
        // whose kod 2 is what the header must hold after saving.
        EXPECT_EQ(d.DBLookupComboBox_statusz->currentIndex(), 0);
        d.DBLookupComboBox_statusz->setFocus();
        QTest::keyClick(d.DBLookupComboBox_statusz, Qt::Key_Down);
        QTest::mouseClick(d.RogzitButton, Qt::LeftButton);
    });
    EXPECT_EQ(r, QDialog::Accepted);
    // Browse means the change was posted; a header left in edit would still carry an unfinished
    // change.
    EXPECT_EQ(s->model().FejMemoryTable.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("munkalap_statusz")).asString(), QStringLiteral("2"));
}

TEST_F(StatusDialogTest, F10SavesAndKilepesOrEscDoNot)
{
    Traktarmozgas_munkalap_statuszForm d(dm(), mainConnectionOf(dm()), &s->model().FejMemoryTable);
    // One dialog object is run four times in a row, so an earlier accept or reject must not
    // disable it or leak its result into the next run.
    EXPECT_EQ(execWith(d, [&] { QTest::keyClick(&d, Qt::Key_F10); }), QDialog::Accepted);
    EXPECT_EQ(execWith(d, [&] { QTest::mouseClick(d.KilepesButton, Qt::LeftButton); }), QDialog::Rejected);
    EXPECT_EQ(execWith(d, [&] { QTest::keyClick(&d, Qt::Key_Escape); }), QDialog::Rejected);
    // Closing a visible QDialog goes through reject, so the window's close control counts as
    // leaving without saving.
    EXPECT_EQ(execWith(d, [&] { d.close(); }), QDialog::Rejected);
    // Shown again, its actions are enabled.
    EXPECT_TRUE(d.Rogzit->isEnabled());
    EXPECT_TRUE(d.Kilepes->isEnabled());
}

// The total window on the firm database's data module.
class TotalWindowTest : public testsupport::FirmTest {
protected:
    TotalWindowTest() : FirmTest("total_window") {}
};

TEST_F(TotalWindowTest, CountsDownFromItsSecondsAndClosesItself)
{
    Traktarmozgas_osszeg_dlgForm w(dm());
    QElapsedTimer clock;
    // Started before the window is shown, so the elapsed time checked at the end covers the whole
    // countdown.
    clock.start();
    // An empty currency name is shown as HUF, and 1234567.5 is grouped by thousands with two
    // decimals after a comma. The call returns while the window is still up, which lets the
    // countdown be watched from here.
    ASSERT_TRUE(w.Megjelenit(*platform::Decimal::parse(QStringLiteral("1234567.5")), QString(), 2));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.VegosszegPanel->text(), QStringLiteral("1 234 567,50 HUF"));
    EXPECT_EQ(w.LabelTimeLeft->text(), QStringLiteral("(2)"));
    // Half a second of slack over the one-second step from (2) to (1).
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.LabelTimeLeft->text() == QStringLiteral("(1)"); }, 1500));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 1500));
    // 1900 rather than 2000 ms allows for timers firing slightly early, yet still fails a window
    // that closes after one step.
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(TotalWindowTest, ZeroOrNegativeSecondsAreNotShown)
{
    Traktarmozgas_osszeg_dlgForm w(dm());
    for (int mp : {0, -3}) {
        // The false result tells the caller that nothing was shown; a timer started here would
        // count on behind a hidden window.
        EXPECT_FALSE(w.Megjelenit(platform::Decimal(1270), QStringLiteral("EUR"), mp));
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Timer1->isActive());
    }
}

TEST_F(TotalWindowTest, AClickOrEscClosesAtOnce)
{
    Traktarmozgas_osszeg_dlgForm w(dm());
    // Thirty seconds is far longer than the test takes, so the countdown cannot be what closes the
    // window.
    ASSERT_TRUE(w.Megjelenit(platform::Decimal(1270), QStringLiteral("EUR"), 30));
    EXPECT_EQ(w.VegosszegPanel->text(), QStringLiteral("1 270,00 EUR"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.VegosszegPanel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1->isActive());

    // The same window is shown again after the click, so closing early must leave it fit for
    // another countdown.
    ASSERT_TRUE(w.Megjelenit(platform::Decimal(5), QString(), 30));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(StatusDialogTest, TheEntryWindowAsksThroughItsOwnDialogs)
{
    // The fixture is used for its status rows; the document here belongs to the form's own
    // session, not to s.
    TRaktarmozgasForm form(dm());
    DocumentSession& fs = form.session();
    // Both dialogs are children of the entry window from its construction. findChild gives null
    // when there is none, hence the assert before they are used.
    auto* statusz = form.findChild<Traktarmozgas_munkalap_statuszForm*>();
    auto* osszeg = form.findChild<Traktarmozgas_osszeg_dlgForm*>();
    ASSERT_TRUE(statusz && osszeg);
    ASSERT_TRUE(fs.writer().mentesDialogusok.munkalapStatusz && fs.writer().mentesDialogusok.vegosszeg);

    // The work-sheet status: OK through Rogzit only.
    QTimer::singleShot(0, statusz, [statusz] {
        (void)QTest::qWaitForWindowExposed(statusz); // the click below works on an unexposed window too
        QTest::mouseClick(statusz->KilepesButton, Qt::LeftButton);
    });
    // The call blocks in the dialog's modal loop, so the click had to be queued first. False means
    // the status was not confirmed.
    EXPECT_FALSE(fs.writer().mentesDialogusok.munkalapStatusz());
    // Made with the window, it follows the window's header once a document is prepared.
    fs.pressTypeButton(25);
    fs.FormShow();
    fs.Timer5Timer();
    // Status 2 makes the dialog open on 'Kész'; Key_Up then goes back to 'Folyamatban', so the
    // header must end with 1.
    head(fs, "munkalap_statusz", QStringLiteral("2"));
    post(fs);
    QTimer::singleShot(0, statusz, [statusz] {
        (void)QTest::qWaitForWindowExposed(statusz); // the click below works on an unexposed window too
        EXPECT_EQ(statusz->DBLookupComboBox_statusz->currentText(), QStringLiteral("Kész"));
        statusz->DBLookupComboBox_statusz->setFocus();
        QTest::keyClick(statusz->DBLookupComboBox_statusz, Qt::Key_Up);
        QTest::mouseClick(statusz->RogzitButton, Qt::LeftButton);
    });
    EXPECT_TRUE(fs.writer().mentesDialogusok.munkalapStatusz());
    EXPECT_EQ(fs.model().FejMemoryTable.fieldByName(QStringLiteral("munkalap_statusz")).asString(), QStringLiteral("1"));

    // The total: not shown for no seconds, shown without waiting otherwise.
    fs.writer().mentesDialogusok.vegosszeg(platform::Decimal(1270), QStringLiteral("HUF"), 0);
    EXPECT_FALSE(osszeg->isVisible());
    fs.writer().mentesDialogusok.vegosszeg(platform::Decimal(1270), QStringLiteral("HUF"), 3);
    // Checked straight after the call, with no event processing between, so a call that waited for
    // the window to close would fail here.
    EXPECT_TRUE(osszeg->isVisible());
    EXPECT_EQ(osszeg->VegosszegPanel->text(), QStringLiteral("1 270,00 HUF"));
    osszeg->close();
}

} // namespace
} // namespace checkstest
