#pragma once

// The count list: per item the counted quantity of a warehouse's full count
// against its book stock at a date, with the shortage, the surplus and their
// values at the last purchase price. The list window, its report and the
// posting all read it here.

#include <array>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

// Which rows the list keeps (in the order the window offers them).
enum class LeltarSorok { Minden, CsakHiany, CsakTobblet, HianyVagyTobblet, Egyezo, CsakLeltarsorok };
// The captions of the scopes, in the enum's order.
QStringList leltarSorokFeliratok();

enum class LeltarSorrend { Megnevezes, Sor2, Sor3, Sor4 };

struct LeltarListaBeallitas {
    int raktarKod = 0;
    QDate datum;                              // book stock up to this day
    LeltarSorok sorok = LeltarSorok::Minden;
    LeltarSorrend sorrend = LeltarSorrend::Megnevezes;
    QList<int> csoportSzintek;                // checked category levels 1..6 when grouping
    bool beszerzesiArLathato = true;          // without the right the values stay empty
    // The interim count: only items with interim rows, by item code, every
    // row (no scope, no grouping).
    bool idokozi = false;
};

struct LeltarListaSor {
    int kod = 0;
    QString nev, sor2, sor3, sor4;
    QString afakulcs, mee;
    std::optional<platform::Decimal> leltarozott; // empty: not counted
    std::optional<platform::Decimal> keszlet;     // empty: no movement
    std::optional<platform::Decimal> ertek;       // counted quantity times the entered retail price
    std::array<int, 6> fajta{};
    std::array<QString, 6> fajtaNev;
    platform::Decimal utolsobeszerzesiar;
    // Computed (an empty quantity counts as 0).
    platform::Decimal hiany, tobblet;
    std::optional<platform::Decimal> hianyErtek, tobbletErtek, leltarozottErtek, keszletErtek;
    QString vonal;
};

// The remark and price groups of one item's count rows (interim rows too).
struct LeltarAlsor {
    QString megjegyzes;
    platform::Decimal kiskerAr;
    platform::Decimal mennyiseg;
};

class LeltarLista {
public:
    // The statement; only values are parameters ($1 warehouse, $2 date).
    static QString sql(const LeltarListaBeallitas& b);
    // Reads the list (and keeps its statement in the temporary folder).
    static QList<LeltarListaSor> olvas(platform::db::Connection& conn, const LeltarListaBeallitas& b);
    static QList<LeltarAlsor> alsorok(platform::db::Connection& conn, int raktarKod, int tetelKod);
    // Shortage, surplus and values of a row from its quantities.
    static void szamol(LeltarListaSor& s, bool beszerzesiArLathato);
};

} // namespace planning::stocktaking
