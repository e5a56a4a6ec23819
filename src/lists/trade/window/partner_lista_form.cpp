/*
 * Builds the partner list's filter panel, turns its state into a PartnerListaSzuro and prints from
 * that. A caller may preset some filters with atvesz(), then FormShow() resolves the codes to
 * names and resets part of the choices. NyomtatasExecute() takes one snapshot through szuro() and
 * gives it to PartnerLista, which is run either directly for data sheets or from the callback of
 * the itemised preview. The three look-up filters share an index, 0 group, 1 salesman, 2 ISO
 * status, which kodValaszt(), kodTorol() and eventFilter() must read alike. For these the integer
 * code is the real filter value and the edit only shows its name.
 */
#include "lists/trade/window/partner_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

// Widgets are created in an order that lets later code reach them by position: szuro() and
// FormShow() address list rows and radio buttons by number, so reordering the texts below changes
// what is filtered.
Tpartner_listaForm::Tpartner_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
    , m_lista(std::make_unique<PartnerLista>(&conn))
{
    setObjectName(QStringLiteral("partner_listaForm"));
    setWindowTitle(QStringLiteral("Partner lista"));
    auto* outer = new QVBoxLayout(this);
    // Two columns: the texts, ISO, turnover and tax number on the left, the
    // ticked choices on the right.
    auto* oszlopok = new QHBoxLayout;
    outer->addLayout(oszlopok);
    auto* bal = new QVBoxLayout;
    auto* jobb = new QVBoxLayout;
    oszlopok->addLayout(bal);
    oszlopok->addLayout(jobb);
    auto* form = new QFormLayout;
    bal->addLayout(form);
    // The edit is taken as a reference to the member pointer, so the helper can fill in the member
    // itself.
    const auto szoveg = [this, form](QLineEdit*& e, const char* name, const QString& cim) {
        analyses::szovegSor(this, form, e, QLatin1String(name), cim);
    };
    szoveg(Edit_nev, "Edit_nev", QStringLiteral("Név:"));
    szoveg(Edit_Telepules, "Edit_Telepules", QStringLiteral("Település:"));
    szoveg(Edit_Iszam, "Edit_Iszam", QStringLiteral("Irányítószám:"));
    // The number passed to kodValaszt() must match this field's place in the mezok array of
    // eventFilter(), or the keyboard and the button would work on different codes.
    analyses::keresoSor(this, form, Edit_partner_csoport, QStringLiteral("Edit_partner_csoport"),
                        QStringLiteral("SpeedButton_partner_csoport"), QStringLiteral("Partner csoport:"), [this] { kodValaszt(0); });
    analyses::keresoSor(this, form, Edit_uzletkoto, QStringLiteral("Edit_uzletkoto"), QStringLiteral("SpeedButton_uzletkoto"),
                        QStringLiteral("Üzletkötő:"), [this] { kodValaszt(1); });
    auto* isoBox = new QGroupBox(QStringLiteral(" ISO besorolás "), this);
    auto* isoForm = new QFormLayout(isoBox);
    analyses::keresoSor(this, isoForm, Edit_ISO_statusz, QStringLiteral("Edit_ISO_statusz"), QStringLiteral("SpeedButton_ISO_statusz"),
                        QStringLiteral("ISO Státusz:"), [this] { kodValaszt(2); })
        ->setToolTip(QStringLiteral("Szállítók ISO besorolási státuszai"));
    analyses::szovegSor(isoBox, isoForm, Edit_ISO_minosites, QStringLiteral("Edit_ISO_minosites"), QStringLiteral("ISO minősítés:"));
    analyses::szovegSor(isoBox, isoForm, Edit_ISO_Minosito, QStringLiteral("Edit_ISO_Minosito"), QStringLiteral("Minősítő neve:"));
    bal->addWidget(isoBox);
    auto* sor = new QHBoxLayout;
    jobb->addLayout(sor);
    RadioGroup_sorrend = analyses::addRadioGroup(this, sor, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                                                 partnerListaSorrendek());
    CheckListBox_besorolas = analyses::addCheckList(this, sor, QStringLiteral(" Besorolás "), QStringLiteral("CheckListBox_besorolas"));
    // szuro() reads rows 0 to 4 without checking the count, so partnerTipusNevek() has to supply
    // at least five names.
    for (const QString& t : partnerTipusNevek()) analyses::addCheckItem(CheckListBox_besorolas, t, true);
    auto* sor2 = new QHBoxLayout;
    jobb->addLayout(sor2);
    CheckListBox_statusz = analyses::addCheckList(this, sor2, QStringLiteral(" Státusz "), QStringLiteral("CheckListBox_statusz"));
    // Row order is part of the filter: 0 potential, 1 inactive, 2 active. FormShow() ticks row 2
    // by that number.
    for (const char* t : {"Potenciális", "Inaktív", "Aktív"}) analyses::addCheckItem(CheckListBox_statusz, QString::fromUtf8(t), false);
    RadioGroup_fajta = analyses::addRadioGroup(this, sor2, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_fajta"),
                                               {QStringLiteral("Tételes lista"), QStringLiteral("Adatlap (egész oldalas)")});
    CheckListBox_kiegeszito = analyses::addCheckList(this, jobb, QStringLiteral(" Kiegészítő adatok megjelenítése "),
                                                     QStringLiteral("CheckListBox_kiegeszito"));
    // szuro() maps row 0 to kapcsolattartok, row 1 to cimek and row 2 to iso.
    // ListaFajtaValasztas() relies on the first two being contacts and addresses.
    for (const char* t : {"Kapcsolattartók és adataik", "További megadott címek", "ISO adatok megjelenítése"})
        analyses::addCheckItem(CheckListBox_kiegeszito, QString::fromUtf8(t), false);
    auto* forgBox = new QGroupBox(QStringLiteral(" Forgalom "), this);
    auto* forg = new QHBoxLayout(forgBox);
    CheckBox_forgalom = new QCheckBox(QStringLiteral("Időszakban:"), forgBox);
    CheckBox_forgalom->setObjectName(QStringLiteral("CheckBox_forgalom"));
    DateTimePicker1 = analyses::datumSzerkeszto(this, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = analyses::datumSzerkeszto(this, QStringLiteral("DateTimePicker2"));
    // The default period is counted in days, not as a calendar year: on 1 March 2024 it starts on
    // 2 March 2023, because a leap day lies between.
    DateTimePicker1->setDate(QDate::currentDate().addDays(-365));
    DateTimePicker2->setDate(QDate::currentDate());
    forg->addWidget(CheckBox_forgalom);
    forg->addWidget(DateTimePicker1);
    forg->addWidget(DateTimePicker2);
    auto* forgMod = new QVBoxLayout;
    forg->addLayout(forgMod);
    RadioGroup_forgalom = analyses::addRadioGroup(this, forgMod, QString(), QStringLiteral("RadioGroup_forgalom"),
                                                  {QStringLiteral("nem vásárolt"), QStringLiteral("vásárolt"), QStringLiteral("beszállított")});
    // Button 1 is "vásárolt". FormShow() does not touch the turnover controls, so this default
    // holds only until the user changes it.
    RadioGroup_forgalom->button(1)->setChecked(true);
    bal->addWidget(forgBox);
    CheckBox_adoszam = new QCheckBox(QStringLiteral("Csak adószám hiányos cégek megjelenítése"), this);
    CheckBox_adoszam->setObjectName(QStringLiteral("CheckBox_adoszam"));
    auto* adoBox = new QGroupBox(QStringLiteral(" Adószám "), this);
    (new QVBoxLayout(adoBox))->addWidget(CheckBox_adoszam);
    bal->addWidget(adoBox);
    // idClicked comes from user clicks, not from setChecked(), which is why FormShow() has to call
    // ListaFajtaValasztas() itself.
    connect(RadioGroup_fajta, &QButtonGroup::idClicked, this, [this](int id) { ListaFajtaValasztas(id); });
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); });
    resize(760, 555);
    FormCreate();
}

