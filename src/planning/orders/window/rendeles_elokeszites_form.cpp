/*
 * Gathers the criteria of a stock-limit list and turns the computed rows either into a print or
 * into a supplier order opened for the user. keres collects the state of the widgets and filter
 * members into one request, sorok runs it with the chosen valuation, and both actions start from
 * sorok. Printing goes through the memory table m_lista, which the report reads, while ordering
 * hands the rows straight to the document builder. Code that changes a filter member has to call
 * szurokKiir afterwards, since that redraws the fields and decides whether ordering is enabled.
 */
#include "planning/orders/window/rendeles_elokeszites_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/lang_service.h"
#include "data/document_builder.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/pick_contract.h"
#include "data/pick_partner.h"
#include "data/pick_reference.h"
#include "data/windows/date_field.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace planning::orders {

using platform::Decimal;
using platform::db::FieldType;
using platform::ui::guarded;

namespace {

// Each button's id in the group is its index in gombok, and callers cast that id to an enum or use
// it as a sort index, so the order of the labels carries meaning. The third label of
// RadioGroup_sorrend, for example, gets id 2 and the object name RadioGroup_sorrend_2. The box is
// returned for the layout, the group comes back through the reference, and no button is checked
// yet.
QGroupBox* radioCsoport(QWidget* parent, const QString& nev, const QString& cim, QButtonGroup*& group, const QStringList& gombok)
{
    auto* box = new QGroupBox(cim, parent);
    box->setObjectName(nev);
    auto* v = new QVBoxLayout(box);
    // The box owns the group, so the group pointer kept by the form is valid as long as the box
    // exists.
    group = new QButtonGroup(box);
    for (int i = 0; i < gombok.size(); ++i) {
        auto* b = new QRadioButton(gombok[i], box);
        b->setObjectName(QStringLiteral("%1_%2").arg(nev).arg(i));
        group->addButton(b, i);
        v->addWidget(b);
    }
    return box;
}

// Decimal is not one of QVariant's built-in types, so it has to be wrapped through fromValue
// before it can go into a record.
QVariant elokeszitesDec(const Decimal& d) { return QVariant::fromValue(d); }

} // namespace

