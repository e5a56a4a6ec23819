#pragma once

// The customer-order analysis without the window: the open order lines with
// the stock row of the order's warehouse and the item's total open quantity
// over the listed orders, filtered by whether the stock can serve them; the
// sort keys of the grid's titles; the row colour; and the item's stock in
// every warehouse for the side panel. Every value bound.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "planning/orders/lekerdezes.h"
#include "platform/decimal/decimal.h"

namespace planning::orders {

// "Kiszolgálható tételek", "Készlethiányos tételek", "Mind".
enum class Lefedettseg { Kiszolgalhato, Keszlethianyos, Mind };
// The print's words: "Kiszolgálható tételek", "Készlethiányos tételek", "Összes rendelés".
QString lefedettsegFelirat(Lefedettseg l);

struct MiniSzuro {
    int tetelKod = 0;
    int partnerKod = 0;
    int beszallitoKod = 0; // the item's typical supplier
    int uzletkotoKod = 0;  // the customer's sales agent
    QString felhasznalo;   // the order's creator (login name); empty: any
    bool sztornozottRejt = true;
    Lefedettseg lefedettseg = Lefedettseg::Kiszolgalhato;
    QString rendezes = QStringLiteral("telj_datum"); // a field of the list
    bool csokkeno = true;
    QDateTime most; // the end of the period (now)
};

// The ORDER BY expression of a list field; empty when the field does not sort.
QString miniRendezesKifejezes(const QString& mezo);
// A title click: the current field again reverses the direction, another
// one keeps it. False when the field does not sort (nothing changes).
bool miniKattintas(MiniSzuro& sz, const QString& mezo);

Lekerdezes foglalasokMiniSql(const MiniSzuro& sz);

// The item's stock rows with free stock, by warehouse type and name.
Lekerdezes miniRaktarakSql(int tetelKod);
// The item's stock, reservations and free stock over every warehouse.
Lekerdezes miniOsszesenSql(int tetelKod);

enum class MiniSzin { Fekete, Szurke, Bordo };
// Grey when fulfilled; maroon when the item's open orders together exceed
// the warehouse's stock; else black.
MiniSzin miniSorSzin(const platform::Decimal& foglalt, const platform::Decimal& teljesult,
                     const platform::Decimal& fennmaradtOsszesen, const platform::Decimal& keszlet);

} // namespace planning::orders
