// A print that names no printer (a new machine, nothing chosen in the print
// dialog) asks which printer to use; it never goes silently to the queue the
// system calls its default.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "data/dm_windows.h"
#include "platform/report/page_model.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "support/dialog_script.h"

using namespace printing;

namespace {

const QString kQuestion = QStringLiteral("Nincs beállított nyomtató. Melyik nyomtatóra kerüljön a nyomat?");

// Runs the real default output against replaced windows: the hooks for printing, choosing a
// printer and listing queues are swapped in SetUp, and the dialog service is scripted. What
// reaches the print hook is the result under test.
class UnsetPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both sets of hooks are shared by the whole process, so they are copied before the first
        // change. The new ones capture this fixture, so TearDown must restore the old ones.
        m_saved = printWindows();
        m_savedWindows = dmwindows::windows();
        printWindows().printDocument = [this](const platform::report::Document&, const platform::report::PrintJob& job,
                                              QString*) {
            sent << job.printerName;
            return true;
        };
        printWindows().choosePrinter = nullptr;
        dmwindows::windows().printerNames = [] { return QStringList{QStringLiteral("MATRIX"), QStringLiteral("PDF")}; };
        // The default differs from the PDF queue the tests choose, so a print that slipped through
        // to the default would show as MATRIX.
        dmwindows::windows().defaultPrinter = [] { return QStringLiteral("MATRIX"); };
        m_boxes.setFailureHandler([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        doc.pages.emplace_back();
    }
    void TearDown() override
    {
        printWindows() = m_saved;
        dmwindows::windows() = m_savedWindows;
        // A scripted answer left over means that an expected question was never asked.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    }

    bool print(const QString& printer, QString* error = nullptr)
    {
        platform::report::PrintJob job;
        job.printerName = printer;
        return defaultPrintOutput().print(doc, job, error);
    }

    QStringList sent;
    platform::report::Document doc;
    testsupport::GuardedDialogService m_boxes;
    // Holds the address of m_boxes, so it must be declared after it: members are destroyed in
    // reverse order, and the scope ends first.
    platform::ui::DialogServiceScope m_scope{&m_boxes};

private:
    PrintWindows m_saved;
    dmwindows::Windows m_savedWindows;
};

TEST_F(UnsetPrinterTest, ANamedPrinterIsUsedWithoutAQuestion)
{
    EXPECT_TRUE(print(QStringLiteral("PDF")));
    EXPECT_EQ(sent, QStringList{QStringLiteral("PDF")});
}

TEST_F(UnsetPrinterTest, NoPrinterSetAsksAndPrintsOnTheChosenOne)
{
    m_boxes.expectChoice(kQuestion, QStringLiteral("PDF"));
    EXPECT_TRUE(print(QString()));
    EXPECT_EQ(sent, QStringList{QStringLiteral("PDF")});
}

TEST_F(UnsetPrinterTest, MegseIsACancelNotAnError)
{
    m_boxes.expectChoice(kQuestion, QStringLiteral("Mégse"));
    // Filled beforehand, so the empty text at the end proves that a cancel clears the message and
    // does not merely leave it alone.
    QString error = QStringLiteral("korábbi");
    EXPECT_FALSE(print(QString(), &error));
    EXPECT_TRUE(sent.isEmpty()); // not on the system's default queue
    // Nothing to report: the caller shows no error box.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST_F(UnsetPrinterTest, OnScreenTheSystemsPrintDialogAsksWithTheDefaultOffered)
{
    QString offered;
    // The hook keeps the preset it was offered and answers with another printer, so the offer and
    // the answer can be checked apart.
    printWindows().choosePrinter = [&offered](const QString& preset, const platform::report::PrintJob&) {
        offered = preset;
        PrinterChoice c;
        c.printerName = QStringLiteral("PDF");
        return std::optional<PrinterChoice>(c);
    };
    // On screen the question's own window (the print dialog) answers it.
    struct Screen : platform::ui::DialogService {
        platform::ui::DialogButton show(const platform::ui::DialogRequest&) override
        {
            ADD_FAILURE() << "no box expected";
            return platform::ui::DialogButton::Cancel;
        }
        // Calls the window supplied with the question and returns its answer; -1 stands for no
        // choice when there is none.
        int choose(const platform::ui::ChoiceRequest& r) override { return r.present ? r.present() : -1; }
    } screen;
    // Takes over from the fixture's scripted service until the end of this test.
    platform::ui::DialogServiceScope onScreen{&screen};
    EXPECT_TRUE(print(QString()));
    EXPECT_EQ(offered, QStringLiteral("MATRIX"));
    EXPECT_EQ(sent, QStringList{QStringLiteral("PDF")});
}

// The system's print dialog on screen: its answer goes to the job whole.
struct PrintDialogOnScreen : platform::ui::DialogService {
    platform::ui::DialogButton show(const platform::ui::DialogRequest&) override
    {
        ADD_FAILURE() << "no box expected";
        return platform::ui::DialogButton::Cancel;
    }
    int choose(const platform::ui::ChoiceRequest& r) override { return r.present ? r.present() : -1; }
};

TEST_F(UnsetPrinterTest, TheDialogsPrinterCopiesAndPagesReachTheJob)
{
    std::vector<platform::report::PrintJob> jobs;
    // Replaces the fixture's hook to keep the whole job, not just the printer's name; sent stays
    // empty in this test.
    printWindows().printDocument = [&jobs](const platform::report::Document&, const platform::report::PrintJob& job,
                                           QString*) {
        jobs.push_back(job);
        return true;
    };
    printWindows().choosePrinter = [](const QString&, const platform::report::PrintJob&) {
        PrinterChoice c;
        c.printerName = QStringLiteral("PDF");
        // The three copies are expected as a number within a single job, not as three jobs.
        c.copies = 3;
        c.fromPage = 2;
        c.toPage = 2;
        return std::optional<PrinterChoice>(c);
    };
    PrintDialogOnScreen screen;
    platform::ui::DialogServiceScope onScreen{&screen};
    EXPECT_TRUE(print(QString()));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printerName, QStringLiteral("PDF"));
    EXPECT_EQ(jobs[0].copies, 3);
    EXPECT_EQ(jobs[0].fromPage, 2);
    EXPECT_EQ(jobs[0].toPage, 2);
}

TEST_F(UnsetPrinterTest, PrintToFileWritesThePdfAndCancelIsQuiet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nyomtatas.pdf"));
    bool cancel = false;
    // The flag is captured by reference, so the same hook first gives a file and later, once the
    // flag is set, a cancel.
    printWindows().choosePrinter = [&](const QString&, const platform::report::PrintJob&) -> std::optional<PrinterChoice> {
        if (cancel) return std::nullopt;
        PrinterChoice c;
        // Only the file is filled in; the printer's name stays empty, and the print hook must not
        // be called.
        c.outputFile = file;
        return c;
    };
    PrintDialogOnScreen screen;
    platform::ui::DialogServiceScope onScreen{&screen};
    QString error;
    EXPECT_TRUE(print(QString(), &error)) << error.toStdString();
    EXPECT_TRUE(sent.isEmpty()) << "a file, not a printer";
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so this shows that the output was really written in
    // that format.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    cancel = true;
    error = QStringLiteral("korábbi");
    EXPECT_FALSE(print(QString(), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(UnsetPrinterTest, PrintWindowsStartOnTheConfiguredThenTheSystemsDefaultPrinter)
{
    const QStringList installed{QStringLiteral("MATRIX"), QStringLiteral("PDF")};
    dmwindows::windows().defaultPrinter = [] { return QStringLiteral("PDF"); };
    // The configured printer wins over the default as long as it is installed.
    EXPECT_EQ(startPrinter(QStringLiteral("MATRIX"), installed), QStringLiteral("MATRIX"));
    EXPECT_EQ(startPrinter(QString(), installed), QStringLiteral("PDF"));
    // "Régi" is not among the installed queues, so it counts like an unset name and the default is
    // taken.
    EXPECT_EQ(startPrinter(QStringLiteral("Régi"), installed), QStringLiteral("PDF"));
    // No default: no printer at all rather than the first queue.
    dmwindows::windows().defaultPrinter = [] { return QString(); };
    EXPECT_EQ(startPrinter(QString(), installed), QString());
}

} // namespace
