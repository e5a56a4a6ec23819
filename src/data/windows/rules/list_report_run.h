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
class Band;
class DataSource;
class Report;
struct Control;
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
// The same with the bands themselves (a null one: none), over `rows` from
// where they stand. Without a wired engine nothing happens: the callers ask
// listReportRunner() before laying their report out.
void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number,
                   platform::report::Band* headerBand, platform::report::Band* detailBand,
                   platform::report::Band* summaryBand);

// The title block of a list's page header across `widthPx` of `band`: the
// title "QRLabel_cim" (12 pt bold) and under it the subtitle
// "QRLabel_alcim", both centred, then the filter line "QRLabel_szuro", whose
// control comes back.
platform::report::Control& addListTitle(platform::report::Band& band, double widthPx, const QString& title,
                                        const QString& subtitle, const QString& filter);

} // namespace master
