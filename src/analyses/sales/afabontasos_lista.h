#pragma once

// "Értékesítés listázó (áfabontásos)": the sales documents of a period with
// their forint totals and, beside them, the net and gross revenue of each
// VAT rate in a column pair of its own. One row per document, one pair per
// rate met (at least the four the layout always shows).

#include "analyses/lista_alap.h"
#include "platform/db/mem_table.h"

namespace analyses {

SqlSzoveg afaKulcsStatement(const ErtekesitesSzuro& sz);
SqlSzoveg afabontasStatement(const ErtekesitesSzuro& sz);
QString afabontasSzuroSor(const ErtekesitesSzuro& sz);

class AfabontasosLista {
public:
    explicit AfabontasosLista(platform::db::Connection* conn);
    ~AfabontasosLista();

    TZReadOnlyQuery& kulcsok() { return m_afa; }
    TZReadOnlyQuery& tetelek() { return m_tetelek; }
    platform::db::MemTable& sorok() { return m_sorok; }
    platform::report::Report& report() { return *m_report; }
    // The rate pairs' captions: "<rate> nettó", "<rate> bruttó", "-" unused.
    const QStringList& parFeliratok() const { return m_feliratok; }

    // False when no warehouse is ticked.
    bool run(const ErtekesitesSzuro& sz);

private:
    TZReadOnlyQuery m_afa, m_tetelek;
    platform::db::MemTable m_sorok;
    std::unique_ptr<platform::report::Report> m_report;
    QStringList m_feliratok;
};

} // namespace analyses
