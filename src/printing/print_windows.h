#pragma once

// The printing windows and the print device as the layouts see them. The
// layouts never include a window or a printer: they call these seams, which
// the printing window library (printing/window) fills when a program links
// it. Without it nothing reaches paper: a print is refused and a print
// dialog is left as if the user had closed it. The installed printers are
// the data module's seam (data/dm_windows.h).

#include <functional>

#include <QtCore/QString>

namespace platform::report {
class Report;
struct Document;
struct PrintJob;
} // namespace platform::report

namespace printing {

class PrintOutput;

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
    // The system's print dialog, for a print that names no printer: the
    // printer chosen there (`preset` offered first), empty when cancelled.
    std::function<QString(const QString& preset)> choosePrinter;
};

// The seams in use (empty until the window library fills them).
PrintWindows& printWindows();

} // namespace printing
