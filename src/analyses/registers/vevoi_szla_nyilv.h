#pragma once

// "Vevői számlanyilvántartás": the firm's outgoing invoices with what was
// paid on them inside a payment period and what is still owed, the overdue
// days and the late-payment interest; printed as a list or as letters to the
// customers (balance letter, payment reminder). No window here: the window
// and the balance-letter automaton set the filter and print.

#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/registers/nyilvantartas_reszek.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "data/z_query.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}
namespace platform::report {
class Band;
class DataSource;
class Report;
} // namespace platform::report

namespace analyses {

// " LISTA FAJTA ": 0 all, 1 not settled in full, 2 (partly) settled,
// 3 balance letter, 4 payment reminder.
const QStringList& szamlaListaFajtak();
// " SORREND ".
const QStringList& szamlaSorrendek();

struct VevoiSzamlaSzuro {
    QDate datum1, datum2;    // payment period
    QDate datum3, datum4;    // document dates
    QDateTime datum5;        // settlement day
    bool teljDatum = false;  // the document dates test the fulfilment date
    bool csakLejart = true;  // only invoices due by the settlement day
    int PartnerKod = 0;
    int MozgasnemKod = 0;
    int UzletkotoKod = -1;
    int FizetesmodKod = 0;
    QString devizaNev;
    int listaFajta = 0;
    int sorrend = 0;
    bool penzugyiTr = false;      // payments under each invoice
    bool partnerReszossz = false; // subtotal per partner
    bool sztornozott = false;     // cancelled invoices listed
    bool sztornozo = false;       // cancelling invoices listed
    bool csakReszosszeg = false;
    bool csakVegosszeg = false;
    bool megjegyzes = false;
    // Names of the look-up filters for the filter line.
    QString mozgasnemNev, partnerNev, uzletkotoNev;

    bool level() const { return listaFajta >= 3; }
    // The partner (or, with order 4, the agent) subtotal group prints.
    bool reszosszegCsoport() const { return partnerReszossz || sorrend == 4; }
};

SqlSzoveg vevoiSzamlaStatement(const VevoiSzamlaSzuro& sz);
// The payments of one invoice (:kod) inside the period, by date.
SqlSzoveg vevoiKiegyenlitesStatement(const VevoiSzamlaSzuro& sz, qlonglong kod);
QString vevoiSzamlaSzuroSor(const VevoiSzamlaSzuro& sz);

// Calculated fields of an invoice row.
platform::Decimal szamlaTartozas(const platform::Decimal& brutto, const std::optional<platform::Decimal>& kiegyenlites);
platform::Decimal kamatEgyNapra(const platform::Decimal& kamatFix, const platform::Decimal& tartozas);
// Whole number, halves to even.
platform::Decimal kesedelmiKamat(qlonglong knap, const platform::Decimal& egyNapra);
// Payments and debts of the listed invoices, one pair per currency in the
// order met.
struct DevizaOsszeg {
    QString deviza;
    platform::Decimal kiegyenlites, tartozas;
};
// Sums the two fields of every row of `q` per `deviza_nev`.
std::vector<DevizaOsszeg> devizaOsszegzes(platform::db::Dataset& q, const QString& kiegyenlites, const QString& tartozas);

class VevoiSzamlaNyilvantartas {
public:
    explicit VevoiSzamlaNyilvantartas(platform::db::Connection* conn);
    ~VevoiSzamlaNyilvantartas();

    TZReadOnlyQuery& szamlak() { return m_szamlak; }
    TZReadOnlyQuery& kiegyenlitesek() { return m_kiegyenlitesek; }
    platform::report::Report& lista() { return *m_lista; }
    platform::report::Report& levelReport() { return *m_level; }
    // The report the chosen list kind prints on, with its engine bands and number.
    platform::report::Report& report() { return m_szuro.level() ? *m_level : *m_lista; }
    int reportNumber() const { return m_szuro.level() ? 39 : 37; }
    QString headerBand() const;
    QString detailBand() const;
    QString summaryBand() const;
    const VevoiSzamlaSzuro& szuro() const { return m_szuro; }

    // Whether the user may see purchase prices (cost and profit columns).
    void setBeszerzesiArLathato(bool on) { m_beszerzesiAr = on; }
    bool beszerzesiArLathato() const { return m_beszerzesiAr; }
    // The signature under the letters.
    void setKiallito(const QString& nev) { m_kiallito = nev; }

    // Order, having and band switches from the filter, then the invoice
    // query opened on its first row; the letter texts and letterhead read.
    void Nyomtatas_elotti_szurobeallitasok(const VevoiSzamlaSzuro& sz);
    // Reopens the payments of the current invoice row.
    void kiegyenlitesekNyit();
    std::vector<DevizaOsszeg> devizaOsszegek();
    // The RTF of the chosen letter kind.
    QByteArray levelSzoveg() const;

private:
    void buildLista();
    void buildLevel();
    void calc(platform::db::Dataset& d);
    void setupBands();

    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_szamlak, m_kiegyenlitesek;
    std::unique_ptr<platform::report::Report> m_lista, m_level;
    std::unique_ptr<platform::report::DataSource> m_kiegyenlitesForras;
    VevoiSzamlaSzuro m_szuro;
    LevelBeallitasok m_beallitas;
    std::vector<DevizaOsszeg> m_vegosszegek;
    bool m_beszerzesiAr = true;
    QString m_kiallito;
};

} // namespace analyses