Tpartner_listaForm::~Tpartner_listaForm() = default;

// Stores the group and ISO status as codes only; their edits stay as they were until kodNevek()
// runs in FormShow(). Call it before the form is shown. The postcode, salesman and ISO assessor
// keep their earlier values.
void Tpartner_listaForm::atvesz(const QString& nev, const QString& telepules, const QString& isoMinosites, int csoportKod,
                                int isoStatuszKod)
{
    Edit_nev->setText(nev);
    Edit_Telepules->setText(telepules);
    Edit_ISO_minosites->setText(isoMinosites);
    PartnerCsoportKod = csoportKod;
    IsoStatuszKod = isoStatuszKod;
}

// Resets order, list kind, categories and statuses at each showing. Texts, codes, the turnover
// period and the tax number tick are left alone, so what atvesz() set survives.
void Tpartner_listaForm::FormShow()
{
    kodNevek();
    RadioGroup_sorrend->button(0)->setChecked(true);
    RadioGroup_fajta->button(0)->setChecked(true);
    ListaFajtaValasztas(0);
    for (int i = 0; i < CheckListBox_besorolas->count(); ++i) CheckListBox_besorolas->item(i)->setCheckState(Qt::Checked);
    // Only row 2, the active partners, starts ticked.
    for (int i = 0; i < CheckListBox_statusz->count(); ++i)
        CheckListBox_statusz->item(i)->setCheckState(i == 2 ? Qt::Checked : Qt::Unchecked);
}

