#include "data/windows/rules/list_report_run.h"

#include "data/message_box.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/report.h"

namespace master {

void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number)
{
    const ListReportRunner& run = listReportRunner();
    if (!run) {
        showNotYetAvailable();
        return;
    }
    ListReportRequest req;
    req.report = &report;
    req.headerBand = report.band(QStringLiteral("HeaderBand2"));
    req.detailBand = report.band(QStringLiteral("QRBand_Detail2"));
    req.summaryBand = report.band(QStringLiteral("QRBand_Summary2"));
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = number;
    report.dataSource = &rows;
    struct Detach {
        platform::report::Report& r;
        ~Detach() { r.dataSource = nullptr; }
    } detach{report};
    run(req);
}

} // namespace master
