#pragma once

// The customer-order table as its window reads it, without the window: the
// statements of its three lists (order lines, the need of items short in
// stock, the customers with open orders) from the filters, every value
// bound; the rebuild of the reservations; the report's filter line.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "planning/orders/lekerdezes.h"

namespace platform::db {
class Connection;
}

namespace planning::orders {


enum class FoglalasIdoszak { KetHonap, HaromHonap, Osszes };
// "Elmúlt 2 hónap", "Elmúlt 3 hónap", "Összes rendelés".
QString idoszakFelirat(FoglalasIdoszak i);
// now − 60 days, now − 90 days, 1990-01-01.
QDateTime idoszakKezdete(FoglalasIdoszak i, const QDateTime& most);

enum class FoglalasSorrend { Alapertelmezett, TermekNeve, TermekSor2, PartnerNeve };

struct FoglalasSzuro {
    int tetelKod = 0;
    int partnerKod = 0;
    int beszallitoKod = 0; // the item's typical supplier
    int uzletkotoKod = 0;  // the customer's sales agent (customers list)
    bool sztornozottRejt = false;
    bool teljesultRejt = false;
    FoglalasIdoszak idoszak = FoglalasIdoszak::KetHonap;    // order lines
    FoglalasIdoszak vevoIdoszak = FoglalasIdoszak::KetHonap; // customers
    FoglalasSorrend sorrend = FoglalasSorrend::Alapertelmezett;
    int hetek = 1;                         // need list: orders older than this many weeks
    bool megrendelesAlattiTiltas = true;   // need list: goods on order count against the need
    QDateTime most;                        // end of the periods (now)
};

// Order lines of customer orders in the period ("Foglalások").
Lekerdezes foglalasokSql(const FoglalasSzuro& sz);
// Items of warehouse 1 whose reservations are beyond the stock ("Szükséglet lista").
Lekerdezes szuksegletSql(const FoglalasSzuro& sz);
// Customers with open lines of live orders and their open order value.
Lekerdezes vevokSql(const FoglalasSzuro& sz);

// "Legfeljebb egy hétnél régebbi kimenő rendelése van." … for 1–4 weeks.
QString hetekFelirat(int hetek);

// Rebuilds the reservations of an item (0: of every item).
void foglalasRendezes(platform::db::Connection& conn, int tetelKod);
// Rebuilds the goods on order of an item (0: of every item).
void rendelesRendezes(platform::db::Connection& conn, int tetelKod);

} // namespace planning::orders
