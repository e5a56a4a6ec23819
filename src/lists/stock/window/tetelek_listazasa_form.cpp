/*
 * Builds the stock list window and turns the state of its widgets into one KeszletKeres, which
 * KeszletLista runs. The constructor creates the widgets once; FormShow then reloads the captions,
 * category names and warehouses and puts the radio groups back to their defaults.
 * RadioGroup_ListaClick keeps the dependent widgets in step with the chosen list kind, and keres()
 * reads the state it leaves. Nyomtatas_ runs the request and hands over the report unless the run
 * is refused. The pickers are reached from their buttons and, through eventFilter, from the
 * keyboard.
 */
#include "lists/stock/window/tetelek_listazasa_form.h"


#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/fajta_billentyu.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/master_editor.h"
#include "lists/stock/window/lista_reszek.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

// The base class gets the object name and title, while the statements live in m_lista. FormCreate
// comes last, when the widgets it may meet already exist. Nothing here loads warehouses or
// category names; that waits for FormShow.
TTetelek_listazasaForm::TTetelek_listazasaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : RaktarListaForm(dm, parent, conn, QStringLiteral("Tetelek_listazasaForm"), QStringLiteral("Készlet lista"))
    , m_lista(std::make_unique<KeszletLista>(conn))
{
    using namespace analyses;
    // One report per list kind, 0 to 3, the same numbers RadioGroup_Lista uses; a fifth kind needs
    // this bound raised too.
    for (int lista = 0; lista < 4; ++lista) lablec(m_lista->report(lista));

    auto [outer, top, left] = analyses::ablakKeret(this);
    auto* datumSor = new QHBoxLayout;
    datumSor->addWidget(new QLabel(QStringLiteral("Elszámolás dátuma:"), this));
    // The date starts from the server when there is a connection, so a wrong clock on the
    // workstation does not shift it; without one the local date has to do.
    DateTimePicker_datum = datumMezo(this, QStringLiteral("DateTimePicker_datum"),
                                     m_conn ? szerverDatum(*m_conn) : QDate::currentDate());
    datumSor->addWidget(DateTimePicker_datum);
    datumSor->addStretch();
    left->addLayout(datumSor);
    CheckListBox_raktar_kod = addCheckList(this, left, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    // The position of a caption is its meaning: the checked id goes into the request as a number
    // and RadioGroup_ListaClick compares it with 1, 2 and 3. Reordering the captions changes which
    // list is made.
    RadioGroup_Lista = addRadioGroup(this, left, QStringLiteral(" LISTA FAJTA "), QStringLiteral("RadioGroup_Lista"),
                                     listaFajtaFeliratok());
    RadioGroup_Teljesseg = addRadioGroup(this, left, QStringLiteral(" TELJESSÉG "), QStringLiteral("RadioGroup_Teljesseg"),
                                         teljessegFeliratok());

    auto* middle = new QVBoxLayout;
    top->addLayout(middle);
    RadioGroup_ertekelesmod = ertekelesCsoport(this, middle, ertekelesmodFeliratok());
    RadioGroup_teteltipus = tetelTipusCsoport(this, middle, tetelTipusFeliratok());
    RadioGroup_engkot = engedelyCsoport(this, middle);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    // Buttons 1 to 3 carry the captions of sor2, sor3 and sor4 as known now; FormShow writes them
    // again from the same members.
    RadioGroup_sorrend = addRadioGroup(this, right, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                                       {QStringLiteral("Megnevezés"), m_sor2Cim, m_sor3Cim, m_sor4Cim});
    auto* szurok = new QGridLayout;
    right->addLayout(szurok);
    auto* fajtaDoboz = new QVBoxLayout;
    fajtaSzuroSor(this, fajtaDoboz, m_fajtak, CheckBox_fajta, Edit_Fajta, 2, [this] { FajtaValasztas(); });
    // The category box covers rows 0 and 1 across all three columns, which is why the partner row
    // below starts at row 2.
    szurok->addLayout(fajtaDoboz, 0, 0, 2, 3);
    Edit_partner_kod = kodMezo(this, QStringLiteral("Edit_partner_kod"));
    QPushButton* partnerGomb =
        valasztoGomb(this, QStringLiteral("SpeedButton_Partner"), QStringLiteral("Partner törzs"), [this] { PartnerValasztas(); });
    szurok->addWidget(new QLabel(QStringLiteral("Jellemző beszállító:"), this), 2, 0);
    szurok->addWidget(Edit_partner_kod, 2, 1);
    szurok->addWidget(partnerGomb, 2, 2);
    Edit_fokonyviszam = kodMezo(this, QStringLiteral("Edit_fokonyviszam"));
    QPushButton* fokonyvGomb =
        valasztoGomb(this, QStringLiteral("SpeedButton_fokonyviszam"), QString(), [this] { FokonyviszamValasztas(); });
    szurok->addWidget(new QLabel(QStringLiteral("Főkönyvi szám:"), this), 3, 0);
    szurok->addWidget(Edit_fokonyviszam, 3, 1);
    szurok->addWidget(fokonyvGomb, 3, 2);
    ComboBox_hasznalatban = new QComboBox(this);
    ComboBox_hasznalatban->setObjectName(QStringLiteral("ComboBox_hasznalatban"));
    ComboBox_hasznalatban->addItems(statuszFeliratok());
    szurok->addWidget(new QLabel(QStringLiteral("Státusz:"), this), 4, 0);
    szurok->addWidget(ComboBox_hasznalatban, 4, 1);
    ComboBox_fajtankent = new QComboBox(this);
    ComboBox_fajtankent->setObjectName(QStringLiteral("ComboBox_fajtankent"));
    szurok->addWidget(new QLabel(QStringLiteral("Fajta:"), this), 5, 0);
    szurok->addWidget(ComboBox_fajtankent, 5, 1);

    CheckBox_rendelt = new QCheckBox(QStringLiteral("Rendelés alatt álló tételek beszámítása a szükségletszámításba"), this);
    CheckBox_rendelt->setObjectName(QStringLiteral("CheckBox_rendelt"));
    CheckBox_rendelt->setChecked(true);
    CheckBox_foglalt = new QCheckBox(QStringLiteral("Visszaigazolt (foglalt) tételek beszámítása a szükségletszámításba"), this);
    CheckBox_foglalt->setObjectName(QStringLiteral("CheckBox_foglalt"));
    CheckBox_foglalt->setChecked(true);
    CheckBox_egyedi = new QCheckBox(QStringLiteral("Egyed azonosítók és egyedazonosítónkénti mennyiségek a listában"), this);
    CheckBox_egyedi->setObjectName(QStringLiteral("CheckBox_egyedi"));
    for (QCheckBox* c : {CheckBox_rendelt, CheckBox_foglalt, CheckBox_egyedi}) outer->addWidget(c);

    // idClicked comes only from a user's click, not from setChecked, so code that checks a button
    // of this group must call RadioGroup_ListaClick itself, as FormShow does.
    connect(RadioGroup_Lista, &QButtonGroup::idClicked, this, guarded([this] { RadioGroup_ListaClick(); }));

    listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { Nyomtatas_(); });
    resize(778, 494);
    FormCreate();
}

