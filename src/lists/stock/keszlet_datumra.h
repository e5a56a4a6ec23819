#pragma once

// Stock at a date, recomputed from the movement lines of a set of warehouses
// and never from the running balances of tetel_raktar: in which role a line
// counts for the set, at which average, FIFO and retail value, and how the
// item rows and the two summaries (per ledger account, per category) are
// formed. Every list is one statement; the window only values the rows.

#include <array>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace lists {

using analyses::JeloltSor;
using analyses::SqlSzoveg;

// The valuation methods, as the window's radio offers them.
enum class Ertekelesmod { Atlagar = 0, Fifo = 1, KiskerBrutto = 2, KiskerNetto = 3, UtolsoBeszerzesi = 4 };

// The filters of a stock list: the warehouse set W, the date D and the
// window's choices (by the index of the choice the window shows).
struct KeszletKeres {
    QDate datum;
    QList<JeloltSor> raktarak; // the ticked ones form W
    int lista = 0;             // 0 value list, 1 count sheet, 2 per ledger account, 3 per category
    int ertekelesmod = 0;
    int teljesseg = 0;         // 0 with stock, 1 without stock, 2 every item in use
    int teteltipus = 0;        // 0 every item, k: type k − 1
    int engkot = 0;            // 0 every item, 1 permit items only, 2 the others
    int sorrend = 0;           // 0 name, 1..3 name lines 2..4
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev; // a level showing "< üres >" adds no condition
    int partnerKod = 0;              // typical supplier, 0 none
    QString partnerNev;
    QString fokonyviszam;            // empty: none
    int statusz = 1;                 // "Inaktív", "Aktív", "Normál", "Elfekvő", "Rendelésre", "Mind"
    int fajtaSzint = 1;              // the category level of the per-category summary
    bool rendelt = true, foglalt = true; // requirement options
    bool egyedi = false;                 // serial units under the item rows
    bool beszerzesiAr = true;            // the user may see purchase prices: else no cost is read
    QString sor2Cim = QStringLiteral("Sor2"), sor3Cim = QStringLiteral("Sor3"), sor4Cim = QStringLiteral("Sor4");
    QStringList fajtaSzintNevek;         // captions of the six category levels
};

// The codes of the ticked warehouses.
QList<int> raktarKodok(const KeszletKeres& k);

// The statements of one list. All of them bind W as :raktarak (= ANY) and D as
// :datum; the movement lines are read in one pass and grouped per item.
class StockAtDate {
public:
    // Which value a receipt from outside takes: the stock variant values a
    // negative receipt that is no storno at its stored cost, the movement
    // variant at its own net value.
    enum class Valtozat { Keszlet, Mozgas };

    // "mozgas(tetel_kod, keszlet, atlagar_osszeg, fifo_osszeg)": the items'
    // stock and values over W on or before D, lines counted in every role.
    static QString mozgasCte(Valtozat v = Valtozat::Keszlet);
    // The lateral joins giving a line `rm` of header `f` and movement type
    // `mn` its legs as the stock triggers take them: lab.s loses, lab.t gains.
    static QString labak();
    // "kisker_fajta, kisker_naplo, kisker_ar(tetel_kod, brutto, netto)": the
    // retail prices at :datum, set-based, as get_kiskerar gives them per item.
    static QString kiskerArCte();
    // One row per item of the row set, carrying every candidate amount
    // (keszlet, atlagar_osszeg, fifo_osszeg, utolsobeszerzesiar_osszeg,
    // kiskerar_brutto, kiskerar) and the requirement szukseglet.
    static SqlSzoveg tetelek(const KeszletKeres& k);
    // Per ledger account: kapcsolt_fokonyviszam, nev and the exact sums
    // keszlet_osszeg, atlagar_osszeg, fifo_osszeg, kiskerar_osszeg.
    static SqlSzoveg fokonyviSzamonkent(const KeszletKeres& k);
    // Per category of level k.fajtaSzint: kod, lang_0000040e and the same sums.
    static SqlSzoveg fajtankent(const KeszletKeres& k);
    // The serial units per item in W (tetel_kod, egyedi_azonosito, szabad):
    // today's units when D is today or later, else those the counted lines
    // carried up to D.
    static SqlSzoveg egyediek(const KeszletKeres& k);
};

// The item conditions the lists share, each an "AND ..." line with its bound
// value: "Engedély köteles" (1 permit items, 2 the others), "Tétel típus"
// (k: type k − 1), the category levels not left at "< üres >" while the
// filter is ticked, and "Akciós tétel" (1 on sale, 2 not).
struct TetelSzuro {
    int engkot = 0, teteltipus = 0, akcios = 0;
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
};
void tetelFeltetelek(SqlSzoveg& s, const TetelSzuro& sz);

// The value and unit price of an item row in a valuation mode.
struct Ertek {
    platform::Decimal osszeg;
    platform::Decimal egysegar;
};
struct TetelOsszegek {
    platform::Decimal keszlet, atlagar, fifo, utolsoBeszerzesiAr, kiskerBrutto, kiskerNetto;
};
Ertek ertekeles(Ertekelesmod mod, const TetelOsszegek& t);

// The value a summary shows in a mode: average, FIFO or retail sum; none in
// the other modes.
std::optional<platform::Decimal> osszesitettErtek(Ertekelesmod mod, const platform::Decimal& atlagar,
                                                  const platform::Decimal& fifo, const platform::Decimal& kisker);
// To whole numbers, halves to the even neighbour.
platform::Decimal egeszre(const platform::Decimal& d);

// The serial-unit text of one item: "[A, B (0), C (2.5)]"; the free quantity
// follows an identifier unless it is exactly 1.
struct EgyediSor {
    QString azonosito;
    platform::Decimal szabad;
};
QString egyediSzoveg(const QList<EgyediSor>& egyedek);

// Parts of the filter line the stock lists share: the period with the label
// of its date kind (`cimek`, the first one for an unknown kind), and the
// chosen item kinds.
QString datumSzakaszSzoveg(const char* const (&cimek)[3], int datumFajta, const QDate& datum1, const QDate& datum2);
QString fajtaSzuroSzoveg(const std::array<QString, 6>& fajtaNev);

} // namespace lists