// Reads the three names again from the database by code, so an edit cannot keep the name of a code
// that has since changed.
void Tpartner_listaForm::kodNevek()
{
    Edit_partner_csoport->setText(partnerKodNev(m_conn, PartnerKodTabla::Csoport, PartnerCsoportKod));
    Edit_uzletkoto->setText(partnerKodNev(m_conn, PartnerKodTabla::Uzletkoto, UzletkotoKod));
    Edit_ISO_statusz->setText(partnerKodNev(m_conn, PartnerKodTabla::IsoStatusz, IsoStatuszKod));
}

// With kind 1 the box is locked and rows 0 and 1 are ticked; szuro() still reads the ticks of a
// disabled list. The ISO row keeps its state, and going back to kind 0 unlocks the box without
// removing the forced ticks.
void Tpartner_listaForm::ListaFajtaValasztas(int fajta)
{
    // The data sheet always shows contacts and addresses.
    CheckListBox_kiegeszito->setEnabled(fajta == 0);
    if (fajta == 1)
        for (int i = 0; i < 2; ++i) CheckListBox_kiegeszito->item(i)->setCheckState(Qt::Checked);
}

// Copies the panel into a plain value, so a running list does not depend on later edits. Codes
// travel with their displayed names.
PartnerListaSzuro Tpartner_listaForm::szuro() const
{
    PartnerListaSzuro sz;
    sz.nev = Edit_nev->text();
    sz.telepules = Edit_Telepules->text();
    sz.iszam = Edit_Iszam->text();
    sz.csoportKod = PartnerCsoportKod;
    sz.uzletkotoKod = UzletkotoKod;
    sz.isoStatuszKod = IsoStatuszKod;
    sz.csoportNev = Edit_partner_csoport->text();
    sz.uzletkotoNev = Edit_uzletkoto->text();
    sz.isoStatuszNev = Edit_ISO_statusz->text();
    sz.isoMinosites = Edit_ISO_minosites->text();
    sz.isoMinosito = Edit_ISO_Minosito->text();
    // checkedId() is -1 when no button is checked; qMax turns that into 0, the first choice. The
    // other two radio groups are read the same way.
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    for (int i = 0; i < 5; ++i) sz.tipusok[size_t(i)] = CheckListBox_besorolas->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < 3; ++i) sz.statuszok[size_t(i)] = CheckListBox_statusz->item(i)->checkState() == Qt::Checked;
    sz.forgalom = CheckBox_forgalom->isChecked();
    sz.forgalom1 = DateTimePicker1->date();
    sz.forgalom2 = DateTimePicker2->date();
    sz.forgalomMod = qMax(0, RadioGroup_forgalom->checkedId());
    sz.adoszamHiany = CheckBox_adoszam->isChecked();
    sz.fajta = qMax(0, RadioGroup_fajta->checkedId());
    sz.kapcsolattartok = CheckListBox_kiegeszito->item(0)->checkState() == Qt::Checked;
    sz.cimek = CheckListBox_kiegeszito->item(1)->checkState() == Qt::Checked;
    sz.iso = CheckListBox_kiegeszito->item(2)->checkState() == Qt::Checked;
    // This restriction comes from the logged-in user, not from a control on the panel.
    sz.csakSajatPartnerek = csakSajatPartnerek(m_conn, IniFunct::MainTable.UserId);
    sz.userKod = IniFunct::MainTable.UserKod;
    return sz;
}

