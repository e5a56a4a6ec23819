#pragma once

// The list prints of the cash windows: title, subtitle and filter line, a
// column header, one detail line per row, optional group header and footer
// with their sums, the summary "Teljes összeg:" with the sums of the money
// columns and the common page footer, handed to the list-report dialog
// under the list's report number.

#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::report {
class MemoryDataSource;
class Report;
} // namespace platform::report

namespace cash {

struct CashListColumn {
    QString title;
    QString field;
    double widthPx = 80;
    bool money = false; // right-aligned, "###,###,###,###,##0.00", summed
};

struct CashListReport {
    QString name;
    QString title;
    QString subtitle;
    QString filter;
    std::vector<CashListColumn> columns;
    int reportNumber = 0;
    // A group per value of this field (empty: none), with its header text.
    QString groupField;
    QString groupHeaderField;
    // Text shown in the title band at the right of it (the journal's
    // opening balance), and its label.
    QString titleRightLabel;
    QString titleRightText;
    // Text lines under the summary.
    QStringList summaryLines;
    // A column left out of the print (the running balance when not asked).
    QString hiddenField;
    // The owner firm's line in the footer.
    QString tulajdonos;
};

// Lays the report out over `rows` and runs the list-report dialog.
void RunCashListReport(const CashListReport& list, platform::report::MemoryDataSource& rows);
// The report alone (tests read its page model).
void BuildCashListReport(const CashListReport& list, platform::report::MemoryDataSource& rows,
                         platform::report::Report& report);

} // namespace cash
