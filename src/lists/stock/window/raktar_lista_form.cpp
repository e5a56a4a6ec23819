/*
 * Holds the steps the stock list windows repeat on showing: reading the firm's settings, naming
 * the kept category codes and applying the purchase-price right. Derived windows call them from
 * their own FormShow(). The results stay in protected fields, which the windows copy into their
 * list requests.
 */
#include "lists/stock/window/raktar_lista_form.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

#include "data/windows/master_editor.h"
#include "lists/stock/keszlet_datumra.h"
#include "lists/stock/window/lista_reszek.h"
#include "platform/report/report.h"

namespace lists {

RaktarListaForm::RaktarListaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn, const QString& nev, const QString& cim)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(nev);
    setWindowTitle(cim);
}

RaktarListaForm::~RaktarListaForm() = default;

void RaktarListaForm::lablec(platform::report::Report& r)
{
    master::addListFooter(r, r.pageSize().width() - r.margins.left - r.margins.right);
}

analyses::AnalizisBeallitasok RaktarListaForm::beallitasok()
{
    analyses::AnalizisBeallitasok b = analyses::analizisBeallitasok(*m_conn);
    // With fewer than three names the earlier captions stay, so the indexing below is never out of
    // range.
    if (b.tetelNevsorok.size() >= 3) {
        m_sor2Cim = b.tetelNevsorok[0];
        m_sor3Cim = b.tetelNevsorok[1];
        m_sor4Cim = b.tetelNevsorok[2];
    }
    return b;
}

void RaktarListaForm::fajtaNevek()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.nevek(m_conn);
}

void RaktarListaForm::ertekelesmodok(QButtonGroup* group, std::optional<int> mod)
{
    // No cost leaves the database for a user who may not see purchase prices.
    m_beszerzesiAr = analyses::beszerzesiArLathato(*m_conn);
    // Replaces even an empty mod, so a cost-based choice made earlier cannot stay checked once the
    // group is locked.
    if (!m_beszerzesiAr) mod = int(Ertekelesmod::KiskerBrutto);
    if (mod) group->button(*mod)->setChecked(true);
    for (QAbstractButton* r : group->buttons()) r->setEnabled(m_beszerzesiAr);
}

void RaktarListaForm::FajtaValasztas() { fajtaValaszt(m_fajtak, FajtaKod, m_conn); }

} // namespace lists
