/*
 * Prints the copies of a report one by one, or exports it to a file, with the printer worked out
 * from the report's name and the settings. SetReport comes first, then RunPrint, which either
 * shows the dialog or prints at once. Both ways pass through SelectDocumentPrinter and end in
 * NyomtatasExecute when printing. CurrentPrinter holds the printer's name, shared beyond the
 * dialog, and m_printerIndex its place in the installed list; code that changes the one has to
 * bring the other into step.
 */
#include "printing/window/report_init2_form.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/report/exporters.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"
#include "printing/window/text_buttons.h"

namespace printing {

using platform::report::Document;
using platform::report::PrintJob;

// The first match wins, so a name with both "nyugta" and "szamla" in it counts as a receipt. The
// single invoice or delivery note printer is used just when its switch is "0"; with another value,
// even an empty one, the name falls through to the later tests and at last to the default printer.
QString documentPrinterFor(const QString& reportName, const PrintSettings& s)
{
    const QString n = reportName.toLower();
    if (n.contains(QLatin1String("nyugta"))) return s.PrinterNyugta;
    if (n.contains(QLatin1String("szamla")) && s.PrinterSzamla_multi == QLatin1String("0")) return s.PrinterSzamla;
    if (n.contains(QLatin1String("komissio"))) return s.PrinterKomissio;
    // The return receipt goes on the envelope printer, whose queue feeds its bin.
    if (n.contains(QLatin1String("tertiveveny"))) return s.PrinterBoritek;
    if (n.contains(QLatin1String("szallito")) && s.PrinterSzallito_multi == QLatin1String("0")) return s.PrinterSzallito;
    return s.Printer;
}

// Tests for "1" where documentPrinterFor tests for "0". A switch holding neither therefore starts
// on the default printer and leaves the choice open.
bool printerChoiceAllowed(const QString& reportName, const PrintSettings& s)
{
    const QString n = reportName.toLower();
    if (n.contains(QLatin1String("szamla")) && s.PrinterSzamla_multi == QLatin1String("1")) return false;
    if (n.contains(QLatin1String("szallito")) && s.PrinterSzallito_multi == QLatin1String("1")) return false;
    return true;
}

QString copyPrinterFor(const QString& reportName, const PrintSettings& s, int copy, const QString& current)
{
    const QString n = reportName.toLower();
    // Copies count from 1 and slots from 0: copy 3 takes slot 2, copy 7 is cut to 5 and takes slot
    // 4. The clamp also keeps the subscript in range for a copy below 1.
    const int slot = std::clamp(copy, 1, 5) - 1;
    if (n.contains(QLatin1String("szamla")) && s.PrinterSzamla_multi == QLatin1String("1")) return s.PrinterSzamlaN[size_t(slot)];
    if (n.contains(QLatin1String("szallito")) && s.PrinterSzallito_multi == QLatin1String("1")) return s.PrinterSzallitoN[size_t(slot)];
    return current;
}

bool exportReportFile(const Document& doc, const QString& fileName)
{
    // The last dot counts, so "lista.v2.pdf" is a PDF. A name without a dot gives an empty
    // extension, matches nothing and returns false.
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot).toUpper();
    if (ext == QLatin1String(".PDF")) return platform::report::writePdf(doc, fileName);
    if (ext == QLatin1String(".XLS")) return platform::report::exportXlsx(doc, fileName);
    if (ext == QLatin1String(".RTF")) return platform::report::exportRtf(doc, fileName);
    if (ext == QLatin1String(".TXT")) return platform::report::exportDelimitedText(doc, fileName, QLatin1Char(','));
    return false;
}

