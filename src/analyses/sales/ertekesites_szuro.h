#pragma once

// The sales filter panel's state and what it adds to an analysis: the
// condition lines of the statement (every value bound, names only from the
// fixed lists below) and the parts of the report's "Szűrő:" line. The three
// sales windows and the purchase summary keep one each; how they differ is
// the table panelValtozat() returns.

#include <array>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace analyses {

// Codes as one bound list (`= ANY(:param)`), in their order.
QVariantList kodokParam(const QList<int>& kodok);

// Text of a statement being built: lines and the values of its named
// parameters.
struct SqlSzoveg {
    QStringList lines;
    QVariantMap params;
    void add(const QString& line) { lines << line; }
    void bind(const QString& name, const QVariant& value) { params.insert(name, value); }
    QString text() const { return lines.join(u'\n'); }
};

// Which header date the period tests.
enum class DatumFajta { Kelte = 0, TeljDatum = 1, FizHatarido = 2 };
QString datumOszlop(DatumFajta f);   // "kelte", "telj_datum", "fiz_hatarido"
QString datumFelirat(DatumFajta f);  // "Bizonylat kelte: " ...

// The rows of " Érintett bizonylatok " and their document kinds.
constexpr int kBizonylatSorok = 8;
const QStringList& bizonylatFeliratok(bool statisztika); // first row differs in the statistics
QList<int> bizonylatFajtak(int sor);                    // row 0: 1 and 7, ...
const QStringList& statuszFeliratok();                  // "Inaktív", "Normál", "Elfekvő", "Rendelésre"
QString uresFajtaNev();                                 // "< üres >"
// The category conditions of a statement: for each of the six levels not
// left at uresFajtaNev(), one line made from `minta` (%1: the level, 1 to 6)
// and the level's code bound as :fajta1 ... :fajta6.
void fajtaFeltetelek(SqlSzoveg& s, const std::array<int, 6>& kodok, const std::array<QString, 6>& nevek,
                     const QString& minta);
// The message of a run without a ticked warehouse.
QString nincsRaktarUzenet(); // "Legalább egy raktárat ki kell választani a lista készítéshez!"

// The windows that carry the panel.
enum class PanelValtozat { Statisztika, Teteles, Haszon, Beszerzes, Afabontas };

// The differences between the windows, as data.
struct PanelAdat {
    bool dokumentumSzurok;        // currency, payment and shipping method, postal code, kinds, types
    bool kodSzuro;                // "Kód:" and the product-fee choice
    DatumFajta kezdoDatum;        // date kind at creation
    std::array<bool, kBizonylatSorok> kezdoBizonylatok; // ticked kinds
    bool bizonylatokMindenMegjelenitesnel;           // ticked again at every show
    bool nincsRaktarUzenet;       // "Legalább egy raktárat ..." (else the run ends silently)
    bool mindenRaktarSzoveg;      // "[minden raktár]" when every warehouse is ticked
    bool fajtaF2;                 // F2 on the category edits opens the picker
    bool tetelSzurok;             // the item filters (their tab, the status)
    QString raktarOszlop;         // the line's warehouse column the warehouses test
};
const PanelAdat& panelAdat(PanelValtozat v);

// One row of a ticked list (warehouses, movement types).
struct JeloltSor {
    int kod = 0;
    QString nev;
    bool jelolt = false;
    int kapcsolt = 0; // movement types: the linked (storno) type, 0 none
};

struct ErtekesitesSzuro {
    DatumFajta datumFajta = DatumFajta::Kelte;
    QDate datum1, datum2;
    std::array<bool, kBizonylatSorok> bizonylatok{};
    QString devizaNev;                         // empty: none
    int fizetesmodKod = 0, szallitasmodKod = 0; // 0: none
    QString fizetesmodNev, szallitasmodNev;
    QString userId, userNev;                   // empty: none
    QList<JeloltSor> raktarak;
    QList<JeloltSor> mozgasnemek;
    int tetelKod = 0;
    QString tetelNev;
    QList<int> partnerKodok;                   // a partner picked twice stands twice
    QStringList partnerNevek;
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    QString nev, sor2, sor3, sor4;             // prefixes of the item's name lines
    QString sor2Cim = QStringLiteral("Sor2"), sor3Cim = QStringLiteral("Sor3"), sor4Cim = QStringLiteral("Sor4");
    QString tetelAzonositoKod, besorolas, kapcsoltFokonyviszam;
    int jellemzoBeszallito = 0;
    QString jellemzoBeszallitoNev;
    std::array<bool, 4> hasznalatban{false, true, true, true};
    int uzletkotoKod = -1;                     // -1: none
    QString uzletkotoNev;
    QList<int> uzletkotoKodok;                 // empty: just uzletkotoKod; the owner's variant names two
    QString iranyitoszam;                      // empty: none

    QList<int> jeloltRaktarak() const;
    bool vanJeloltRaktar() const { return !jeloltRaktarak().isEmpty(); }
    // The ticked types and the linked type of each.
    QList<int> mozgasnemSzuro() const;
    bool mindenMozgasnemJelolt() const;
    QList<int> bizonylatFajtaSzuro() const;
    // "[minden raktár]" or the ticked names joined by ", ".
    QString raktarSzoveg(bool mindenRaktarSzoveg) const;
    QString mozgasnemSzoveg() const;
    QString partnerSzoveg() const { return partnerNevek.join(QStringLiteral(", ")); }
    QString fajtaSzoveg() const;
    QString statuszSzoveg() const;
};

// The filters a window tests, and how.
struct FeltetelOpciok {
    PanelValtozat valtozat = PanelValtozat::Statisztika;
    bool datum = true;                 // the period (false: the caller writes it)
    QList<int> rogzitettFajtak;        // non-empty: these kinds, whatever is ticked
    bool profitAgent = false;          // the agent through the partner sub-select (profit per item)
};

// The condition lines, each beginning with "and", in the panel's order.
void addSzuroFeltetelek(const ErtekesitesSzuro& sz, const FeltetelOpciok& o, SqlSzoveg& s);
// Of those, the ticked warehouses (the line's column the window `v` tests),
// the item and the partners.
void raktarTetelPartnerFeltetelek(const ErtekesitesSzuro& sz, PanelValtozat v, SqlSzoveg& s);

// The period condition on `datum1`/`datum2` named parameters (`p1`, `p2`).
QString idoszakFeltetel(DatumFajta f, const QString& p1 = QStringLiteral("datum1"),
                        const QString& p2 = QStringLiteral("datum2"));

// The parts of the report's filter line; each list names its order. A part
// is added only when its filter is set (the status always).
enum class SzuroResz {
    Idoszak, Raktar, Mozgasnem, Tetel, Partner, Fajta, Nev, Sor2, Sor3, Sor4, TetelBesorolas, Besorolas,
    Fokonyviszam, Felhasznalo, JellBeszallito, Uzletkoto, Szallitasmod, Fizetesmod, Statusz, Bizonylatok,
};
QString addSzuroReszek(QString label, const ErtekesitesSzuro& sz, const QList<SzuroResz>& reszek,
                       bool mindenRaktarSzoveg, bool statisztika = false);

// The period part of the filter line ("Bizonylat kelte: 2024.01.01 - ...").
QString idoszakSzoveg(const ErtekesitesSzuro& sz);

// The comparison period: longer than 365 days → the equally long span ending
// on the from date (which both periods hold); else one calendar year earlier.
struct Idoszak {
    QDate tol, ig;
};
Idoszak elozoIdoszak(const QDate& tol, const QDate& ig);

} // namespace analyses
