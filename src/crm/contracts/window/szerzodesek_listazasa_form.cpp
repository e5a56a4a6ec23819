/*
 * Builds the filter window for the contract list in code and turns its widgets into one filter for
 * the report. The constructor creates the controls and connects them, and FormShow sets them to
 * their defaults, so a new opening does not inherit the previous filter. The pickers store a code
 * in m_partner or m_fizmod and its name in the edit beside it, and szuro() reads both. Inditas_()
 * takes that filter through the query, the rows and the report layout to the list-report dialog.
 */
#include "crm/contracts/window/szerzodesek_listazasa_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "crm/contracts/contracts.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/message_box.h"
#include "data/pick_code.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/picker_row.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"

using platform::ui::guarded;

// Without a connection of its own the window works on the main one of dm. The choice is made once,
// here, because m_conn is a reference and cannot be pointed elsewhere later.
Tszerzodesek_listazasaForm::Tszerzodesek_listazasaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn ? *conn : mainConnectionOf(dm))
{
    setObjectName(QStringLiteral("szerzodesek_listazasaForm"));
    setWindowTitle(QStringLiteral("Szerződés listázó"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);
    // The edit is taken as a reference to the pointer, so the member itself is set and szuro() can
    // read it later. The label goes through fromUtf8 because it has accented letters, while the
    // object name is plain ASCII.
    const auto text = [&](QLineEdit*& e, const char* name, const char* label) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(QString::fromUtf8(label), e);
    };
    text(Edit_leiras, "Edit_leiras", "Szerződés leírás:");
    text(Edit_reszletek, "Edit_reszletek", "Szerződés részletek:");
    text(Edit_szam, "Edit_szam", "Szerződés száma:");
    text(Edit_megjegyzes, "Edit_megjegyzes", "Megjegyzés:");
    text(Edit_zaradek, "Edit_zaradek", "Záradék:");
    // Both pointers must be set by the time this returns: the buttons are connected further down,
    // and the members start as null.
    const auto lookup = [&](QLineEdit*& e, const char* name, QToolButton*& b, const char* button, const char* label) {
        form->addRow(QString::fromUtf8(label), dmwindows::pickerRow(this, e, name, b, button));
    };
    lookup(Edit_partner, "Edit_partner", PartnerButton, "PartnerButton", "Partner:");
    lookup(Edit_fizmod, "Edit_fizmod", FizmodButton, "FizmodButton", "Fizetésmód:");
    auto* choices = new QHBoxLayout;
    EloreCheck = platform::ui::namedCheckBox(this, "EloreCheck", QStringLiteral("Előre számlázás"));
    EloreCombo = new QComboBox(this);
    EloreCombo->setObjectName(QStringLiteral("EloreCombo"));
    // The order of these two items is a rule: szuro() turns index 0 into 1 (billed in advance) and
    // the other index into 0.
    EloreCombo->addItems({QStringLiteral("Igen, csak az előre számlázandókat"), QStringLiteral("Nem, csak az utólag számlázandókat")});
    IdoszakCheck = platform::ui::namedCheckBox(this, "IdoszakCheck", QStringLiteral("Időszak"));
    IdoszakCombo = new QComboBox(this);
    IdoszakCombo->setObjectName(QStringLiteral("IdoszakCombo"));
    // The item carries its number of months as data, and szuro() reads that instead of the index,
    // so the periods can be reordered without touching the filter.
    for (const auto& i : crm::idoszakok()) IdoszakCombo->addItem(QString::fromUtf8(i.nev), i.honap);
    choices->addWidget(EloreCheck);
    choices->addWidget(EloreCombo, 1);
    choices->addWidget(IdoszakCheck);
    choices->addWidget(IdoszakCombo, 1);
    root->addLayout(choices);

    auto* groups = new QHBoxLayout;
    QGroupBox* teljesseg = platform::ui::radioFrame(this, QStringLiteral(" Lista teljesség "),
                                                    {{AktivRadio, "AktivRadio", QStringLiteral("Csak aktív szerződések")},
                                                     {InaktivRadio, "InaktivRadio", QStringLiteral("Csak inaktív szerződések")},
                                                     {MindenRadio, "MindenRadio", QStringLiteral("Minden szerződés")}});
    auto* ev = new QGroupBox(QStringLiteral(" Elszámolási év "), this);
    auto* el = new QVBoxLayout(ev);
    EvSpin = new QSpinBox(ev);
    EvSpin->setObjectName(QStringLiteral("EvSpin"));
    // QSpinBox pulls a value outside its range to the nearest end, so the year in the filter stays
    // between 1990 and 2100.
    EvSpin->setRange(1990, 2100);
    el->addWidget(EvSpin);
    QGroupBox* sorrend = platform::ui::radioFrame(this, QStringLiteral(" Sorrend "),
                                                  {{NevRadio, "NevRadio", QStringLiteral("Név szerint")},
                                                   {LeirasRadio, "LeirasRadio", QStringLiteral("Leírás / Név szerint")},
                                                   {KezdeteRadio, "KezdeteRadio", QStringLiteral("Szerződés kezdete szerint")}});
    QGroupBox* egyeb = platform::ui::checkFrame(this, QStringLiteral(" Egyéb "),
                                                {{TetelekCheck, "TetelekCheck", QStringLiteral("Tételek megjelenítése")},
                                                 {EgyebCheck, "EgyebCheck", QStringLiteral("Egyéb adatok megjelenítése")}});
    for (auto* g : {teljesseg, ev, sorrend, egyeb}) groups->addWidget(g);
    root->addLayout(groups);

    addWindowAction(Inditas, "Inditas", QStringLiteral("Lista előnézet"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Inditas, &QAction::triggered, this, guarded([this] { Inditas_(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    // The picker opens at the present code and, when a name is shown, filtered by its first
    // letter: "Duna" gives "D". Leaving it without a choice returns before anything is changed.
    // Code and name are replaced together, since szuro() passes both on.
    connect(PartnerButton, &QToolButton::clicked, this, guarded([this] {
                pick::PartnerPickRequest req;
                req.KezdoKod = m_partner;
                if (!Edit_partner->text().isEmpty()) req.KezdoNevSzuro = Edit_partner->text().left(1);
                req.partnerTipusIndex = -1;
                req.hasznalatbanIndex = 0;
                const auto r = pick::PartnerPick::pick(req);
                if (!r.picked()) return;
                m_partner = r.KivalasztottKod.toInt();
                Edit_partner->setText(r.KivalasztottPartner.nev);
            }));
    // The pick yields a code, so the name for the edit is looked up afterwards. When nothing is
    // picked the edit keeps its earlier text.
    connect(FizmodButton, &QToolButton::clicked, this, guarded([this] {
                if (!pick::kodValaszt<pick::FizetesmodPicker>(m_fizmod)) return;
                TFizmodInfo f;
                lookupsOf(m_dm).GetFizmodInfo(m_fizmod, QString(), f);
                Edit_fizmod->setText(f.nev);
            }));
    root->addLayout(dmwindows::actionButtonRow(this, {Inditas, Kilepes}));
}

// Runs after the base class has done its own part of the showing. A choice made in the window
// therefore lasts until the next showing, and a new control needs its default set here too.
void Tszerzodesek_listazasaForm::FormShow()
{
    LumaroForm::FormShow();
    resize(560, 415);
    for (QLineEdit* e : {Edit_leiras, Edit_reszletek, Edit_szam, Edit_megjegyzes, Edit_zaradek, Edit_partner, Edit_fizmod})
        e->clear();
    // The codes are not tied to the edits, so clearing the texts above would leave an earlier
    // partner or payment method in the filter. They have to be reset as well.
    m_partner = 0;
    m_fizmod = 0;
    EvSpin->setValue(QDate::currentDate().year());
    for (QCheckBox* c : {EloreCheck, IdoszakCheck, TetelekCheck, EgyebCheck}) c->setChecked(false);
    EloreCombo->setCurrentIndex(0);
    IdoszakCombo->setCurrentIndex(0);
    AktivRadio->setChecked(true);
    NevRadio->setChecked(true);
}

crm::SzerzodesListaSzuro Tszerzodesek_listazasaForm::szuro() const
{
    crm::SzerzodesListaSzuro s;
    s.leiras = Edit_leiras->text();
    s.reszletei = Edit_reszletek->text();
    s.szam = Edit_szam->text();
    s.megjegyzes = Edit_megjegyzes->text();
    s.zaradek = Edit_zaradek->text();
    s.partner = m_partner;
    s.partnerNev = Edit_partner->text();
    s.fizetesmod = m_fizmod;
    s.fizetesmodNev = Edit_fizmod->text();
    // Three states in one number: -1 leaves billing in advance out of the filter, 1 asks for
    // contracts billed in advance, 0 for those billed afterwards. The combo counts only while its
    // box is ticked; with the box clear, the first item still gives -1.
    s.elore = EloreCheck->isChecked() ? (EloreCombo->currentIndex() == 0 ? 1 : 0) : -1;
    // 0 stands for no period filter, whatever the combo shows.
    s.idoszak = IdoszakCheck->isChecked() ? IdoszakCombo->currentData().toInt() : 0;
    using T = crm::SzerzodesListaSzuro::Teljesseg;
    // The third button is not tested: when neither of the first two is on, the result is Minden.
    // The order below works the same way and falls to Kezdete.
    s.teljesseg = AktivRadio->isChecked() ? T::Aktiv : InaktivRadio->isChecked() ? T::Inaktiv : T::Minden;
    s.ev = EvSpin->value();
    using S = crm::SzerzodesListaSzuro::Sorrend;
    s.sorrend = NevRadio->isChecked() ? S::Nev : LeirasRadio->isChecked() ? S::LeirasNev : S::Kezdete;
    s.tetelek = TetelekCheck->isChecked();
    s.egyeb = EgyebCheck->isChecked();
    return s;
}

void Tszerzodesek_listazasaForm::Inditas_()
{
    // The filter is read once and used for both the query and the report, so what the report is
    // told matches the rows it prints.
    const crm::SzerzodesListaSzuro s = szuro();
    const crm::SzerzodesLista lista = crm::szerzodesLista(m_conn, s);
    auto rows = crm::szerzodesListaRows(lista);
    auto report = crm::szerzodesListaReport(s);
    // Rows and report are locals passed by dereferencing, so they last for the whole of this call
    // and must not be needed after it.
    master::runListReport(*report, *rows, 17);
}
