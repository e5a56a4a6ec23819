#pragma once

// "Szállítói számlanyilvántartás": the supplier invoices with what was paid
// on them inside a payment period and what the firm still owes, printed as
// a list or as a balance letter to the suppliers about the firm's
// liabilities. No window here.

#include <memory>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/registers/nyilvantartas_reszek.h"
#include "analyses/registers/vevoi_szla_nyilv.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "data/z_query.h"

namespace platform::db {
class Connection;
}
namespace platform::report {
class DataSource;
class Report;
} // namespace platform::report

namespace analyses {

const QStringList& szallitoiListaFajtak();
const QStringList& szallitoiSorrendek();
// "számla", "előleg számla", "proforma számla", empty for other kinds.
QString szallitoiBizonylatFajta(int fajta);

struct SzallitoiSzamlaSzuro {
    QDate datum1, datum2;   // payment period
    QDate datum3, datum4;   // document dates
    QDateTime datum5;       // settlement day
    bool teljDatum = false;
    bool csakLejart = true;
    int PartnerKod = 0;
    int FizetesmodKod = 0;
    int ProjektKod = 0;
    QString fokonyviszam;   // the linked ledger account starts with it
    QString devizaNev;      // the currency starts with it
    int listaFajta = 0;     // 3: the letter
    int sorrend = 0;
    bool penzugyiTr = false;
    bool partnerReszossz = false;
    bool megjegyzes = false;
    QString partnerNev, projektNev;

    bool level() const { return listaFajta == 3; }
};

SqlSzoveg szallitoiSzamlaStatement(const SzallitoiSzamlaSzuro& sz);
// The payments of one supplier invoice in the period, each with the
// currency of the firm's cash desk or bank account it moved through.
SqlSzoveg szallitoiKiegyenlitesStatement(const SzallitoiSzamlaSzuro& sz, qlonglong kod);
QString szallitoiSzamlaSzuroSor(const SzallitoiSzamlaSzuro& sz);

class SzallitoiSzamlaNyilvantartas {
public:
    explicit SzallitoiSzamlaNyilvantartas(platform::db::Connection* conn);
    ~SzallitoiSzamlaNyilvantartas();

    TZReadOnlyQuery& szamlak() { return m_szamlak; }
    TZReadOnlyQuery& kiegyenlitesek() { return m_kiegyenlitesek; }
    platform::report::Report& lista() { return *m_lista; }
    platform::report::Report& levelReport() { return *m_level; }
    platform::report::Report& report() { return m_szuro.level() ? *m_level : *m_lista; }
    int reportNumber() const { return m_szuro.level() ? 98 : 97; }
    QString headerBand() const;
    QString detailBand() const;
    QString summaryBand() const;

    void Nyomtatas_elotti_szurobeallitasok(const SzallitoiSzamlaSzuro& sz);
    void kiegyenlitesekNyit();
    // Net, payable, paid and owed per currency of the listed invoices.
    const std::vector<DevizaOsszegek>& vegosszegek() const { return m_vegosszegek; }

private:
    void buildLista();
    void buildLevel();
    void setupBands();

    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_szamlak, m_kiegyenlitesek;
    std::unique_ptr<platform::report::Report> m_lista, m_level;
    std::unique_ptr<platform::report::DataSource> m_kiegyenlitesForras;
    SzallitoiSzamlaSzuro m_szuro;
    std::vector<DevizaOsszegek> m_vegosszegek;
};

} // namespace analyses
