#pragma once

// Setting one field of many items at once: the on-sale flag, the
// classification code or the typical supplier of every active item that
// passes the filters. The list of what a run changes (old and new value) and
// the run itself come from the same filters, so the preview shows exactly
// the rows the run writes. Rules only: the windows bind to it.
//
// A run is all or nothing: one transaction, the items locked and the filters
// checked again under the lock, each item stamped, and one audit row after
// the commit. A stop or any failure rolls every item back.

#include <array>
#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariantList>

class TDM;

enum class CsoportosValtozat { Akcios, Besorolas, Beszallito };

// The filters of the three windows (the same in all of them).
struct CsoportosSzurok {
    int tipus = 0;   // 0: every item; k: items of type code k - 1
    int akcios = 0;  // 0 every, 1 only on sale, 2 only not on sale
    int engkot = 0;  // 0 every, 1 only permit items, 2 only the others
    int sorrend = 0; // 0 name, 1..3 the second to fourth name line
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev; // a level shown as "< üres >" adds no condition
    bool beszallitoAktiv = false;
    int beszallitoKod = 0;
    QString beszallitoNev;
    QString nev, sor2, sor3, sor4;       // prefix filters of the name lines
    QString sor2Cim, sor3Cim, sor4Cim;   // what the firm calls those lines
    bool csakUres = false;               // classification: only items without a code
};

// The filters' conditions shared by every bulk item tool, without the in-use
// condition: " AND ..." parts on the table `tetel`, every value bound into
// `params` ($n after the ones already there), name filters as escaped
// case-insensitive prefixes (only with `nevekkel`).
QString csoportosSzuroFeltetel(const CsoportosSzurok& sz, QVariantList& params, bool nevekkel = true);
// " ORDER BY ..." of the list order (0 name, 1..3 the second to fourth line).
QString csoportosSorrend(int sorrend);
// The filter line's shared parts in their order (type, on-sale, permit,
// categories, supplier, and the name filters with `nevekkel`).
QStringList csoportosSzuroReszek(const CsoportosSzurok& sz, const QStringList& tipusNevek,
                                 const QStringList& akciosNevek, const QStringList& engkotNevek, bool nevekkel = true);

// The value a run writes.
struct CsoportosUjErtek {
    bool akcios = true;
    QString kod;             // classification code; empty changes nothing
    int beszallitoKod = 0;   // 0 clears the typical supplier
    QString beszallitoNev;
};

// One row of the list: the item and its value before and after.
struct CsoportosSor {
    int kod = 0;
    QString nev, sor2, sor3, sor4;
    QString regi, uj;
};

class TetelCsoportosModositas {
public:
    TetelCsoportosModositas(TDM& dm, CsoportosValtozat valtozat);

    CsoportosValtozat valtozat() const { return m_valtozat; }
    CsoportosSzurok szurok;
    CsoportosUjErtek uj;

    // The list's statement with its values: every column of the item, plus
    // the current and new value under the variant's column names
    // (ertekOszlop(), ujErtekOszlop()). Nothing is listed when the run would
    // change nothing (an empty classification code).
    QString listaSql(QVariantList& params) const;
    QString ertekOszlop() const;
    QString ujErtekOszlop() const;
    // The rows a run would change, in list order.
    std::vector<CsoportosSor> lista() const;

    // The report's texts: title, the column headers of the two values, the
    // subtitle naming the order, and the filter line ("Szűrő: ...").
    QString cim() const;
    QString ertekFejlec() const;
    QString ujErtekFejlec() const;
    QString alcim(const QString& sorrendNev) const;
    // The parts of the filter line in their order; the names are the
    // captions of the type, on-sale and permit choices.
    QStringList szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                            const QStringList& engkotNevek) const;
    QString szuroSor(const QStringList& tipusNevek, const QStringList& akciosNevek,
                     const QStringList& engkotNevek) const;

    // Whether the logged user may change items (torzs_jog_tetel_e).
    bool vanJog() const;

    enum class Eredmeny { Kesz, Megszakitva, NincsJog, Hiba };
    struct Futas {
        Eredmeny eredmeny = Eredmeny::Kesz;
        int db = 0;    // items changed (0 unless Kesz)
        QString hiba;  // the failure's text (Hiba)
    };
    // Runs the change. `halad` is told the position and the count after
    // each item and may process window events; false from it stops the run
    // (everything rolled back). `szuroSorSzoveg` goes into the audit row.
    Futas futtat(const std::function<bool(int pos, int db)>& halad, const QString& szuroSorSzoveg);

    // Called before each item is written, inside the run's transaction
    // (tests make one fail).
    std::function<void(int tetelKod)> elottIras;

private:
    QString where(QVariantList& params) const;
    QString orderBy() const;
    QString mezo() const;
    QVariant ujErtek() const;
    bool semmitNemValtoztat() const;

    TDM& m_dm;
    CsoportosValtozat m_valtozat;
};
