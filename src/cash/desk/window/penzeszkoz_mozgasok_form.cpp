/*
 * Lists cash movement lines by a set of filters and starts previews, reversals, deletions and
 * printing from the current line. The filter lives in szuro, the lines read stand in sorok, and
 * m_racs holds the same lines for the grid. FrissitExecute joins them: it reads the fields into
 * szuro, asks the rules for the lines, and refills the table in the same order. The actions find
 * their line through aktualis, which turns the table's record number into an index of sorok, so
 * the two must stay in step. A changed filter shows in the list only after the next refresh.
 */
#include "cash/desk/window/penzeszkoz_mozgasok_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "cash/desk/penztarbizonylat_nyomtatas.h"
#include "cash/desk/window/cash_list_report.h"
#include "cash/desk/window/cash_window_parts.h"
#include "cash/desk/window/penztarbizonylat_nyomtatas_form.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_documents.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/column_actions.h"
#include "data/windows/master_editor.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/db/mem_table.h"
#include "platform/widgets/dataset_model.h"
#include "platform/report/data_source.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace cash {

// Builds the window around an empty table; the lines are first read in FormShow. The current year
// and today's date go into szuro here, and toScreen later carries them to the fields.
Tpenzeszkoz_mozgasokForm::Tpenzeszkoz_mozgasokForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_rules(dm)
{
    setObjectName(QStringLiteral("penzeszkoz_mozgasokForm"));
    setWindowTitle(QStringLiteral("Pénzeszköz mozgások tételei"));
    // The defaults are set once; the filters then keep their values.
    szuro.datum1 = szuro.datum2 = QDate::currentDate();
    szuro.penztarEv = QDate::currentDate().year();

    auto* root = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    addPenzmozgasDatuma(this, f, Datum1, Datum2);
    CsakFobizonylat = new QCheckBox(QStringLiteral("Csak főbizonylathoz kapcsolódó tételek listázása"), this);
    CsakFobizonylat->setObjectName(QStringLiteral("CsakFobizonylat"));
    f->addRow(CsakFobizonylat);
    // Makes a read-only field, with a button when a caption is given. With an empty caption the
    // button pointer is left as it was. The event filter lets the field answer F2, Delete and
    // Enter although nothing can be typed into it.
    const auto pickRow = [&](QLineEdit*& edit, QToolButton*& button, const char* name, const QString& buttonText) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->installEventFilter(this);
        row->addWidget(edit, 1);
        if (!buttonText.isEmpty()) {
            button = new QToolButton(this);
            button->setText(buttonText);
            row->addWidget(button);
        }
        return row;
    };
    f->addRow(QStringLiteral("Pénzeszköz:"), pickRow(PenzeszkozEdit, PenzeszkozButton, "PenzeszkozEdit",
                                                       QStringLiteral("Pénzeszköz törzs")));
    f->addRow(QStringLiteral("Partner:"), pickRow(PartnerEdit, PartnerButton, "PartnerEdit", QStringLiteral("Partner törzs")));
    BizonylatszamEdit = new QLineEdit(this);
    BizonylatszamEdit->setObjectName(QStringLiteral("BizonylatszamEdit"));
    BizonylatszamEdit->installEventFilter(this);
    f->addRow(QStringLiteral("Bizonylatszám:"), BizonylatszamEdit);
    auto* voucher = new QHBoxLayout;
    ElotagEdit = new QLineEdit(this);
    ElotagEdit->setObjectName(QStringLiteral("ElotagEdit"));
    EvEdit = new QSpinBox(this);
    EvEdit->setObjectName(QStringLiteral("EvEdit"));
    // The box forces values into this range, and fromScreen reads them back, so a year such as
    // 1999 in szuro would come back as 2000.
    EvEdit->setRange(2000, 2999);
    PenztarSzamEdit = new QLineEdit(this);
    PenztarSzamEdit->setObjectName(QStringLiteral("PenztarSzamEdit"));
    PenztarSzamEdit->installEventFilter(this);
    BeRadio = new QRadioButton(QStringLiteral("BE"), this);
    KiRadio = new QRadioButton(QStringLiteral("KI"), this);
    BeRadio->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ElotagEdit, EvEdit, PenztarSzamEdit, BeRadio, KiRadio})
        voucher->addWidget(w);
    f->addRow(QStringLiteral("Pénztár biz.:"), voucher);
    MegjegyzesEdit = new QLineEdit(this);
    MegjegyzesEdit->setObjectName(QStringLiteral("MegjegyzesEdit"));
    MegjegyzesEdit->installEventFilter(this);
    f->addRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit);
    // The account row has no button, so this stays null; the account is picked with F2 on the
    // field.
    QToolButton* unused = nullptr;
    f->addRow(QStringLiteral("Főkönyvi sz:"), pickRow(FokonyviszamEdit, unused, "FokonyviszamEdit", {}));
    auto* full = new QHBoxLayout;
    MindRadio = new QRadioButton(QStringLiteral("Mind"), this);
    NovekedesRadio = new QRadioButton(QStringLiteral("Növekedés"), this);
    CsokkenesRadio = new QRadioButton(QStringLiteral("Csökkenés"), this);
    MindRadio->setChecked(true);
    for (QRadioButton* b : {MindRadio, NovekedesRadio, CsokkenesRadio}) full->addWidget(b);
    // The direction and the completeness are two choices: each its own group.
    auto* irany = new QButtonGroup(this);
    irany->addButton(BeRadio);
    irany->addButton(KiRadio);
    auto* teljesseg = new QButtonGroup(this);
    for (QRadioButton* b : {MindRadio, NovekedesRadio, CsokkenesRadio}) teljesseg->addButton(b);
    // All the radio buttons share one parent, so before the groups existed they excluded one
    // another and ticking MindRadio took the tick from BeRadio. With the groups in place BE is
    // ticked again, and both choices start with a value.
    BeRadio->setChecked(true);
    f->addRow(QStringLiteral("Teljesség:"), full);
    root->addLayout(f);

    // The rows as read, in the list's fixed order.
    m_racs = std::make_unique<platform::db::MemTable>();
    m_racs->setObjectName(QStringLiteral("penzeszkoz_iktato_ZQuery"));
    using platform::db::FieldType;
    // The order of these fields is a contract with appendRecord in FrissitExecute, which passes
    // its values by position. The kod field has no grid column.
    m_racs->addField(QStringLiteral("kod"), FieldType::Integer);
    m_racs->addField(QStringLiteral("datum"), FieldType::Date);
    m_racs->addField(QStringLiteral("penztar_bizonylat_teljes"), FieldType::String);
    m_racs->addField(QStringLiteral("nev_str"), FieldType::String);
    m_racs->addField(QStringLiteral("bizonylatszam"), FieldType::String);
    m_racs->addField(QStringLiteral("ertek"), FieldType::Decimal);
    m_racs->addField(QStringLiteral("megjegyzes_str"), FieldType::String);
    m_racs->addField(QStringLiteral("fokonyviszam"), FieldType::String);
    m_racs->addField(QStringLiteral("c_date"), FieldType::Date);
    m_racs->addField(QStringLiteral("c_time"), FieldType::String);
    m_racs->createFields();
    m_racs->fieldByName(QStringLiteral("ertek")).setDisplayFormat(QStringLiteral("### ### ### ##0.00"));
    m_racs->open();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model is a child of the window but reads from m_racs, a plain member; the destructor
    // settles which of the two goes first.
    m_model = new platform::ui::DatasetModel(m_racs.get(), this);
    m_model->setColumns(master::gridColumns({{QStringLiteral("datum"), QStringLiteral("Dátum")},
                                             {QStringLiteral("penztar_bizonylat_teljes"), QStringLiteral("Pénztár bizonylat")},
                                             {QStringLiteral("nev_str"), QStringLiteral("Partner név")},
                                             {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                                             {QStringLiteral("ertek"), QStringLiteral("Összeg")},
                                             {QStringLiteral("megjegyzes_str"), QStringLiteral("Megjegyzés")},
                                             {QStringLiteral("fokonyviszam"), QStringLiteral("Főkönyvi szám")},
                                             {QStringLiteral("c_date"), QStringLiteral("Létrehozás dátuma")},
                                             {QStringLiteral("c_time"), QStringLiteral("Létrehozás időpontja")}}));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    m_model->attachHeader(DBGrid1->horizontalHeader());
    // aktualis works from the table's record number, so the record has to follow the row marked in
    // the grid; otherwise an action could take another line than the one the user sees selected.
    m_model->followCurrent(DBGrid1->selectionModel());
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    DBGrid1->installEventFilter(this);
    root->addWidget(DBGrid1);
    AddLayoutGrid(DBGrid1);
    // The field in which typing on the grid searches. CimKattintas changes it and FormShow sets it
    // back to the date.
    KeresoMezo = QStringLiteral("datum");

    auto* buttons = new QHBoxLayout;
    // Makes the action with its button and runs the given method inside the action boundary. A
    // null method means the action is connected separately below, as the batch printing and the
    // exit are.
    auto add = [&](QAction*& a, const char* name, const QString& caption, void (Tpenzeszkoz_mozgasokForm::*slot)()) {
        addActionButton(this, buttons, addWindowAction(a, name, caption), true);
        if (slot) connect(a, &QAction::triggered, this, [this, slot] { platform::ui::runAction([this, slot] { (this->*slot)(); }); });
    };
    add(Frissit, "Frissit", QStringLiteral("Frissit"), &Tpenzeszkoz_mozgasokForm::FrissitExecute);
    add(Bizonylat, "Bizonylat", QStringLiteral("Bizonylat"), &Tpenzeszkoz_mozgasokForm::BizonylatExecute);
    add(BizonylatSztorno, "BizonylatSztorno", QStringLiteral("Bizonylat sztornózás"),
        &Tpenzeszkoz_mozgasokForm::BizonylatSztornoExecute);
    add(KapcsolodoBizonylat, "KapcsolodoBizonylat", QStringLiteral("Kapcsolódó bizonylat"),
        &Tpenzeszkoz_mozgasokForm::KapcsolodoBizonylatExecute);
    add(CsoportosNyomtatas, "CsoportosNyomtatas", QStringLiteral("Bizonylatok csoportos nyomtatása"), nullptr);
    add(Torles, "Torles", QStringLiteral("Törlés"), &Tpenzeszkoz_mozgasokForm::TorlesExecute);
    add(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"), &Tpenzeszkoz_mozgasokForm::NyomtatasExecute);
    add(Kilepes, "Kilepes", QStringLiteral("Kilépés"), nullptr);
    root->addLayout(buttons);
    auto* torles = new QPushButton(QStringLiteral("Szűrési feltételek törlése"), this);
    torles->setObjectName(QStringLiteral("SzuresTorlesButton"));
    f->addRow(torles);
    connect(torles, &QPushButton::clicked, this, [this] { platform::ui::runAction([this] { SzuresTorles(); }); });
    dmwindows::gridColumnActions(this, DBGrid1, OszlopKarbantartas, OszlopMentes);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { platform::ui::runAction([this, section] { CimKattintas(section); }); });
    Frissit->setShortcut(QKeySequence(Qt::Key_F12));
    Nyomtatas->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(CsoportosNyomtatas, &QAction::triggered, this, [this] {
        // Brings szuro up to date first, so the batch window starts with the dates and direction
        // now on screen, even if the list has not been refreshed since they were changed.
        fromScreen();
        Tpenztarbizonylat_nyomtatasForm batch(m_dm, this);
        batch.Datum1->setDate(szuro.datum1);
        batch.Datum2->setDate(szuro.datum2);
        (szuro.penztarBe ? batch.BeRadio : batch.KiRadio)->setChecked(true);
        batch.exec();
    });
    // Triggers the action instead of calling the method, so a double click does nothing on a line
    // for which Bizonylat is disabled.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Bizonylat->trigger(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateActions(); });
    // The choice goes into szuro and toScreen looks up the name for it. The list itself is not
    // read again here.
    connect(PenzeszkozButton, &QToolButton::clicked, this, [this] {
        platform::ui::runAction([this] {
            const pick::PickResult r = pick::PenzeszkozPicker::pick({});
            if (!r.picked()) return;
            szuro.peszk = r.KivalasztottKod.toInt();
            toScreen();
        });
    });
    connect(PartnerButton, &QToolButton::clicked, this, [this] {
        platform::ui::runAction([this] {
            pick::PickRequest req;
            req.KeresettKod = szuro.partner;
            // Narrows the picker to names with the same first letter: "Minta Kft" gives "M%". With
            // no partner chosen the filter stays empty.
            req.presets.insert(QStringLiteral("KezdoNevSzuro"), partnerNev.isEmpty() ? QString() : partnerNev.left(1) + u'%');
            const pick::PickResult r = pick::PartnerPicker::pick(req);
            if (!r.picked()) return;
            szuro.partner = r.KivalasztottKod.toInt();
            toScreen();
        });
    });
    FormCreate();
}

