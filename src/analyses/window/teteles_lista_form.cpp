/*
 * Adds an ordering choice, a code box and a product-fee choice to the sales filter form it derives
 * from, and prints by gathering all of them into one request. The list object made in the
 * constructor runs that request, then its report and query go on to the shared hand-over call.
 */
#include "analyses/window/teteles_lista_form.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "data/windows/master_editor.h"
#include "platform/report/report.h"

namespace analyses {

// The base class is built first, so m_conn is already set when the list takes it.
Tertekesites_teteles_listaForm::Tertekesites_teteles_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TErtekesitesSzuroForm(dm, PanelValtozat::Teteles, parent, conn)
    , m_lista(std::make_unique<TetelesLista>(m_conn))
{
    setObjectName(QStringLiteral("ertekesites_teteles_listaForm"));
    setWindowTitle(QStringLiteral("Értékesítés listázó (tételes)"));
    listaLablec(m_lista->report());
    RadioGroup_Lista = addRadioGroup(this, m_valasztok, QStringLiteral(" Sorrend és részösszeg  "),
                                     QStringLiteral("RadioGroup_Lista"), tetelesSorrendFeliratok());
    auto* kod = new QFormLayout;
    szovegSor(this, kod, Edit_kod, QStringLiteral("Edit_kod"), QStringLiteral("Kód:"));
    m_valasztok->addLayout(kod);
    RadioGroup_kore = addRadioGroup(this, m_valasztok, QStringLiteral(" listázandók köre (termékdíj) "),
                                    QStringLiteral("RadioGroup_kore"), tetelesKoreFeliratok());
    resize(770, 550);
    FormCreate();
}

Tertekesites_teteles_listaForm::~Tertekesites_teteles_listaForm() = default;

void Tertekesites_teteles_listaForm::FormShow()
{
    TErtekesitesSzuroForm::FormShow();
    Edit_kod->clear();
}

void Tertekesites_teteles_listaForm::Nyomtatas_()
{
    TetelesKeres k;
    k.szuro = szuro();
    k.kod = Edit_kod->text();
    k.kore = RadioGroup_kore->checkedId();
    k.sorrend = RadioGroup_Lista->checkedId();
    // A false result stops here, before the name lookup and the query are spent on a refused
    // filter.
    if (!raktarEllenorzes(k.szuro)) return;
    // A negative code has no name to look up, so uzletkotoNev then stays as szuro() left it.
    if (k.szuro.uzletkotoKod >= 0)
        k.szuro.uzletkotoNev = kodNev(m_conn, KodNev::Uzletkoto, k.szuro.uzletkotoKod);
    homokoraAlatt([&] { m_lista->run(k); });
    listaRiportAtad(m_lista->report(), m_lista->query(), 93);
}

} // namespace analyses
