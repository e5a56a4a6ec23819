#include "lists/trade/window/tetel_lista_form.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

#include "data/dm.h"

namespace lists {

TetelListaForm::TetelListaForm(TDM& dm, QWidget* parent, const QString& nev, const QString& cim)
    : LumaroForm(parent)
    , m_dm(dm)
    , m_conn(dm.ZConnection)
{
    setObjectName(nev);
    setWindowTitle(cim);
}

TetelListaForm::~TetelListaForm() = default;

void TetelListaForm::nevsorok(const analyses::AnalizisBeallitasok& b)
{
    m_nevsorok = b.tetelNevsorok;
    for (int i = 0; i < m_nevsorok.size() && i < 3; ++i) RadioGroup_sorrend->button(i + 1)->setText(m_nevsorok[i]);
}

void TetelListaForm::fajtaNevek()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.nevek(&m_conn);
}

void TetelListaForm::FajtaValasztas()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.valaszt(&m_conn);
    FajtaKod = m_fajtak.kod;
}

} // namespace lists
