/*
 * Two windows that list goods with little or no movement in a period and prepare an issue document
 * from them. The list window turns its widgets into a request, and one action runs it for a
 * preview while the other runs it and loads the rows into a new document. The small dialog
 * supplies the movement type, source warehouse and partner of that document and is accepted only
 * once the check raises no objection. Both actions stop first if no warehouse is ticked. m_lista
 * holds the query that the report and the document filling share, so it has to be run before
 * either of them uses it.
 */
#include "lists/stock/window/elfekvo_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "data/windows/progress_form.h"
#include "lists/stock/keszlet_lista.h"
#include "lists/stock/window/lista_reszek.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

// -- the parameter dialog

TElfekvo_lista_dlgForm::TElfekvo_lista_dlgForm(QWidget* parent, platform::db::Connection* conn)
    : QDialog(parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("Elfekvo_lista_dlgForm"));
    setWindowTitle(QStringLiteral("Bizonylat létrehozás paraméterek"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral(" Cél bizonylat "), this);
    outer->addWidget(box);
    auto* form = new QFormLayout(box);
    DBLookupComboBox_mozgasnem = new QComboBox(this);
    DBLookupComboBox_mozgasnem->setObjectName(QStringLiteral("DBLookupComboBox_mozgasnem"));
    form->addRow(QStringLiteral("Mozgásnem:"), DBLookupComboBox_mozgasnem);
    DBLookupComboBox_forras = new QComboBox(this);
    DBLookupComboBox_forras->setObjectName(QStringLiteral("DBLookupComboBox_forras"));
    form->addRow(QStringLiteral("Forrás:"), DBLookupComboBox_forras);
    analyses::keresoSor(this, form, Edit_partner, QStringLiteral("Edit_partner"), QStringLiteral("SpeedButton_Partner"),
                        QStringLiteral("Partner:"), [this] { PartnerValasztas(); })
        ->setToolTip(QStringLiteral("Partner törzs"));
    auto* gombok = new QHBoxLayout;
    Button_Inditas = new QPushButton(QStringLiteral("Bizonylat létrehozásának Indítása"), this);
    Button_Inditas->setObjectName(QStringLiteral("Button_Inditas"));
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    Button_Kilepes->setObjectName(QStringLiteral("Button_Kilepes"));
    gombok->addWidget(Button_Inditas);
    gombok->addWidget(Button_Kilepes);
    outer->addLayout(gombok);
    // Only Inditas() can accept the dialog, after its check. Kilépés rejects it, and the list
    // window then leaves without running a query or creating a document.
    connect(Button_Inditas, &QPushButton::clicked, this, guarded([this] { Inditas(); }));
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
}

// The look-ups are refilled on every showing, so a dialog opened again has current rows and no
// choice left over from before. Clearing first keeps the rows from doubling.
void TElfekvo_lista_dlgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_conn) return;
    // both look-ups start empty
    DBLookupComboBox_mozgasnem->clear();
    // The blank row carries code 0, which eredmeny() passes on as nothing chosen.
    DBLookupComboBox_mozgasnem->addItem(QString(), 0);
    for (const JeloltSor& m : kiadasiMozgasnemek(*m_conn)) DBLookupComboBox_mozgasnem->addItem(m.nev, m.kod);
    DBLookupComboBox_forras->clear();
    DBLookupComboBox_forras->addItem(QString(), 0);
    for (const JeloltSor& r : analyses::aktivRaktarak(*m_conn)) DBLookupComboBox_forras->addItem(r.nev, r.kod);
    DBLookupComboBox_forras->setEnabled(analyses::sajatRaktar(*m_conn).kotott != 1);
    // The code is set first because the displayed name is looked up from it. PartnerKod is what
    // goes into the result; the edit only shows it, so the two must change together.
    PartnerKod = sajatPartnerKod(*m_conn);
    Edit_partner->setText(analyses::kodNev(m_conn, analyses::KodNev::Partner, PartnerKod));
}

// Codes are read from the item data, not from the visible text. A box without rows, as when there
// is no connection, has invalid data and gives 0.
ElfekvoKiadas TElfekvo_lista_dlgForm::eredmeny() const
{
    ElfekvoKiadas p;
    p.mozgasnemKod = DBLookupComboBox_mozgasnem->currentData().toInt();
    p.forrasRaktar = DBLookupComboBox_forras->currentData().toInt();
    p.partnerKod = PartnerKod;
    return p;
}

