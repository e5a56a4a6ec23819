#pragma once

// The minimum and maximum stock levels of one warehouse proposed from the
// items' past sales, without the window: the item statement (stock and its
// value at the end of the period, the two sales figures the database
// computes, the current levels), the proposal of each row by the chosen
// source and rounding, and the write of the proposals that change a level,
// each with its audit entry.

#include <array>
#include <functional>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "planning/orders/lekerdezes.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace platform::db {
class Connection;
}

namespace planning::levels {

// The source of the new level: parameter 1 (the largest quantity sold at
// least N times), 2 (the period's total), 3 (the total over the divisor), or
// parameters 1 and 3 added.
enum class Forras { Param1 = 0, Param2, Param3, Param1Es3 };
enum class Cel { Minimum = 0, Maximum };
// The stock valuation of the "Készlet érték" column.
enum class Ertekeles { Atlagar = 0, Fifo, Kiskerar, UtolsoBeszerzesi };

// The menu item whose right the write needs.
inline constexpr const char* kMenuPont = "Kszletoptimalizlrendszer1";

struct OptimalizaloKeres {
    int raktar = 0;                  // 0: none chosen, nothing is listed
    QDate datum1, datum2;            // the sales period; the stock is taken at its end
    int alkalom = 2;                 // parameter 1's occurrence count
    int oszto = 1;                   // parameter 3's divisor; 0 gives no parameter 3
    Forras forras = Forras::Param1;
    Cel cel = Cel::Minimum;
    bool nemNullaz = true;           // a proposal of 0 is never written
    bool parameterSzuro = true;      // only rows with parameter 1 or 2
    bool mindigFelfele = false;      // round every fraction up
    Ertekeles ertekeles = Ertekeles::Atlagar;
    int sorrend = 0;                 // 0 name, 1-3 the extra name lines
    int tetelTipus = 0;              // 0 every item, k >= 1 item type k - 1
    int engedely = 0;                // 0 all, 1 permit-bound only, 2 the others
    int akcios = 0;                  // 0 all, 1 on promotion only, 2 the others
    int beszallitoKod = 0;           // typical supplier; 0: any
    bool fajtaSzuro = false;
    std::array<int, 6> fajta{};      // 0: the level is not filtered
    QString nev, sor2, sor3, sor4;   // prefixes of the name lines, any case
    QList<int> mozgasnemek;          // the ticked movement types; none lists nothing
};

// The item statement; the movement types' storno twins count with them.
orders::Lekerdezes optimalizaloSql(const OptimalizaloKeres& k);

struct OptSor {
    int kod = 0;
    QString nev, sor2, sor3, sor4, mee;
    std::array<QString, 6> fajtaNev;
    platform::Decimal afakulcs;
    platform::Decimal atlagarOsszeg, fifoOsszeg, kiskerarOsszeg; // whole forints
    std::optional<platform::Decimal> osszErt, maxErt;           // parameters 2 and 1
    std::optional<platform::Decimal> hanyados;                  // parameter 3
    std::optional<platform::Decimal> osszeg;                    // the chosen valuation; none for 3
    platform::Decimal szabad, minimumKeszlet, maximumKeszlet;
    platform::Decimal ujMinimumKeszlet, ujMaximumKeszlet;
};

// The level rounded to a whole number, ties to the even neighbour; with
// `mindigFelfele` every fraction above 0.000000001 goes to the next one.
platform::Decimal kerekit(const platform::Decimal& x, bool mindigFelfele);

// Parameter 3, the value and the two proposals of a row (only the target
// holds a proposal, the other stays 0).
void szamol(OptSor& s, const OptimalizaloKeres& k);

// Runs the statement (saved as `fajlNev` in the temporary folder) and gives
// the rows computed, those without parameter 1 and 2 left out when the
// request asks so.
QList<OptSor> optimalizaloSorok(platform::db::Connection& conn, const OptimalizaloKeres& k, const QString& fajlNev);

// The proposal a row writes, or none: a 0 when zeros are not written, or
// a level the row already has.
std::optional<platform::Decimal> irandoSzint(const OptSor& s, const OptimalizaloKeres& k);

struct IrasEredmeny {
    int irt = 0;              // levels changed
    bool megszakitva = false; // stopped by the user
    QString hiba;             // refused (no right): nothing was written
};

// Writes the rows' proposals into the warehouse's level rows, each change
// committed by itself with an audit entry "TÉTEL-RAKTÁR". `lepes` is asked
// before each row with its number (from 1); false stops the run, and what was
// written stays. Needs the menu item's right.
IrasEredmeny szintekIrasa(TDM& dm, const OptimalizaloKeres& k, const QList<OptSor>& sorok,
                          const std::function<bool(int sorszam)>& lepes = {});

// What the window's settings start from.
struct OptimalizaloBeallitasok {
    struct Mozgasnem {
        int kod = 0;
        QString nev;
    };
    QList<Mozgasnem> mozgasnemek;     // in use, not storno, by type and name
    std::array<QString, 3> sorNevek;  // the item's name lines 2 to 4; empty when not named
    int arnyilvantartas = 0;          // the firm's price-keeping mode
    bool beszerzesiArLathato = false; // the user may see purchase prices
    bool raktarKotott = false;        // the user is bound to one warehouse
    int sajatRaktar = 0;              // the user's own warehouse; 0: none
};
OptimalizaloBeallitasok optimalizaloBeallitasok(platform::db::Connection& conn, const QString& userId);

} // namespace planning::levels
