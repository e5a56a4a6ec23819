/*
 * Checks which printer each copy of a report goes to, and how the print dialog behaves while it is
 * shown. A one-row report prints the number of its current copy, and a recording output keeps the
 * jobs, so both the printer and the copy can be read back. The choice depends on the report's
 * name, the BizPrint switch, the per-copy switches and, in the dialog, the user's pick. A test
 * sets these first, then hands the report over with SetReport and runs the form, because the name
 * and the copies must be in place by then.
 */
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

#include "printing/window/report_init2_form.h"
#include "recording_output.h"
#include "support/dialog_script.h"

using namespace printing;
using namespace platform::report;

namespace {

// Gives each role a different printer, so the recorded name shows which setting was used. The
// invoice list runs Szamla1 to Szamla5 and the delivery note list the other way, so copy 1 goes to
// Szamla1 from one and to Szamla5 from the other. PrinterKomissio names a printer that is not
// installed.
PrintSettings settings(const char* bizPrint, const char* szamlaMulti, const char* szallitoMulti = "0")
{
    PrintSettings s;
    s.BizPrint = bizPrint;
    s.Printer = "HP_A";
    s.PrinterNyugta = "Blokk";
    s.PrinterSzamla = "Szamla1";
    s.PrinterKomissio = "Komissio_nincs";
    s.PrinterBoritek = "Szamla3";
    s.PrinterSzallito = "Szamla2";
    s.PrinterSzamla_multi = szamlaMulti;
    s.PrinterSzallito_multi = szallitoMulti;
    for (int i = 0; i < 5; ++i) {
        s.PrinterSzamlaN[size_t(i)] = QStringLiteral("Szamla%1").arg(i + 1);
        s.PrinterSzallitoN[size_t(i)] = QStringLiteral("Szamla%1").arg(5 - i);
    }
    return s;
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.setFields({"x"});
        rows.addRow({1});
        report.dataSource = &rows;
        Band& d = report.addBand(BandKind::Detail, "DetailBand", 10);
        Control& c = d.addControl(ControlKind::ExprMemo, "pld", {0, 0, 50, 10});
        // Evaluated while the report is laid out, so the page text tells which copy it was made
        // for.
        c.expression = [this] { return QStringLiteral("%1. példány").arg(report.currentCopy); };
        CurrentPrinter.clear();
    }
    // Prints through the dialog; with the dialog shown, `whileShown` runs
    // inside it and then "Nyomtatás" is pressed.
    void print(PrintSettings& s, const QString& name, int copies, bool forced = true,
               std::function<void(TReport_init2_Form&)> whileShown = {})
    {
        // A new form is made for each run, while the report and the output belong to the fixture;
        // jobs therefore pile up until a test clears them.
        TReport_init2_Form form(s);
        form.setOutput(&out);
        report.setName(name);
        report.copies = copies;
        form.SetReport(&report, forced);
        if (s.BizPrint == "1")
            QTimer::singleShot(0, &form, [&form, whileShown] {
                if (whileShown) whileShown(form);
                form.Nyomtatas->trigger();
            });
        form.RunPrint();
        EXPECT_FALSE(form.isVisible());
    }
    MemoryDataSource rows;
    Report report;
    RecordingOutput out;
};

// One row of the choice table. The printers are listed in copy order, and their number is also the
// number of jobs expected.
struct ChoiceCase {
    const char* report;
    const char* bizPrint;
    const char* szamlaMulti;
    const char* szallitoMulti;
    int copies;
    std::vector<const char*> printers;
};

TEST_F(PrintDialogTest, PrinterOfEveryCopyByReportNameSwitchesAndDialog)
{
    const ChoiceCase cases[] = {
        // Without the dialog, per-copy invoice printers; copies 6 and 7 stay on the fifth.
        {"QuickRep_szamlabizonylat", "0", "1", "0", 7, {"Szamla1", "Szamla2", "Szamla3", "Szamla4", "Szamla5", "Szamla5", "Szamla5"}},
        {"QuickRep_szamlabizonylat", "0", "0", "0", 2, {"Szamla1", "Szamla1"}},
        // "2" is neither: the default printer, no per-copy printers.
        {"QuickRep_szamlabizonylat", "0", "2", "0", 2, {"HP_A", "HP_A"}},
        // With the dialog the per-copy printers do not apply: all on Printer.
        {"QuickRep_szamlabizonylat", "1", "1", "0", 3, {"HP_A", "HP_A", "HP_A"}},
        {"QuickRep_szamlabizonylat", "1", "0", "0", 1, {"Szamla1"}},
        // A receipt takes the receipt printer even though its name says "szamla".
        {"QuickRep_nyugtaszamla", "0", "0", "0", 2, {"Blokk", "Blokk"}},
        {"QuickRep_szallitobizonylat_DUNEL", "0", "0", "1", 3, {"Szamla5", "Szamla4", "Szamla3"}},
        {"QuickRep_szallitobizonylat", "0", "0", "0", 1, {"Szamla2"}},
        // A printer that is not installed prints on the system default ("").
        {"QuickRep_komissio_ZUBO", "0", "0", "0", 1, {""}},
        {"QuickRep_megrendeles", "1", "0", "0", 1, {"HP_A"}},
        // The return receipt on the envelope printer.
        {"TQuickRep_tertiveveny", "1", "0", "0", 1, {"Szamla3"}},
        // No copies, nothing printed.
        {"QuickRep_szamlabizonylat", "0", "1", "0", 0, {}},
        {"QuickRep_szamlabizonylat", "1", "0", "0", 0, {}},
    };
    for (const ChoiceCase& c : cases) {
        // The output is shared by all rows of the table, so the jobs of the previous row are
        // dropped first.
        out.jobs.clear();
        PrintSettings s = settings(c.bizPrint, c.szamlaMulti, c.szallitoMulti);
        print(s, c.report, c.copies);
        QStringList expected;
        for (const char* p : c.printers) expected << p;
        EXPECT_EQ(out.printerNames(), expected) << c.report << " BizPrint=" << c.bizPrint << " multi=" << c.szamlaMulti;
        // Job i must carry the text of copy i + 1: the copies go out in order and each is laid out
        // anew with its own number.
        for (size_t i = 0; i < out.jobs.size(); ++i)
            EXPECT_EQ(out.jobs[i].firstPageText.value(0), QStringLiteral("%1. példány").arg(i + 1));
    }
}

