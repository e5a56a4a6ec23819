#pragma once

// Printing through CUPS to the cups-pdf printer "PDF" (scripts/test starts
// CUPS and adds it). A job lands as a PDF file in the printing user's ~/PDF,
// re-rendered by Ghostscript with fonts whose text cannot be read back, so
// its pages are rendered with pdftoppm and compared as pictures with
// reviewed ones (support/page_reference.h). Header-only: only the test areas
// that print link the print device.

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include "platform/report/painter.h"
#include "platform/widgets/printer.h"

namespace testsupport {

inline QString cupsPdfFolder() { return QDir::homePath() + QStringLiteral("/PDF"); }

// The page count pdfinfo reads from `file`; -1 while it cannot (a file
// still being written).
inline int pdfPageCount(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A job name no other print shares: cups-pdf names its file after it.
inline QString uniqueCupsJobName(const QString& name)
{
    return QStringLiteral("lumaro_%1_%2_%3")
        .arg(name)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

// The complete PDF file cups-pdf wrote for the job named `job`, or empty
// with the reason in `why` when none came within a minute.
inline QString waitForCupsPdf(const QString& job, QString* why)
{
    const QDir out(cupsPdfFolder());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        const QStringList found = out.entryList({job + QStringLiteral("*.pdf")}, QDir::Files);
        if (!found.isEmpty() && pdfPageCount(out.filePath(found.first())) > 0) return out.filePath(found.first());
        QThread::msleep(200);
    }
    *why = QStringLiteral("no PDF from cups-pdf in ") + out.path();
    return {};
}

// Prints `doc` to the printer "PDF" under a job name made from `name`; the
// PDF file cups-pdf wrote (complete), or empty with the reason in `why`
// when the job was refused or no file came within a minute.
inline QString printToCupsPdf(const platform::report::Document& doc, const QString& name, QString* why)
{
    const QString job = uniqueCupsJobName(name);
    platform::report::PrintJob pj;
    pj.printerName = QStringLiteral("PDF");
    pj.documentName = job;
    QString error;
    if (!platform::report::printDocument(doc, pj, &error)) {
        *why = QStringLiteral("the printer \"PDF\" refused the job: ") + error;
        return {};
    }
    return waitForCupsPdf(job, why);
}

// The pages of a PDF file rendered in grey at `dpi`, first to last.
inline QList<QImage> renderPdfPages(const QString& file, int dpi)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), file, dir.filePath(QStringLiteral("lap"))});
    p.waitForFinished(60000);
    QList<QImage> pages;
    const QStringList names = QDir(dir.path()).entryList({QStringLiteral("lap*.png")}, QDir::Files, QDir::Name);
    for (const QString& n : names) pages << QImage(dir.filePath(n));
    return pages;
}

} // namespace testsupport