TTetelek_listazasaForm::~TTetelek_listazasaForm() = default;

// Without a connection the window keeps what the constructor gave it. Otherwise the choices are
// reset here, but PartnerKod is kept and only its displayed name is read again. The date and the
// ledger number are not touched by this method.
void TTetelek_listazasaForm::FormShow()
{
    if (!m_conn) return;
    // Read before the captions and names below are used; the category level names and the price
    // record mode both come from this one copy.
    const analyses::AnalizisBeallitasok b = beallitasok();
    RadioGroup_sorrend->button(1)->setText(m_sor2Cim);
    RadioGroup_sorrend->button(2)->setText(m_sor3Cim);
    RadioGroup_sorrend->button(3)->setText(m_sor4Cim);
    m_fajtaSzintNevek = b.fajtaNevek;
    ComboBox_fajtankent->clear();
    ComboBox_fajtankent->addItems(m_fajtaSzintNevek);
    ComboBox_fajtankent->setCurrentIndex(0);
    ComboBox_fajtankent->setEnabled(false);

    // The valuation group is left out because ertekelesmodok sets it up below.
    for (QButtonGroup* g : {RadioGroup_Lista, RadioGroup_Teljesseg, RadioGroup_teteltipus, RadioGroup_engkot, RadioGroup_sorrend})
        g->button(0)->setChecked(true);
    // Brings the dependent widgets into line with list kind 0 just checked: completeness, order
    // and the individual identifiers become available, the category level does not.
    RadioGroup_ListaClick();
    // Without the purchase-price right only retail values are shown.
    ertekelesmodok(RadioGroup_ertekelesmod, qBound(0, b.arnyilvantartasModja, 2));

    // The category filter starts empty and switched off; the code is reset before fajtaNevek so
    // that the names shown belong to it.
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    CheckBox_fajta->setChecked(false);
    Edit_partner_kod->setText(analyses::kodNev(m_conn, analyses::KodNev::Partner, PartnerKod));
    ComboBox_hasznalatban->setCurrentIndex(1);
    Raktarak = analyses::raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, m_dm);
}

