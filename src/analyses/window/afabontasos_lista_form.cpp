/*
 * Runs the sales list with its VAT breakdown from the filters of the shared sales panel.
 * Nyomtatas_ reads the filter, stops if the warehouse check fails, runs the list, then passes its
 * report and rows on for output.
 */
#include "analyses/window/afabontasos_lista_form.h"


#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "data/windows/master_editor.h"
#include "platform/report/report.h"

namespace analyses {

Tertekesites_afabontasos_listaForm::Tertekesites_afabontasos_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TErtekesitesSzuroForm(dm, PanelValtozat::Afabontas, parent, conn)
    , m_lista(std::make_unique<AfabontasosLista>(m_conn))
{
    setObjectName(QStringLiteral("ertekesites_afabontasos_listaForm"));
    setWindowTitle(QStringLiteral("Értékesítés listázó (áfabontásos)"));
    resize(770, 508);
    FormCreate();
}

Tertekesites_afabontasos_listaForm::~Tertekesites_afabontasos_listaForm() = default;

void Tertekesites_afabontasos_listaForm::Nyomtatas_()
{
    ErtekesitesSzuro sz = szuro();
    if (!raktarEllenorzes(sz)) return;
    // A negative code means no salesperson is chosen, so no name is looked up.
    if (sz.uzletkotoKod >= 0)
        sz.uzletkotoNev = kodNev(m_conn, KodNev::Uzletkoto, sz.uzletkotoKod);
    // The run comes before report() and sorok() are handed over, so they belong to this filter.
    homokoraAlatt([&] { m_lista->run(sz); });
    platform::report::Report& r = m_lista->report();
    listaLablec(r);
    listaRiportAtad(r, m_lista->sorok(), 92);
}

} // namespace analyses
