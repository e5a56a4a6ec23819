#pragma once

// "Haszon elemzése": the net forint revenue of the sold lines against the
// cost they left the warehouse with (average or FIFO), per item or per
// partner, with the profit, the profit per unit and the profit per cent.
// Only the part of a line not yet invoiced from it counts, so a delivery note
// invoiced later counts on the invoice. The list only reads: the costs of
// invoice lines made from delivery notes are kept by the database.

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace analyses {

enum class HaszonFajta { Tetel = 0, Partner = 1, Idoszaki = 2 };
enum class Ertekelesmod { Atlagar = 0, Fifo = 1 };
enum class SzazalekMod { ArbevetelTartalom = 0, BeszerzesreRakott = 1 };

const QStringList& haszonFajtaFeliratok();
const QStringList& ertekelesmodFeliratok();
const QStringList& szazalekModFeliratok();
QString tervezesAlattUzenet(); // "Ez a lista még tervezés alatt áll!"

struct HaszonKeres {
    ErtekesitesSzuro szuro;
    HaszonFajta fajta = HaszonFajta::Tetel;
    Ertekelesmod mod = Ertekelesmod::Fifo;
    SzazalekMod szazalek = SzazalekMod::BeszerzesreRakott;
    bool beszerzesiArLathato = false; // without it no cost is read or printed
};

SqlSzoveg haszonStatement(const HaszonKeres& k);
QString haszonSzuroSor(const HaszonKeres& k);

// The profit of a row: registered value, profit, per unit, per cent.
struct Haszon {
    platform::Decimal nyilvantartasi, haszon, egysegre, szazalek;
};
Haszon haszonSzamitas(const platform::Decimal& mennyiseg, const platform::Decimal& netto, const platform::Decimal& atlagar,
                      const platform::Decimal& fifo, Ertekelesmod mod, SzazalekMod szazalek);
// The total per cent from the column sums (0 when its divisor is 0).
platform::Decimal haszonSzazalekOsszesen(const platform::Decimal& haszon, const platform::Decimal& netto, SzazalekMod m);

class HaszonLista {
public:
    explicit HaszonLista(platform::db::Connection* conn);
    ~HaszonLista();

    TZReadOnlyQuery& tetelek() { return m_tetelek; }
    TZReadOnlyQuery& partnerek() { return m_partnerek; }
    TZReadOnlyQuery& query(HaszonFajta f) { return f == HaszonFajta::Partner ? m_partnerek : m_tetelek; }
    platform::report::Report& report(HaszonFajta f);
    static QString sqlFajlNev(HaszonFajta f);

    // Builds, saves and opens the kind's statement and prepares its report;
    // false for the periodic kind or without a ticked warehouse.
    bool run(const HaszonKeres& k, const std::array<QString, 6>& fajtaCimek);

private:
    void calc(platform::db::Dataset& d);

    TZReadOnlyQuery m_tetelek;
    TZReadOnlyQuery m_partnerek;
    std::unique_ptr<platform::report::Report> m_tetelReport, m_partnerReport;
    HaszonKeres m_keres;
};

} // namespace analyses
