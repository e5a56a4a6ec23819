#include "data/windows/rules/list_report_run.h"

#include "data/message_box.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/report.h"

namespace master {

ListReportRequest listReportRequest(platform::report::Report& report, const QString& headerBand, const QString& detailBand,
                                    const QString& summaryBand, int number)
{
    ListReportRequest req;
    req.report = &report;
    req.headerBand = report.band(headerBand);
    req.detailBand = report.band(detailBand);
    req.summaryBand = report.band(summaryBand);
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = number;
    return req;
}

void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number)
{
    const ListReportRunner& run = listReportRunner();
    if (!run) {
        showNotYetAvailable();
        return;
    }
    const ListReportRequest req = listReportRequest(report, QStringLiteral("HeaderBand2"), QStringLiteral("QRBand_Detail2"),
                                                    QStringLiteral("QRBand_Summary2"), number);
    report.dataSource = &rows;
    struct Detach {
        platform::report::Report& r;
        ~Detach() { r.dataSource = nullptr; }
    } detach{report};
    run(req);
}

} // namespace master
