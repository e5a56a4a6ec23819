/*
 * Drives a real preview window over a four-page report with clicks, wheel events and direct calls
 * of Start_print. The fixture hands the window a recording output and replaces its mail and error
 * callbacks, so print jobs, mails and messages end up in lists that the tests read. What
 * Start_print does depends on the chosen radio button, the page range, the copies and the printer
 * settings. CurrentPrinter is shared beyond the window and is therefore cleared before each one is
 * built.
 */
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include "data/temp_folder.h"
#include "platform/report/report.h"
#include "printing/window/preview_form.h"
#include "recording_output.h"

using namespace printing;
using namespace platform::report;

namespace {

// pagePerRecord puts each of the four rows on its own page. The rows and the report are locals, so
// the returned Document must stand on its own once they are gone.
Document fourPages()
{
    MemoryDataSource rows({"n"});
    for (int i = 1; i <= 4; ++i) rows.addRow({i});
    Report r;
    r.title = "Próba lista";
    r.dataSource = &rows;
    r.pagePerRecord = true;
    r.addBand(BandKind::Detail, "DetailBand", 10).addDataText("n", "n", {0, 0, 20, 10});
    return r.layout();
}

class PreviewFormTest : public ::testing::Test {
protected:
    // Everything the window needs is set before show(); initialCopies = 2, for instance, is the
    // copy count the tests find in SpinEdit3.
    void SetUp() override
    {
        settings.Printer = "HP_A";
        CurrentPrinter.clear();
        form = new TPreviewForm(fourPages(), settings);
        form->setOutput(&out);
        form->initialCopies = 2;
        form->ownerName1 = "Minta Kft";
        form->userName = "Anna";
        form->composeMail = [this](const PreviewMail& m) {
            mails.push_back(m);
            return true;
        };
        form->showError = [this](const QString& t) { errors << t; };
        form->show();
    }
    // TearDown runs before the members are destroyed, so the window goes before the settings and
    // the output it works with.
    void TearDown() override { delete form; }
    PrintSettings settings;
    RecordingOutput out;
    TPreviewForm* form = nullptr;
    std::vector<PreviewMail> mails;
    QStringList errors;
};

TEST_F(PreviewFormTest, PagingButtonsStatusAndRange)
{
    EXPECT_EQ(form->SpeedButtonbott->text(), "Utolsó lap (4)");
    EXPECT_EQ(form->SpinEdit2->value(), 4);
    EXPECT_EQ(form->SpinEdit3->value(), 2);
    EXPECT_FALSE(form->SpeedButtonFirst->isEnabled());
    EXPECT_FALSE(form->SpeedButtonLast->isEnabled());
    EXPECT_TRUE(form->SpeedButtonNext->isEnabled());
    // Two clicks lead from page 1 to page 3, a middle page where paging back is possible again.
    QTest::mouseClick(form->SpeedButtonNext, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButtonNext, Qt::LeftButton);
    EXPECT_EQ(form->statusPage->text(), "Lap: 3");
    EXPECT_TRUE(form->SpeedButtonFirst->isEnabled());
    // A single click on the status moves just the start of the range to the current page, giving 3
    // to 4; the double click below moves both ends, giving 3 to 3.
    QTest::mouseClick(form->statusPage, Qt::LeftButton);
    EXPECT_EQ(form->SpinEdit1->value(), 3);
    EXPECT_EQ(form->SpinEdit2->value(), 4);
    QTest::mouseDClick(form->statusPage, Qt::LeftButton);
    EXPECT_EQ(form->SpinEdit1->value(), 3);
    EXPECT_EQ(form->SpinEdit2->value(), 3);
    QTest::mouseClick(form->SpeedButtonbott, Qt::LeftButton);
    EXPECT_EQ(form->statusPage->text(), "Lap: 4");
    EXPECT_FALSE(form->SpeedButtonNext->isEnabled());
    EXPECT_FALSE(form->SpeedButtonbott->isEnabled());
}

TEST_F(PreviewFormTest, ZoomTrackBarAndCtrlWheel)
{
    form->TrackBar1->setValue(200);
    EXPECT_EQ(form->QRPreview->zoom(), 200);
    auto* viewport = form->findChild<QScrollArea*>()->viewport();
    // An angle delta of 120 is one notch of an ordinary wheel. With Ctrl held it adds 5 to the
    // zoom, 200 to 205, and the track bar must follow.
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(form->QRPreview->zoom(), 205);
    EXPECT_EQ(form->TrackBar1->value(), 205);
    QTest::mouseClick(form->SpeedButtonFit, Qt::LeftButton);
    // The fitted zoom depends on the window size, so the test compares the two controls instead of
    // naming a number.
    EXPECT_EQ(form->TrackBar1->value(), form->QRPreview->zoom());
}

TEST_F(PreviewFormTest, PrintsTheRangeAndCopiesOnTheChosenPrinter)
{
    form->ComboBoxPrinter->setCurrentText("Blokk");
    EXPECT_EQ(CurrentPrinter, "Blokk");
    form->SpinEdit1->setValue(2);
    form->SpinEdit2->setValue(3);
    form->SpinEdit3->setValue(3);
    QTest::mouseClick(form->SpeedButtonPrint, Qt::LeftButton);
    // Three copies give three jobs, each carrying the range 2 to 3, rather than one job with a
    // copy count.
    ASSERT_EQ(out.jobs.size(), 3u);
    EXPECT_EQ(out.jobs[0].printer, "Blokk");
    EXPECT_EQ(out.jobs[0].fromPage, 2);
    EXPECT_EQ(out.jobs[0].toPage, 3);
    EXPECT_TRUE(errors.isEmpty());
    // A printer that is not installed is reported.
    CurrentPrinter = "Nincs";
    form->Start_print();
    EXPECT_EQ(errors, QStringList({"Nincs beállított nyomtató, vagy hibás...!"}));
}

TEST_F(PreviewFormTest, MailAttachesThePdf)
{
    form->RadioButton_email->setChecked(true);
    form->Start_print();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "Próba lista");
    // The body opens with an empty line, leaving room above the greeting, and is signed with
    // ownerName1 and userName from the setup.
    EXPECT_EQ(mails[0].body, "\nÜdvözlettel\nMinta Kft\nAnna");
    EXPECT_EQ(mails[0].attachment, IniFunct::GetTempDir() + "melleklet.pdf");
    EXPECT_TRUE(QFile::exists(mails[0].attachment));
}

TEST_F(PreviewFormTest, PdfToAFileOrThroughThePdfPrinter)
{
    QTemporaryDir dir;
    // Stands in for the save dialog, which would otherwise wait for a user.
    form->askSaveFile = [&](const QString&, const QString&) { return dir.filePath("p.pdf"); };
    form->RadioButton_pdfexport->setChecked(true);
    form->Start_print();
    EXPECT_TRUE(QFile::exists(dir.filePath("p.pdf")));
    EXPECT_TRUE(out.jobs.empty());
    // Naming a PDF printer after the window was built changes the next run: the same button now
    // sends jobs to that printer instead of writing a file.
    settings.PrinterPDF = "PDF";
    form->Start_print();
    ASSERT_EQ(out.jobs.size(), 2u); // two copies
    EXPECT_EQ(out.jobs[0].printer, "PDF");
}

} // namespace
