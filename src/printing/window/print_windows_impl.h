#pragma once

#include "printing/print_windows.h"

class QPrinter;

namespace printing {

// What the system's print dialog left in `printer`: its printer, or the PDF
// file of "print to file", with the copies and the page range.
PrinterChoice choiceOf(const QPrinter& printer);

// Fills the printing seams (printing/print_windows.h) with this library's
// print dialog and the print device (and the data module's windows below
// them, which name the installed printers). Every program linking the library runs it before main
// (install/).
void installPrintWindows();

} // namespace printing
