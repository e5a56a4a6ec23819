#pragma once

#include <functional>

#include <QtWidgets/QDialog>

#include "platform/report/report.h"
#include "printing/print_settings.h"

class QAction;
class QListWidget;
class QToolButton;

namespace printing {

// The printer a document layout starts on, from the report's name (lower
// case, by substring): receipts, invoices, picking lists, delivery notes,
// else the default printer. Invoices and delivery notes whose per-copy
// printers are on start on the default printer.
QString documentPrinterFor(const QString& reportName, const PrintSettings& s);
// False when the name's per-copy printers are on ("1"): the user may not
// pick another printer then.
bool printerChoiceAllowed(const QString& reportName, const PrintSettings& s);
// The printer of copy `copy` when printing without the dialog: the n-th
// per-copy printer for copies 1..5 when switched on, copy 6 on keeping the
// fifth's; otherwise `current`.
QString copyPrinterFor(const QString& reportName, const PrintSettings& s, int copy, const QString& current);

// The small print dialog every document layout prints its copies through
// ("Mini nyomtatásvezérlő"). The report's `copies` is the copy count and
// `currentCopy` the copy being printed.
class TReport_init2_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_init2_Form(PrintSettings& settings, QWidget* parent = nullptr);

    void SetReport(platform::report::Report* report, bool Forced);
    // Shows the dialog (BizPrint "1") or prints every copy at once.
    void RunPrint();
    void SelectDocumentPrinter();

    void setOutput(PrintOutput* out) { m_out = out; }
    // Asks for the export file (the save dialog); empty = cancelled.
    std::function<QString()> askExportFile;

    QListWidget* ListBox_printers = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Exportalas = nullptr;
    QAction* Kilepes = nullptr;
    // The system printer index the next copy prints on (-1: the default).
    int printerIndexInUse() const { return m_printerIndex; }
    bool forced() const { return m_forced; }

    void NyomtatasExecute();
    void ExportalasExecute();
    void KilepesExecute();
    // Escape: leaves only a dialog that is not forced.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setBusy(bool busy);
    void ListBox_printersClick();
    QStringList installed() const { return m_out->installedPrinters(); }

    PrintSettings& m_settings;
    PrintOutput* m_out;
    platform::report::Report* m_report = nullptr;
    bool m_forced = false;
    bool m_kilepesWasEnabled = true;
    int m_printerIndex = -1;
};

// Writes the whole report into a file chosen by its extension (in upper
// case): ".PDF", ".XLS" (an Excel workbook), ".RTF", ".TXT" (comma-separated
// text). Any other extension writes nothing and gives false.
bool exportReportFile(const platform::report::Document& doc, const QString& fileName);

} // namespace printing
