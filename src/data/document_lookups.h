#pragma once

// Look-ups of saved document headers and the link of a document to its
// follow-up, on a connection (the data module's main one for its callers).
// A database failure throws platform::db::DbError unless a function says
// otherwise; a `prev` of TDM::kPreview (1) reads the preview tables.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>

#include "data/raktar_mozgas_fej_info.h"

namespace platform::db {
class Connection;
}

namespace dmdoc {

// Date and time of the newest document (null when there is none).
void GetLastBizKelt(platform::db::Connection& conn, QDate& datum, QTime& ido);
// The latest issue date of a kind; null when there is none.
QDate GetLastFobizBizKelt(platform::db::Connection& conn, int bizonylatFajta);
// Kind, source kind and number of a document or preview (prev 1);
// 0 / empty when not found.
int GetRaktarBizonylatFajta(platform::db::Connection& conn, int kod, int prev);
int GetRaktarForrasBizonylatFajta(platform::db::Connection& conn, int kod, int prev);
QString GetRaktarBizonylatszam(platform::db::Connection& conn, int kod, int prev);
// The number of a saved document; empty when not found.
QString GetFobizonylat(platform::db::Connection& conn, int kod);
// The newest document of a kind with that number; -1 when none.
int GetFejKod(platform::db::Connection& conn, const QString& bizonylatszam, int bizonylatFajta);
// The stock-movement number of a document of a kind with that number.
QString GetRkmozgBiz(platform::db::Connection& conn, const QString& bizonylatszam, int bizonylatFajta);
// A document header with its snapshot's customer name; kod 0 when the
// document or its snapshot is missing.
void GetRaktar_mozgas_fejInfo(platform::db::Connection& conn, int kod, TRaktar_mozgas_fejInfo& info);
void GetSzallitoi_szamlakInfo(platform::db::Connection& conn, int kod, TSzallitoi_szamlakInfo& info);
// First day of the earliest and last day of the latest invoiced month of
// a contract; null dates when none.
void GetSzamlazottIdoszak(platform::db::Connection& conn, int szerzodesKod, QDate& first, QDate& last);
// Links a document to its follow-up (inside the caller's transaction under a
// savepoint); false on any error.
bool SetCelbizonylat(platform::db::Connection& conn, int kod, int celKod, const QString& celBizonylatszam,
                     int celBizonylatFajta);
// Deletes the movement type linked to `mozgasnemKod` (its storno twin).
void Delete_kapcsolt_mozgasnem(platform::db::Connection& conn, int mozgasnemKod);

} // namespace dmdoc
