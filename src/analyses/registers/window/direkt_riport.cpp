/*
 * Lays out a report by driving the print set-up form from code, then sends the result to a PDF
 * file, the preview or a printer. The form is never shown to the user: its steps are called here
 * in the sequence FormShow, AlapertelmezettExecute, ReportPrepare, and output starts only if the
 * last one succeeds. The report and the rows belong to the caller and are only borrowed.
 */
#include "analyses/registers/window/direkt_riport.h"

#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"
#include "printing/print_settings.h"
#include "printing/window/ini_funct_report_formats.h"
#include "printing/window/report_init_form.h"

namespace analyses {

bool direktFuttatas(const DirektRiport& d)
{
    using namespace platform::report;
    if (!d.report || !d.rows) return false;
    Report& r = *d.report;
    printing::PrintSettings settings = printing::machinePrintSettings();
    printing::TReport_Init_Form form(settings, IniFunct::ReportFormats);
    if (d.output) form.setOutput(d.output);
    form.showMessage = [](const QString& text, const QString& caption) { IniFunct::ShowBox(text, caption); };
    d.rows->first();
    DatasetSource source(*d.rows);
    r.dataSource = &source;
    // `source` lives on this stack frame while the report outlives it. Declared after `source`,
    // this guard is destroyed first, so the report drops the pointer on every return and on an
    // exception too.
    struct Reset {
        Report& r;
        ~Reset() { r.dataSource = nullptr; }
    } reset{r};
    form.Handled_Report = &r;
    form.HeaderBand = r.band(d.header);
    form.QRBand_Detail = r.band(d.detail);
    form.SummaryBand = r.band(d.summary);
    form.ReportType = QStringLiteral("Normal");
    form.ReportNumber = d.reportNumber;
    form.FormShow();
    form.AlapertelmezettExecute();
    if (!form.ReportPrepare()) return false;
    d.rows->first();
    switch (d.mod) {
    case DirektMod::Pdf:
        return writePdf(r.layout(), d.pdfFajl);
    case DirektMod::Elonezet:
        r.PreviewModal();
        return true;
    case DirektMod::Nyomtatas: {
        PrintJob job;
        job.printerName = printing::CurrentPrinter;
        job.documentName = r.title;
        QString error;
        printing::PrintOutput& out = d.output ? *d.output : printing::defaultPrintOutput();
        const bool ok = out.print(r.layoutAllCopies(), job, &error);
        // A failed print with no error text returns false without a message.
        if (!ok && !error.isEmpty()) IniFunct::ShowBox(error, IniFunct::DialogCaption());
        return ok;
    }
    }
    return false;
}

} // namespace analyses
