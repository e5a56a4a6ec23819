#pragma once

// "Szállítói számlanyilvántartás": the supplier invoices with what was paid
// on them inside a payment period and what the firm still owes, printed as
// a list or as a balance letter to the suppliers about the firm's
// liabilities. No window here.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include "analyses/lista_alap.h"
#include "analyses/registers/nyilvantartas_reszek.h"
#include "analyses/registers/szamla_nyilvantartas.h"
#include "analyses/registers/vevoi_szla_nyilv.h"

namespace analyses {

const QStringList& szallitoiListaFajtak();
const QStringList& szallitoiSorrendek();
// "számla", "előleg számla", "proforma számla", empty for other kinds.
QString szallitoiBizonylatFajta(int fajta);

// Letter at list kind 3.
struct SzallitoiSzamlaSzuro : SzamlaSzuroAlap {
    int ProjektKod = 0;
    QString fokonyviszam; // the linked ledger account starts with it
    QString projektNev;   // devizaNev: the currency starts with it
};

SqlSzoveg szallitoiSzamlaStatement(const SzallitoiSzamlaSzuro& sz);
// The payments of one supplier invoice in the period, each with the
// currency of the firm's cash desk or bank account it moved through.
SqlSzoveg szallitoiKiegyenlitesStatement(const SzallitoiSzamlaSzuro& sz, qlonglong kod);
QString szallitoiSzamlaSzuroSor(const SzallitoiSzamlaSzuro& sz);

class SzallitoiSzamlaNyilvantartas : public SzamlaNyilvantartas {
public:
    explicit SzallitoiSzamlaNyilvantartas(platform::db::Connection* conn);
    ~SzallitoiSzamlaNyilvantartas() override;

    void Nyomtatas_elotti_szurobeallitasok(const SzallitoiSzamlaSzuro& sz);
    // Net, payable, paid and owed per currency of the listed invoices.
    const std::vector<DevizaOsszegek>& vegosszegek() const { return m_vegosszegek; }

protected:
    const SzamlaSzuroAlap& alapSzuro() const override { return m_szuro; }
    SqlSzoveg szamlaStatement() const override { return szallitoiSzamlaStatement(m_szuro); }
    SqlSzoveg kiegyenlitesStatement(qlonglong kod) const override { return szallitoiKiegyenlitesStatement(m_szuro, kod); }
    QString szuroSor() const override { return szallitoiSzamlaSzuroSor(m_szuro); }
    QByteArray levelTorzs() const override;
    QString alairas() const override;
    void listaBeallitas(platform::report::Report& l) override;

private:
    void buildLista();

    SzallitoiSzamlaSzuro m_szuro;
};

} // namespace analyses
