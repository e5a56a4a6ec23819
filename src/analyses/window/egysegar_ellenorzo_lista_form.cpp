/*
 * Builds and runs the price-check list window: its controls collect a price kind, limits, item
 * choices, an order, warehouses and categories, and the list object turns them into a query and a
 * report. The constructor lays the controls out once; FormShow resets most of them, reads captions
 * and warehouses from the database and records in m_lathato whether printing is permitted.
 * Printing takes a snapshot through keres(), which the list object either refuses with a text or
 * runs, and then hands over the report with its query. EgysegarKod keeps the chosen price kind
 * between showings, while the edit shows its name.
 */
#include "analyses/window/egysegar_ellenorzo_lista_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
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

TEgysegar_ellenorzo_listaForm::TEgysegar_ellenorzo_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TListaSzuroAblak(dm, parent, conn)
    , m_lista(std::make_unique<EgysegarEllenorzo>(m_conn))
{
    setObjectName(QStringLiteral("Egysegar_ellenorzo_listaForm"));
    setWindowTitle(QStringLiteral("Egységár ellenőrző lista"));
    listaLablec(m_lista->report());

    const KetHasab h = ketHasab();
    QVBoxLayout* left = h.bal;
    QVBoxLayout* right = h.jobb;
    QFormLayout* form = h.urlap;
    keresoSor(this, form, Edit_Egysegar, QStringLiteral("Edit_Egysegar"), QStringLiteral("SpeedButton_Egysegar"),
              QStringLiteral("Egységár:"), [this] { EgysegarValasztas(); });
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    auto* hatar = new QHBoxLayout;
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) {
        // The range has to be widened before FormShow sets the limits: a QSpinBox starts with 0 to
        // 99, so -99999 would be clamped to 0 and 99999 to 99.
        s->setRange(-99999, 99999);
        hatar->addWidget(s);
    }
    form->addRow(QStringLiteral("Megjelenítési határ:"), hatar);
    RadioGroup_teteltipus = tetelTipusCsoport(this, left, tetelTipusFeliratok());
    RadioGroup_akcios = akciosCsoport(this, left);
    RadioGroup_engkot = engedelyCsoport(this, left);
    // Sor2, Sor3 and Sor4 are placeholders until FormShow puts in the captions from the settings.
    RadioGroup_sorrend = addRadioGroup(this, right, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                                       egysegarSorrendFeliratok(QStringLiteral("Sor2"), QStringLiteral("Sor3"),
                                                                QStringLiteral("Sor4")));
    RadioGroup_ertekelesmod = ertekelesCsoport(this, right, {QStringLiteral("Mérlegelt átlagáron")});
    // The single valuation mode is shown but cannot be changed, and keres() does not pass it on.
    RadioGroup_ertekelesmod->button(0)->setEnabled(false);
    CheckListBox_raktar_kod = addCheckList(this, right, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    fajtaSzuroEpit(this, right, false);

    listaAkciok(397);
    addGombsor(this, h.kulso, {Nyomtatas, Segitseg, Kilepes});
    resize(771, 346);
    FormCreate();
}

TEgysegar_ellenorzo_listaForm::~TEgysegar_ellenorzo_listaForm() = default;

void TEgysegar_ellenorzo_listaForm::FormShow()
{
    if (!m_conn) return;
    SpinEdit1->setValue(-99999);
    SpinEdit2->setValue(99999);
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    CheckBox_fajta->setChecked(false);
    for (QButtonGroup* g : {RadioGroup_teteltipus, RadioGroup_akcios, RadioGroup_engkot, RadioGroup_sorrend})
        g->button(0)->setChecked(true);
    const QStringList sorok = analizisBeallitasok(*m_conn).tetelNevsorok;
    // The captions are read by index, so an empty list must skip this block; the members then keep
    // what they held before.
    if (!sorok.isEmpty()) {
        m_sor2Cim = sorok[0];
        m_sor3Cim = sorok[1];
        m_sor4Cim = sorok[2];
    }
    const QStringList orders = egysegarSorrendFeliratok(m_sor2Cim, m_sor3Cim, m_sor4Cim);
    // Button 0 keeps its caption from the constructor, because only orders 1 to 3 are named after
    // the name lines.
    for (int i = 1; i < 4; ++i) RadioGroup_sorrend->button(i)->setText(orders[i]);
    // The name is looked up again from the kept code, so code and text agree at each showing.
    Edit_Egysegar->setText(kodNev(m_conn, KodNev::Egysegar, EgysegarKod));

    const bool lathato = beszerzesiArLathato(*m_conn);
    Raktarak = raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, nullptr);
    m_lathato = lathato;
    // Closing is put off by 100 ms so that FormShow can return first. With this as the timer's
    // context, the call is dropped if the window is destroyed in the meantime.
    if (!m_lathato) {
        IniFunct::ShowBox(jogosultsagHianyUzenet(), IniFunct::DialogCaption());
        QTimer::singleShot(100, this, [this] { reject(); });
    }
}

// Copies the state of the controls into a plain request. The limits go over as entered, with no
// check here that the lower one is below the upper.
EgysegarKeres TEgysegar_ellenorzo_listaForm::keres() const
{
    EgysegarKeres k;
    k.egysegarKod = EgysegarKod;
    k.egysegarNev = Edit_Egysegar->text();
    k.raktarak = jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    k.also = SpinEdit1->value();
    k.felso = SpinEdit2->value();
    k.teteltipus = RadioGroup_teteltipus->checkedId();
    k.akcios = RadioGroup_akcios->checkedId();
    k.engkot = RadioGroup_engkot->checkedId();
    k.sorrend = RadioGroup_sorrend->checkedId();
    fajtaSzuroKitolt(k, CheckBox_fajta, FajtaKod, Edit_Fajta);
    k.sor2Cim = m_sor2Cim;
    k.sor3Cim = m_sor3Cim;
    k.sor4Cim = m_sor4Cim;
    return k;
}

void TEgysegar_ellenorzo_listaForm::Nyomtatas_()
{
    // The window stays open for a moment after FormShow has refused, so printing has to test the
    // flag as well.
    if (!m_lathato) {
        IniFunct::ShowBox(jogosultsagHianyUzenet(), IniFunct::DialogCaption());
        return;
    }
    const QString refusal = m_lista->run(keres());
    // An empty-warehouse refusal is tied to the warehouse list, and other refusals to the price
    // kind edit. The query is handed over only when elutasit() returns false.
    if (elutasit(refusal, refusal == raktarKellUzenet() ? static_cast<QWidget*>(CheckListBox_raktar_kod) : Edit_Egysegar))
        return;
    listaRiportAtad(m_lista->report(), m_lista->query(), 20, QStringLiteral("HeaderBand"), QStringLiteral("QRBand_Detail"),
                    QStringLiteral("QRBand_Summary"));
}

void TEgysegar_ellenorzo_listaForm::EgysegarValasztas()
{
    if (kodValaszt<pick::EgysegarPicker>(m_conn, KodNev::Egysegar, EgysegarKod, Edit_Egysegar)) Edit_Egysegar->setFocus();
}

bool TEgysegar_ellenorzo_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_Egysegar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // The picker runs inside guarded(), and returning true keeps F2 from reaching the edit.
        guarded([this] { EgysegarValasztas(); })();
        return true;
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
