#pragma once

// Purchase planning without the window: the stock-and-need statement that
// the planning and the order-preparation windows share (stock of the ticked
// warehouses at a date in one pass over the lines, the levels summed over
// the same warehouses, the need by mode), the planning rows with the price
// chosen in the supplier's currency, and the supplier order filled from them
// for the user to finish.

#include <array>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "planning/orders/lekerdezes.h"
#include "planning/orders/rendelesek.h"
#include "data/owner_switches.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace docbuild {
class DocumentBuilder;
}
namespace platform::db {
class Connection;
}

namespace planning::orders {

// The need modes, in the order the menu offers them; Nincs: no mode ticked.
enum class SzuksegletMod { Nincs = -1, Minimum = 0, Maximum, MaximumHaMinimumAlatt, Tulraktarozas, CsakVisszaigazolas };
QString szuksegletModFelirat(SzuksegletMod m);

enum class ArMod { UtolsoBeszerzesi, Arlistabol };

struct KeszletSzuksegletKeres {
    QDate datum;
    QList<int> raktarak;             // the ticked warehouses; none: nothing is in stock or listed
    SzuksegletMod mod = SzuksegletMod::CsakVisszaigazolas;
    bool rendeltBeszamit = true;     // goods on order lower the need
    bool foglaltBeszamit = true;     // reservations raise it
    std::array<int, 6> fajta{};      // 0: the level is not filtered
    bool fajtaSzuro = false;
    int beszallitoKod = 0;           // typical supplier
    QString munkatarsId;             // the supplier's buyer (login name), or none set
    int tetelKod = 0;                // the item filter limits the list too
    Rendezes rendezes;               // a field of the result, or "1"
    // The order preparation's filters.
    bool hasznalatbanSzuro = false;  // items in use only
    QString fokonyviSzam;            // the items' ledger account, empty: any
    QStringList tovabbiRendezes;     // keys of the same list after the first, ascending
};

// The keys a title click may sort the planning list by.
bool tervKulcs(const QString& kulcs);

Lekerdezes keszletSzuksegletSql(const KeszletSzuksegletKeres& k);

struct TervSor {
    int kod = 0;
    QString beszallito;
    int jellemzo_beszallito = 0;
    QString jellemzo_deviza_nev, munkatars_id, nev, sor2, sor3, sor4, mee, csomagolasi_egyseg, statusz;
    platform::Decimal afakulcs, minimum, maximum, rendelt, foglalt, keszlet, szukseges;
    int hasznalatban = 0;
    // Purchase prices; empty for a user who may not see them.
    std::optional<platform::Decimal> utolso[4], betoltott[4]; // HUF, EUR, USD, CNY
    std::optional<platform::Decimal> utolsoEgyesit, betoltottEgyesit;
    platform::Decimal egysegar;
    platform::Decimal kiskerar, kiskerarBrutto, atlagarOsszeg, fifoOsszeg;
    platform::Decimal szuksegesErtek() const { return szukseges * egysegar; }
};

// "Inaktív", "Aktív - normál", "Aktív - elfekvő", "Aktív - rendelésre".
QString hasznalatFelirat(int hasznalatban);

// Runs the statement (saved as `fajlNev` in the temporary folder) and makes
// the planning rows, the unit price by `arMod` in the supplier's currency.
QList<TervSor> tervSorok(platform::db::Connection& conn, const KeszletSzuksegletKeres& k, ArMod arMod,
                         bool beszerzesiArLathato, const QString& fajlNev);
// Sets the unified prices and the unit price of a row by the price mode.
void arBeallit(TervSor& s, ArMod arMod);

// The warehouse of an order made for several warehouses: the one ticked,
// else the first default warehouse, else the lowest code other than 0.
int rendelesRaktar(platform::db::Connection& conn, const QList<int>& raktarak);

struct RendelesKeszites {
    int fajta = 11;              // 11 supplier order; 12 for the owner's branch
    int partnerKod = 0;          // the document's partner
    bool partnerAdatok = true;   // the partner's record is put on the document
    int adatPartnerKod = 0;      // whose record that is, when not the partner's own
    int raktarKod = 0;
    QDate datum;
    // Opened for the user to finish (else prepared to be saved without a window).
    bool interaktiv = true;
};

// Fills a new document of the builder (opened for the user) with the rows
// whose need is above 0, in list order, at their need and unit price.
// Returns the number of lines; the caller shows the document. A document in
// a currency without a rate at its date is refused (platform::UserError)
// before any line is put on it.
int rendelesKitolt(TDM& dm, docbuild::DocumentBuilder& b, const RendelesKeszites& r, const QList<TervSor>& sorok);

// The owner's branch variant for a user bound to warehouse `sajatRaktar`:
// the branch's data, or none when the owner has no branch or the user is
// not the branch's.
const owners::OwnerSwitches::BranchPlanning* fiokTervezes(const owners::OwnerSwitches& tulajdonos, int sajatRaktar);

// What "Rendelés előkészítés" builds: a supplier order of the supplier into
// the order warehouse of the ticked ones; for a branch a customer order of
// the branch's partner into its warehouse, carrying the record of a supplier
// only when one was taken from a row (`sorbolValasztott`).
RendelesKeszites rendelesBeallitas(platform::db::Connection& conn, const owners::OwnerSwitches::BranchPlanning* fiok,
                                   int beszallitoKod, bool sorbolValasztott, const QList<int>& raktarak);

} // namespace planning::orders
