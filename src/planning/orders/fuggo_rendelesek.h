#pragma once

// What is still to arrive from suppliers and still owed to customers of one
// item in one warehouse, for the two look-up windows of the item.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::orders {

struct FuggoSor {
    QString partner;
    QDate szallitas;
    platform::Decimal mennyiseg;
};

// The pending supplier-order lines through a listing run of
// fill_temp_tetel_rendeles: the run is filled, read and deleted in one
// transaction, so that no run's rows outlive the reading (a workstation
// that stops meanwhile leaves none behind). By partner name and date.
QList<FuggoSor> fuggoSzallitoiRendelesek(platform::db::Connection& conn, int tetelKod, int raktarKod);
// The open lines of live customer orders of the item from the warehouse,
// latest delivery date first.
QList<FuggoSor> fuggoVevoiRendelesek(platform::db::Connection& conn, int tetelKod, int raktarKod);

} // namespace planning::orders
