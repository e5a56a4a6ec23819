#pragma once

#include <array>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/report/page_model.h"
#include "platform/report/painter.h"
#include "printing/print_windows.h"

namespace printing {

// The workstation's printing keys (section [Sales] of the machine ini file)
// with their defaults applied by whoever reads the file: an unset
// PrinterSzallito is PrinterSzamla, an unset PrinterSzamla<n> is
// PrinterSzamla, an unset PrinterSzallito<n> is PrinterSzallito.
struct PrintSettings {
    QString BizPrint = QStringLiteral("1");
    QString Printer;
    QString PrinterNyugta;
    QString PrinterSzamla;
    QString PrinterKomissio;
    QString PrinterSzallito;
    QString PrinterSzamla_multi = QStringLiteral("0");
    std::array<QString, 5> PrinterSzamlaN;   // PrinterSzamla1 ... PrinterSzamla5
    QString PrinterSzallito_multi = QStringLiteral("0");
    std::array<QString, 5> PrinterSzallitoN; // PrinterSzallito1 ... PrinterSzallito5
    QString PrinterPDF;
    QString PrinterBoritek;
    int BoritekHelye = 1;
    int BoritekTalca = 1;
};

// The workstation's printing keys as the program read them at start-up
// (IniFunct::MainTable).
PrintSettings machinePrintSettings();

// The program-wide name of the printer for the next print.
extern QString CurrentPrinter;

// Where printed pages go: CUPS in the program (through the print device the
// printing windows install, printing/print_windows.h), a recorder in tests.
class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    virtual QStringList installedPrinters() const;
    // printerName empty: no printer is set, and the user is asked for one
    // (the print dialog on screen, where "print to file" writes a PDF);
    // nothing prints when he chooses none. False with an empty error: the
    // user cancelled, which is no failure to report.
    virtual bool print(const platform::report::Document& doc, const platform::report::PrintJob& job,
                       QString* error);

protected:
    // What the user chooses for `job`: an installed printer or a file, with
    // the copies and pages; nothing when he cancels.
    std::optional<PrinterChoice> askPrinter(const platform::report::PrintJob& job) const;
};

// The printer a print window starts on: `configured` when it is installed,
// else the system's default printer when that is installed, else none
// (empty) — never simply the first installed queue, which may be a raw one.
QString startPrinter(const QString& configured, const QStringList& installed);

// The CUPS output the program uses unless told otherwise.
PrintOutput& defaultPrintOutput();

// Index of a printer among the installed ones; -1 (the system default) when
// it is not installed.
int printerIndex(const QStringList& installed, const QString& name);

} // namespace printing