// The settings are held by reference and must outlive the dialog.
TReport_init2_Form::TReport_init2_Form(PrintSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_out(&defaultPrintOutput())
{
    setObjectName(QStringLiteral("Report_init2_Form"));
    setWindowTitle(QStringLiteral("Mini nyomtatásvezérlő"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Mini nyomtatásvezérlő"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral("Nyomtató"), this));
    ListBox_printers = new QListWidget(this);
    ListBox_printers->setObjectName(QStringLiteral("ListBox_printers"));
    layout->addWidget(ListBox_printers);
    Nyomtatas = new QAction(QStringLiteral("Nyomtatás"), this);
    Nyomtatas->setObjectName(QStringLiteral("Nyomtatas"));
    Exportalas = new QAction(QStringLiteral("Exportálás Adobe PDF fájlba"), this);
    Exportalas->setObjectName(QStringLiteral("Exportalas"));
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : addTextButtons(this, buttons, {Nyomtatas, Exportalas, Kilepes})) b->setAutoRaise(true);
    layout->addLayout(buttons);
    connect(Nyomtatas, &QAction::triggered, this, &TReport_init2_Form::NyomtatasExecute);
    connect(Exportalas, &QAction::triggered, this, &TReport_init2_Form::ExportalasExecute);
    connect(Kilepes, &QAction::triggered, this, &TReport_init2_Form::KilepesExecute);
    connect(ListBox_printers, &QListWidget::itemClicked, this, [this] { ListBox_printersClick(); });
    // Both signals are needed: moving with the arrow keys changes the row without a click, and
    // clicking the row that is already current does not change the row.
    connect(ListBox_printers, &QListWidget::currentRowChanged, this, [this] { ListBox_printersClick(); });
    askExportFile = [this] {
        return platform::ui::saveFileName(this, QStringLiteral("PDF export"), QString(),
                                          QStringLiteral("Adobe Portable Document Format (*.PDF)"));
    };
}

// The report is not owned and must stay alive until printing or exporting is over. Call this
// before the dialog is shown, since Qt hides a visible window when its flags change. A forced
// dialog loses its close button and its Kilepes action.
void TReport_init2_Form::SetReport(platform::report::Report* report, bool Forced)
{
    m_report = report;
    m_forced = Forced;
    Exportalas->setEnabled(true);
    Nyomtatas->setEnabled(true);
    ListBox_printers->setEnabled(true);
    Kilepes->setEnabled(!Forced);
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!Forced) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(f);
}

void TReport_init2_Form::SelectDocumentPrinter()
{
    const QString name = m_report ? m_report->name() : QString();
    CurrentPrinter = documentPrinterFor(name, m_settings);
    const QStringList printers = installed();
    {
        // Clearing and refilling the list would otherwise run ListBox_printersClick, which would
        // replace the CurrentPrinter just chosen with whatever row is current at that moment.
        QSignalBlocker block(ListBox_printers);
        ListBox_printers->clear();
        ListBox_printers->addItems(printers);
        ListBox_printers->clearSelection();
        ListBox_printers->setCurrentRow(-1);
        const int i = printerIndex(printers, CurrentPrinter);
        if (i >= 0) {
            ListBox_printers->setCurrentRow(i);
            ListBox_printers->item(i)->setSelected(true);
        }
    }
    // The click handler was blocked above, so the index is set here by hand.
    m_printerIndex = printerIndex(printers, CurrentPrinter);
    ListBox_printers->setEnabled(printerChoiceAllowed(name, m_settings));
}

void TReport_init2_Form::ListBox_printersClick()
{
    QListWidgetItem* item = ListBox_printers->currentItem();
    // A row can be current without being selected; that counts as no choice and empties the name.
    CurrentPrinter = item && item->isSelected() ? item->text() : QString();
    m_printerIndex = printerIndex(installed(), CurrentPrinter);
}

void TReport_init2_Form::RunPrint()
{
    if (m_settings.BizPrint == QLatin1String("1")) {
        exec();
    } else {
        // On the other branch showEvent does this. Here the dialog is never shown, so the printer
        // has to be chosen explicitly before printing.
        SelectDocumentPrinter();
        NyomtatasExecute();
    }
}

void TReport_init2_Form::setBusy(bool busy)
{
    // Remembers whether leaving was allowed, so that a forced dialog does not get its exit back
    // after the work. Calls must come in pairs: a second setBusy(true) in a row would store the
    // disabled state.
    if (busy) m_kilepesWasEnabled = Kilepes->isEnabled();
    Exportalas->setEnabled(!busy);
    Nyomtatas->setEnabled(!busy);
    ListBox_printers->setEnabled(!busy);
    Kilepes->setEnabled(busy ? false : m_kilepesWasEnabled);
}

void TReport_init2_Form::NyomtatasExecute()
{
    setBusy(true);
    // Runs on each way out of the method, the early returns included: the controls come back and
    // the dialog ends as accepted.
    struct Restore {
        TReport_init2_Form* f;
        ~Restore()
        {
            f->setBusy(false);
            f->done(QDialog::Accepted);
        }
    } restore{this};
    if (!m_report) return;
    const QString name = m_report->name();
    const QStringList printers = installed();
    // Each copy is a print job of its own. A copy count of 0 prints nothing.
    for (int copy = 1; copy <= m_report->copies; ++copy) {
        // Has to be set before layout() is called below, as the report is asked for its layout
        // again for each copy.
        m_report->currentCopy = copy;
        int index = m_printerIndex;
        // With the dialog, the printer the user picked serves all copies. Without it the printer
        // is looked up per copy: three copies of an invoice with the per-copy switch at "1" go to
        // slots 0, 1 and 2 of PrinterSzamlaN.
        if (m_settings.BizPrint != QLatin1String("1")) {
            CurrentPrinter = copyPrinterFor(name, m_settings, copy, CurrentPrinter);
            index = printerIndex(printers, CurrentPrinter);
        }
        PrintJob job;
        job.printerName = index >= 0 ? printers[index] : QString();
        job.documentName = m_report->title.isEmpty() ? name : m_report->title;
        QString error;
        if (!m_out->print(m_report->layout(), job, &error)) {
            // A refused job is said, and the copies after it are not sent;
            // a print cancelled in the print dialog sends none and says nothing.
            if (!error.isEmpty()) platform::ui::showError(QStringLiteral("Nincs beállított nyomtató, vagy hibás...!\n") + error);
            return;
        }
    }
}

void TReport_init2_Form::ExportalasExecute()
{
    setBusy(true);
    const QString file = askExportFile ? askExportFile() : QString();
    if (!file.isEmpty() && m_report) {
        // The file holds one layout, that of the last copy: with three copies, copy 3. Unlike
        // printing, exporting leaves the dialog open.
        m_report->currentCopy = m_report->copies;
        exportReportFile(m_report->layout(), file);
    }
    setBusy(false);
}

void TReport_init2_Form::KilepesExecute()
{
    // The method can also be called directly, so the action's state is checked here: in a forced
    // or busy dialog the call does nothing.
    if (Kilepes->isEnabled()) done(QDialog::Rejected);
}

void TReport_init2_Form::showEvent(QShowEvent* e)
{
    // Runs at each show, so a dialog shown again starts from the document's printer and not from
    // an earlier pick.
    SelectDocumentPrinter();
    QDialog::showEvent(e);
}

void TReport_init2_Form::keyPressEvent(QKeyEvent* e)
{
    // Enter prints when the printer list has the focus; elsewhere it keeps its usual QDialog
    // meaning.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ListBox_printers->hasFocus()) {
        NyomtatasExecute();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TReport_init2_Form::closeEvent(QCloseEvent* e)
{
    // Covers close requests that do not come from the dialog's own buttons, such as one from the
    // window system. A forced dialog turns them down while it is visible and printing can still be
    // started.
    if (m_forced && isVisible() && Nyomtatas->isEnabled()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TReport_init2_Form::reject()
{
    if (!m_forced) QDialog::reject();
}

} // namespace printing
