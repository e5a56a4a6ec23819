#pragma once

// What the count windows read besides the count itself: the user's warehouse
// binding and price right, the firm's captions, and the interim count's log.

#include <array>
#include <optional>

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

struct LeltarFelhasznalo {
    bool raktarKotott = false;        // bound to one warehouse
    int sajatRaktar = 0;              // the user's own warehouse; 0: none
    bool beszerzesiArLathato = false; // may see purchase prices
};
LeltarFelhasznalo leltarFelhasznalo(platform::db::Connection& conn, const QString& userId);

struct LeltarCegAdatok {
    std::array<QString, 3> nevsorok;   // the captions of the item's name lines 2 to 4
    std::array<QString, 6> fajtaNevek; // the captions of the six category levels
    QString tulajdonosAdoszam;         // trimmed
};
LeltarCegAdatok leltarCegAdatok(platform::db::Connection& conn);

// A row of the interim count's log: the counted rows with the free stock, in entry order.
struct IdokoziNaploSor {
    QString nev;
    QString sor2;
    std::optional<platform::Decimal> szabad; // none: the item has no stock row there
    platform::Decimal mennyiseg;
};
QList<IdokoziNaploSor> idokoziNaplo(platform::db::Connection& conn, int raktarKod);

} // namespace planning::stocktaking
