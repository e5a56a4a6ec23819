#pragma once

// Paper copies as PDF files, and what pdftotext and pdfinfo read from them:
// the print tests check the content on the program's own PDFs.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/report/painter.h"
#include "printing/print_settings.h"

namespace testsupport {

// Every paper copy written as a PDF file of its own (what the print dialog's
// export writes), in print order.
class PdfOutput : public printing::PrintOutput {
public:
    explicit PdfOutput(QString dir) : m_dir(std::move(dir)) {}
    QStringList files;
    QStringList printers;
    QStringList installedPrinters() const override { return {QStringLiteral("PDF")}; }
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString*) override
    {
        for (int c = 0; c < job.copies; ++c) {
            const QString f = m_dir + QStringLiteral("/copy_%1.pdf").arg(files.size() + 1);
            if (!platform::report::writePdf(doc, f)) return false;
            files << f;
            printers << job.printerName;
        }
        return true;
    }

private:
    QString m_dir;
};

inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& file)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline int pdfPages(const QString& file)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace testsupport
