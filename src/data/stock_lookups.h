#pragma once

// Stock look-ups one item at a time, the register of unique items (serial
// numbers and batches) and the warehouse set-up questions, on a connection
// (the data module's main one for its callers). A database failure throws
// platform::db::DbError.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "data/dm_info_records.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace dmstock {

// Stock on hand (or free stock) of one warehouse; all for 0 or below.
platform::Decimal GetKeszlet(platform::db::Connection& conn, int tetelKod, int raktarKod, bool szabad);
// Stock in a warehouse at a date from the document lines.
platform::Decimal Get_Keszlet(platform::db::Connection& conn, int tetelKod, int raktarKod, const QDateTime& datum);
// The stock of one unique item in a warehouse: mennyiseg -2 when the
// identifier is not registered, -1 when the warehouse holds no row of it.
void GetTetelEgyediKeszlet(platform::db::Connection& conn, const QString& azonosito, int tetelKod, int raktarKod,
                           TTetelEgyediKeszlet& keszlet);
void GetTetelEgyediOsszesKeszlet(platform::db::Connection& conn, int tetelKod, TTetelEgyediKeszlet& keszlet);
// 1 when registered now, 0 when the identifier exists already.
int AddTetelEgyediInfo(platform::db::Connection& conn, const QString& azonosito, const QString& muszak,
                       const QDate& gyartasDatum, int munkatars, const QString& minosites, int minosito,
                       const QString& megjegyzes);
// The unique item by identifier (registered today first when `letrehoz`)
// or by key; kod -1 when there is none.
void GetTetelEgyediInfo(platform::db::Connection& conn, const QString& azonosito, bool letrehoz,
                        TTetelEgyediInfo& info);
void GetTetelEgyediInfo_via_kod(platform::db::Connection& conn, int kod, TTetelEgyediInfo& info);
// Whether the firm has one warehouse and one price kind; the first
// warehouse, or the logged user's own where the owner binds users to one.
bool egy_raktar_egy_egysegar_teszt(platform::db::Connection& conn);
int egy_raktar_kod(platform::db::Connection& conn);
// The same from what the caller has read: the first warehouse (0: none), the
// owner's tax number and the user's own warehouse (_setup.kizarolagos_raktar_kod).
int egy_raktar_kod(int elsoRaktar, const QString& tulajdonosAdoszam, int kizarolagosRaktarKod);

} // namespace dmstock
