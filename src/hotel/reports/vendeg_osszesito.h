#pragma once

// "Összesítő táblázat a vendégek fajtája szerint": per booking, the guest
// nights and guests of a period by guest category and by tourist-tax
// liability, read in one statement. A category's guest nights are its guests
// summed over the booking's room-nights in the period; its guests the most of
// it in one room on one night. Categories are numbered in the order they
// first appear (by arrival, booking, night, room).

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace hotel {

struct VendegKategoria {
    int kod = 0;
    QString nev;
    bool ifaKoteles = false;
};

struct VendegOsszesitoSor {
    int kod = 0; // the booking
    int statusz_kod = 0;
    QDate erkezes_datum;
    QString bizonylatszam, partner_nev, partner_telepules, partner_cim, partner_orszag;
    platform::Decimal brutto_arbevetel_vegosszeg;
    std::vector<int> s;  // guest nights by category number - 1
    std::vector<int> ej; // guests by category number - 1
    int Osszes_fo = 0, Osszes_ej = 0, Osszes_vendeg = 0, IFA_koteles_fo = 0, IFA_koteles_vendeg = 0, NEM_IFA_koteles_fo = 0;
};

struct VendegOsszesitoSzuro {
    QDate datum1, datum2;
    int partnerKod = 0;
    bool csakSzamlazott = false;
};

struct VendegOsszesito {
    std::vector<VendegKategoria> kategoriak; // by number
    std::vector<VendegOsszesitoSor> sorok;   // by arrival
};

// The most categories one list has columns for.
inline constexpr int kMaxVendegKategoria = 20;

// The summary; more categories than kMaxVendegKategoria in the period is
// refused (platform::UserError) rather than leaving guests out.
VendegOsszesito vendegOsszesito(platform::db::Connection& conn, const VendegOsszesitoSzuro& szuro);

// The filter line of the printed summary.
QString vendegOsszesitoSzuroSor(const VendegOsszesitoSzuro& szuro, const QString& partnerNev);

} // namespace hotel

namespace hotel {

// "Forgalom összesítő - foglalási lapokra alapozva": the bookings arriving in
// the period with their gross totals, by arrival.
struct ForgalomSor {
    QDate erkezes_datum;
    QString bizonylatszam, partner_nev, partner_telepules, partner_cim, partner_orszag;
    platform::Decimal brutto_arbevetel_vegosszeg;
};
std::vector<ForgalomSor> forgalomOsszesito(platform::db::Connection& conn, const VendegOsszesitoSzuro& szuro);
// Its filter line.
QString forgalomSzuroSor(const VendegOsszesitoSzuro& szuro, const QString& partnerNev);

} // namespace hotel