// The order matters: the actions are created before the toolbar and the warehouse list receive
// them, the radio groups before a default is checked in them, and FormCreate comes last.
Trendeles_elokeszitesForm::Trendeles_elokeszitesForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_lista(std::make_unique<platform::db::MemTable>())
{
    setObjectName(QStringLiteral("rendeles_elokeszitesForm"));
    setWindowTitle(QStringLiteral("Rendelés előkészítés"));

    m_lista->setObjectName(QStringLiteral("KeszletMemoryTable"));
    // listaBetolt fills these 18 fields by position, so both lists must change together. The
    // item's name goes into lang_0000040e, and the print's column list refers to the fields by
    // these names.
    const std::pair<const char*, FieldType> mezok[] = {
        {"kod", FieldType::Integer}, {"lang_0000040e", FieldType::String}, {"sor2", FieldType::String},
        {"sor3", FieldType::String}, {"sor4", FieldType::String}, {"keszlet", FieldType::Decimal},
        {"mee", FieldType::String}, {"osszeg", FieldType::Decimal}, {"minimum", FieldType::Decimal},
        {"maximum", FieldType::Decimal}, {"egysegar", FieldType::Decimal}, {"szukseges", FieldType::Decimal},
        {"szukseges_ertek", FieldType::Decimal}, {"szoveges_kod", FieldType::String}, {"foglalt", FieldType::Decimal},
        {"rendelt", FieldType::Decimal}, {"vonalkod", FieldType::String}, {"csomagolasi_egyseg", FieldType::String}};
    for (const auto& [n, t] : mezok) m_lista->addField(QString::fromLatin1(n), t);
    m_lista->createFields();
    m_lista->open();

    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    addWindowAction(RendelesElokeszites, "RendelesElokeszites", QStringLiteral("Rendelés előkészítése"));
    addWindowAction(MindetKijeloli, "MindetKijeloli", QStringLiteral("Mindet kijelöli"));
    addWindowAction(MindenKijelolestTorol, "MindenKijelolestTorol", QStringLiteral("Minden kijelölést töröl"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->addActions({Nyomtatas, RendelesElokeszites, Segitseg, Kilepes});
    root->addWidget(bar);

    auto* felso = new QHBoxLayout;
    auto* szurok = new QGridLayout;
    // The first callback redraws only when the picker reports a choice; the second clears the
    // filter, with code 0 standing for no supplier.
    Edit_beszallito = szuroEdit(
        this, QStringLiteral("Edit_beszallito"), [this] { if (pick::partnerKod(BeszallitoKod)) szurokKiir(); },
        [this] { BeszallitoKod = 0; szurokKiir(); }, {});
    Edit_fokonyviszam = szuroEdit(
        this, QStringLiteral("Edit_fokonyviszam"),
        [this] {
            pick::PickRequest req;
            // The current number goes in as a preset, and a cancelled pick returns before the
            // assignment, so the earlier filter stays as it was.
            req.presets.insert(QStringLiteral("fokonyviszam"), Fokonyviszam);
            const pick::PickResult r = pick::FokonyviszamPicker::pick(req);
            if (!r.picked()) return;
            Fokonyviszam = r.KivalasztottKod;
            szurokKiir();
        },
        [this] { Fokonyviszam.clear(); szurokKiir(); }, {});
    szurok->addWidget(new QLabel(QStringLiteral("Jellemző beszállító:"), this), 0, 0);
    szurok->addWidget(Edit_beszallito, 0, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Főkönyvi szám:"), this), 1, 0);
    szurok->addWidget(Edit_fokonyviszam, 1, 1);
    // This call supplies CheckBox_fajta and the six Edit_Fajta fields through its reference
    // arguments, so it has to run before the checkbox is placed on the grid below.
    QHBoxLayout* fajtak = fajtaSzuroSor(this, CheckBox_fajta, Edit_Fajta, FajtaKod, [this] { szurokKiir(); });
    szurok->addWidget(CheckBox_fajta, 2, 0);
    szurok->addLayout(fajtak, 2, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Elszámolás dátuma:"), this), 3, 0);
    DateEdit_elszamolas = dmwindows::dateField(this, QStringLiteral("DateEdit_elszamolas"));
    szurok->addWidget(DateEdit_elszamolas, 3, 1);
    felso->addLayout(szurok, 1);
    CheckListBox_raktar = raktarLista(this, {MindetKijeloli, MindenKijelolestTorol}, 120);
    felso->addWidget(CheckListBox_raktar);
    root->addLayout(felso);

    auto* csoportok = new QGridLayout;
    // ertekeles() casts the checked id to Ertekeles and FormShow looks a button up by the enum's
    // value, so these labels have to stay in the order of the enum.
    RadioGroup_ertekeles = radioCsoport(this, QStringLiteral("RadioGroup_ertekeles"), QStringLiteral(" Választott értlékelési mód "),
                                        Ertekelesek,
                                        {ertekelesFelirat(Ertekeles::AtlagAr), ertekelesFelirat(Ertekeles::Fifo),
                                         ertekelesFelirat(Ertekeles::KiskerBrutto), ertekelesFelirat(Ertekeles::KiskerNetto),
                                         ertekelesFelirat(Ertekeles::UtolsoBeszerzesi)});
    QStringList modok;
    // The labels are produced from the values 0 to 4, so button id and SzuksegletMod value agree
    // by construction. A mode added to the enum appears here only if the bound is raised.
    for (int i = 0; i < 5; ++i) modok << szuksegletModFelirat(SzuksegletMod(i));
    auto* modBox = radioCsoport(this, QStringLiteral("RadioGroup_mod"), QStringLiteral(" KÉSZLETKORLÁT és SZÜKSÉGLET LISTA - BEÁLLÍTÁSA"),
                                Modok, modok);
    // The same rule of order holds here: arazas() casts the checked id to SzuksegletArazas, so id
    // 0 must be the last purchase price and id 1 the valuation price if the enum numbers them so.
    RadioGroup_arazas = radioCsoport(this, QStringLiteral("RadioGroup_arazas"), QStringLiteral(" SZÜKSÉGLET LISTA ÁRAZÁSÁNAK MÓDJA "),
                                     Arazasok,
                                     {arazasFelirat(SzuksegletArazas::UtolsoBeszerzesi), arazasFelirat(SzuksegletArazas::Ertekeles)});
    auto* sorrendBox = radioCsoport(this, QStringLiteral("RadioGroup_sorrend"), QStringLiteral(" Lista sorrend "), Sorrendek,
                                    {QStringLiteral("Megnevezés"), QStringLiteral("Sor2"), QStringLiteral("Sor3"), QStringLiteral("Sor4")});
    auto* engedelyBox = radioCsoport(this, QStringLiteral("RadioGroup_engedely"), QStringLiteral(" Engedély köteles "), Engedelyek,
                                     {QStringLiteral("Minden tétel"), QStringLiteral("Csak engedély köteles"),
                                      QStringLiteral("Csak a nem engedély köteles")});
    Engedelyek->button(0)->setChecked(true);
    csoportok->addWidget(RadioGroup_ertekeles, 0, 0);
    csoportok->addWidget(modBox, 0, 1, 2, 1);
    csoportok->addWidget(RadioGroup_arazas, 1, 0);
    csoportok->addWidget(sorrendBox, 2, 0);
    csoportok->addWidget(engedelyBox, 2, 1);
    root->addLayout(csoportok);
    CheckBox_rendelt = new QCheckBox(QStringLiteral("Rendelés alatt álló tételek beszámítása a szükségletszámításba"), this);
    CheckBox_rendelt->setObjectName(QStringLiteral("CheckBox_rendelt"));
    CheckBox_foglalt = new QCheckBox(QStringLiteral("Visszaigazolt (foglalt) tételek beszámítása a szükségletszámításba"), this);
    CheckBox_foglalt->setObjectName(QStringLiteral("CheckBox_foglalt"));
    root->addWidget(CheckBox_rendelt);
    root->addWidget(CheckBox_foglalt);
    root->addStretch();

    // Created with the default mode, no supplier or ledger filter, today, both adjustments.
    Modok->button(int(SzuksegletMod::Maximum))->setChecked(true);
    // The need mode, both adjustments and the date are set here and not in FormShow, so the user's
    // choice survives when the same form object is closed and shown again. The supplier and ledger
    // filters are not reset by FormShow either.
    CheckBox_rendelt->setChecked(true);
    CheckBox_foglalt->setChecked(true);
    DateEdit_elszamolas->setDate(QDate::currentDate());

    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    connect(RendelesElokeszites, &QAction::triggered, this, guarded([this] { RendelesElokeszitesExecute(); }));
    // The lambda is copied into both connections below, so it outlives the constructor, and
    // passing the form as context ends those connections when the form is destroyed.
    auto tickAll = [this](bool on) {
        for (int i = 0; i < CheckListBox_raktar->count(); ++i)
            CheckListBox_raktar->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(MindetKijeloli, &QAction::triggered, this, [tickAll] { tickAll(true); });
    connect(MindenKijelolestTorol, &QAction::triggered, this, [tickAll] { tickAll(false); });
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    FormCreate();
}

// Defaulted here, where MemTable is a complete type, so that unique_ptr can delete it.
Trendeles_elokeszitesForm::~Trendeles_elokeszitesForm() = default;

// An empty result means that no warehouse is ticked; both actions test for that before they run
// the query.
QList<int> Trendeles_elokeszitesForm::raktarak() const { return jeloltRaktarak(CheckListBox_raktar); }

// checkedId() is -1 while nothing is checked, and qMax turns that into 0, the first value of the
// enum. Id 3 passes unchanged as Ertekeles(3). arazas() and mod() work the same way.
Ertekeles Trendeles_elokeszitesForm::ertekeles() const { return Ertekeles(qMax(0, Ertekelesek->checkedId())); }
SzuksegletArazas Trendeles_elokeszitesForm::arazas() const { return SzuksegletArazas(qMax(0, Arazasok->checkedId())); }
SzuksegletMod Trendeles_elokeszitesForm::mod() const { return SzuksegletMod(qMax(0, Modok->checkedId())); }

// Takes a snapshot of the settings without touching the database directly. The kind codes and the
// checkbox that switches them on travel as separate fields, so codes can be present while the kind
// filter is off.
KeszletSzuksegletKeres Trendeles_elokeszitesForm::keres() const
{
    KeszletSzuksegletKeres k;
    k.datum = DateEdit_elszamolas->date();
    k.raktarak = raktarak();
    k.mod = mod();
    k.rendeltBeszamit = CheckBox_rendelt->isChecked();
    k.foglaltBeszamit = CheckBox_foglalt->isChecked();
    k.fajta = FajtaKod;
    k.fajtaSzuro = CheckBox_fajta->isChecked();
    k.beszallitoKod = BeszallitoKod;
    k.fokonyviSzam = Fokonyviszam;
    // This helper receives nothing but k, so it has to come after the filter fields above have
    // been filled in.
    elokeszitesSzurok(k);
    elokeszitesSorrend(k, qMax(0, Sorrendek->checkedId()));
    return k;
}

// Nothing is cached: each call reads the settings and queries again, so a print and an order made
// one after the other can differ if the stock or the widgets changed in between.
QList<ElokeszitesSor> Trendeles_elokeszitesForm::sorok()
{
    // Only the value 1 makes purchase prices visible; a missing or non-numeric setting converts to
    // 0 and hides them.
    const bool lathato = felhasznaloBeallitas(mainConnectionOf(m_dm), "beszerzesiar_lathato").toInt() == 1;
    return elokeszitesSorok(mainConnectionOf(m_dm), keres(), ertekeles(), arazas(), lathato,
                            QStringLiteral("Tetelek_listazasaForm_KeszletZReadOnlyQuery.sql"));
}

void Trendeles_elokeszitesForm::raktarakFeltolt() { raktarListaFeltolt(mainConnectionOf(m_dm), CheckListBox_raktar); }

// Resets the kind filter, sort order, valuation, pricing and warehouse ticks at each showing. The
// closing szurokKiir brings the filter fields and the order action in line with the members,
// including a supplier code set before the window was shown.
void Trendeles_elokeszitesForm::FormShow()
{
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    FajtaKod = {};
    {
        // Unchecking the box would otherwise emit its signals in the middle of the reset. The
        // block ends with this scope, and the fields are redrawn once at the end of the method.
        const QSignalBlocker b(CheckBox_fajta);
        CheckBox_fajta->setChecked(false);
    }
    Sorrendek->button(0)->setChecked(true);
    // The name lines' captions from the firm's settings.
    for (int i = 1; i <= 3; ++i) Sorrendek->button(i)->setText(nevsorFelirat(mainConnectionOf(m_dm), i + 1));
    const bool lathato = felhasznaloBeallitas(mainConnectionOf(m_dm), "beszerzesiar_lathato").toInt() == 1;
    // The default depends on how the firm keeps its prices and on whether this user may see
    // purchase prices. The enum value serves as button id, so it must be one of the ids 0 to 4;
    // for another value button() would return null.
    Ertekelesek->button(int(alapErtekeles(arnyilvantartasModja(mainConnectionOf(m_dm)), lathato)))
        ->setChecked(true);
    // Disabling the box disables its radio buttons too, so a user without sight of purchase prices
    // stays on the default valuation. The pricing choice remains open to everyone.
    RadioGroup_ertekeles->setEnabled(lathato);
    RadioGroup_arazas->setEnabled(true);
    Arazasok->button(0)->setChecked(true);
    // The list has to be filled before the tick-all action is triggered, because that action loops
    // over the items present at that moment. Each showing therefore starts with every listed
    // warehouse ticked.
    raktarakFeltolt();
    MindetKijeloli->trigger();
    szurokKiir();
}

// Rebuilds all the filter texts from the codes, whichever of them changed, so callers need not say
// what they altered. The names are looked up again at each call.
void Trendeles_elokeszitesForm::szurokKiir()
{
    Edit_beszallito->setText(partnerNev(mainConnectionOf(m_dm), BeszallitoKod));
    Edit_fokonyviszam->setText(Fokonyviszam);
    for (int i = 0; i < 6; ++i) Edit_Fajta[i]->setText(fajtaFelirat(mainConnectionOf(m_dm), FajtaKod[i]));
    // The order is made out to BeszallitoKod, so the action stays off while that is 0.
    RendelesElokeszites->setEnabled(BeszallitoKod != 0);
}

// Returns true without a word when a warehouse is ticked; otherwise it tells the user and puts the
// focus on the list. Only the print uses it.
bool Trendeles_elokeszitesForm::vanRaktar()
{
    if (!raktarak().isEmpty()) return true;
    QString szoveg;
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("raktar_kell!"), szoveg,
                                QStringLiteral("A listához meg kell adni egy raktárat!"));
    platform::ui::showMessage(szoveg, platform::ui::applicationTitle() + QStringLiteral(" dialog"));
    CheckListBox_raktar->setFocus();
    return false;
}

// Replaces the whole content, so lista() afterwards holds the rows of the latest print and not an
// accumulation. The parameter hides the method of the same name inside this body.
void Trendeles_elokeszitesForm::listaBetolt(const QList<ElokeszitesSor>& sorok)
{
    m_lista->disableControls();
    m_lista->emptyTable();
    for (const ElokeszitesSor& s : sorok)
        m_lista->appendRecord({s.t.kod, s.t.nev, s.t.sor2, s.t.sor3, s.t.sor4, elokeszitesDec(s.t.keszlet), s.t.mee,
                               elokeszitesDec(s.osszeg), elokeszitesDec(s.t.minimum), elokeszitesDec(s.t.maximum),
                               elokeszitesDec(s.egysegar), elokeszitesDec(s.t.szukseges), elokeszitesDec(s.szukseges_ertek),
                               s.szoveges_kod, elokeszitesDec(s.t.foglalt), elokeszitesDec(s.t.rendelt), s.vonalkod,
                               s.t.csomagolasi_egyseg});
    m_lista->enableControls();
    m_lista->first();
}

// Rows, totals and filter text all come from the settings at the moment of the call. The memory
// table must be filled before listaNyomtatas, which gets it as the source of the rows.
void Trendeles_elokeszitesForm::NyomtatasExecute()
{
    if (!vanRaktar()) return;
    // l carries both the rows and the two sums printed at the foot, so the totals come from the
    // same calculation as the list.
    const ElokeszitesLista l = elokeszitesLista(sorok());
    listaBetolt(l.sorok);

    QString s;
    QStringList raktarNevek;
    for (int i = 0; i < CheckListBox_raktar->count(); ++i)
        if (CheckListBox_raktar->item(i)->checkState() == Qt::Checked) raktarNevek << CheckListBox_raktar->item(i)->text();
    // AddFilterLabelText returns the extended text, so each result has to be assigned back to s or
    // that part would be lost.
    s = IniFunct::AddFilterLabelText(s, QStringLiteral("Raktár: ") + raktarNevek.join(QStringLiteral(", ")));
    s = IniFunct::AddFilterLabelText(s, QStringLiteral("Elszámolás dátuma: ") + DateEdit_elszamolas->date().toString(QStringLiteral("yyyy.MM.dd.")));
    s = IniFunct::AddFilterLabelText(s, QStringLiteral("Értékelés módja: ") + ertekelesFelirat(ertekeles()));
    // The kinds appear in the text only when their checkbox is on, matching the switch in the
    // request. All six positions are joined in order, whether or not a code is set in each.
    if (CheckBox_fajta->isChecked()) {
        QStringList nevek;
        for (int i = 0; i < 6; ++i) nevek << fajtaFelirat(mainConnectionOf(m_dm), FajtaKod[i]);
        s = IniFunct::AddFilterLabelText(s, QStringLiteral("Fajta: ") + nevek.join(QStringLiteral(", ")));
    }
    if (BeszallitoKod != 0) s = IniFunct::AddFilterLabelText(s, QStringLiteral("Jellemző beszállító: ") + partnerNev(mainConnectionOf(m_dm), BeszallitoKod));
    s = IniFunct::AddFilterLabelText(s, QStringLiteral("Készlet feltöltés módja: ") + szuksegletModFelirat(mod()));
    s = IniFunct::AddFilterLabelText(s, QStringLiteral("Szükséglet árazásának módja: ") + arazasFelirat(arazas()));

    // In overstock mode the quantity and value columns and the total get other captions, while the
    // fields behind them stay szukseges and szukseges_ertek.
    const bool tul = mod() == SzuksegletMod::Tulraktarozas;
    const QString me = QStringLiteral("### ### ##0.00");
    ListaNyomtatas p;
    p.reportNev = QStringLiteral("rendeles_elokeszitesForm_QuickRep1");
    p.cim = QStringLiteral("Készletkorlát lista");
    p.alcim = QStringLiteral("/ A lista ") + Sorrendek->checkedButton()->text() + QStringLiteral(" sorrendben készült /");
    p.szuroSor = s;
    p.reportSzam = 65;
    p.fekvo = true;
    // Each entry names its field, so the printed order may differ from the order in the memory
    // table; sor4, for instance, comes after the limits. An empty format is used for the texts and
    // the item code.
    p.oszlopok = {{QStringLiteral("Név"), QStringLiteral("lang_0000040e"), 110, {}},
                  {QStringLiteral("Második sor"), QStringLiteral("sor2"), 50, {}},
                  {QStringLiteral("Harmadik sor"), QStringLiteral("sor3"), 50, {}},
                  {QStringLiteral("Készlet"), QStringLiteral("keszlet"), 40, me},
                  {QStringLiteral("Me.e."), QStringLiteral("mee"), 25, {}},
                  {QStringLiteral("Készlet érték"), QStringLiteral("osszeg"), 50, me},
                  {QStringLiteral("Minimum készlet"), QStringLiteral("minimum"), 40, me},
                  {QStringLiteral("Maximum készlet"), QStringLiteral("maximum"), 40, me},
                  {QStringLiteral("Sor 4."), QStringLiteral("sor4"), 40, {}},
                  {QStringLiteral("Egységár"), QStringLiteral("egysegar"), 45, me},
                  {tul ? QStringLiteral("Túlkészletezett mennyiség") : QStringLiteral("Szükséges mennyiség"), QStringLiteral("szukseges"), 45, me},
                  {tul ? QStringLiteral("Túlkészletezett érték") : QStringLiteral("Szükséglet értéke"), QStringLiteral("szukseges_ertek"), 50, me},
                  {QStringLiteral("Kód"), QStringLiteral("kod"), 30, {}},
                  {QStringLiteral("Szöveges kód"), QStringLiteral("szoveges_kod"), 45, {}},
                  {QStringLiteral("Foglalt"), QStringLiteral("foglalt"), 35, me},
                  {QStringLiteral("Rendelt"), QStringLiteral("rendelt"), 35, me},
                  {QStringLiteral("Vonalkód"), QStringLiteral("vonalkod"), 50, {}},
                  {QStringLiteral("Csom. egys."), QStringLiteral("csomagolasi_egyseg"), 35, {}}};
    // The three values are filled in by one arg call: %1 is the stock total, %2 the caption that
    // depends on the mode and %3 the need total. A percent sign inside a value is thus not taken
    // for a further placeholder.
    p.osszegek = {QStringLiteral("Készlet érték: %1   %2: %3")
                      .arg(l.osszeg.toHungarian(2), tul ? QStringLiteral("Túlkészletezett érték") : QStringLiteral("Szükséglet értéke"),
                           l.szukseges_ertek.toHungarian(2))};
    listaNyomtatas(mainConnectionOf(m_dm), p, *m_lista);
}

// Computes the rows, lets the document builder turn them into an order for the chosen supplier and
// opens the result. Both actions are off until the opened document returns control.
void Trendeles_elokeszitesForm::RendelesElokeszitesExecute()
{
    // Leaves before the buttons or the progress window are touched, and unlike the print it shows
    // no message.
    if (raktarak().isEmpty()) return;
    RendelesElokeszites->setEnabled(false);
    Nyomtatas->setEnabled(false);
    TProgress_Form& p = Progress_Form();
    // Its destructor restores the state on each way out: the early return without a builder, an
    // exception and the normal end. The order action is set again from BeszallitoKod and not
    // simply switched on, so the rule of szurokKiir holds. Being declared before b, it runs after
    // the builder has been destroyed.
    struct Vissza {
        Trendeles_elokeszitesForm& f;
        TProgress_Form& p;
        ~Vissza()
        {
            f.RendelesElokeszites->setEnabled(f.BeszallitoKod != 0);
            f.Nyomtatas->setEnabled(true);
            p.hide();
        }
    } vissza{*this, p};
    p.SetHeading(QStringLiteral("Fordítás előkészítése"));
    p.DuckInit(5);
    // The this-> is needed because the new local variable already hides the method in its own
    // initializer.
    const QList<ElokeszitesSor> sorok = this->sorok();
    // If no builder can be created, the method ends here with nothing ordered, and vissza restores
    // the actions and hides the progress window.
    auto b = docbuild::create();
    if (!b) return;
    p.SetHeading(QStringLiteral("Tételek betöltése ... %1").arg(sorok.size()));
    // The second phase is sized by the number of rows: 40 rows give DuckInit(40).
    p.DuckInit(int(sorok.size()));
    // The date the server gave at this workstation's last presence sign.
    const QDate datum = IniFunct::MainTable.LastSign.isValid() ? IniFunct::MainTable.LastSign.date() : QDate::currentDate();
    // The rows go in as sorok returned them, without passing through elokeszitesLista as the
    // print's do. If no valid presence sign is held, datum is the workstation's own date.
    elokeszitesRendeles(m_dm, mainConnectionOf(m_dm), *b, BeszallitoKod, datum, sorok);
    // Hidden here because the guard's hide comes only when the method ends, and the progress
    // window would otherwise remain up while the document is open.
    p.hide();
    b->showModal();
}

} // namespace planning::orders
