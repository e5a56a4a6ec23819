#pragma once

// The movement lines of one cash desk or bank account: the filtered list
// (every filter value bound), the reversal of a voucher and the deletion of
// a row that belongs to no voucher. Both changes check the user's right to
// the window's menu item where they are made.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/pick_contract.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace cash {

struct MozgasSzuro {
    QDate datum1, datum2;
    bool csakFobizonylat = false;
    int peszk = 0;           // 0: the default forint bank account
    int partner = 0;         // 0: any
    QString bizonylatszam;   // LIKE as typed: a "%" in it is the user's
    QString penztarElotag;   // letter prefix of the voucher number; empty: any
    int penztarEv = 0;
    QString penztarSzam;     // empty: no voucher search
    bool penztarBe = true;   // "BE" / "KI"
    QString megjegyzes;      // found anywhere in the remark
    QString fokonyviszam;    // the account and its sub-accounts
    int teljesseg = 0;       // 0 "Mind", 1 "Növekedés", 2 "Csökkenés"
};

struct MozgasSor {
    int kod = 0;
    QDate datum;
    QString penztar_bizonylat;
    int raktar_mozgas_fej_kod = 0;
    int penztar_bizonylat_irany = 0;
    int partner_kod = 0;
    int szallitoi_szamlak_kod = 0;
    int forras_penzeszkoz = 0;
    int cel_penzeszkoz = 0;
    QString megjegyzes;
    QString nev;
    QString bizonylatszam;
    platform::Decimal osszeg;
    QString fokonyviszam;
    QDate c_date;
    QString c_time;
    platform::Decimal ertek;          // the change of the chosen cash means
    QString penztar_bizonylat_teljes; // "BE " / "KI " + number
};

class PenzeszkozMozgasok {
public:
    explicit PenzeszkozMozgasok(TDM& dm);

    // The menu item whose right the changes need.
    static QString menuItem() { return QStringLiteral("Pnzeszkzvltozshelyesbtse1"); }

    // The cash means the list is of: the filter's, else the default forint
    // bank account. A voucher search moves the dates to its whole year.
    int penzeszkoz(const MozgasSzuro& s) const;
    std::vector<MozgasSor> lista(MozgasSzuro& s) const;
    // Whether the logged user works bound to one site (_setup.kizarolagos_raktar).
    bool telephelyhezKotott() const;
    // The site-bound user's cash desk; 0 when the user is not bound or the
    // site has none.
    int telephelyPenztar() const;

    // Reverses the row's voucher dated max(today, the direction's latest
    // voucher). Returns the new voucher number; empty for a row without
    // voucher. A refusal (no right, nothing left to reverse) throws
    // platform::UserError.
    QString Sztorno(const MozgasSor& row);
    // Deletes a row without voucher after the question; false when not
    // confirmed or gone already. A refusal (a voucher's row, no right)
    // throws platform::UserError.
    bool Torles(const MozgasSor& row);
    // The supplier-invoice register opened on the row's invoice: every
    // invoice date from the earliest to today, the invoice's number and key.
    pick::PickRequest SzallitoiSzamlaKeres(const MozgasSor& row) const;

private:
    // Throws platform::UserError when the user lacks the menu item's right.
    void jogEllenorzes() const;

    TDM& m_dm;
};

} // namespace cash
