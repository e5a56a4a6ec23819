#pragma once

namespace printing {

// Fills the printing seams (printing/print_windows.h) with this library's
// print dialog and the print device (and the data module's windows below
// them, which name the installed printers). Every program linking the library runs it before main
// (install/).
void installPrintWindows();

} // namespace printing