// Members are destroyed before the base class deletes the window's children. Left to its parent,
// the model would outlive m_racs and point to a table that is gone, so it is deleted by hand,
// which also takes it off the parent's list.
Tpenzeszkoz_mozgasokForm::~Tpenzeszkoz_mozgasokForm()
{
    // The model goes before the rows it shows.
    delete m_model;
    m_model = nullptr;
}

// A nonzero desk from the rules ties the window to that desk: the filter is set to it and the
// picker button is disabled. eventFilter tests the same flag, because the field can still receive
// keys.
void Tpenzeszkoz_mozgasokForm::FormShow()
{
    const int desk = m_rules.telephelyPenztar();
    m_telephelyZarolt = desk != 0;
    if (m_telephelyZarolt) szuro.peszk = desk;
    PenzeszkozButton->setEnabled(!m_telephelyZarolt);
    toScreen();
    // Each opening searches in the date column first.
    KeresoMezo = QStringLiteral("datum");
    m_keresoCsokkeno = false;
    keresoJel();
    // Follows toScreen, since the refresh begins by reading the fields; they have to hold the
    // values of szuro by then.
    platform::ui::runAction([this] { FrissitExecute(); });
}

// Puts the header arrow on the search column. It marks where typing searches; the records must
// keep the order of sorok, or aktualis would return the wrong line.
void Tpenzeszkoz_mozgasokForm::keresoJel()
{
    const int section = m_model->columnOf(KeresoMezo);
    DBGrid1->horizontalHeader()->setSortIndicator(section, m_keresoCsokkeno ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// A click on the current search column turns the direction, a click on another column starts
// ascending. From datum ascending, clicking datum gives descending, and clicking nev_str then
// gives nev_str ascending.
void Tpenzeszkoz_mozgasokForm::CimKattintas(int section)
{
    const platform::ui::GridColumn* c = m_model->columnAt(section);
    // The amount is computed for the chosen cash means: no search in it.
    if (c && c->fieldName != QLatin1String("ertek")) {
        if (c->fieldName == KeresoMezo) {
            m_keresoCsokkeno = !m_keresoCsokkeno;
        } else {
            KeresoMezo = c->fieldName;
            m_keresoCsokkeno = false;
        }
    }
    // Also needed when nothing changed: the header moves its arrow to the clicked column by
    // itself, so after a click on the amount the arrow has to be put back on the search column.
    keresoJel();
}

// Reads the fields that are typed or ticked. The cash means, the partner and the account are not
// read, because their boxes only display what the pickers and the Delete key have written into
// szuro.
void Tpenzeszkoz_mozgasokForm::fromScreen()
{
    szuro.datum1 = Datum1->date();
    szuro.datum2 = Datum2->date();
    szuro.csakFobizonylat = CsakFobizonylat->isChecked();
    szuro.bizonylatszam = BizonylatszamEdit->text();
    szuro.penztarElotag = ElotagEdit->text();
    szuro.penztarEv = EvEdit->value();
    szuro.penztarSzam = PenztarSzamEdit->text();
    szuro.penztarBe = BeRadio->isChecked();
    szuro.megjegyzes = MegjegyzesEdit->text();
    // 1 stands for increases, 2 for decreases and 0 for both; toScreen and the print heading use
    // the same codes.
    szuro.teljesseg = NovekedesRadio->isChecked() ? 1 : CsokkenesRadio->isChecked() ? 2 : 0;
}

// Fills the fields from szuro and looks up the names behind the codes. The names are kept in
// penzeszkozNev and partnerNev, from which the print heading and the partner picker's filter are
// made.
void Tpenzeszkoz_mozgasokForm::toScreen()
{
    Datum1->setDate(szuro.datum1);
    Datum2->setDate(szuro.datum2);
    CsakFobizonylat->setChecked(szuro.csakFobizonylat);
    TPenzeszkozInfo info;
    // The code is asked from the rules and not taken straight from szuro.peszk, which is 0 after
    // the filter has been cleared.
    lookupsOf(m_dm).GetPenzeszkozInfo(m_rules.penzeszkoz(szuro), info);
    penzeszkozNev = info.nev;
    PenzeszkozEdit->setText(penzeszkozNev);
    // Emptied before the test, so partner code 0 does not leave the previous name in the field or
    // in the next print heading.
    partnerNev.clear();
    if (szuro.partner != 0) {
        TPartnerInfo p;
        lookupsOf(m_dm).GetPartnerInfo(szuro.partner, 0, 0, p);
        partnerNev = p.nev;
    }
    PartnerEdit->setText(partnerNev);
    BizonylatszamEdit->setText(szuro.bizonylatszam);
    ElotagEdit->setText(szuro.penztarElotag);
    EvEdit->setValue(szuro.penztarEv);
    PenztarSzamEdit->setText(szuro.penztarSzam);
    (szuro.penztarBe ? BeRadio : KiRadio)->setChecked(true);
    MegjegyzesEdit->setText(szuro.megjegyzes);
    FokonyviszamEdit->setText(szuro.fokonyviszam);
    (szuro.teljesseg == 1 ? NovekedesRadio : szuro.teljesseg == 2 ? CsokkenesRadio : MindRadio)->setChecked(true);
}

// Replaces the whole list and returns to the line that was current, when it is still there.
// Pointers taken from aktualis before this call are dead afterwards.
void Tpenzeszkoz_mozgasokForm::FrissitExecute()
{
    // Keeps the code, not the pointer, since the assignment to sorok below destroys the line it
    // points to.
    const int keep = aktualis() ? aktualis()->kod : 0;
    fromScreen();
    // If reading the lines fails, the assignment does not happen and the table has not been
    // emptied yet, so the old list stays usable.
    sorok = m_rules.lista(szuro);
    toScreen();
    // Holds back the grid during the refill; without it the grid would follow each appended
    // record.
    m_racs->disableControls();
    m_racs->emptyTable();
    int hely = 0;
    for (int i = 0; i < int(sorok.size()); ++i) {
        const MozgasSor& s = sorok[size_t(i)];
        m_racs->appendRecord({s.kod, s.datum, s.penztar_bizonylat_teljes, s.nev, s.bizonylatszam, QVariant::fromValue(s.ertek),
                              s.megjegyzes, s.fokonyviszam, s.c_date, s.c_time});
        // Record numbers count from 1 and the index from 0: the kept line found at i = 2 gives
        // record 3. If it is no longer in the list, hely stays 0 and the first record becomes
        // current.
        if (s.kod == keep) hely = i + 1;
    }
    m_racs->enableControls();
    if (hely > 0) m_racs->setRecNo(hely);
    else m_racs->first();
    // Called directly, because the current row may keep its number while the line behind it
    // changes, or the list may become empty, and the row signal cannot be relied on for that.
    updateActions();
}

// Gives a pointer into sorok, valid until the next FrissitExecute, or null when there is no
// current line. Record 1 is sorok[0]; the range test guards against a record number with no line
// behind it.
const MozgasSor* Tpenzeszkoz_mozgasokForm::aktualis() const
{
    // The rows stand in the list's order, one per movement line.
    if (!m_racs || !m_racs->isActive() || m_racs->isEmpty()) return nullptr;
    const int row = m_racs->recNo() - 1;
    return row >= 0 && row < int(sorok.size()) ? &sorok[size_t(row)] : nullptr;
}

// With no current line the four actions are switched off. A voucher direction of 0 means the line
// has no cash voucher to preview or reverse, and the linked document needs at least one of its two
// codes.
void Tpenzeszkoz_mozgasokForm::updateActions()
{
    const MozgasSor* s = aktualis();
    Bizonylat->setEnabled(s && s->penztar_bizonylat_irany != 0);
    BizonylatSztorno->setEnabled(s && s->penztar_bizonylat_irany != 0);
    KapcsolodoBizonylat->setEnabled(s && (s->raktar_mozgas_fej_kod != 0 || s->szallitoi_szamlak_kod != 0));
    Torles->setEnabled(s != nullptr);
}

void Tpenzeszkoz_mozgasokForm::BizonylatExecute()
{
    const MozgasSor* s = aktualis();
    if (!s || s->penztar_bizonylat_irany == 0) return;
    // A voucher is named by its direction and number together, so both are passed.
    PrintPenztarbizonylat(m_dm, {.kind = IniFunct::PrintKind::Preview,
                                 .voucher = {s->penztar_bizonylat_irany, s->penztar_bizonylat}});
}

// Reverses the voucher of the current line, reloads the list and prints the new voucher.
void Tpenzeszkoz_mozgasokForm::BizonylatSztornoExecute()
{
    const MozgasSor* s = aktualis();
    if (!s) return;
    // Saved now because FrissitExecute replaces sorok and leaves s dangling before the printing
    // needs the direction.
    const int irany = s->penztar_bizonylat_irany;
    const QString uj = m_rules.Sztorno(*s);
    // An empty number means no reversal came about, so there is nothing to reload or print.
    if (uj.isEmpty()) return;
    FrissitExecute();
    // The reversal prints at once, whatever the print settings say.
    try {
        // The reversal voucher goes out with the direction of the original and its own new number.
        PrintPenztarbizonylat(m_dm, {.kind = IniFunct::PrintKind::Paper, .voucher = {irany, uj}});
    } catch (const std::exception& e) {
        // The reversal is already booked at this point. The error is caught here so that the
        // message can say so; passed on as it is, it could look as if the reversal itself had
        // failed, and the user might try it again.
        platform::ui::showMessage(QStringLiteral("A sztornó pénztárbizonylat rögzítve, de nem sikerült kinyomtatni: ")
                                  + QString::fromUtf8(e.what()));
    }
}

void Tpenzeszkoz_mozgasokForm::KapcsolodoBizonylatExecute()
{
    const MozgasSor* s = aktualis();
    if (!s) return;
    // The stock movement comes first: a line with both codes opens that document and never reaches
    // the supplier invoice.
    if (s->raktar_mozgas_fej_kod != 0) {
        IniFunct::PrintRequest req;
        req.kod = s->raktar_mozgas_fej_kod;
        req.kind = IniFunct::PrintKind::Preview;
        IniFunct::PrintBizonylat(req);
        return;
    }
    // The result of the picker is not used; it is opened to show the invoice that belongs to the
    // line.
    if (s->szallitoi_szamlak_kod != 0) pick::SzallitoiSzamlaPicker::pick(m_rules.SzallitoiSzamlaKeres(*s));
}

void Tpenzeszkoz_mozgasokForm::TorlesExecute()
{
    const MozgasSor* s = aktualis();
    if (!s) return;
    // Reloads only when the rules report a deletion; otherwise the list and the current line stay
    // as they are.
    if (m_rules.Torles(*s)) FrissitExecute();
}

void Tpenzeszkoz_mozgasokForm::NyomtatasExecute()
{
    // The report prints sorok, so it is read afresh from the fields first; otherwise the heading
    // and the lines could belong to different filters.
    FrissitExecute();
    if (sorok.empty()) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"),
                                  QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    // The names given here are those the report columns refer to below, and each addRow has to
    // pass its values in this order. They differ from the grid's fields: the partner is nev here
    // and nev_str there.
    platform::report::MemoryDataSource rows({QStringLiteral("datum"), QStringLiteral("bizonylatszam"),
                                             QStringLiteral("ertek"), QStringLiteral("nev"), QStringLiteral("megjegyzes"),
                                             QStringLiteral("penztar_bizonylat_teljes"), QStringLiteral("fokonyviszam"),
                                             QStringLiteral("c_date"), QStringLiteral("c_time")});
    // Dates are turned into text for the report, while the amount stays a decimal value.
    for (const MozgasSor& s : sorok)
        rows.addRow({s.datum.toString(QStringLiteral("yyyy.MM.dd.")), s.bizonylatszam, QVariant::fromValue(s.ertek), s.nev,
                     s.megjegyzes, s.penztar_bizonylat_teljes, s.fokonyviszam,
                     s.c_date.toString(QStringLiteral("yyyy.MM.dd.")), s.c_time});
    // The heading line is built up by passing the text so far into each call. The dates, the cash
    // means and the completeness are always stated; the main voucher limit, the partner and the
    // account appear only when they are set.
    QString filter = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Pénzmozgás dátuma: ")
                                                                 + szuro.datum1.toString(QStringLiteral("yyyy.MM.dd."))
                                                                 + QStringLiteral(" - ")
                                                                 + szuro.datum2.toString(QStringLiteral("yyyy.MM.dd.")));
    filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Pénzeszköz: ") + penzeszkozNev);
    if (szuro.csakFobizonylat)
        filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Csak főbizonylathoz kapcsolódó tételek."));
    if (szuro.partner != 0) filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Partner: ") + partnerNev);
    if (!szuro.fokonyviszam.isEmpty())
        filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Főkönyviszám: ") + szuro.fokonyviszam);
    filter = IniFunct::AddFilterLabelText(filter, szuro.teljesseg == 1   ? QStringLiteral("Teljesség: NÖVEKEDÉS")
                                                  : szuro.teljesseg == 2 ? QStringLiteral("Teljesség: CSÖKKENÉS")
                                                                         : QStringLiteral("Teljesség: MIND"));
    CashListReport list;
    list.tulajdonos = IniFunct::GetTulajdonosLine(mainConnectionOf(m_dm));
    list.name = QStringLiteral("penzeszkoz_mozgasokForm_QuickRep");
    list.title = QStringLiteral("Pénzeszköz mozgások tételei");
    list.subtitle = QStringLiteral("/ a lista dátum - mozgás irány sorrendben készült /");
    list.filter = filter;
    list.reportNumber = 35;
    // The second value of each column must be one of the names given to rows above.
    list.columns = {{QStringLiteral("Dátum"), QStringLiteral("datum"), 70},
                    {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 100},
                    {QStringLiteral("Érték"), QStringLiteral("ertek"), 90, true},
                    {QStringLiteral("Partnernév"), QStringLiteral("nev"), 150},
                    {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"), 160},
                    {QStringLiteral("Pénztár bizonylat"), QStringLiteral("penztar_bizonylat_teljes"), 100},
                    {QStringLiteral("Főkönyvi szám"), QStringLiteral("fokonyviszam"), 70},
                    {QStringLiteral("Létrehozás dátuma"), QStringLiteral("c_date"), 70},
                    {QStringLiteral("Létrehozás időpontja"), QStringLiteral("c_time"), 60}};
    RunCashListReport(list, rows);
    FrissitExecute();
}

// Clears the cash means, partner, numbers, note and account and puts the year back to the current
// one. The two dates, the main voucher tick, the direction and the completeness are not reset.
void Tpenzeszkoz_mozgasokForm::SzuresTorles()
{
    // A window tied to a desk keeps that desk; clearing must not widen the list beyond it.
    szuro.peszk = m_telephelyZarolt ? m_rules.telephelyPenztar() : 0;
    szuro.partner = 0;
    szuro.bizonylatszam.clear();
    szuro.penztarSzam.clear();
    szuro.penztarElotag.clear();
    szuro.penztarEv = QDate::currentDate().year();
    szuro.megjegyzes.clear();
    szuro.fokonyviszam.clear();
    // Has to come before the refresh: FrissitExecute starts with fromScreen, which would read the
    // old texts back into szuro and undo the clearing.
    toScreen();
    FrissitExecute();
}

// Serves the grid and the filter fields. On the grid a typed letter or digit opens the search; on
// the fields Enter refreshes, and F2 and Delete handle those that are picked.
bool Tpenzeszkoz_mozgasokForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1) {
        // Typing on the list searches in the marked column.
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Arrow keys give no text and Ctrl combinations give control characters, so these pass
            // on and keep their usual effect in the grid.
            if (text.size() == 1 && text.at(0).isLetterOrNumber()) {
                platform::ui::runAction([this, c = text.at(0)] {
                    IniFunct::ShowKeresesPopup(c, this, m_racs.get(), KeresoMezo);
                    // The search can move the record, so the actions are set again for the line it
                    // stops on.
                    updateActions();
                });
                return true;
            }
        }
        return LumaroForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::ui::runAction([this] { FrissitExecute(); });
            // Stops Enter here, so it does not go on to the base class or the dialog after the
            // refresh.
            return true;
        }
        // Delete empties the three picked filters. In the typed fields none of these tests match,
        // so there the key goes on and deletes text as usual.
        if (key == Qt::Key_Delete && watched == PenzeszkozEdit && !m_telephelyZarolt) {
            szuro.peszk = 0;
            toScreen();
            return true;
        }
        if (key == Qt::Key_Delete && watched == PartnerEdit) {
            szuro.partner = 0;
            toScreen();
            return true;
        }
        if (key == Qt::Key_Delete && watched == FokonyviszamEdit) {
            szuro.fokonyviszam.clear();
            toScreen();
            return true;
        }
        if (key == Qt::Key_F2 && watched == PenzeszkozEdit && !m_telephelyZarolt) {
            // Pressing the button from code reuses its handler, so F2 and the mouse open the
            // picker in the same way.
            PenzeszkozButton->click();
            return true;
        }
        if (key == Qt::Key_F2 && watched == PartnerEdit) {
            PartnerButton->click();
            return true;
        }
        if (key == Qt::Key_F2 && watched == FokonyviszamEdit) {
            platform::ui::runAction([this] {
                pick::PickRequest r;
                const pick::PickResult p = pick::FokonyviszamPicker::pick(r);
                // On cancel the filter keeps its account, and toScreen then just shows the same
                // value again.
                if (p.picked()) szuro.fokonyviszam = p.extras.value(QStringLiteral("fokonyviszam")).toString();
                toScreen();
            });
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace cash
