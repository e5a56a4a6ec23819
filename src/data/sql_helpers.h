#pragma once

// One-off statements of the program's own SQL text on a connection, and the
// small schema and list helpers around them. Values are bound ($1, $2, ...);
// a failure throws platform::db::DbError and leaves the caller's transaction
// to the caller. Each runs the way a temporary query of the program's query
// class would (named after its purpose, pinging under "/PING").

#include <memory>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

class TZQuery;
namespace platform::db {
class Connection;
class Dataset;
class Query;
} // namespace platform::db

namespace dmsql {

// The first row's columns joined by ","; empty when there is no row.
void GetSQLResult(platform::db::Connection& conn, const QString& sql, QString& result,
                  const QVariantList& params = {});
void GetSQLResult_list(platform::db::Connection& conn, const QStringList& lines, QString& result,
                       const QVariantList& params = {});
// The rows, opened.
std::unique_ptr<TZQuery> GetSQLResultTable(platform::db::Connection& conn, const QString& sql,
                                           const QVariantList& params = {});
std::unique_ptr<TZQuery> GetSQLResultTable_list(platform::db::Connection& conn, const QStringList& lines,
                                                const QVariantList& params = {});
void ExecSQL(platform::db::Connection& conn, const QString& sql, const QVariantList& params = {});
// Several statements separated by ";" (no parameters then); true.
bool ExecSQL_list(platform::db::Connection& conn, const QStringList& lines);
// The first column of every row.
QStringList GetSQLResultList(platform::db::Connection& conn, const QString& sql, const QVariantList& params = {});
// Every column of the first row.
QStringList GetSQLAllColumnResultList(platform::db::Connection& conn, const QString& sql,
                                      const QVariantList& params = {});
QStringList GetSQLAllColumnResultList_list(platform::db::Connection& conn, const QStringList& lines,
                                           const QVariantList& params = {});

// The highest value of a column as text; "1" when the table has none (or 0).
QString GetMaxKey(platform::db::Connection& conn, const QString& table, const QString& field);
// The number of rows a list query would return, counted on the query's own
// connection (`conn` when it has none).
int GetSQLRowCount(platform::db::Connection& conn, platform::db::Query& query);

// The column names of a table in their order, `except` left out (ignoring
// case).
QStringList GetTableColumnNames(platform::db::Connection& conn, const QString& table, const QString& except);
// Deletes every row of a table.
void EmptyTable(platform::db::Connection& conn, const QString& table);
// Empties every table of the program's schema in one statement and one
// transaction.
void EmptyAllTables(platform::db::Connection& conn);
// The postal code of a settlement and the settlement of a postal code; empty
// when there is none.
QString GetIszam(platform::db::Connection& conn, const QString& telepules);
QString GetTelepules(platform::db::Connection& conn, const QString& iszam);

// Switches a dataset's controls on (every nested switch-off undone) or off.
void StopDataSource(platform::db::Dataset& ds, bool enabled);

} // namespace dmsql
