#pragma once

// Hands a list laid out by the analyses' list layout (bands "HeaderBand2",
// "QRBand_Detail2", "QRBand_Summary2") with its rows to the wired
// list-report engine under its report number; the rows are the report's only
// while it runs. Without a wired engine the shared notice.

#include "data/windows/rules/master_editor.h"

namespace platform::db {
class Dataset;
}

namespace platform::report {
class DataSource;
class Report;
} // namespace platform::report

namespace master {

// The engine's request for `report` under layout number `number`, its page
// header, detail and summary the bands so named (a band the report lacks
// stays empty); the mode "Normal".
ListReportRequest listReportRequest(platform::report::Report& report, const QString& headerBand, const QString& detailBand,
                                    const QString& summaryBand, int number);

// Whether a register's list goes on to the engine: the notice that nothing
// meets the filter when it has no rows, the shared notice without a wired
// engine.
bool listaIndulhat(bool vanSor);

void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number);
// The same for a list whose bands have other names, over `rows` from their
// first row.
void runListReport(platform::report::Report& report, platform::db::Dataset& rows, int number, const QString& headerBand,
                   const QString& detailBand, const QString& summaryBand);

} // namespace master
