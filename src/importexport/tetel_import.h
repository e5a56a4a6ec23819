#pragma once

// New items from a supplier's item sheet, in three stages kept in the
// database so that each survives between runs:
//
// 1. the file's header (`import_fej`, found again by the file's path) and the
//    mapping of each header column onto an item field (`import`, revised by
//    column name and position on every choice of the same file);
// 2. the preliminary load of the sheet's rows as they are into
//    `import_tetel`, in batches that commit together with the row counter,
//    so a stopped or failed load resumes where it stopped;
// 3. the check list, which joins the loaded rows to the existing items by a
//    key field and tells for every value how it compares with the stored
//    item, and the creation of the items that have no match (each item and
//    its default price in one transaction).
//
// Existing items are never changed. Rules only.

#include <array>
#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

class TDM;

namespace importexport {

class TetelImport {
public:
    explicit TetelImport(TDM& dm);

    // The item fields a column can be mapped onto: the columns of
    // `import_tetel` in order, without its key, header and stamp columns.
    QStringList mezok() const;
    // An item field's Hungarian caption, as the item master calls it (empty
    // for a field it does not know).
    static QString mezoFelirat(const QString& mezo);
    // What the mapping offers for a field: its name and its caption beside it.
    static QString mezoSzoveg(const QString& mezo);

    struct Hozzarendeles {
        int kod = 0;
        QString oszlopNev;
        QString tetelMezo; // empty: the column is not loaded
        int oszlopSzama = 0;
    };

    // The chosen file's header row (0 before a file is chosen).
    int fejKod() const { return m_fejKod; }
    bool betoltve() const;
    int betoltottSorok() const;

    // Chooses the file: finds or creates its header row, reads the sheet's
    // header line and revises the mapping (kept for a column whose name and
    // position are unchanged, a new row otherwise, the rest marked deleted).
    // Returns the message for the user when the sheet cannot be used (empty
    // when all went well); the header row is kept even then.
    QString fajlValasztas(const QString& fajlNev);
    // The file's current mapping rows in column order.
    std::vector<Hozzarendeles> hozzarendelesek() const;
    // Maps a column (an `import` row of the chosen file) onto a field;
    // an empty field or one not in mezok() unmaps it.
    void setMezo(int importKod, const QString& mezo);

    // The mapping check: empty when every required field is mapped, else the
    // list of the missing ones ("Hibák jegyzéke:" and a line each).
    QString mezokEllenorzese() const;
    static QString mezoHibaCim();

    enum class Allapot { Kesz, Megszakitva, Hianyos, Hiba };
    struct Betoltes {
        Allapot allapot = Allapot::Kesz;
        int sor = 0;   // the sheet row the next load starts at
        QString hiba;  // Hianyos, Hiba: the message for the user
    };
    // The preliminary load from the stored row on. `halad` gets each sheet
    // row before it is read; false stops the load after the rows read so
    // far (they stay, with the counter). Rows are committed in batches of
    // `kotegMeret` together with the counter, so a failure keeps exactly the
    // rows the counter says were loaded.
    Betoltes elozetesBetoltes(const std::function<bool(int sor)>& halad = {});
    int kotegMeret = 100;
    // Removes the file's loaded rows and sets the counters back.
    void torles();

    // The filled columns of the loaded rows (a value other than empty or 0
    // in any row), in column order; `kod` first.
    QStringList kitoltottMezok() const;
    // The key fields the check list can join on: the filled columns the
    // item table also has.
    QStringList kulcsMezok() const;

    enum class Szin { Alap, Uj, Egyezo, Kitolto, Eltero };
    struct EllenorzoSor {
        int kod = 0;        // the `import_tetel` row
        bool uj = false;    // no matching item
        QStringList ertekek;
        std::vector<Szin> szinek;
    };
    struct EllenorzoLista {
        bool nyitva = false;
        QString kulcs;
        QStringList oszlopok;
        std::vector<EllenorzoSor> sorok;
    };
    struct FajtaSzuro {
        bool aktiv = false;
        std::array<int, 6> kod{};   // a level at 0 adds no condition
    };
    // The colour of a value: the first rule that applies of new row, equal
    // to the stored value, filling an empty stored value, differing.
    static Szin szin(bool uj, bool egyezik, bool tarolt_ures, bool erkezik);
    // The check list joined on `kulcs` (one of kulcsMezok()); the category
    // filter is part of the join, so a row whose matching item lies outside
    // the chosen categories counts as new.
    EllenorzoLista ellenorzoLista(const QString& kulcs, const FajtaSzuro& szuro) const;
    EllenorzoLista ellenorzoLista(const QString& kulcs) const { return ellenorzoLista(kulcs, FajtaSzuro()); }

    struct Letrehozas {
        int db = 0;
        std::vector<int> tetelKodok; // the items made, in list order
        // The item whose commit was lost on the way (it may or may not be
        // stored; the run stopped there), 0 when none.
        int bizonytalanKod = 0;
        bool nincsJog = false;
        bool megszakitva = false;
        QString hiba;
    };
    // Creates an item for every new row of the check list, each with its
    // default price in one transaction of its own. `halad` gets the position
    // and the count before each row; false stops (items made stay). Needs
    // the right to add items. When the answer to a commit is lost the run
    // stops with CommitUncertain's text and names that item apart.
    Letrehozas betoltesInditas(const EllenorzoLista& lista, const std::function<bool(int pos, int db)>& halad = {});

    // The default price pair from a net or a gross price at the VAT rate
    // (net wins when both are given), at four decimals, halves to even.
    static void arParbol(const platform::Decimal& netto, const platform::Decimal& brutto, const platform::Decimal& afa,
                         platform::Decimal& ujNetto, platform::Decimal& ujBrutto);

private:
    struct Oszlop {
        QString nev;
        QString tipus; // the column's type name in the catalogue (udt_name)
    };
    std::vector<Oszlop> oszlopok(const QString& tabla) const;
    TDM& m_dm;
    int m_fejKod = 0;
};

} // namespace importexport
