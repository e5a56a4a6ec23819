// The migration windows: the controls as designed, a run by the start
// button with its log, the full delete's question (No by default), and a
// refusal shown only after the run has written nothing.

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include "../migration_fixture.h"
#include "importexport/migrations/window/egyedi_62_pelsor2000_import_form.h"
#include "importexport/migrations/window/egyedi_63_tovik2003_import_form.h"

namespace {

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

class MigrationWindowsTest : public migrationtest::MigrationTest {
protected:
    void SetUp() override
    {
        MigrationTest::SetUp();
        migrationtest::writeDbf(src("mee.dbf"), {"mee:N3.0", "rov:C10"}, {{"3", "kg"}});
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
    QTest::mouseClick(w.Alaptorzsek, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 103"), "kg");
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Mennyiségi egység betöltés ***********"));
    EXPECT_TRUE(w.Memo2->toPlainText().endsWith("A Pelsor 2000 adatainak betöltése befejeződött."));
    EXPECT_TRUE(w.Inditas->isEnabled());

    // Again: the first duplicate key stops the run, shown after it rolled back.
    dialogs->expect(QStringLiteral("mee.dbf 1. sor"), DialogButton::Ok, ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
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
    w.Alaptorzsek->setChecked(false);
    w.TeljesTorles->setChecked(true);
    dialogs->expect(QStringLiteral("1 mennyiségi egység"), DialogButton::No, ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod >= 100"), 1);
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_EQ(dialogs->shown().back().defaultButton, DialogButton::No);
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
    w.Partnerek->setChecked(true);
    dialogs->expect(QStringLiteral("Hiányzó forrásfájl: partner.db"), DialogButton::Ok, ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
}

TEST_F(MigrationWindowsTest, ANonSuperuserIsRefused)
{
    IniFunct::MainTable.UserSuperuser = 0;
    TEGYEDI_63_tovik2003_importForm w(dm());
    w.show();
    dialogs->expect("Csak adminisztrátori joggal indítható!");
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
}

} // namespace
