#pragma once

// Price look-ups and writers that need nothing but a connection (the data
// module's main one for its callers): the newest rate's date, an item's
// price of a price kind, the retail price, the partner's discount and
// turnover, the last average price. A database failure throws
// platform::db::DbError.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_formula.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace dmprices {

// Date of the newest rate; a null date when there is none.
QDate GetLastArfolyamDate(platform::db::Connection& conn);
// The default price kind of a currency (of the settings' base list price
// when none is the currency's).
int GetAlapertelmezettEgysegar(platform::db::Connection& conn, const QString& deviza);
// The item's price of a price kind; zero in forints when it has none.
void GetTetelEgysegar(platform::db::Connection& conn, int tetelKod, int egysegarKod, TEgysegar& eredmeny);
// The retail price at a date (the database's get_kiskerar).
platform::Decimal Kiskerar(platform::db::Connection& conn, int tetelKod, const QDate& datum);
// The partner's discount in per cent for a payment method, its rows
// compounded (a row with a turnover limit only once the turnover reaches it).
platform::Decimal GetPartnerKedvezmeny(platform::db::Connection& conn, int partnerKod, int fizmodKod);
// The partner's net retail turnover in forints in the server's year.
platform::Decimal GetPartnerNettoForgalom(platform::db::Connection& conn, int partnerKod);
// The average price the item's newest movement left in the warehouse.
platform::Decimal GetUtolsoAtlagar(platform::db::Connection& conn, int tetelKod, int raktarKod);
// Writes an item's price of a price kind (joining the caller's
// transaction); 1 when the row exists.
int SetNewEgysegar(platform::db::Connection& conn, int tetelKod, int egysegarKod, const platform::Decimal& netto,
                   const platform::Decimal& brutto);

} // namespace dmprices