TEST_F(PrintDialogTest, ARefusedCopyIsSaidAndTheCopiesAfterItAreNotSent)
{
    for (const char* bizPrint : {"0", "1"}) {
        out.jobs.clear();
        // The counter is reset for each pass, since both passes use the same output.
        out.calls = 0;
        // The first copy is accepted and the second refused: one job, two calls. The third copy
        // must not be tried, which would make three calls.
        out.refuseAfter = 1;
        testsupport::DialogScript boxes;
        // The message must match exactly, including the second line with the reason, and is
        // answered with Ok.
        boxes.expect({"Nincs beállított nyomtató, vagy hibás...!\nA nyomtató nem érhető el.",
                      platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, {}});
        PrintSettings s = settings(bizPrint, "0");
        print(s, "QuickRep_szamlabizonylat", 3);
        EXPECT_EQ(out.jobs.size(), 1u) << "BizPrint=" << bizPrint;
        EXPECT_EQ(out.calls, 2) << "BizPrint=" << bizPrint;
    }
}

TEST_F(PrintDialogTest, DialogListFollowsTheSwitches)
{
    PrintSettings s = settings("1", "1");
    // Both variables start with values the checks reject, so the test also fails if the code
    // inside the dialog never runs.
    bool listEnabled = true;
    QString selected = "?";
    print(s, "QuickRep_szamlabizonylat", 1, true, [&](TReport_init2_Form& f) {
        listEnabled = f.ListBox_printers->isEnabled();
        selected = f.ListBox_printers->currentItem() ? f.ListBox_printers->currentItem()->text() : QString();
        EXPECT_FALSE(f.Kilepes->isEnabled()); // forced
    });
    // With per-copy invoice printers switched on there is nothing to pick: the list is disabled
    // and shows the default printer.
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(selected, "HP_A");
    EXPECT_EQ(CurrentPrinter, "HP_A");

    // The user's pick in the list is where the copies go.
    s = settings("1", "0");
    out.jobs.clear();
    // Not forced this time, so the exit action must be enabled as well.
    print(s, "QuickRep_szamlabizonylat", 2, false, [&](TReport_init2_Form& f) {
        EXPECT_TRUE(f.ListBox_printers->isEnabled());
        EXPECT_TRUE(f.Kilepes->isEnabled());
        // Row 6 is expected to be "Blokk", so this depends on the order in which the recording
        // output lists its printers.
        f.ListBox_printers->setCurrentRow(6);
        f.ListBox_printers->item(6)->setSelected(true);
    });
    EXPECT_EQ(out.printerNames(), QStringList({"Blokk", "Blokk"}));
    EXPECT_EQ(CurrentPrinter, "Blokk");
}

TEST_F(PrintDialogTest, ExportByExtensionKeepsTheDialogOpen)
{
    QTemporaryDir dir;
    PrintSettings s = settings("1", "0");
    // Built directly instead of through print(), because that helper presses print at once and
    // this dialog must outlive several exports.
    TReport_init2_Form form(s);
    form.setOutput(&out);
    report.setName("QuickRep_szamlabizonylat");
    report.copies = 3;
    form.SetReport(&report, true);
    form.show();
    // Upper-case endings must work like lower-case ones, and an ending with no export of its own,
    // such as .doc, must leave no file.
    for (const char* name : {"a.pdf", "b.XLS", "c.rtf", "d.TXT", "e.doc"}) {
        form.askExportFile = [&] { return dir.filePath(name); };
        form.Exportalas->trigger();
    }
    form.askExportFile = [] { return QString(); }; // cancelled
    form.Exportalas->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("a.pdf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b.XLS")));
    EXPECT_TRUE(QFile::exists(dir.filePath("c.rtf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("d.TXT")));
    EXPECT_FALSE(QFile::exists(dir.filePath("e.doc")));
    QFile txt(dir.filePath("d.TXT"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The report has three copies and the export is a single file, so its text carries the number
    // 3. The one field is quoted and the line ends in CR LF.
    EXPECT_EQ(txt.readAll(), "\"3. példány\"\r\n"); // the export shows the last copy
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Kilepes->isEnabled()); // forced stays forced after an export
    EXPECT_TRUE(form.Nyomtatas->isEnabled());
    // Escape and the close request do not leave a forced dialog.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.Nyomtatas->trigger();
    EXPECT_FALSE(form.isVisible());
    // Printing is the way out of a forced dialog. Three jobs are exactly the three copies, so none
    // of the exports sent anything to a printer.
    EXPECT_EQ(out.jobs.size(), 3u);
}

} // namespace
