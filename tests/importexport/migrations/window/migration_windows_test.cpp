// The migration windows: the controls as designed, a run by the start
// button with its log, the full delete's question (No by default), and a
// refusal shown only after the run has written nothing.

#include <initializer_list>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include "../migration_fixture.h"
#include "importexport/migrations/window/egyedi_62_pelsor2000_import_form.h"
#include "importexport/migrations/window/egyedi_63_tovik2003_import_form.h"
#include "importexport/migrations/window/gkl_halmaszegi_import_vegleges_form.h"
#include "platform/ini/ini_file.h"

namespace {

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

// Fixture with three one-row dBase tables, enough for the master data step of the Pelsor window. A
// click on the start button returns only when the run is over, so each test queues the dialog it
// expects before the click and checks the database and the controls right after it.
class MigrationWindowsTest : public migrationtest::MigrationTest {
protected:
    void SetUp() override
    {
        MigrationTest::SetUp();
        migrationtest::writeDbf(src("mee.dbf"), {"mee:N3.0", "rov:C10"}, {{"3", "kg"}});
        // File names come in upper and lower case here, and the run has to find them either way.
        migrationtest::writeDbf(src("FIZMOD.DBF"), {"fizmod:N3.0", "NEVE:C30", "KP:C1"}, {{"1", "Készpénz", "I"}});
        migrationtest::writeDbf(src("afa.dbf"), {"afa:N3.0", "neve:C20"}, {{"27", "27 %"}});
    }
};

TEST_F(MigrationWindowsTest, PelsorWindowRunsTheTickedStepsByTheStartButton)
{
    TEGYEDI_62_pelsor2000_importForm w(dm());
    w.show();
    EXPECT_EQ(w.windowTitle(), "EGYEDI_62_pelsor2000_importForm");
    EXPECT_EQ(w.Edit_pkodstart->text(), "10000");
    EXPECT_EQ(w.SpinEdit1->value(), 1);
    EXPECT_FALSE(w.Alaptorzsek->isChecked());
    EXPECT_TRUE(w.Memo1->toPlainText().contains("INTO TABLE CIKK_I.DBF"));
    w.DirectoryEdit1->setText(folder());
    // A check box takes clicks on its box and label only, so the click goes near the left edge;
    // the centre of a wide widget could miss both.
    QTest::mouseClick(w.Alaptorzsek, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    // Unit 3 from mee.dbf is stored under 103, the source code plus 100.
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 103"), "kg");
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Mennyiségi egység betöltés ***********"));
    EXPECT_TRUE(w.Memo2->toPlainText().endsWith("A Pelsor 2000 adatainak betöltése befejeződött."));
    // The button is off during a run, so this shows that the window was released at the end.
    EXPECT_TRUE(w.Inditas->isEnabled());

    // Again: the first duplicate key stops the run, shown after it rolled back.
    dialogs->expect(QStringLiteral("mee.dbf 1. sor"), DialogButton::Ok, ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    // Still the single row of the first run: the refused one added nothing and removed nothing.
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod >= 100"), 1);
    EXPECT_TRUE(w.Inditas->isEnabled());
}

TEST_F(MigrationWindowsTest, TheFullDeleteAsksFirstAndNoKeepsEverything)
{
    TEGYEDI_62_pelsor2000_importForm w(dm());
    w.show();
    w.DirectoryEdit1->setText(folder());
    w.Alaptorzsek->setChecked(true);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    // Unticked so that the second run has the delete as its task and doesn't load the same unit
    // again.
    w.Alaptorzsek->setChecked(false);
    w.TeljesTorles->setChecked(true);
    // The question states how many rows would go; the first run left one unit, hence the 1 in the
    // text.
    dialogs->expect(QStringLiteral("1 mennyiségi egység"), DialogButton::No, ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod >= 100"), 1);
    // An assert, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogs->shown().empty());
    // With No as the default, pressing Enter without reading keeps the data.
    EXPECT_EQ(dialogs->shown().back().defaultButton, DialogButton::No);
}

TEST_F(MigrationWindowsTest, ARunLetsOnlyPaintingAndItsStopThrough)
{
    TEGYEDI_62_pelsor2000_importForm w(dm());
    w.show();
    w.DirectoryEdit1->setText(folder());
    w.Alaptorzsek->setChecked(true);
    // A timer due during the run waits for the run's end; what the window
    // is sent during the run finds its controls off, and Escape stops the
    // run as closing does, the window staying open.
    bool timerFired = false, timerDuringRun = false;
    QTimer timer;
    timer.setSingleShot(true);
    // Notes whether the run was still on at the moment of firing. With w as the context object,
    // the connection ends with the window.
    QObject::connect(&timer, &QTimer::timeout, &w, [&] {
        timerFired = true;
        timerDuringRun = w.running();
    });
    timer.start(1);
    // qSleep handles no events, so the 1 ms timer is already overdue when the run starts and would
    // fire as soon as timers were let through.
    QTest::qSleep(5);
    bool seen = false, runningThen = false;
    QList<bool> enabledThen;
    // Queued, so it waits until events are handled. Nothing returns to the event loop before
    // InditasExecute is called, which means the call is made from inside the run, and seen proves
    // that it was.
    QMetaObject::invokeMethod(
        &w,
        [&] {
            seen = true;
            runningThen = w.running();
            for (QWidget* c : std::initializer_list<QWidget*>{w.Inditas, w.Segitseg, w.DirectoryEdit1, w.Vezerlo})
                enabledThen << c->isEnabled();
            // Posted rather than sent: the key press arrives after this call has returned. The
            // event must come from new, as the queue takes ownership and deletes it.
            QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        },
        Qt::QueuedConnection);
    // Set before the run, since the message about the stop comes up before InditasExecute returns.
    dialogs->expect(QStringLiteral("A migráció megszakítva"), DialogButton::Ok, ScriptedDialogService::Match::Contains);
    w.InditasExecute();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(runningThen);
    EXPECT_EQ(enabledThen, QList<bool>({false, false, false, false}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(w.Inditas->isEnabled());
    EXPECT_TRUE(w.Vezerlo->isEnabled());
    // The stop rolls back whatever had been loaded by then, so no unit is left.
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod >= 100"), 0);
    // Runs the event loop until the flag is set or the wait times out; this is where the held-back
    // timer gets its turn.
    QTRY_VERIFY(timerFired);
    EXPECT_FALSE(timerDuringRun);
}

TEST_F(MigrationWindowsTest, TovikWindowShowsTheStockBoxDisabled)
{
    TEGYEDI_63_tovik2003_importForm w(dm());
    w.show();
    EXPECT_EQ(w.windowTitle(), "EGYEDI_63_tovik2003_importForm");
    EXPECT_FALSE(w.Keszlet->isEnabled());
    EXPECT_EQ(w.SpinEdit_rk2007_mn_kod->value(), 1);
    // A folder without its tables: the refusal names the missing file.
    w.DirectoryEdit1->setText(folder());
    // The folder holds just the dBase tables from SetUp, so the first Paradox table this step
    // needs is absent.
    w.Partnerek->setChecked(true);
    dialogs->expect(QStringLiteral("Hiányzó forrásfájl: partner.db"), DialogButton::Ok, ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
}

TEST_F(MigrationWindowsTest, ANonSuperuserIsRefused)
{
    IniFunct::MainTable.UserSuperuser = 0;
    TEGYEDI_63_tovik2003_importForm w(dm());
    w.show();
    // No folder is given and no step is ticked, yet the message is about rights: it doesn't depend
    // on the inputs.
    dialogs->expect("Csak adminisztrátori joggal indítható!");
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
}

TEST_F(MigrationWindowsTest, FirebirdWindowKeepsItsServerSettingsPrivate)
{
    TGKL_halmaszegi_import_veglegesForm w(dm());
    w.show();
    EXPECT_TRUE(w.windowTitle().endsWith(" rendszerből importálás (tétel + árak és partner)"));
    // The state before any input: the data grid is hidden and the password box is empty.
    EXPECT_FALSE(w.DBGrid_adat->isVisible());
    EXPECT_EQ(w.Port->value(), 3355);
    EXPECT_EQ(w.Felhasznalo->text(), "SYSDBA");
    EXPECT_EQ(w.Jelszo->text(), "");
    // A source that cannot be reached: the refusal after the run, the
    // settings kept in the machine's file, readable by its owner only.
    w.DirectoryEdit1->setText(QStringLiteral("127.0.0.1:/nincs/ilyen.fdb"));
    // Differs from the default 3355, so the check on the saved file can tell an entered port from
    // the preset one.
    w.Port->setValue(1);
    w.Jelszo->setText(QStringLiteral("titok"));
    w.Partnerek->setChecked(true);
    dialogs->expect(QStringLiteral("A forrásadatbázis nem nyitható meg"), DialogButton::Ok,
                    ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Button7, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE kod >= 10000"), 0);
    const QString path = TGKL_halmaszegi_import_veglegesForm::settingsPath();
    // The mask keeps only the read bits of group and others, and both must be off because the file
    // holds the password. The owner's bits are not compared.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    platform::ini::IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // The settings are saved even though the run itself was refused.
    EXPECT_EQ(ini.value("FirebirdImport", "Port"), "1");
    EXPECT_EQ(ini.value("FirebirdImport", "Password"), "titok");
}

} // namespace
