#pragma once

// What was delivered (delivery notes, kind 4) or advanced (advance
// invoices, kind 16) and not yet invoiced: the open part of each line is its
// quantity less its invoiced quantity, valued at the line's forint unit
// prices. Four lists: by document, by line, by partner, by project. No
// window here.

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include "analyses/lista_alap.h"
#include "analyses/egysegar_ellenorzo.h"

namespace analyses {

// What differs between the delivery-note and the advance-invoice windows.
struct NemSzamlazottProfil {
    int bizonylatFajta;       // 4 or 16
    QString ablakCim;         // the window's caption
    QStringList listaFajtak;  // the four list kinds' captions
    QStringList reportCimek;  // the four reports' titles
    int reportSzamok[4];
    bool megujithato;         // the renewal may run from this window
    // Project notes: the partner and project sums from 0.5 up, one line row
    // per warehouse and item, and the document date range in the filter.
    bool projektSzallito = false;
    QString sqlElotag = QStringLiteral("Nemszlaszall_listaForm_");
};
const NemSzamlazottProfil& szallitoProfil();
const NemSzamlazottProfil& elolegProfil();
const NemSzamlazottProfil& projektSzallitoProfil();

struct NemSzamlazottSzuro {
    QList<int> partnerKodok;  // any number, repeats allowed
    QStringList partnerNevek;
    QString megjegyzes;       // a LIKE pattern as typed (the user's wildcards)
    int projektKod = 0;
    int uzletkotoKod = -1;
    QString uzletkotoNev;
    QList<int> raktarak;      // ticked warehouses
    QStringList raktarNevek;
    bool telj = false;        // only documents fulfilled more than `napok` days before `most`
    int napok = 1;
    QDateTime most;           // now (tests set it)
    bool egyedi = false;      // units under the lines
    int fajta = 0;            // list kind 0-3
    int sorrend = 0;          // line list: name, name line 2, 3 or 4
    // Project notes: a date range on one header date, an exact remark, and
    // with no warehouse chosen every line issued from one.
    bool datumSzuro = false;
    DatumFajta datumFajta = DatumFajta::Kelte;
    QDate datum1, datum2;
    bool pontosMegjegyzes = false;
    QString projektNev;
};

SqlSzoveg nemSzamlazottBizonylatok(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p);
SqlSzoveg nemSzamlazottTetelek(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p);
SqlSzoveg nemSzamlazottPartnerek(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p);
SqlSzoveg nemSzamlazottProjektek(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p);
SqlSzoveg nemSzamlazottEgyedek(qlonglong rmKod);
QString nemSzamlazottSzuroSor(const NemSzamlazottSzuro& sz, const NemSzamlazottProfil& p);

class NemSzamlazottLista {
public:
    NemSzamlazottLista(const NemSzamlazottProfil& profil, platform::db::Connection* conn);
    ~NemSzamlazottLista();

    const NemSzamlazottProfil& profil() const { return m_profil; }
    TZReadOnlyQuery& SzallitokZReadOnlyQuery() { return m_szallitok; }
    TZReadOnlyQuery& TetelekZReadOnlyQuery() { return m_tetelek; }
    TZReadOnlyQuery& PartnerekZReadOnlyQuery() { return m_partnerek; }
    TZReadOnlyQuery& ProjektekZReadOnlyQuery() { return m_projektek; }
    TZReadOnlyQuery& EgyediZQuery() { return m_egyedi; }
    // The chosen kind's query and report (after run()).
    TZReadOnlyQuery& query() { return query(m_szuro.fajta); }
    platform::report::Report& report() { return report(m_szuro.fajta); }
    int reportNumber() const { return m_profil.reportSzamok[m_szuro.fajta]; }
    // The same for a list kind.
    TZReadOnlyQuery& query(int fajta);
    platform::report::Report& report(int fajta);
    // The name lines' captions for the line list's order.
    void setNevsorok(const QStringList& sor234) { m_nevsorok = sor234; }

    // Opens the chosen kind's query with the filters and captions its
    // report; false (nothing opened) when no warehouse is ticked.
    bool run(const NemSzamlazottSzuro& sz);

private:
    void build();
    void egyediNyit();

    const NemSzamlazottProfil& m_profil;
    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_szallitok, m_tetelek, m_partnerek, m_projektek, m_egyedi;
    std::unique_ptr<platform::report::Report> m_reports[4];
    std::unique_ptr<platform::report::DataSource> m_egyediForras;
    NemSzamlazottSzuro m_szuro;
    QStringList m_nevsorok;
};

} // namespace analyses
