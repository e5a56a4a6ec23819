#pragma once

// Bulk cancelling of orders by storno documents, without the window: the
// lists of the customer orders still open (or, to revive them, of their live
// storno documents) and of the live supplier orders issued in a date range,
// and the run that cancels the listed orders one by one, each storno in a
// transaction of its own.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "planning/orders/lekerdezes.h"

class TDM;

namespace planning::orders {

struct TorlesSzuro {
    QDate tol, ig;              // issue dates, both ends included
    bool visszaSztorno = false; // customer orders: the live storno documents instead
};

// The range a window starts with: 900 days back to today.
TorlesSzuro torlesAlapSzuro(const QDate& ma);

// Customer orders with open lines (one row per order), or their storno documents.
Lekerdezes foglalasTorlesSql(const TorlesSzuro& sz);
// Live supplier orders, open or not, newest first.
Lekerdezes rendelesTorlesSql(const TorlesSzuro& sz);

// The menu items whose right a run needs.
inline constexpr const char* kFoglalasTorlesMenu = "Foglalsoktrlse1";
inline constexpr const char* kRendelesTorlesMenu = "Rendelsektrlse1";

struct SztornoFutas {
    bool jogosult = true;   // false: the user may not run it, nothing was done
    QList<int> sztornozott; // orders cancelled
    QList<int> ujBizonylat; // their storno documents, in the same order
    QList<int> elutasitott; // orders the storno refused (left as they were)
};

// Cancels the orders in list order by StornoService::BizonylatSztorno (not
// interactive, dated after the order, each in its own transaction). A
// refused order is recorded and the run goes on with the next; a database
// error ends the run (the orders done so far stay cancelled). `utana` runs
// after each storno written, outside any transaction (the print of the new
// document, the window's event processing).
SztornoFutas csoportosSztorno(TDM& dm, const QString& menuPont, const QList<int>& kodok,
                              const std::function<void(int kod, int ujKod)>& utana = {});

// "Sztornózva: 3 rendelés." and the refused orders' numbers, for the box after a run.
QString sztornoOsszegzes(TDM& dm, const SztornoFutas& f);

} // namespace planning::orders
