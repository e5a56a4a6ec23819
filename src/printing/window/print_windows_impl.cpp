// The print dialog and the print device behind the layouts' seams
// (printing/print_windows.h).

#include "printing/window/print_windows_impl.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include "data/windows/data_windows.h"
#include "platform/widgets/printer.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "printing/window/report_init2_form.h"

namespace printing {

void installPrintWindows()
{
    dmwindows::installDataWindows();
    PrintWindows& w = printWindows();
    w.printDocument = [](const platform::report::Document& doc, const platform::report::PrintJob& job,
                         QString* error) { return platform::report::printDocument(doc, job, error); };
    w.printDialog = [](platform::report::Report& report, PrintOutput* out, bool forced) {
        PrintSettings settings = machinePrintSettings();
        TReport_init2_Form dialog(settings);
        if (out) dialog.setOutput(out);
        dialog.SetReport(&report, forced);
        dialog.RunPrint();
        return dialog.result() == QDialog::Accepted;
    };
    w.choosePrinter = [](const QString& preset) {
        QPrinter printer;
        if (!preset.isEmpty()) printer.setPrinterName(preset);
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("Nyomtató választás"));
        if (dialog.exec() != QDialog::Accepted) return QString();
        return printer.printerName();
    };
}

} // namespace printing
