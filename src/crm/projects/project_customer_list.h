#pragma once

// The printed lists of a project's customer documents: one line per document
// (optionally with its lines under it), a summary per item and a summary per
// ledger account, each over the ticked kinds and an inclusive range of one
// of the documents' dates.

#include <memory>

#include "crm/projects/project_book.h"

namespace platform::report {
class MemoryDataSource;
class Report;
} // namespace platform::report

namespace crm {

enum class CustomerListKind { Bizonylat, Tetel, Fokonyv };

struct CustomerListOptions {
    int projekt = 0;
    CustomerListKind lista = CustomerListKind::Bizonylat;
    CustomerDocumentFilter filter;
    bool tetelesAlabontas = false; // "Tételes alábontás" (document list only)
};

// The report number and title of a list.
int customerListReportNumber(CustomerListKind kind);
QString customerListTitle(CustomerListKind kind);

// "szűrő: projekt azonosító: ...; partner: ...; helyszín: ...; leírás: ..."
// with the date range.
QString customerListFilterLine(const CustomerListOptions& options, const ProjectHeader& project);

// The rows of the chosen list. The document list: kind text, revenue
// rounded to whole forints (halves to even), paid, book value and profit;
// the summaries: one row per item (or ledger account) and kind, so that two
// kinds' identical sums both count.
std::unique_ptr<platform::report::MemoryDataSource> customerListRows(platform::db::Connection& conn, const CustomerListOptions& options);
// The lines of every listed document, read by one statement (fej_kod, nev,
// mennyiseg, mee, netto_egysegar_huf, netto_arbevetel_huf), line order.
std::unique_ptr<platform::report::MemoryDataSource> customerListLines(platform::db::Connection& conn, const platform::report::MemoryDataSource& documents);

// The report of a list (its rows and, with the breakdown, its lines bound
// by the caller before laying it out).
std::unique_ptr<platform::report::Report> customerListReport(const CustomerListOptions& options, const QString& filterLine,
                                                             platform::report::MemoryDataSource* lines);

} // namespace crm
