/*
 * Prepares a laid-out list for the wired report engine and runs it. The overloads that take band
 * names check for an engine, show the notice if there is none, and look the bands up; they end in
 * the overload that takes bands, which attaches the rows, runs the engine and detaches them again.
 * The report only borrows its rows, which stay the caller's.
 */
#include "data/windows/rules/list_report_run.h"

#include "data/message_box.h"
#include "data/windows/rules/master_editor.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/list_page_header.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"

namespace master {

namespace {

// The request holds plain pointers, so the report and its bands have to outlive its use.
ListReportRequest requestFor(platform::report::Report& report, platform::report::Band* headerBand,
                             platform::report::Band* detailBand, platform::report::Band* summaryBand, int number)
{
    ListReportRequest req;
    req.report = &report;
    req.headerBand = headerBand;
    req.detailBand = detailBand;
    req.summaryBand = summaryBand;
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = number;
    return req;
}

} // namespace

ListReportRequest listReportRequest(platform::report::Report& report, const QString& headerBand, const QString& detailBand,
                                    const QString& summaryBand, int number)
{
    return requestFor(report, report.band(headerBand), report.band(detailBand), report.band(summaryBand), number);
}

bool listaIndulhat(bool vanSor)
{
    // The empty result is reported first, so without rows the user gets that message even when no
    // engine is wired.
    if (!vanSor) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"),
                                  QStringLiteral("Bizonylat megjelenítési hiba"));
        return false;
    }
    if (!listReportRunner()) {
        showNotYetAvailable();
        return false;
    }
    return true;
}

namespace {

// The notice is given here because the overload called below returns silently without an engine.
void runWith(platform::report::Report& report, platform::report::DataSource& rows, int number, const QString& headerBand,
             const QString& detailBand, const QString& summaryBand)
{
    if (!listReportRunner()) {
        showNotYetAvailable();
        return;
    }
    runListReport(report, rows, number, report.band(headerBand), report.band(detailBand), report.band(summaryBand));
}

} // namespace

void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number,
                   platform::report::Band* headerBand, platform::report::Band* detailBand,
                   platform::report::Band* summaryBand)
{
    const ListReportRunner& run = listReportRunner();
    if (!run) return;
    const ListReportRequest req = requestFor(report, headerBand, detailBand, summaryBand, number);
    report.dataSource = &rows;
    // The destructor clears the data source on each way out, an exception from the engine
    // included, so the report keeps no pointer to rows that may be gone. It sets null and does not
    // restore an earlier source.
    struct Detach {
        platform::report::Report& r;
        ~Detach() { r.dataSource = nullptr; }
    } detach{report};
    run(req);
}

// The labels get fixed object names, so the title and subtitle can be found by name in the band
// afterwards.
platform::report::Control& addListTitle(platform::report::Band& band, double widthPx, const QString& title,
                                        const QString& subtitle, const QString& filter)
{
    return platform::report::addListTitleLabels(band, widthPx, QStringLiteral("QRLabel_cim"),
                                                QStringLiteral("QRLabel_alcim"), title, subtitle, filter);
}

// Uses the band names of the analyses' layout; `rows` is not rewound here.
void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number)
{
    runWith(report, rows, number, QStringLiteral("HeaderBand2"), QStringLiteral("QRBand_Detail2"),
            QStringLiteral("QRBand_Summary2"));
}

void runListReport(platform::report::Report& report, platform::db::Dataset& rows, int number, const QString& headerBand,
                   const QString& detailBand, const QString& summaryBand)
{
    // Without an engine the rows stay where they are.
    if (!listReportRunner()) {
        showNotYetAvailable();
        return;
    }
    // Rewinding moves the dataset's current row, which is why the engine is checked before it and
    // not only in runWith.
    rows.first();
    // The adapter lives on this stack frame; that is enough because the report is detached from it
    // before runWith returns.
    platform::report::DatasetSource source(rows);
    runWith(report, source, number, headerBand, detailBand, summaryBand);
}

} // namespace master
