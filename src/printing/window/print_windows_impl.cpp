// The print dialog and the print device behind the layouts' seams
// (printing/print_windows.h).

#include "printing/window/print_windows_impl.h"

#include <algorithm>

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include "data/windows/data_windows.h"
#include "platform/widgets/printer.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "printing/window/report_init2_form.h"

namespace printing {

PrinterChoice choiceOf(const QPrinter& printer)
{
    PrinterChoice c;
    // "Print to file": the dialog names a PDF file and no printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        c.outputFile = printer.outputFileName();
    else
        c.printerName = printer.printerName();
    c.copies = std::max(1, printer.copyCount());
    // Unless the user chose a page range, both page numbers keep the defaults of PrinterChoice.
    if (printer.printRange() == QPrinter::PageRange) {
        c.fromPage = printer.fromPage();
        c.toPage = printer.toPage();
    }
    return c;
}

// Each seam gets a lambda without captures, so nothing here has to be kept alive. The printers and
// dialogs are made when a seam is called, not at installation, which runs before main.
void installPrintWindows()
{
    dmwindows::installDataWindows();
    PrintWindows& w = printWindows();
    w.printDocument = [](const platform::report::Document& doc, const platform::report::PrintJob& job,
                         QString* error) { return platform::report::printDocument(doc, job, error); };
    w.printDialog = [](platform::report::Report& report, PrintOutput* out, bool forced) {
        // Read anew for each print. Declared before the dialog, which keeps a reference to it and
        // so must be destroyed first.
        PrintSettings settings = machinePrintSettings();
        TReport_init2_Form dialog(settings);
        if (out) dialog.setOutput(out);
        dialog.SetReport(&report, forced);
        dialog.RunPrint();
        // NyomtatasExecute ends in done(Accepted) even if the dialog was never shown, so the
        // result holds on the direct route too.
        return dialog.result() == QDialog::Accepted;
    };
    w.choosePrinter = [](const QString& preset, const platform::report::PrintJob& job) -> std::optional<PrinterChoice> {
        QPrinter printer;
        if (!preset.isEmpty()) printer.setPrinterName(preset);
        printer.setCopyCount(std::max(1, job.copies));
        // Fills in a half-given range: 0 to 3 becomes 1 to 3, and 4 to 0 becomes 4 to 4.
        if (job.fromPage > 0 || job.toPage > 0) printer.setFromTo(std::max(1, job.fromPage), std::max(job.fromPage, job.toPage));
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("Nyomtató választás"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // The accepted dialog has written its choices into `printer`, which it was given by
        // pointer.
        return choiceOf(printer);
    };
}

} // namespace printing
