/*
 * Holds what the customer and supplier register windows have in common: building the shared
 * controls, keeping them consistent and copying them into a filter. A derived constructor calls
 * datumok, creates its look-up edits, then calls valasztok and gombsor; until then the control
 * pointers are null. Clicks in the two radio groups run ListaFajtaValasztas and SorrendValasztas,
 * which adjust the switches that depend on them. szuroAlap reads the controls without null checks,
 * so it needs the whole panel built.
 */
#include "analyses/registers/window/szamla_nyilv_ablak.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/registers/window/szamla_datumok.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_env.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

SzamlaNyilvantartasForm::SzamlaNyilvantartasForm(TDM& dm, QWidget* parent, platform::db::Connection* conn, const QString& name,
                                                 const QString& title)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(name);
    setWindowTitle(title);
}

SzamlaNyilvantartasForm::~SzamlaNyilvantartasForm() = default;

void SzamlaNyilvantartasForm::datumok(QFormLayout* form, const QString& bizonylatCimke)
{
    const SzamlaDatumok d = szamlaDatumok(this, form, bizonylatCimke);
    RadioButton_szamlakelte = d.RadioButton_szamlakelte;
    RadioButton_teljdatum = d.RadioButton_teljdatum;
    DateTimePicker1 = d.DateTimePicker1;
    DateTimePicker2 = d.DateTimePicker2;
    DateTimePicker3 = d.DateTimePicker3;
    DateTimePicker4 = d.DateTimePicker4;
    DateTimePicker5 = d.DateTimePicker5;
    CheckBox_lejart = d.CheckBox_lejart;
}

void SzamlaNyilvantartasForm::valasztok(QVBoxLayout* outer, const QStringList& fajtak, const QStringList& sorrendek,
                                        std::initializer_list<Kapcsolo> kapcsolok)
{
    auto* also = new QHBoxLayout;
    outer->addLayout(also);
    auto* bal = new QVBoxLayout;
    also->addLayout(bal);
    RadioGroup_Lista = addRadioGroup(this, bal, QStringLiteral(" LISTA FAJTA "), QStringLiteral("RadioGroup_Lista"), fajtak);
    RadioGroup_sorrend = addRadioGroup(this, bal, QStringLiteral(" SORREND "), QStringLiteral("RadioGroup_sorrend"), sorrendek);
    auto* egyeb = new QGroupBox(QStringLiteral(" EGYÉB "), this);
    also->addWidget(egyeb);
    auto* ev = new QVBoxLayout(egyeb);
    // Each entry carries the address of the window's own pointer, so the new box is stored
    // straight into that member; the boxes appear in the order of the list.
    for (const Kapcsolo& k : kapcsolok) {
        *k.box = new QCheckBox(k.caption, egyeb);
        (*k.box)->setObjectName(QLatin1String(k.name));
        ev->addWidget(*k.box);
    }
    ev->addStretch();
    // idClicked comes from a click or click(), not from setChecked, so code that ticks a button
    // with setChecked must call the handler itself.
    connect(RadioGroup_Lista, &QButtonGroup::idClicked, this, [this](int id) { ListaFajtaValasztas(id); });
    connect(RadioGroup_sorrend, &QButtonGroup::idClicked, this, [this](int id) { SorrendValasztas(id); });
}

void SzamlaNyilvantartasForm::gombsor(QVBoxLayout* outer)
{
    using platform::ui::guarded;
    listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
}

void SzamlaNyilvantartasForm::datumAlaphelyzet()
{
    const QDate kezdet(2000, 1, 1);
    const QDate veg = IniFunct::YearEnd(QDate::currentDate());
    // Pickers 1 and 3 start the payment and document ranges, 2 and 4 end them.
    for (QDateTimeEdit* e : {DateTimePicker1, DateTimePicker3}) e->setDate(kezdet);
    for (QDateTimeEdit* e : {DateTimePicker2, DateTimePicker4}) e->setDate(veg);
    DateTimePicker5->setDateTime(QDateTime::currentDateTime());
    CheckBox_lejart->setChecked(true);
}

void SzamlaNyilvantartasForm::listaFajtaAlap(int kind)
{
    // szuroAlap reads the tick even of a disabled box, so a box is unticked as well as disabled.
    // For kind 3 the payments box, the order buttons and the subtotal box are all off; for kind 1
    // only the payments box is.
    CheckBox_penzugyitr->setEnabled(kind == 2);
    if (kind != 2) CheckBox_penzugyitr->setChecked(false);
    RadioGroup_sorrend->button(1)->setChecked(true);
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(kind <= 2);
    CheckBox_partn_reszossz->setEnabled(kind <= 2);
    if (kind > 2) CheckBox_partn_reszossz->setChecked(false);
}

void SzamlaNyilvantartasForm::SorrendValasztas(int order)
{
    // Subtotals need order 1 and a kind up to 2: kind 1 with order 0 disables and clears the box.
    // With kind 3 and order 1 it is only disabled here, as listaFajtaAlap has cleared it already.
    CheckBox_partn_reszossz->setEnabled(order == 1 && RadioGroup_Lista->checkedId() <= 2);
    if (order != 1) CheckBox_partn_reszossz->setChecked(false);
}

void SzamlaNyilvantartasForm::szuroAlap(SzamlaSzuroAlap& sz) const
{
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    sz.datum3 = DateTimePicker3->date();
    sz.datum4 = DateTimePicker4->date();
    sz.datum5 = DateTimePicker5->dateTime();
    sz.teljDatum = RadioButton_teljdatum->isChecked();
    sz.csakLejart = CheckBox_lejart->isChecked();
    sz.PartnerKod = PartnerKod;
    sz.FizetesmodKod = FizetesmodKod;
    sz.devizaNev = Edit_deviza_nev->text().trimmed();
    // checkedId() is -1 when nothing is ticked; the filter then gets 0.
    sz.listaFajta = qMax(0, RadioGroup_Lista->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    sz.penzugyiTr = CheckBox_penzugyitr->isChecked();
    sz.partnerReszossz = CheckBox_partn_reszossz->isChecked();
    sz.megjegyzes = CheckBox_megjegyzes->isChecked();
    sz.partnerNev = Edit_partner_kod->text();
}

} // namespace analyses
