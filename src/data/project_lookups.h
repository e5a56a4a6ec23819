#pragma once

// Project look-ups on a connection (the data module's main one for its
// callers): the project record, its turnover summary and date span, and an
// entry of the partner event log. A database failure throws
// platform::db::DbError.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/projekt_info.h"

namespace platform::db {
class Connection;
}

namespace dmprojects {

// The project; kod 0 (and eight zeros as text) when there is none.
void GetProjektInfo(platform::db::Connection& conn, int projekt, TProjektInfo& info);
// The turnover summary of project `kod` (mode "projekt"), of the
// projects of partner `kod` (mode "partner") or of all projects (empty
// mode); nothing for code 0. Throws std::invalid_argument for any other
// mode.
void GetProjektForgalomInfo(platform::db::Connection& conn, int kod, const QString& mode,
                            TProjektForgalomInfo& info);
// The date span of a project (0: of all projects) from its dates, its
// bookings and its documents; the server's date where none is found.
void GetMaxMinProjektDatum(platform::db::Connection& conn, int projekt, QDate& start, QDate& end);
// The event-log entry; kod 0 when there is no such entry.
void GetEsemenyInfo(platform::db::Connection& conn, int kod, TEsemenyInfo& info);

} // namespace dmprojects
