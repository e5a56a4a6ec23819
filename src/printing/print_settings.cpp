#include "printing/print_settings.h"

#include "data/dm_windows.h"
#include "data/ini_funct_settings.h"
#include "printing/print_windows.h"

namespace printing {

QString CurrentPrinter;

PrintSettings machinePrintSettings()
{
    const IniFunct::TMainTable& m = IniFunct::MainTable;
    PrintSettings s;
    s.BizPrint = QString::number(m.BizPrint);
    s.Printer = m.Printer;
    s.PrinterNyugta = m.PrinterNyugta;
    s.PrinterSzamla = m.PrinterSzamla;
    s.PrinterKomissio = m.PrinterKomissio;
    s.PrinterSzallito = m.PrinterSzallito;
    s.PrinterSzamla_multi = m.PrinterSzamla_multi;
    s.PrinterSzamlaN = {m.PrinterSzamla1, m.PrinterSzamla2, m.PrinterSzamla3, m.PrinterSzamla4, m.PrinterSzamla5};
    s.PrinterSzallito_multi = m.PrinterSzallito_multi;
    s.PrinterSzallitoN = {m.PrinterSzallito1, m.PrinterSzallito2, m.PrinterSzallito3, m.PrinterSzallito4,
                          m.PrinterSzallito5};
    s.PrinterPDF = m.PrinterPDF;
    s.PrinterBoritek = m.PrinterBoritek;
    s.BoritekHelye = m.BoritekHelye;
    s.BoritekTalca = m.BoritekTalca;
    return s;
}

QStringList PrintOutput::installedPrinters() const
{
    const dmwindows::Windows& w = dmwindows::windows();
    return w.printerNames ? w.printerNames() : QStringList();
}

bool PrintOutput::print(const platform::report::Document& doc, const platform::report::PrintJob& job,
                        QString* error)
{
    const PrintWindows& w = printWindows();
    if (w.printDocument) return w.printDocument(doc, job, error);
    if (error) *error = QStringLiteral("Nincs beállított nyomtató, vagy hibás...!");
    return false;
}

PrintOutput& defaultPrintOutput()
{
    static PrintOutput out;
    return out;
}

int printerIndex(const QStringList& installed, const QString& name)
{
    return name.isEmpty() ? -1 : int(installed.indexOf(name));
}

} // namespace printing