// Kind 1 runs the query here and previews at once. Kind 0 leaves the run to a callback given to
// the preview helper.
void Tpartner_listaForm::NyomtatasExecute()
{
    const PartnerListaSzuro sz = szuro();
    if (sz.fajta == 1) {
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The destructor restores the cursor even if run() throws. The inner block ends before
            // PreviewModal(), so the wait cursor is gone when the preview opens.
            struct Vissza {
                ~Vissza() { QApplication::restoreOverrideCursor(); }
            } vissza;
            m_lista->run(sz);
        }
        m_lista->adatlapReport().PreviewModal();
        return;
    }
    // The callback holds sz by reference, so it may be called only while this method is still
    // running.
    analyses::elonezetAtad(m_lista->listaReport(), m_lista->PartnerZQuery(), PartnerLista::reportNumber(), m_footer,
                           [this, &sz] { m_lista->run(sz); });
}

// Opens the picker that belongs to the index and stores its answer in the matching code.
void Tpartner_listaForm::kodValaszt(int melyik)
{
    pick::PickRequest req;
    // Pointing at the member lets one path serve all three filters: melyik 1 reads UzletkotoKod as
    // the picker's starting code and later writes the choice back to it.
    int* kod = melyik == 0 ? &PartnerCsoportKod : melyik == 1 ? &UzletkotoKod : &IsoStatuszKod;
    req.KeresettKod = *kod;
    const pick::PickResult r = melyik == 0   ? pick::PartnerCsoportPicker::pick(req)
                               : melyik == 1 ? pick::UzletkotoPicker::pick(req)
                                             : pick::IsoStatuszPicker::pick(req);
    // Leaving the picker without a choice keeps the old code and name.
    if (!r.picked()) return;
    *kod = r.KivalasztottKod.toInt();
    kodNevek();
}

// Code 0 means no filter; kodNevek() then brings the edits into line.
void Tpartner_listaForm::kodTorol(int melyik)
{
    (melyik == 0 ? PartnerCsoportKod : melyik == 1 ? UzletkotoKod : IsoStatuszKod) = 0;
    kodNevek();
}

// Passes key handling for the look-up edits to keresoBillentyu(), with picking and clearing as its
// two actions. A true result consumes the event; otherwise the base class gets it.
bool Tpartner_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    const QLineEdit* mezok[] = {Edit_partner_csoport, Edit_uzletkoto, Edit_ISO_statusz};
    for (int i = 0; i < 3; ++i)
        if (watched == mezok[i] && analyses::keresoBillentyu(event, [this, i] { kodValaszt(i); }, [this, i] { kodTorol(i); }))
            return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists
