// The export window: its defaults, the payment-method list from the table,
// and the run of each tab through the save dialogs.

#include "export_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include "cash/accounting_export/window/elektr_feladas_form.h"
#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/temp_folder.h"
#include "data/windows/progress_form.h"
#include "data/z_query.h"

namespace {

using exporttest::readAll;

// Drives the real window, with its run button and dialogs, over the fixture's firm. The save
// dialogs are replaced by functions and the messages are answered from a script.
class ExportWindow : public exporttest::ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        if (HasFatalFailure()) return;
        // The variable belongs to the whole process, so the old value is kept for TearDown.
        // Otherwise later tests would be sent to a directory that is deleted with this fixture.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(folder()));
        // Written before the shared queries open, so that the owner's row the window works on
        // already holds these values.
        exec(QStringLiteral("UPDATE tulajdonos SET tensoft_kod = '7', szvt_tv_szerinti_telj = 1"));
        dm().StartupSteps.OpenSharedQueries();
        // The window starts with today's date, so the invoice must carry it too to fall within the
        // default range.
        const QDate today = QDate::currentDate();
        document(101, 5, QStringLiteral("W-1"), 1, 1, today.toString(Qt::ISODate), QStringLiteral("127"));
        line(101, 1, QStringLiteral("100"), QStringLiteral("127"));
        form = std::make_unique<cash::Telektr_feladasForm>(dm());
        form->show();
    }
    void TearDown() override
    {
        // The window goes first, while the data module it was built on is still there and TMPDIR
        // still points to the folder it used.
        form.reset();
        qputenv("TMPDIR", m_oldTmp);
        ExportTest::TearDown();
    }
    std::unique_ptr<cash::Telektr_feladasForm> form;
    QByteArray m_oldTmp;
};

TEST_F(ExportWindow, DefaultsAndThePaymentMethodList)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Elektronikus főkönyvi feladás"));
    EXPECT_EQ(form->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_TRUE(form->RadioButton_teljdatum->isChecked());
    EXPECT_TRUE(form->CheckBox_vevoi_szamlak->isChecked());
    EXPECT_FALSE(form->CheckBox_szallitoi_szamlak->isChecked());
    EXPECT_TRUE(form->CheckBox_szallitoi_partnerek->isChecked());
    EXPECT_EQ(form->Edit_tensoftkod->text(), QStringLiteral("7"));
    EXPECT_FALSE(form->ComboBox_tensoft_tizedes->isEditable());
    EXPECT_EQ(form->ComboBox_tensoft_tizedes->currentText(), QStringLiteral(","));
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->Create->text(), QStringLiteral("Feladás fájlok létrehozása"));
    // One line per payment method; the default one ticked; the register's
    // empty row 0 is no payment method and is not offered.
    ASSERT_EQ(form->CheckListBox_fizetesmod_kod->count(), form->FizetesmodKodok().size());
    ASSERT_GT(form->CheckListBox_fizetesmod_kod->count(), 0);
    EXPECT_FALSE(form->FizetesmodKodok().contains(0));
    for (int i = 0; i < form->CheckListBox_fizetesmod_kod->count(); ++i)
        EXPECT_FALSE(form->CheckListBox_fizetesmod_kod->item(i)->text().trimmed().isEmpty()) << i;
    // The list and FizetesmodKodok() run side by side, so the position of code 1 is also its row
    // in the list.
    const int cash = int(form->FizetesmodKodok().indexOf(1));
    ASSERT_GE(cash, 0);
    EXPECT_EQ(form->CheckListBox_fizetesmod_kod->item(cash)->text(), QStringLiteral("Készpénz"));
    EXPECT_EQ(form->CheckListBox_fizetesmod_kod->item(cash)->checkState(), Qt::Checked);
    // Only the ticked row reaches the settings, although the list may hold more methods.
    EXPECT_EQ(form->Settings().fizetesmodok, QList<int>{1});
    EXPECT_EQ(form->SpecialMethods()[0], std::optional<int>(1));
    EXPECT_EQ(form->SpecialMethods()[1], std::optional<int>(2));
}

// A choice in the radio group changes the shared row in memory, and Settings() reads it from
// there, while the database keeps the old value until it is saved. The click goes near the left
// edge because a radio button reacts only over its indicator and label.
TEST_F(ExportWindow, TheOwnersDateSettingIsTheSharedRowsCurrentValue)
{
    EXPECT_EQ(form->DBRadioGroup1->checkedId(), 1);
    EXPECT_EQ(form->Settings().szvtTvSzerintiTelj, 1);
    // Chosen but not saved: the export reads it all the same.
    QTest::mouseClick(form->DBRadioGroup1->button(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->Settings().szvtTvSzerintiTelj, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT szvt_tv_szerinti_telj FROM tulajdonos")), QStringLiteral("1"));
    // Drops the unsaved change, so that no pending edit is left on the shared row when the fixture
    // is taken down.
    ownerRowOf(dm())->cancel();
}

// One window goes through all the runs, so the steps build on each other: tab 0, then 2, then 1,
// then 0 again. Messages are queued in the order in which they appear, before each trigger.
TEST_F(ExportWindow, EachTabRunsThroughItsDialog)
{
    const QString archive = out(QStringLiteral("ke.zip"));
    // Takes the place of the file dialog: a path means the user chose it, an empty string means
    // cancel. The function refers to locals of this test, so it may be called only while the test
    // runs.
    form->SaveDialog1 = [&] { return archive; };
    form->Edit_tensoftkod->setText(QStringLiteral("42"));
    // On screen, the shortened partner code is told before the files are written.
    dialogs->expect(QStringLiteral("123456 → 23456"), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains);
    // When done, the user is told where the files are.
    dialogs->expect(QStringLiteral("A feladás elkészült: ") + QDir::toNativeSeparators(archive));
    form->Create->trigger();
    EXPECT_TRUE(QFile::exists(archive));
    // The run stores the typed code in the owner's row, replacing the 7 from SetUp, and the file
    // starts with the new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tensoft_kod FROM tulajdonos")), QStringLiteral("42"));
    const QByteArray feladas = readAll(IniFunct::GetTempDir() + cash::kFeladasTxt);
    EXPECT_EQ(feladas.size(), 2245 + 1);
    EXPECT_TRUE(feladas.startsWith("42V"));
    // The progress window went through the partners and is gone.
    EXPECT_EQ(Progress_Form().Heading(), QStringLiteral("Partnerek feladása ..."));
    EXPECT_FALSE(Progress_Form().isVisible());

    // A cancelled dialog writes nothing.
    form->PageControl1->setCurrentIndex(2);
    form->SaveDialog1 = [] { return QString(); };
    form->Create->trigger();
    // The first tab does not write this file, so its absence shows that the cancelled run stopped
    // before any output.
    EXPECT_FALSE(QFile::exists(IniFunct::GetTempDir() + cash::kSzamlaTxt));
    const QString nap = out(QStringLiteral("nap.zip"));
    form->SaveDialog1 = [&] { return nap; };
    // This tab keeps four digits of the code, where the first one kept five: 3456 against 23456.
    dialogs->expect(QStringLiteral("123456 → 3456"), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains);
    dialogs->expect(QStringLiteral("A feladás elkészült: ") + QDir::toNativeSeparators(nap));
    form->Create->trigger();
    EXPECT_TRUE(QFile::exists(nap));

    form->PageControl1->setCurrentIndex(1);
    const QString target = out(QStringLiteral("RLB.DBF"));
    // The dBase tab asks through the second dialog, and no shortened code is announced here.
    form->SaveDialog2 = [&] { return target; };
    dialogs->expect(QStringLiteral("A feladás elkészült: ") + QDir::toNativeSeparators(target));
    form->Create->trigger();
    EXPECT_EQ(readAll(target), readAll(IniFunct::GetTempDir() + cash::kRlbTable));

    // No payment method: refused before the dialog.
    form->PageControl1->setCurrentIndex(0);
    for (int i = 0; i < form->CheckListBox_fizetesmod_kod->count(); ++i)
        form->CheckListBox_fizetesmod_kod->item(i)->setCheckState(Qt::Unchecked);
    // Shows whether the dialog was opened at all. The message alone would not prove that the
    // refusal came first.
    bool asked = false;
    form->SaveDialog1 = [&] {
        asked = true;
        return archive;
    };
    dialogs->expect(QStringLiteral("Legalább egy fizetésmódot ki kell jelölni a feladáshoz!"));
    form->Create->trigger();
    EXPECT_FALSE(asked);
}

} // namespace
