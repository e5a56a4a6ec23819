#pragma once

// The event list ("Esemény listázó") without its window: the filters, the
// statement of the entries they select (every value bound) and the report's
// filter line.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace crm {

struct EsemenyListaSzuro {
    QDate tol, ig;              // both inclusive
    int esemeny = 0;            // 0: every kind
    int uzletkoto = -1;         // -1: every agent
    QList<int> partnerek;       // empty: every partner
    QStringList partnerNevek;   // their names, for the filter line
    QString szoveg;             // in the remark or the description, case as typed
    bool leirasMegjelenites = true;
};

// The list's statement (18 lines) on `q`, its filters bound.
void esemenyListaSql(const EsemenyListaSzuro& s, platform::db::Query& q);

// The report's filter line: the dates, then the kind, partners and agent
// (names given by the caller; empty: not chosen).
QString esemenyListaSzuroSor(const EsemenyListaSzuro& s, const QString& esemenyNev, const QString& uzletkotoNev);

} // namespace crm

namespace platform::report {
class MemoryDataSource;
class Report;
} // namespace platform::report

namespace crm {

// The list's rows for the report: every entry the filters select, with its
// description left empty unless it is to be printed.
std::unique_ptr<platform::report::MemoryDataSource> esemenyListaRows(platform::db::Connection& db,
                                                                    const EsemenyListaSzuro& s);
// "Esemény lista" (report 107): grouped by partner, the filter line given.
std::unique_ptr<platform::report::Report> esemenyListaReport(const QString& szuroSor);

} // namespace crm
