#pragma once

// The count taken per shelf address and expiry date (rows written into the
// count table from outside), against the stock kept in shelf packages: the
// count rows with their search, and the comparison at shelf or at item level
// that the window lists, prints, copies and posts.

#include <array>
#include <optional>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "planning/stocktaking/leltar_lista.h"
#include "platform/core/user_error.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

// A choice that makes no statement (no row set checked); the text is the
// message to show.
class PolcosBeallitasHiba : public platform::UserError {
public:
    explicit PolcosBeallitasHiba(const QString& text)
        : platform::UserError(text)
    {
    }
};

enum class PolcosSorrend { Megnevezes, Sor2, Sor3 };

struct PolcosElemzesBeallitas {
    int raktarKod = 0;
    bool tetelSzint = false;                 // "Tétel szintű elemzés" (else shelf level)
    // The shelf level's three row sets.
    bool gepiLeltarNelkul = true;            // "Gépi készlet sorok leltársorok nélkül"
    bool leltarGepiNelkul = true;            // "Leltársorok gépi készlet sorok nélkül"
    bool illeszkedo = true;                  // "Illeszkedő gépi és leltár sorok"
    bool csakEgyezo = false;                 // "Csak egyező készletű sorok" (shelf level)
    bool csakNemEgyezo = false;              // "Csak NEM egyező készletű sorok" (shelf level)
    LeltarSorok sorok = LeltarSorok::Minden;
    PolcosSorrend sorrend = PolcosSorrend::Megnevezes;
    QString polcSzuro;                       // shelf address prefix, empty: none
    bool beszerzesiArLathato = true;
};

// One row of the comparison: a shelf package, a counted batch, or both
// (at item level: an item's shelf stock and count).
struct PolcosElemzesSor {
    QString trpcsKod;
    int trpcsTetelKod = 0;
    std::optional<platform::Decimal> trpcsMennyiseg; // book
    QString trpcsPolcCim;
    QDateTime trpcsLejarat;
    QString lKod;
    int lTetelKod = 0;
    std::optional<platform::Decimal> lMennyiseg;     // counted
    QString lPolcCim;
    QDateTime lLejarat;
    int kod = 0;                                     // the item
    QString tetelNev, sor2, sor3, mee, afa;
    std::array<int, 6> fajta{};
    std::array<QString, 6> fajtaNev;
    platform::Decimal utolsobeszerzesiar;
    bool egyezoLeltarsor = false;                    // the item's count equals its shelf stock
    // Computed (an empty quantity counts as 0).
    platform::Decimal hiany, tobblet;
    std::optional<platform::Decimal> hianyErtek, tobbletErtek, leltarozottErtek, keszletErtek;
};

// A row of the count as it arrived.
struct PolcosLeltarsor {
    int kod = 0;
    int tetelKod = 0;
    QString tetelNev, sor2;
    QString polcCim;
    platform::Decimal mennyiseg;
    QDateTime lejarat;
    QString cUserid;
    QDateTime modosult, letrejott;
    QString megjegyzes;
};

class PolcosLeltar {
public:
    // The row sets' and scope's captions, as the window offers them.
    static QStringList sorcsoportFeliratok();

    // The statement ($1 warehouse, $2 the shelf prefix pattern when a shelf
    // filter is set); PolcosBeallitasHiba when shelf level has no row set.
    static QString sql(const PolcosElemzesBeallitas& b);
    // Reads the comparison (and keeps its statement in the temporary folder).
    static QList<PolcosElemzesSor> olvas(platform::db::Connection& conn, const PolcosElemzesBeallitas& b);
    static void szamol(PolcosElemzesSor& s, bool beszerzesiArLathato);

    // The full count's rows of the warehouse whose item name, name line 2 or
    // shelf address begins with `kereses` (empty: every row).
    static QList<PolcosLeltarsor> leltarsorok(platform::db::Connection& conn, int raktarKod, const QString& kereses);

    // The posting's reading: shelf level with all three row sets, without
    // "Csak egyező készletű sorok", every row; the shelf filter and "Csak NEM
    // egyező készletű sorok" stay as the window has them.
    static PolcosElemzesBeallitas konyvelesBeallitas(PolcosElemzesBeallitas b);

    // The line remarks of a posted row: the surplus line names the counted
    // shelf (with " / " and the expiry date when it has one; empty without a
    // shelf), the shortage line the book shelf and expiry (empty when both
    // are missing).
    static QString tobbletMegjegyzes(const PolcosElemzesSor& s);
    static QString hianyMegjegyzes(const PolcosElemzesSor& s);
    // An expiry date that is set (a zero date counts as none).
    static bool vanLejarat(const QDateTime& d);
};

} // namespace planning::stocktaking
