/*
 * Runs the purchase summary window, which collects an item, partners, a period, warehouses and
 * categories for one of several list kinds. The constructor builds the controls, and FormShow
 * fills in captions and warehouses from the database. Both actions, printing and the partner
 * datasheets, start from a keres() snapshot and stop if no warehouse is ticked. Printing then runs
 * the list and hands its report over, while the datasheets are left wholly to the list object. The
 * datasheet action is enabled only while the partner-and-item kind is chosen.
 */
#include "analyses/window/felvasarlas_osszesites_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

// The base class is constructed first, so m_conn is already set when the list object receives it.
Tfelvasarlas_osszesites_listaForm::Tfelvasarlas_osszesites_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TListaSzuroAblak(dm, parent, conn)
    , m_lista(std::make_unique<FelvasarlasLista>(m_conn))
{
    setObjectName(QStringLiteral("felvasarlas_osszesites_listaForm"));
    setWindowTitle(QStringLiteral("Felvásárlás összesítő"));
    listaLablec(m_lista->report());

    const KetHasab h = ketHasab();
    QVBoxLayout* left = h.bal;
    QVBoxLayout* right = h.jobb;
    QFormLayout* form = h.urlap;
    Edit_tetel_kod = new QLineEdit(this);
    Edit_tetel_kod->setObjectName(QStringLiteral("Edit_tetel_kod"));
    Edit_tetel_kod->setReadOnly(true);
    form->addRow(QStringLiteral("Tétel:"), Edit_tetel_kod);
    ListBox_partner_nev = m_partnerek.lista(this, this);
    form->addRow(QStringLiteral("Partner:"), ListBox_partner_nev);
    datumSzuroEpit(this, form);
    // The category names are not known yet, so the captions are built from empty ones and replaced
    // in FormShow.
    RadioGroup_Lista = addRadioGroup(this, left, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_Lista"),
                                     felvasarlasFajtaFeliratok({}));
    CheckListBox_raktar_kod = addCheckList(this, right, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    fajtaSzuroEpit(this, right, true);
    Edit_tetel_kod->installEventFilter(this);

    listaAkciok();
    // This has to come before the button row and the connect below, since both use partner_iso.
    addWindowAction(partner_iso, "partner_iso", QStringLiteral("A partner-ISO adatlap feltöltése"));
    addGombsor(this, h.kulso, {Nyomtatas, partner_iso, Segitseg, Kilepes});
    connect(partner_iso, &QAction::triggered, this, guarded([this] { partner_iso_(); }));
    // The datasheets come only from the partner-and-item kind.
    partner_iso->setEnabled(false);
    // A change of kind raises the signal twice, for the button going off and for the one coming
    // on. The handler therefore ignores its arguments and asks the group which kind is now
    // checked.
    connect(RadioGroup_Lista, &QButtonGroup::idToggled, this,
            [this](int, bool) { partner_iso->setEnabled(RadioGroup_Lista->checkedId() == kPartnerTetelFajta); });
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    resize(513, 476);
    FormCreate();
}

Tfelvasarlas_osszesites_listaForm::~Tfelvasarlas_osszesites_listaForm() = default;

// Refreshes what comes from the database and empties the partner list. The item, the period and
// the list kind are not reset here, so they carry over to the next showing.
void Tfelvasarlas_osszesites_listaForm::FormShow()
{
    if (!m_conn) return;
    const QStringList fajtak = analizisBeallitasok(*m_conn).fajtaNevek;
    // An empty result leaves the names from before; otherwise the array must have room for each
    // name returned.
    for (int i = 0; i < fajtak.size(); ++i) m_fajtaNevek[size_t(i)] = fajtak[i];
    const QStringList caps = felvasarlasFajtaFeliratok(m_fajtaNevek);
    // The caption's index is the button's id, and a caption without a button is skipped.
    for (int i = 0; i < caps.size(); ++i)
        if (QAbstractButton* b = RadioGroup_Lista->button(i)) b->setText(caps[i]);
    fajtaNevek();
    Raktarak = raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, nullptr);
    m_partnerek.torol();
}

FelvasarlasKeres Tfelvasarlas_osszesites_listaForm::keres() const
{
    FelvasarlasKeres k;
    k.fajta = RadioGroup_Lista->checkedId();
    // A reference into k, so the lines below fill the filter that is returned. Fields not set here
    // keep their defaults.
    ErtekesitesSzuro& sz = k.szuro;
    m_datum.kitolt(sz);
    sz.raktarak = jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    sz.tetelKod = TetelKod;
    sz.tetelNev = Edit_tetel_kod->text();
    sz.partnerKodok = m_partnerek.kodok;
    sz.partnerNevek = m_partnerek.nevek;
    fajtaSzuro(sz);
    return k;
}

// Shared check of both actions: it shows the message itself, so the callers only have to return.
bool Tfelvasarlas_osszesites_listaForm::raktarVan(const FelvasarlasKeres& k)
{
    if (k.szuro.vanJeloltRaktar()) return true;
    IniFunct::ShowBox(nincsRaktarUzenet(), IniFunct::DialogCaption());
    return false;
}

// The same snapshot is checked and run. The list must run before the handover, which passes on its
// report and query; the band names are the defaults of listaRiportAtad().
void Tfelvasarlas_osszesites_listaForm::Nyomtatas_()
{
    const FelvasarlasKeres k = keres();
    if (!raktarVan(k)) return;
    m_lista->run(k, felvasarlasFajtaFeliratok(m_fajtaNevek));
    listaRiportAtad(m_lista->report(), m_lista->query(), 94);
}

// Passes on the current user's id and name with the request, and hands no report to the list
// engine.
void Tfelvasarlas_osszesites_listaForm::partner_iso_()
{
    const FelvasarlasKeres k = keres();
    if (!raktarVan(k)) return;
    m_lista->isoAdatlapok(k, IniFunct::MainTable.UserId, IniFunct::MainTable.UserNev);
}

void Tfelvasarlas_osszesites_listaForm::PartnerValasztas()
{
    m_partnerek.valaszt(m_conn);
}

void Tfelvasarlas_osszesites_listaForm::TetelValasztas()
{
    tetelValaszt(m_conn, TetelKod, Edit_tetel_kod);
}

bool Tfelvasarlas_osszesites_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ListBox_partner_nev) {
        bool handled = false;
        guarded([&] { handled = m_partnerek.billentyu(key, m_conn); })();
        // A key the partner list does not use goes on to the checks below and finally to the base
        // class.
        if (handled) return true;
    }
    if (watched == Edit_tetel_kod) {
        if (key == Qt::Key_F2) {
            guarded([this] { TetelValasztas(); })();
            return true;
        }
        // The edit is read-only and would ignore Delete, so code and text are cleared here
        // together; 0 stands for no item.
        if (key == Qt::Key_Delete) {
            TetelKod = 0;
            Edit_tetel_kod->clear();
            return true;
        }
    }
    if (fajtaBillentyu(watched, key)) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