void TElfekvo_lista_dlgForm::Inditas()
{
    // The check reports through mezo which box it objects to: 1 puts the focus on the movement
    // type, any other value on the source. The dialog stays open with its entries, so the user can
    // correct and try again.
    int mezo = 0;
    const QString hiba = kiadasEllenoriz(eredmeny(), &mezo);
    if (!hiba.isEmpty()) {
        IniFunct::ShowBox(hiba, inditasHibaCim());
        (mezo == 1 ? DBLookupComboBox_mozgasnem : DBLookupComboBox_forras)->setFocus();
        return;
    }
    accept();
}

void TElfekvo_lista_dlgForm::PartnerValasztas() { partnerValaszt(m_conn, PartnerKod, Edit_partner); }

bool TElfekvo_lista_dlgForm::eventFilter(QObject* watched, QEvent* event)
{
    // A key the helper has dealt with must not travel further, hence the true; everything else
    // gets the usual dialog handling.
    if (analyses::kodMezoBillentyu(watched, event, Edit_partner, PartnerKod, [this] { PartnerValasztas(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// -- the list window

TElfekvo_listaForm::TElfekvo_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : RaktarListaForm(dm, parent, conn, QStringLiteral("Elfekvo_listaForm"), QStringLiteral("Elfekvő lista"))
    , m_lista(std::make_unique<ElfekvoLista>(conn))
{
    using namespace analyses;
    // The list object has two reports, numbered 0 and 1, and both receive the footer here, ahead
    // of any run.
    for (int n = 0; n < 2; ++n) lablec(m_lista->report(n));
    // The local clock is used only when there is no connection to ask for the date.
    const QDate ma = m_conn ? szerverDatum(*m_conn) : QDate::currentDate();

    auto [outer, top, left] = analyses::ablakKeret(this);
    CheckListBox_raktar_kod = addCheckList(this, left, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    const QString tipp = QStringLiteral("A megadott időszakban egyetlen egyszer sem mozgott\r\ntételek jeleníthetők meg a "
                                        "listázóval. Tehát azokat a\r\ntételeket mutatja ki ez a listázó, amelyek a megadott "
                                        "időszakban\r\nnem lettek bevételezve és eladva sem, továbbá van készletük.");
    auto* datumok = new QGridLayout;
    // The first two dates bound the period examined and the third is the day of the stock, sent
    // separately as keszletDatum, so it need not equal the end of the period. All three start at
    // the same day, which makes the initial period a single day.
    DateTimePicker_datum = datumMezo(this, QStringLiteral("DateTimePicker_datum"), ma);
    DateTimePicker_elfekvo = datumMezo(this, QStringLiteral("DateTimePicker_elfekvo"), ma);
    DateTimePicker1 = datumMezo(this, QStringLiteral("DateTimePicker1"), ma);
    for (QDateEdit* e : {DateTimePicker_datum, DateTimePicker_elfekvo, DateTimePicker1}) e->setToolTip(tipp);
    datumok->addWidget(new QLabel(QStringLiteral("Elemzési időszak:"), this), 0, 0);
    datumok->addWidget(DateTimePicker_datum, 0, 1);
    datumok->addWidget(new QLabel(QStringLiteral("-"), this), 0, 2);
    datumok->addWidget(DateTimePicker_elfekvo, 0, 3);
    datumok->addWidget(new QLabel(QStringLiteral("Készlet időpontja:"), this), 1, 0);
    datumok->addWidget(DateTimePicker1, 1, 1);
    left->addLayout(datumok);
    auto* szazalek = new QHBoxLayout;
    auto* szoveg1 = new QLabel(QStringLiteral("Az elemzési időszakban, az időszakvégén kimutatott készlet"), this);
    szoveg1->setWordWrap(true);
    left->addWidget(szoveg1);
    SpinEdit_engedely_szazalek = new QSpinBox(this);
    SpinEdit_engedely_szazalek->setObjectName(QStringLiteral("SpinEdit_engedely_szazalek"));
    // Values above 100 are allowed because turnover may exceed the stock it is compared with. As
    // the label words it, 5 with a closing stock of 200 asks for items with a turnover below 10.
    SpinEdit_engedely_szazalek->setRange(0, 1000);
    SpinEdit_engedely_szazalek->setToolTip(QStringLiteral(
        "Elfekvő készlet (Immobil készlet) kimutatásban\r\nmegjelenítésre kerül, ha az elemzési időszakban \r\negyáltalán nem, "
        "vagy csak a készlethez viszonyítva \r\negész csekély (ebben a paraméterben megadott százalékos)\r\nmértékben volt "
        "eladása (amelybe nem számít bele a \r\nraktárak közötti mozgás)"));
    szazalek->addWidget(SpinEdit_engedely_szazalek);
    auto* szoveg2 = new QLabel(QStringLiteral("%-ánál kisebb vagy nulla forgalmú tételek listázása."), this);
    szoveg2->setWordWrap(true);
    szazalek->addWidget(szoveg2, 1);
    left->addLayout(szazalek);
    CheckBox_kesobb_rogzitettek_kizarasa
        = new QCheckBox(QStringLiteral("elemzési időszak után rögzített tételek kizárása"), this);
    CheckBox_kesobb_rogzitettek_kizarasa->setObjectName(QStringLiteral("CheckBox_kesobb_rogzitettek_kizarasa"));
    CheckBox_kesobb_rogzitettek_kizarasa->setChecked(true);
    CheckBox_kesobb_rogzitettek_kizarasa->setToolTip(
        QStringLiteral("Az elemzési időszakot követően rögzített, de\r\na készlet vétel időpontjában készlettel rendelkező\r\n"
                       "tételek kizárása a listából."));
    left->addWidget(CheckBox_kesobb_rogzitettek_kizarasa);

    auto* middle = new QVBoxLayout;
    top->addLayout(middle);
    RadioGroup_muk = addRadioGroup(this, middle, QStringLiteral(" Működés módja "), QStringLiteral("RadioGroup_muk"),
                                   mukodesFeliratok());
    RadioGroup_tetelek = addRadioGroup(this, middle, QStringLiteral(" Érintett tételek "), QStringLiteral("RadioGroup_tetelek"),
                                       erintettTetelFeliratok());
    RadioGroup_ertekelesmod = ertekelesCsoport(this, middle, elfekvoErtekelesFeliratok());
    RadioGroup_engkot = engedelyCsoport(this, middle);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    RadioGroup_teteltipus = tetelTipusCsoport(this, right, tetelTipusFeliratok());
    // The button ids are the positions in the caption list: FormShow() relabels by them and
    // keres() sends the checked one as sorrend. Reordering the captions therefore changes what a
    // choice means. These are provisional texts, replaced once the settings are read.
    RadioGroup_sorrend = addRadioGroup(this, right, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                                       elfekvoSorrendFeliratok(m_sor2Cim, m_sor3Cim, m_sor4Cim, m_fajta1Cim));
    fajtaSzuroSor(this, right, m_fajtak, CheckBox_fajta, Edit_Fajta, 2, [this] { FajtaValasztas(); });

    // The plain name belongs to the action object, so the method that does the work carries a
    // trailing underscore.
    ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { Nyomtatas_(); });
    ablakAkcio(this, KiadasBizonylat, "KiadasBizonylat", QStringLiteral("Kikönyvelés előkészítése"),
               [this] { KiadasBizonylat_(); });
    segitsegKilepes(this, Segitseg, Kilepes, 452);
    addGombsor(this, outer, {Nyomtatas, KiadasBizonylat, Segitseg, Kilepes});
    FormCreate();
}

TElfekvo_listaForm::~TElfekvo_listaForm() = default;

void TElfekvo_listaForm::FormShow()
{
    // Without a connection the window still opens, with the captions from the constructor and an
    // empty warehouse list.
    if (!m_conn) return;
    const analyses::AnalizisBeallitasok b = beallitasok();
    if (!b.fajtaNevek.isEmpty()) m_fajta1Cim = b.fajtaNevek[0];
    const QStringList sorrendek = elfekvoSorrendFeliratok(m_sor2Cim, m_sor3Cim, m_sor4Cim, m_fajta1Cim);
    // Buttons 1 to 4 get new texts because the constructor named them before the settings were
    // read; button 0 keeps its caption. The caption list must go on having at least five entries.
    for (int i = 1; i < 5; ++i) RadioGroup_sorrend->button(i)->setText(sorrendek[i]);
    // The stored mode is forced into the three buttons that exist: 5 becomes 2 and -1 becomes 0.
    ertekelesmodok(RadioGroup_ertekelesmod, qBound(0, b.arnyilvantartasModja, 2));
    // Only an array of six zeros counts as not yet filled, so a category choice made earlier
    // survives another showing.
    if (FajtaKod == std::array<int, 6>{}) FajtaKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    // Raktarak and the rows of the box are filled in one call and later read as a pair by
    // jeloltSorok(), so neither may be sorted or changed alone.
    Raktarak = analyses::raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, m_dm);
}

// Builds a fresh request from the widgets at each call, so a change made after a preview takes
// effect in the next run. The warehouse rows carry their tick in jelolt, and unticked ones must be
// skipped by whoever reads them.
ElfekvoKeres TElfekvo_listaForm::keres() const
{
    ElfekvoKeres k;
    k.raktarak = analyses::jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    k.datum1 = DateTimePicker_datum->date();
    k.datum2 = DateTimePicker_elfekvo->date();
    k.keszletDatum = DateTimePicker1->date();
    k.szazalek = SpinEdit_engedely_szazalek->value();
    k.mukodes = RadioGroup_muk->checkedId();
    k.tetelek = RadioGroup_tetelek->checkedId();
    k.ertekelesmod = RadioGroup_ertekelesmod->checkedId();
    k.engkot = RadioGroup_engkot->checkedId();
    k.teteltipus = RadioGroup_teteltipus->checkedId();
    k.sorrend = RadioGroup_sorrend->checkedId();
    analyses::fajtaSzuroKitolt(k, CheckBox_fajta, FajtaKod, Edit_Fajta);
    k.kesobbiekKizarasa = CheckBox_kesobb_rogzitettek_kizarasa->isChecked();
    // The price right and the captions below have no widget here; they come from members of the
    // window.
    k.beszerzesiAr = m_beszerzesiAr;
    k.sor2Cim = m_sor2Cim;
    k.sor3Cim = m_sor3Cim;
    k.sor4Cim = m_sor4Cim;
    k.fajta1Cim = m_fajta1Cim;
    return k;
}

// Tests the flags rather than the length of the list, as rows without a tick may be in it. A false
// result ends either action before any query is run.
bool TElfekvo_listaForm::raktarVan()
{
    for (const JeloltSor& r : analyses::jeloltSorok(Raktarak, CheckListBox_raktar_kod))
        if (r.jelolt) return true;
    return !analyses::elutasit(raktarKellUzenet(), CheckListBox_raktar_kod);
}

void TElfekvo_listaForm::Nyomtatas_()
{
    if (!raktarVan()) return;
    // The run has to finish before the next line, which passes on the report together with the
    // query just opened.
    analyses::homokoraAlatt([this] { m_lista->run(keres()); });
    analyses::listaRiportAtad(m_lista->report(), m_lista->query(), 40);
}

void TElfekvo_listaForm::KiadasBizonylat_()
{
    if (!raktarVan()) return;
    ElfekvoKiadas p;
    // When parameterek is set it takes the place of the dialog: it fills p itself, and returning
    // false cancels just as closing the dialog does.
    if (parameterek) {
        if (!parameterek(p)) return;
    } else {
        TElfekvo_lista_dlgForm dlg(this, m_conn);
        if (dlg.exec() != QDialog::Accepted) return;
        p = dlg.eredmeny();
    }
    // Runs only after the parameters are accepted, so a cancel costs no query. It also precedes
    // the guard object below, so an error here leaves the window open and the action enabled.
    m_lista->run(keres());
    KiadasBizonylat->setEnabled(false);
    TProgress_Form& progress = Progress_Form();
    // Whatever happens from here on, also after an error: the action comes
    // back, the progress goes and the list window closes.
    struct Vissza {
        // The destructor does the clean-up on every way out: the early return, an exception and
        // the normal end. The builder is declared after this object and so is destroyed before it,
        // which means the document is gone by the time the list window closes.
        TElfekvo_listaForm& f;
        TProgress_Form& p;
        ~Vissza()
        {
            f.KiadasBizonylat->setEnabled(true);
            p.hide();
            f.reject();
        }
    } vissza{*this, progress};
    progress.SetHeading(QStringLiteral("Fordítás előkészítése"));
    progress.DuckInit(5);
    std::unique_ptr<docbuild::DocumentBuilder> b = docbuild::create();
    // With no builder to be had the user gets a message, and the guard still closes the list
    // window on this return.
    if (!b) {
        master::showNotYetAvailable();
        return;
    }
    b->openInteractive(kinds::Fajta::RaktariKiadas);
    progress.SetHeading(QStringLiteral("Tételek betöltése ..."));
    // Restarts the bar with one step per row of the list; n counts the calls of the callback
    // below, so the third call draws step 3.
    progress.DuckInit(m_lista->query().recordCount());
    int n = 0;
    // Takes the rows from the query opened above, which must stay open until this returns. Without
    // a data module the payment code passed is 0.
    elfekvoKiadasKitolt(*b, m_lista->query(), p, szerverDatum(*m_conn), m_dm ? dminfo::GetKpFizmodKod(mainConnectionOf(*m_dm)) : 0,
                        [&] { progress.DuckRepaint(++n); });
    // Hidden by hand here, because the guard would hide it only after the document window had been
    // closed, and the progress would stay up while the user works.
    progress.hide();
    b->showModal();
}

} // namespace lists
