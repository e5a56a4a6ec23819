#pragma once

// Hands a list laid out by the analyses' list layout (bands "HeaderBand2",
// "QRBand_Detail2", "QRBand_Summary2") with its rows to the wired
// list-report engine under its report number; the rows are the report's only
// while it runs. Without a wired engine the shared notice.

namespace platform::report {
class DataSource;
class Report;
} // namespace platform::report

namespace master {

void runListReport(platform::report::Report& report, platform::report::DataSource& rows, int number);

} // namespace master
