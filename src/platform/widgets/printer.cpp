/*
 * Checks a print job and its printer, then paints the document's pages through QPrinter. Failures
 * return false, with a message if the caller passed error.
 */
#include "platform/widgets/printer.h"

#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace platform::report {

bool printDocument(const Document& doc, const PrintJob& job, QString* error)
{
    // Nothing to print counts as success.
    if (doc.pages.empty() || job.copies <= 0) return true;
    QPrinter printer(QPrinter::HighResolution);
    if (!job.printerName.isEmpty()) {
        if (!QPrinterInfo::availablePrinterNames().contains(job.printerName)) {
            if (error) *error = QStringLiteral("Nincs ilyen nyomtató: %1").arg(job.printerName);
            return false;
        }
        printer.setPrinterName(job.printerName);
    }
    // Without a name in the job, QPrinter has picked the system's default printer, if there is
    // one.
    if (!printer.isValid()) {
        if (error) *error = QStringLiteral("Nincs beállított nyomtató, vagy hibás...!");
        return false;
    }
    printer.setDocName(job.documentName.isEmpty() ? doc.title : job.documentName);
    // Puts the origin at the paper's corner instead of the printable area's.
    printer.setFullPage(true);
    printer.setCopyCount(job.copies);
    const bool ok = paintPages(printer, printer.resolution(), doc, job.fromPage, job.toPage);
    if (!ok && error) *error = QStringLiteral("A nyomtatás nem sikerült.");
    return ok;
}


} // namespace platform::report
