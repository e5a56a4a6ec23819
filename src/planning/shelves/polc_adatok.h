#pragma once

// What the shelf windows read: the shelf-address master's statement, an
// item's shelves in a warehouse with their packages, and a movement line's
// shelves.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
class Result;
}

namespace planning::shelves {

// The master window's statement over the shelf addresses: lines 3 to 9 are
// free for the filters, line 10 orders.
QStringList raktarPolcSql();

// The item's shelves in the warehouse holding any quantity (polc_cim,
// mennyiseg), by quantity or by address.
platform::db::Result tetelPolcok(platform::db::Connection& conn, int tetelKod, int raktarKod, bool mennyisegSzerint,
                                 bool novekvo);
// The packages on one of them (mennyiseg, letrejott, modosult, lejarat), in entry order.
platform::db::Result polcCsomagok(platform::db::Connection& conn, int tetelKod, int raktarKod, const QString& polcCim);
// A movement line's shelves (polc_cim, mennyiseg), by quantity or by address.
platform::db::Result mozgasPolcok(platform::db::Connection& conn, int rmKod, bool mennyisegSzerint, bool novekvo);

} // namespace planning::shelves
