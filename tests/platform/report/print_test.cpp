/*
 * Sends a laid-out document through the real print system and checks what arrives. The first test
 * prints part of it to the "PDF" printer, waits for the file to appear in the home folder and
 * counts its pages with pdfinfo. The second covers an unknown printer and a job of zero copies.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtPrintSupport/QPrinterInfo>
#include <gtest/gtest.h>

#include "platform/widgets/printer.h"
#include "platform/report/report.h"

using namespace platform::report;

namespace {

Document threePages()
{
    // Static, so the rows survive from one call to the next; without the clear() a second call
    // would lay out six pages instead of three.
    static MemoryDataSource rows({"n"});
    rows.clear();
    for (int i = 0; i < 3; ++i) rows.addRow({i});
    Report r;
    r.title = "Nyomtatás";
    r.dataSource = &rows;
    r.pagePerRecord = true;
    r.addBand(BandKind::Detail, "DetailBand", 10).addDataText("n", "n", {0, 0, 20, 10});
    return r.layout();
}

// scripts/test makes sure CUPS runs with the cups-pdf printer "PDF", which
// writes each job as a PDF file into the user's ~/PDF.
TEST(Printing, JobReachesTheCupsPdfPrinterWithItsPages)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains("PDF"))
        << "the cups-pdf printer \"PDF\" is missing";
    // Process id and time make the name unique, so a file left by another run is not taken for
    // this job.
    const QString name = QStringLiteral("lumaro_nyomtatas_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    PrintJob job;
    job.printerName = "PDF";
    job.documentName = name;
    // Both ends count: pages 2 to 3 make the two pages expected from pdfinfo.
    job.fromPage = 2;
    job.toPage = 3;
    QString error;
    ASSERT_TRUE(printDocument(threePages(), job, &error)) << error.toStdString();

    QDir out(QDir::homePath() + "/PDF");
    QString file;
    QElapsedTimer t;
    t.start();
    while (file.isEmpty() && t.elapsed() < 60000) {
        const QStringList found = out.entryList({name + "*.pdf"}, QDir::Files);
        if (!found.isEmpty()) file = out.filePath(found.first());
        else QThread::msleep(200);
    }
    ASSERT_FALSE(file.isEmpty()) << "no PDF from cups-pdf in " << out.path().toStdString();
    QString info;
    for (int i = 0; i < 50 && !info.contains("Pages:"); ++i) {
        QThread::msleep(100); // the file may still be being written
        QProcess p;
        p.start("pdfinfo", {file});
        p.waitForFinished();
        info = QString::fromUtf8(p.readAllStandardOutput());
    }
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
    QFile::remove(file);
}

TEST(Printing, UnknownPrinterIsRefusedAndNoCopiesPrintNothing)
{
    PrintJob job;
    job.printerName = "Nincs_ilyen_nyomtato";
    QString error;
    EXPECT_FALSE(printDocument(threePages(), job, &error));
    EXPECT_TRUE(error.contains("Nincs_ilyen_nyomtato"));
    job.copies = 0;
    // The printer name is still the unknown one, so zero copies succeeds without needing a
    // printer.
    EXPECT_TRUE(printDocument(threePages(), job, &error));
}

} // namespace
