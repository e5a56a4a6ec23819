#pragma once

// The contract list ("Szerződés listázó") without its window: the filters,
// the contracts they select (one row per contract, every value bound) with
// their addresses and invoice e-mail, the lines of every listed contract
// read in one statement, the totals and the report's filter line.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace crm {

struct SzerzodesListaSzuro {
    QString leiras, reszletei, szam, megjegyzes, zaradek; // each: the field begins with it, any case
    int partner = 0;      // 0: every partner
    QString partnerNev;
    int fizetesmod = 0;   // 0: every payment method
    QString fizetesmodNev;
    int elore = -1;       // 1 only advance, 0 only arrears, -1 both
    int idoszak = 0;      // months; 0: every period
    enum class Teljesseg { Aktiv, Inaktiv, Minden } teljesseg = Teljesseg::Aktiv;
    int ev = 0;           // the reference year of the activity
    enum class Sorrend { Nev, LeirasNev, Kezdete } sorrend = Sorrend::Nev;
    bool tetelek = false; // read and print the lines
    bool egyeb = false;   // print the other data
};

struct SzerzodesListaTetel {
    QString Teljes_szoveg;
    platform::Decimal netto_arbevetel, brutto_arbevetel, afa;
};

struct SzerzodesListaSor {
    int kod = 0;
    int partner_kod = 0;
    QString partner_nev, szam, leiras, szamla_cimzett_email, idoszak_szoveg, fizetesmod_str;
    QDate kezdete, vege, lejarta;
    int fizetesi_hatarido_napban = 0;
    platform::Decimal netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg;
    QString posta_cim_iszam, posta_cim_telepules, posta_cim_utca;
    QString szamlazasi_cim_iszam, szamlazasi_cim_telepules, szamlazasi_cim_utca;
    QList<SzerzodesListaTetel> tetelek;
};

struct SzerzodesLista {
    QList<SzerzodesListaSor> sorok;
    platform::Decimal netto, brutto; // each contract counted once
    int statements = 0;              // round trips to the server
};

// The contracts' statement with its parameters, and the lines' statement
// (its one parameter: the listed contracts' keys as an integer array).
struct SzerzodesListaSql {
    QString sql;
    QVariantList params;
};
SzerzodesListaSql szerzodesListaSql(const SzerzodesListaSzuro& s);
QString szerzodesListaTetelekSql();

// Reads the list: one statement for the contracts, one for all their lines.
SzerzodesLista szerzodesLista(platform::db::Connection& db, const SzerzodesListaSzuro& s);

// The report's filter line.
QString szerzodesListaSzuroSor(const SzerzodesListaSzuro& s);

} // namespace crm


namespace platform::report {
class MemoryDataSource;
class Report;
} // namespace platform::report

namespace crm {

// The report's rows: one per contract, then (with the lines) one per line
// whose amounts stand in the lines' own columns, so the totals count each
// contract once.
std::unique_ptr<platform::report::MemoryDataSource> szerzodesListaRows(const SzerzodesLista& lista);
// "Szerződések" (report 17) with the filter line.
std::unique_ptr<platform::report::Report> szerzodesListaReport(const SzerzodesListaSzuro& s);

} // namespace crm
