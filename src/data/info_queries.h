#pragma once

// Reference-table questions read straight from the database (no in-memory
// copy) on a connection, the data module's main one for its callers: the
// start-up's default rows, direct record look-ups, names of code rows and
// the default codes. A database failure throws platform::db::DbError.

#include <QtCore/QString>

#include "data/dm_info_records.h"

namespace platform::db {
class Connection;
}

namespace dminfo {

// Start-up's category placeholders, currency check and default codes.
void FajtaTeszt(platform::db::Connection& conn);
void DevizaCheckAndRebuild(platform::db::Connection& conn);
// The repairs every start makes after FajtaTeszt (the invoice mail template's
// name, the forint, the category placeholders of prices and items, a default
// shipping method): one transaction in one round trip.
void StartupRepairs(platform::db::Connection& conn);
int GetKpFizmodKod(platform::db::Connection& conn);
int GetDefaultISO_statusz(platform::db::Connection& conn);

// Missing: all zero.
void GetProjektStatuszInfo(platform::db::Connection& conn, int kod, TProjektStatuszInfo& info);
// Missing: Kod 0, texts empty.
void GetEmailListaInfo(platform::db::Connection& conn, int kod, TEmailListaInfo& info);

// The name of row `kod` of one of the code tables that have a name
// column, " (megszünt)" appended when it is out of use; "" when missing.
// Other table names throw std::invalid_argument.
QString GetNevViaKod(platform::db::Connection& conn, const QString& tabla, int kod);
// The codes below are 0 when there is none.
int GetEgysegarKod(platform::db::Connection& conn, const QString& nev);
int GetISOEngedely(platform::db::Connection& conn, int partnerKod);
int GetAlapertelmezettAfa(platform::db::Connection& conn);
int GetAlapertelmezettFizetesmod(platform::db::Connection& conn);
int GetAlapertelmezettPenzeszkoz(platform::db::Connection& conn, int tipus, const QString& devizaNev);
int GetMunkatarsCount(platform::db::Connection& conn);
// Stores the hash of `jelszo` for the user with exactly that login name:
// 1; 0 when there is none.
int SetUserPassword(platform::db::Connection& conn, const QString& userId, const QString& jelszo);

} // namespace dminfo
