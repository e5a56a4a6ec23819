#pragma once

// The printing windows and the print device as the layouts see them. The
// layouts never include a window or a printer: they call these seams, which
// the printing window library (printing/window) fills when a program links
// it. Without it nothing reaches paper: a print is refused and a print
// dialog is left as if the user had closed it. The installed printers are
// the data module's seam (data/dm_windows.h).

#include <functional>
#include <optional>

#include <QtCore/QString>

namespace platform::report {
class Report;
struct Document;
struct PrintJob;
} // namespace platform::report

namespace printing {

class PrintOutput;

// What the user chose in the system's print dialog: a printer, or a PDF file
// ("print to file"), with the copies and the pages to print.
struct PrinterChoice {
    QString printerName;
    QString outputFile; // not empty: the pages go into this PDF file
    int copies = 1;
    int fromPage = 0;   // 1-based; 0 = from the first
    int toPage = 0;     // 0 = to the last
};

struct PrintWindows {
    // Prints laid-out pages on a printer: false (with error) when the
    // printer is not usable.
    std::function<bool(const platform::report::Document& doc, const platform::report::PrintJob& job,
                       QString* error)>
        printDocument;
    // The print dialog of a layout's report, its copies in report.copies,
    // printing through `out` (the machine's printers when null). `forced`:
    // printing or exporting are the only ways out of it. True when the user
    // printed or exported; false when the dialog was left (or none is linked).
    std::function<bool(platform::report::Report& report, PrintOutput* out, bool forced)> printDialog;
    // The system's print dialog, for a print that names no printer: what
    // was chosen there (`preset` offered first, the job's copies and pages
    // filled in), nothing when cancelled.
    std::function<std::optional<PrinterChoice>(const QString& preset, const platform::report::PrintJob& job)>
        choosePrinter;
};

// The seams in use (empty until the window library fills them).
PrintWindows& printWindows();

} // namespace printing
