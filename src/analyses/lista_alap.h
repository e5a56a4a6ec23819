#pragma once

// What the headers of the lists' rules share: the filter and statement
// types, the read-only query, and the connection and report they name.

#include <memory>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/sales/ertekesites_szuro.h"
#include "data/z_query.h"

namespace platform::db {
class Connection;
class Dataset;
class MemTable;
} // namespace platform::db
namespace platform::report {
class Band;
class Control;
class DataSource;
class Report;
} // namespace platform::report

namespace analyses {

// A list of one read-only statement and one report over its rows, which the
// derived list builds in its constructor and opens in its run.
class EgyLekerdezesLista {
public:
    TZReadOnlyQuery& query() { return m_query; }
    platform::report::Report& report() { return *m_report; }

protected:
    // `lekerdezesNev` is the query's object name.
    EgyLekerdezesLista(platform::db::Connection* conn, const QString& lekerdezesNev);
    ~EgyLekerdezesLista();

    TZReadOnlyQuery m_query;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace analyses
