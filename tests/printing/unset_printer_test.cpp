// A print that names no printer (a new machine, nothing chosen in the print
// dialog) asks which printer to use; it never goes silently to the queue the
// system calls its default.

#include <gtest/gtest.h>

#include "data/dm_windows.h"
#include "platform/report/page_model.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "support/dialog_script.h"

using namespace printing;

namespace {

const QString kQuestion = QStringLiteral("Nincs beállított nyomtató. Melyik nyomtatóra kerüljön a nyomat?");

class UnsetPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = printWindows();
        m_savedWindows = dmwindows::windows();
        printWindows().printDocument = [this](const platform::report::Document&, const platform::report::PrintJob& job,
                                              QString*) {
            sent << job.printerName;
            return true;
        };
        printWindows().choosePrinter = nullptr;
        dmwindows::windows().printerNames = [] { return QStringList{QStringLiteral("MATRIX"), QStringLiteral("PDF")}; };
        dmwindows::windows().defaultPrinter = [] { return QStringLiteral("MATRIX"); };
        m_boxes.setFailureHandler([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        doc.pages.emplace_back();
    }
    void TearDown() override
    {
        printWindows() = m_saved;
        dmwindows::windows() = m_savedWindows;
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

TEST_F(UnsetPrinterTest, NoChoiceNothingPrintsAndTheCallerIsTold)
{
    m_boxes.expectChoice(kQuestion, QStringLiteral("Mégse"));
    QString error;
    EXPECT_FALSE(print(QString(), &error));
    EXPECT_TRUE(sent.isEmpty()); // not on the system's default queue
    EXPECT_EQ(error, QStringLiteral("A nyomtatás elmaradt: nem választott nyomtatót."));
}

TEST_F(UnsetPrinterTest, OnScreenTheSystemsPrintDialogAsksWithTheDefaultOffered)
{
    QString offered;
    printWindows().choosePrinter = [&offered](const QString& preset) {
        offered = preset;
        return QStringLiteral("PDF");
    };
    // On screen the question's own window (the print dialog) answers it.
    struct Screen : platform::ui::DialogService {
        platform::ui::DialogButton show(const platform::ui::DialogRequest&) override
        {
            ADD_FAILURE() << "no box expected";
            return platform::ui::DialogButton::Cancel;
        }
        int choose(const platform::ui::ChoiceRequest& r) override { return r.present ? r.present() : -1; }
    } screen;
    platform::ui::DialogServiceScope onScreen{&screen};
    EXPECT_TRUE(print(QString()));
    EXPECT_EQ(offered, QStringLiteral("MATRIX"));
    EXPECT_EQ(sent, QStringList{QStringLiteral("PDF")});
}

} // namespace
