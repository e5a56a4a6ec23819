#pragma once

// One invoice register, shown with a customer or a supplier profile: the
// invoices with what was paid on them inside a payment period and what is
// still open, as a list or as letters to the partners. The profile gives
// what the two differ in (columns, band names, report numbers); the
// customer and supplier registers give the statement and their own groups.

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include "analyses/lista_alap.h"
#include "analyses/registers/nyilvantartas_reszek.h"

namespace analyses {

// What both registers filter on.
struct SzamlaSzuroAlap {
    QDate datum1, datum2;   // payment period
    QDate datum3, datum4;   // document dates
    QDateTime datum5;       // settlement day
    bool teljDatum = false; // the document dates test the fulfilment date
    bool csakLejart = true; // only invoices due by the settlement day
    int PartnerKod = 0;
    int FizetesmodKod = 0;
    QString devizaNev;
    int listaFajta = 0; // from 3 on: a letter
    int sorrend = 0;
    bool penzugyiTr = false;      // payments under each invoice
    bool partnerReszossz = false; // subtotal per partner
    bool megjegyzes = false;
    QString partnerNev; // for the filter line

    bool level() const { return listaFajta >= 3; }
};

// The filter line's dates: the document dates with their kind, the
// payment period.
QString szamlaDatumSzuroSor(const SzamlaSzuroAlap& sz);
// Binds :datum1 to :datum4 of a register's statement.
void szamlaDatumokKotese(SqlSzoveg& s, const SzamlaSzuroAlap& sz);
// What both registers' invoice statements add alike on their invoice
// table `tabla`: the document dates (fulfilment or issue date between
// datum3 and datum4);
void szamlaDatumFeltetel(SqlSzoveg& s, const QString& tabla, const SzamlaSzuroAlap& sz);
// the payment method and the currency when chosen, the currency as a typed
// prefix (`devizaElotag`, its % and _ plain characters) or exactly;
void szamlaFizmodDevizaFeltetel(SqlSzoveg& s, const QString& tabla, const SzamlaSzuroAlap& sz, bool devizaElotag);
// the list kind's test on the period's payments (`fiz`): not settled in
// full against `osszegMezo` (kinds 1, 3 and 4), or any payment (2).
void szamlaKiegyenlitesFeltetel(SqlSzoveg& s, const QString& osszegMezo, int listaFajta);

// What a register's profile fixes.
struct NyilvantartasProfil {
    QString cim;                         // the list's title
    bool fekvo = false;                  // the list is printed in landscape
    int listaSzam = 0, levelSzam = 0;    // report numbers
    QString listaOsszeg, levelOsszeg;    // the bands the engine sums on
    QString vegosszegSav;                // the list's summary band
    QStringList helyetKoveto;            // list bands that follow the detail's columns
    std::vector<int> vegosszegTagok;     // grand-total columns, a line per currency
    std::vector<int> kiegyenlitesOsszeg; // where a payment's amount goes
    QStringList devizaMezok;             // summed per currency for the grand total
    const nyilv::Oszlop* levelOszlopok = nullptr;
    size_t levelOszlopDb = 0;
    const QStringList& (*listaFajtak)() = nullptr;
    QString szamlaSqlNev, kiegyenlitesSqlNev;
};

class SzamlaNyilvantartas {
public:
    virtual ~SzamlaNyilvantartas();

    TZReadOnlyQuery& szamlak() { return m_szamlak; }
    TZReadOnlyQuery& kiegyenlitesek() { return m_kiegyenlitesek; }
    platform::report::Report& lista() { return *m_lista; }
    platform::report::Report& levelReport() { return *m_level; }
    // The report the chosen list kind prints on, with its engine bands and number.
    platform::report::Report& report() { return alapSzuro().level() ? *m_level : *m_lista; }
    int reportNumber() const { return alapSzuro().level() ? m_profil.levelSzam : m_profil.listaSzam; }
    QString headerBand() const;
    QString detailBand() const;
    QString summaryBand() const;
    // Reopens the payments of the current invoice row.
    void kiegyenlitesekNyit();

protected:
    SzamlaNyilvantartas(platform::db::Connection* conn, const NyilvantartasProfil& profil);

    virtual const SzamlaSzuroAlap& alapSzuro() const = 0;
    virtual SqlSzoveg szamlaStatement() const = 0;
    virtual SqlSzoveg kiegyenlitesStatement(qlonglong kod) const = 0;
    virtual QString szuroSor() const = 0;
    // The letter's text; empty: none.
    virtual QByteArray levelTorzs() const = 0;
    virtual QString alairas() const = 0;
    // The remark under an invoice of the list.
    virtual bool listaMegjegyzes() const { return alapSzuro().megjegyzes; }
    virtual QString levelOsszegMaszk(const nyilv::Oszlop& o) const;
    // The list's groups and switches of a run.
    virtual void listaBeallitas(platform::report::Report& l) = 0;

    // The list's report: the page header, the column header returned.
    platform::report::Band& listaKezd();
    // The detail with its remark and payments and the summary with its
    // caption, then the columns; the detail and summary returned.
    std::pair<platform::report::Band*, platform::report::Band*> listaTorzs(platform::report::Band& header,
                                                                          const nyilv::Oszlop* cols, size_t n);
    // A grand-total field with a line per currency.
    void devizaOsszegMezo(platform::report::Band& sm, const nyilv::Oszlop& o);
    void buildLevel();
    // A run: the switches, the letter, then the invoices opened on their
    // first row with the per-currency totals.
    void elokeszit();

    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_szamlak, m_kiegyenlitesek;
    std::unique_ptr<platform::report::Report> m_lista, m_level;
    std::unique_ptr<platform::report::DataSource> m_kiegyenlitesForras;
    LevelBeallitasok m_beallitas;
    std::vector<DevizaOsszegek> m_vegosszegek;

private:
    void setupBands();

    const NyilvantartasProfil& m_profil;
};

} // namespace analyses