// Applies the rules between the list kinds and the other choices. Kinds 0 and 1 allow an order and
// individual identifiers, kinds 0 to 2 a completeness choice, and kind 3 alone a category level.
void TTetelek_listazasaForm::RadioGroup_ListaClick()
{
    const int lista = RadioGroup_Lista->checkedId();
    for (QAbstractButton* b : RadioGroup_Teljesseg->buttons()) b->setEnabled(lista <= 2);
    // Kind 3 works with completeness 1 only, and the disabled group still shows it. Going back to
    // another kind enables the group but leaves button 1 checked.
    if (lista == 3) RadioGroup_Teljesseg->button(1)->setChecked(true);
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(lista <= 1);
    ComboBox_fajtankent->setEnabled(lista == 3);
    CheckBox_egyedi->setEnabled(lista <= 1);
    // Cleared at every click, even on the kind already chosen, so the identifiers have to be asked
    // for again.
    CheckBox_egyedi->setChecked(false);
}

// A snapshot of the window with no side effects. Radio ids and combo indexes are passed on as
// plain numbers, so their meaning rests on the caption order.
KeszletKeres TTetelek_listazasaForm::keres() const
{
    KeszletKeres k;
    k.datum = DateTimePicker_datum->date();
    k.raktarak = analyses::jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    k.lista = RadioGroup_Lista->checkedId();
    k.ertekelesmod = RadioGroup_ertekelesmod->checkedId();
    k.teljesseg = RadioGroup_Teljesseg->checkedId();
    k.teteltipus = RadioGroup_teteltipus->checkedId();
    k.engkot = RadioGroup_engkot->checkedId();
    k.sorrend = RadioGroup_sorrend->checkedId();
    analyses::fajtaSzuroKitolt(k, CheckBox_fajta, FajtaKod, Edit_Fajta);
    k.partnerKod = PartnerKod;
    k.partnerNev = Edit_partner_kod->text();
    k.fokonyviszam = Edit_fokonyviszam->text();
    k.statusz = ComboBox_hasznalatban->currentIndex();
    // Levels count from 1 while the combo counts from 0: the first entry gives 1, and an empty
    // combo, whose index is -1, gives 0.
    k.fajtaSzint = ComboBox_fajtankent->currentIndex() + 1;
    k.rendelt = CheckBox_rendelt->isChecked();
    k.foglalt = CheckBox_foglalt->isChecked();
    // The tick counts only while the box is enabled, so kinds 2 and 3 cannot carry it into the
    // request.
    k.egyedi = CheckBox_egyedi->isChecked() && CheckBox_egyedi->isEnabled();
    k.beszerzesiAr = m_beszerzesiAr;
    k.sor2Cim = m_sor2Cim;
    k.sor3Cim = m_sor3Cim;
    k.sor4Cim = m_sor4Cim;
    k.fajtaSzintNevek = m_fajtaSzintNevek;
    return k;
}

// The request is taken once, so the run and the report number chosen by reportSzam speak of the
// same list kind even if a widget changes meanwhile.
void TTetelek_listazasaForm::Nyomtatas_()
{
    const KeszletKeres k = keres();
    QString refusal;
    analyses::homokoraAlatt([&] { refusal = m_lista->run(k); });
    // A refusal ends here, before any report is handed over; the warehouse list is passed along as
    // the widget concerned.
    if (analyses::elutasit(refusal, CheckListBox_raktar_kod)) return;
    analyses::listaRiportAtad(m_lista->report(), m_lista->query(), reportSzam(k.lista));
}

void TTetelek_listazasaForm::PartnerValasztas()
{
    if (partnerValaszt(m_conn, PartnerKod, Edit_partner_kod)) Edit_partner_kod->setFocus();
}

// Opens the picker with the number already typed as its preset. A cancelled pick leaves the edit
// and the focus as they were.
void TTetelek_listazasaForm::FokonyviszamValasztas()
{
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("fokonyviszam"), Edit_fokonyviszam->text());
    const pick::PickResult r = pick::FokonyviszamPicker::pick(req);
    if (!r.picked()) return;
    const QString szam = r.extras.value(QStringLiteral("fokonyviszam")).toString();
    // The number given among the extras is preferred; when it is missing or empty, the picked code
    // itself is written.
    Edit_fokonyviszam->setText(szam.isEmpty() ? r.KivalasztottKod : szam);
    Edit_fokonyviszam->setFocus();
}

// Offers the event to the category, partner and ledger edits in turn. Returning true stops it
// there, so a handled key does not also act inside the edit; anything else goes on to LumaroForm.
bool TTetelek_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (analyses::fajtaBillentyu(watched, event, Edit_Fajta, [this] { FajtaValasztas(); })) return true;
    // The partner edit shows the name of "no partner" when cleared.
    const auto partnerTorol = [this] {
        // The code and the text change together, because keres() sends both.
        PartnerKod = 0;
        Edit_partner_kod->setText(analyses::kodNev(m_conn, analyses::KodNev::Partner, 0));
    };
    if (watched == Edit_partner_kod && analyses::keresoBillentyu(event, [this] { PartnerValasztas(); }, partnerTorol))
        return true;
    if (watched == Edit_fokonyviszam
        && analyses::keresoBillentyu(event, [this] { FokonyviszamValasztas(); }, [this] { Edit_fokonyviszam->clear(); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists
