/*
 * Copies the workstation's printer keys into a PrintSettings value and carries a laid-out document
 * to a device, asking the user for a printer when the job names none. The installed queues and the
 * device are reached through function seams, dmwindows::windows() and printWindows(); an empty
 * seam gives an empty list or a refused print. PrintOutput::print calls askPrinter, which calls
 * the virtual installedPrinters, so a subclass that lists other printers also changes what the
 * user is offered.
 */
#include "printing/print_settings.h"

#include <algorithm>

#include "data/dm_windows.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/dialog_service.h"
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
    if (!w.printDocument) {
        if (error) *error = QStringLiteral("Nincs beállított nyomtató, vagy hibás...!");
        return false;
    }
    // A job with no pages or no copies goes straight to the device too, so the user is not asked
    // to choose a printer for it.
    if (!job.printerName.isEmpty() || doc.pages.empty() || job.copies <= 0) return w.printDocument(doc, job, error);
    // No printer set (a new machine, nothing chosen): the user chooses one
    // in the print dialog. The job never goes silently to whatever queue the
    // system calls its default, which may be a raw dot-matrix one.
    const std::optional<PrinterChoice> c = askPrinter(job);
    if (!c) {
        // The empty error is what tells a cancel from a failure, so text left there by an earlier
        // call must go.
        if (error) error->clear();
        return false;
    }
    platform::report::PrintJob chosen = job;
    chosen.printerName = c->printerName;
    chosen.copies = std::max(1, c->copies);
    chosen.fromPage = c->fromPage;
    chosen.toPage = c->toPage;
    // A chosen file bypasses the print device; the page range still applies, the copies do not.
    if (!c->outputFile.isEmpty()) {
        if (platform::report::writePdf(doc, c->outputFile, c->fromPage, c->toPage)) return true;
        if (error) *error = QStringLiteral("A fájl nem írható: %1").arg(c->outputFile);
        return false;
    }
    return w.printDocument(doc, chosen, error);
}

std::optional<PrinterChoice> PrintOutput::askPrinter(const platform::report::PrintJob& job) const
{
    const QStringList printers = installedPrinters();
    const auto& dialog = printWindows().choosePrinter;
    // An empty printer list ends here only without a dialog, since the dialog can still print to a
    // file.
    if (printers.isEmpty() && !dialog) return std::nullopt;
    const dmwindows::Windows& dw = dmwindows::windows();
    const QString preset = dw.defaultPrinter ? dw.defaultPrinter() : QString();
    platform::ui::ChoiceRequest r;
    r.text = QStringLiteral("Nincs beállított nyomtató. Melyik nyomtatóra kerüljön a nyomat?");
    r.caption = QStringLiteral("Nyomtató választás");
    r.buttons = printers;
    r.buttons << QStringLiteral("Mégse");
    // indexOf gives -1 for a preset that is not installed; the first button is then the default.
    r.defaultIndex = std::max<int>(0, int(printers.indexOf(preset)));
    // On screen the system's dialog answers, with its copies, pages and its
    // "print to file".
    std::optional<PrinterChoice> onScreen;
    // Tells whether the dialog ran. If it did, its own answer is returned and the index from
    // choose is ignored, because an index cannot carry a file name, copies or pages.
    bool asked = false;
    if (dialog)
        r.present = [&] {
            asked = true;
            onScreen = dialog(preset, job);
            return onScreen ? std::max(0, int(printers.indexOf(onScreen->printerName))) : int(printers.size());
        };
    const int i = platform::ui::choose(r);
    if (asked) return onScreen;
    // Mégse stands right behind the printers: with two queues it is button 2, which equals
    // printers.size() and counts as a cancel, as does a negative index.
    if (i < 0 || i >= printers.size()) return std::nullopt;
    PrinterChoice c;
    c.printerName = printers[i];
    c.copies = job.copies;
    c.fromPage = job.fromPage;
    c.toPage = job.toPage;
    return c;
}

QString startPrinter(const QString& configured, const QStringList& installed)
{
    if (!configured.isEmpty() && installed.contains(configured)) return configured;
    const dmwindows::Windows& dw = dmwindows::windows();
    const QString rendszer = dw.defaultPrinter ? dw.defaultPrinter() : QString();
    return !rendszer.isEmpty() && installed.contains(rendszer) ? rendszer : QString();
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
