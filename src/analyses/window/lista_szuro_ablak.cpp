/*
 * Supplies the building blocks from which the analysis list windows assemble their filters: the
 * two-column frame, category levels, date filter and actions. The category levels exist twice, in
 * the public FajtaKod and inside m_fajtak; FajtaKod leads and is copied in before each use. After
 * a pick the result is copied back. The edits must be built with fajtaSzuroEpit before their keys
 * are handled.
 */
#include "analyses/window/lista_szuro_ablak.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/master_editor.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

// The connection is only stored; this class never deletes it, so it has to outlive the window's
// queries.
TListaSzuroAblak::TListaSzuroAblak(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
}

TListaSzuroAblak::~TListaSzuroAblak() = default;

TListaSzuroAblak::KetHasab TListaSzuroAblak::ketHasab()
{
    const AblakKeret k = ablakKeret(this);
    KetHasab h;
    h.kulso = k.kulso;
    h.bal = k.bal;
    h.urlap = new QFormLayout;
    h.bal->addLayout(h.urlap);
    h.jobb = new QVBoxLayout;
    k.felso->addLayout(h.jobb);
    return h;
}

void TListaSzuroAblak::listaLablec(platform::report::Report& r)
{
    master::addListFooter(r, r.pageSize().width() - r.margins.left - r.margins.right);
}

// `into` must be a form or a box layout, since whatever is not a form is used through `box`.
void TListaSzuroAblak::fajtaSzuroEpit(QWidget* parent, QLayout* into, bool f2)
{
    auto* form = qobject_cast<QFormLayout*>(into);
    auto* box = qobject_cast<QBoxLayout*>(into);
    QPushButton* gomb = m_fajtak.epit(parent, f2 ? this : nullptr);
    // These public pointers are copies of m_fajtak's, and fajtaBillentyu compares the watched
    // object with them.
    CheckBox_fajta = m_fajtak.CheckBox_fajta;
    Edit_Fajta = m_fajtak.Edit_Fajta;
    auto* sor = new QHBoxLayout;
    sor->addWidget(CheckBox_fajta);
    sor->addWidget(gomb);
    if (form) form->addRow(sor);
    else box->addLayout(sor);
    for (QLineEdit* e : Edit_Fajta) {
        if (form) form->addRow(QString(), e);
        else box->addWidget(e);
    }
    connect(gomb, &QPushButton::clicked, this, platform::ui::guarded([this] { FajtaValasztas(); }));
}

bool TListaSzuroAblak::fajtaBillentyu(QObject* watched, int key)
{
    if (key != Qt::Key_F2) return false;
    for (QLineEdit* e : Edit_Fajta)
        if (watched == e) {
            platform::ui::guarded([this] { FajtaValasztas(); })();
            return true;
        }
    return false;
}

void TListaSzuroAblak::fajtaNevek()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.nevek(m_conn);
}

// FajtaKod goes in first so that the picker starts from levels a window may have set directly, and
// the result comes back afterwards.
void TListaSzuroAblak::FajtaValasztas()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.valaszt(m_conn);
    FajtaKod = m_fajtak.kod;
}

void TListaSzuroAblak::fajtaSzuro(ErtekesitesSzuro& sz) const
{
    // The method is const, so the current levels are put into a copy and m_fajtak stays as it was.
    FajtaSzuroResz f = m_fajtak;
    f.kod = FajtaKod;
    f.toSzuro(sz);
}

void TListaSzuroAblak::datumSzuroEpit(QWidget* parent, QFormLayout* form)
{
    m_datum.epit(parent, form, DateTimePicker_szabad1, DateTimePicker_szabad2, RadioButton_szamlakelte,
                 RadioButton_teljdatum, RadioButton_fizhat);
}

void TListaSzuroAblak::listaAkciok(int sugoOldal)
{
    ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { Nyomtatas_(); });
    segitsegKilepes(this, Segitseg, Kilepes, sugoOldal);
}

} // namespace analyses
