#pragma once

// Small pieces the data module's helper files share.

#include <memory>

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "data/busy_cursor.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"

class TDM;

namespace dmsql {

// The settings record the helpers read.
inline IniFunct::TMainTable& MT() { return IniFunct::MainTable; }

// A temporary query of the program's query class on `conn`, named after its
// purpose followed by a random number, with the SQL text and the values of
// $1, $2, ... set; pings before opening only under the "/PING" switch.
std::unique_ptr<TZQuery> tempQuery(platform::db::Connection& conn, const QString& purpose, const QString& sql,
                                   const QVariantList& params = {});

// Adds a language text met for the first time (one row per form, object and
// type; inside the caller's transaction under a savepoint).
void insertLangRow(platform::db::Connection& conn, const QString& formName, const QString& type,
                   const QString& object, const QString& hungarian);

// Runs on a connection kept open, reconnecting once when it was dropped.
platform::db::Result execKeptOpen(TDM& dm, platform::db::Connection& conn, const QString& sql,
                                  const QVariantList& params);

// Whether a database error means the session is gone.
bool isConnectionLost(platform::db::Connection& conn);

} // namespace dmsql
