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

#include "analyses/lista_alap.h"
#include "analyses/registers/nyilvantartas_reszek.h"
#include "analyses/registers/szamla_nyilvantartas.h"
#include "platform/decimal/decimal.h"

namespace analyses {

// " LISTA FAJTA ": 0 all, 1 not settled in full, 2 (partly) settled,
// 3 balance letter, 4 payment reminder.
const QStringList& szamlaListaFajtak();
// " SORREND ".
const QStringList& szamlaSorrendek();

struct VevoiSzamlaSzuro : SzamlaSzuroAlap {
    int MozgasnemKod = 0;
    int UzletkotoKod = -1;
    bool sztornozott = false; // cancelled invoices listed
    bool sztornozo = false;   // cancelling invoices listed
    bool csakReszosszeg = false;
    bool csakVegosszeg = false;
    // Names of the look-up filters for the filter line.
    QString mozgasnemNev, uzletkotoNev;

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

class VevoiSzamlaNyilvantartas : public SzamlaNyilvantartas {
public:
    explicit VevoiSzamlaNyilvantartas(platform::db::Connection* conn);
    ~VevoiSzamlaNyilvantartas() override;

    const VevoiSzamlaSzuro& szuro() const { return m_szuro; }

    // Whether the user may see purchase prices (cost and profit columns).
    void setBeszerzesiArLathato(bool on) { m_beszerzesiAr = on; }
    bool beszerzesiArLathato() const { return m_beszerzesiAr; }
    // The signature under the letters.
    void setKiallito(const QString& nev) { m_kiallito = nev; }

    // Order, having and band switches from the filter, then the invoice
    // query opened on its first row; the letter texts and letterhead read.
    void Nyomtatas_elotti_szurobeallitasok(const VevoiSzamlaSzuro& sz);
    std::vector<DevizaOsszeg> devizaOsszegek();
    // The RTF of the chosen letter kind.
    QByteArray levelSzoveg() const;

protected:
    const SzamlaSzuroAlap& alapSzuro() const override { return m_szuro; }
    SqlSzoveg szamlaStatement() const override { return vevoiSzamlaStatement(m_szuro); }
    SqlSzoveg kiegyenlitesStatement(qlonglong kod) const override { return vevoiKiegyenlitesStatement(m_szuro, kod); }
    QString szuroSor() const override { return vevoiSzamlaSzuroSor(m_szuro); }
    QByteArray levelTorzs() const override { return levelSzoveg(); }
    QString alairas() const override;
    bool listaMegjegyzes() const override;
    QString levelOsszegMaszk(const nyilv::Oszlop& o) const override;
    void listaBeallitas(platform::report::Report& l) override;

private:
    void buildLista();
    struct CalcMezok;
    void calc(platform::db::Dataset& d);

    std::unique_ptr<CalcMezok> m_mezok;
    VevoiSzamlaSzuro m_szuro;
    bool m_beszerzesiAr = true;
    QString m_kiallito;
};

} // namespace analyses
