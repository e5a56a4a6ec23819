/*
 * Holds the code-and-name handling that the trade item lists share. The derived window creates the
 * controls, and the methods here fill or read them, so they may run only once those controls
 * exist.
 */
#include "lists/trade/window/tetel_lista_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>

#include "analyses/window/kereso_mezok.h"
#include "data/dm_fwd.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "platform/ui/action_boundary.h"

namespace lists {

TetelListaForm::TetelListaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent, const QString& nev,
                               const QString& cim)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setObjectName(nev);
    setWindowTitle(cim);
}

TetelListaForm::~TetelListaForm() = default;

void TetelListaForm::nevsorok(const analyses::AnalizisBeallitasok& b)
{
    m_nevsorok = b.tetelNevsorok;
    // Name 0 goes to button 1, and so on up to button 3. Further names stay in m_nevsorok without
    // a button.
    for (int i = 0; i < m_nevsorok.size() && i < 3; ++i) RadioGroup_sorrend->button(i + 1)->setText(m_nevsorok[i]);
}

void TetelListaForm::fajtaNevek()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.nevek(&m_conn);
}

bool TetelListaForm::egysegarValaszt(QLineEdit* edit)
{
    return analyses::kodValaszt<pick::EgysegarPicker>(&m_conn, analyses::KodNev::Egysegar, EgysegarKod, edit);
}

bool TetelListaForm::egysegarBillentyu(QObject* watched, QEvent* event, QLineEdit* edit, const std::function<void()>& valaszt)
{
    // The type test must precede the cast, which is valid only for key events.
    if (watched != edit || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2)
        return false;
    platform::ui::guarded(valaszt)();
    return true;
}

void TetelListaForm::FajtaValasztas()
{
    // The picker works on m_fajtak's own copy, so the codes are copied in before it and back after
    // it; otherwise the filters would miss the choice.
    m_fajtak.kod = FajtaKod;
    m_fajtak.valaszt(&m_conn);
    FajtaKod = m_fajtak.kod;
}

} // namespace lists
