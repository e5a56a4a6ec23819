#pragma once

// The requirement of a production run: each product of the sheet exploded
// one level into its components (the bill of materials times the quantity to
// make), the free stock of each component in the material warehouse, and the
// split of the unit-tracked components over their units. The run builds its
// documents from these three tables; the requirement window only shows them.

#include <optional>

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Connection;
}
struct TTetelInfo;

namespace planning::production {

// What a row of the sheet or of the requirement shows of its item.
struct TetelSzovegek {
    QString nev, sor2, sor3, sor4;
    QString mee;
    int afakulcs = 0;
    // Takes the texts, the unit's name and the VAT key from the item's info.
    void tetelbol(const TTetelInfo& info);
};

// A product of the sheet.
struct TermekSor : TetelSzovegek {
    int kod = 0;                  // the row's own key (given on append)
    int tetelKod = 0;
    platform::Decimal mennyiseg;  // to make
};

// A component needed by one product.
struct SzuksegletSor : TetelSzovegek {
    int kod = 0;
    int keszaruKod = 0;           // `kod` of the product row
    int tetelKod = 0;
    platform::Decimal mennyiseg;
    platform::Decimal szabad;     // free stock in the material warehouse
    platform::Decimal keszlet;    // the same
    int meeKod = 0;
    int tipus = 0;
    platform::Decimal afaSzazalek;
    int akcios = 0;
    int egyedi = 0;               // 1: tracked by units
    platform::Decimal egyedMennyiseg; // what the split shows as covered
};

// A part of a requirement taken from one unit.
struct EgyedFelosztas {
    int kod = 0;
    int rmKod = 0;                // `kod` of the requirement row
    QString egyedi_azonosito;
    platform::Decimal Mennyiseg;
};

// A refusal with its box title.
struct Elutasitas {
    QString uzenet;
    QString cim;
};

// How a requirement row is drawn.
struct SorMegjelenes {
    bool szurke = false;   // background of the odd products' rows (when not selected)
    bool piros = false;    // text red: short of stock, or the split differs
    bool felkover = false; // short of stock
};
SorMegjelenes sorMegjelenes(const SzuksegletSor& s);

// The quantity of a component for `termek` pieces of a product whose bill
// names `beepulo` of it: to the cent, half to even; for an owner who makes
// whole pieces only, any fraction rounds up.
platform::Decimal szuksegletMennyiseg(const platform::Decimal& termek, const platform::Decimal& beepulo,
                                      bool egeszre);

class GyartasSzukseglet {
public:
    // `conn`: the connection the bills and stocks are read on.
    GyartasSzukseglet(TDM& dm, platform::db::Connection& conn);

    int forrasRaktar = 0; // the material warehouse
    int celRaktar = 0;    // the finished-goods warehouse

    const QList<TermekSor>& termekek() const { return m_termekek; }
    const QList<SzuksegletSor>& sorok() const { return m_sorok; }
    const QList<EgyedFelosztas>& egyedek() const { return m_egyedek; }

    void clear();
    // Appends a product (its key given here) and explodes it
    // (Insert_szukseglet).
    void addTermek(TermekSor t);
    // One level of the last product's bill: a requirement row per bill line
    // whose quantity is not 0, largest first.
    void Insert_szukseglet();

    // The split rows of one requirement.
    QList<EgyedFelosztas> felosztas(int rmKod) const;
    // The split dialog's answer for a requirement: rows gone from `uj` are
    // deleted, the rest kept or added; the shown split becomes their sum.
    void setFelosztas(int rmKod, const QList<EgyedFelosztas>& uj);
    // Splits each unit-tracked requirement whose component has exactly one
    // unit in the material warehouse, with enough free stock, wholly to that
    // unit (Egyed_feltoltes).
    void Egyed_feltoltes();

    // The whole need of a component across the products.
    platform::Decimal osszesIgeny(int tetelKod) const;
    // A service component: it keeps no stock, so no stock document of the
    // run may carry it. The first one found, refused.
    std::optional<Elutasitas> szolgaltatasEllenoriz() const;
    // The final check (InditasExecute): no service component, free stock
    // against the component's whole need, then the split of each
    // unit-tracked row.
    std::optional<Elutasitas> ellenoriz() const;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn;
    QList<TermekSor> m_termekek;
    QList<SzuksegletSor> m_sorok;
    QList<EgyedFelosztas> m_egyedek;
    int m_kovetkezo = 0;
};

// The units of an item in a warehouse with their free stock.
struct EgyedKeszlet {
    int egyedi_azonosito_kod = 0;
    QString egyedi_azonosito;
    platform::Decimal szabad;
};
QList<EgyedKeszlet> egyedKeszlet(platform::db::Connection& conn, int tetelKod, int raktarKod);

} // namespace planning::production
