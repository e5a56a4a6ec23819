/*
 * Binds the window's widgets to a PenzeszkozValtozas object, which holds the line being edited,
 * the posted lines and the lists of open documents. A booking step goes through run: the typed
 * fields are copied into the rules, the step is carried out, and the whole screen is redrawn from
 * the rules. While toScreen fills the widgets, m_loading tells the change handlers that it is not
 * the user typing. FormShow takes the menu caption into the title, so setPresets belongs before
 * the window is shown. Closing the window while posted lines are still in the list asks for
 * consent and then drops them.
 */
#include "cash/desk/window/penzeszkoz_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "cash/desk/cash_text.h"
#include "cash/desk/window/cash_window_parts.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "platform/db/connection.h"
#include "data/ini_funct_numbers.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace cash {

namespace {

// The number of titles fixes the number of columns, and the grid starts with no rows. Cells cannot
// be edited and one whole row is selected at a time, so a row number is enough to name a record.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// The row must already exist, so callers set the row count first. The grid owns its items and
// deletes the one it replaces, which also drops the colour and font the cell had for the record
// shown there before.
void setRow(QTableWidget* g, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace

TPenzeszkozForm::TPenzeszkozForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_rules(std::make_unique<PenzeszkozValtozas>(dm))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("PenzeszkozForm"));
    setWindowTitle(QStringLiteral("Pénzeszköz változás rögzítése"));
    SetEnterMovesFocus(true);
    build();
    // Runs after build, so the widgets and actions exist by the time the base class does its part.
    FormCreate();
}

TPenzeszkozForm::~TPenzeszkozForm() = default;

// Stores the values and redraws nothing. ForrasTipus is read again in PartnerValasztas, where it
// decides which kind of partner the picker offers first.
void TPenzeszkozForm::setPresets(int forrasTipus, int celTipus, bool penztarBizonylatMod, const QString& menuCaption)
{
    m_rules->ForrasTipus = forrasTipus;
    m_rules->CelTipus = celTipus;
    m_rules->PenztarBizonylatMod = penztarBizonylatMod;
    m_menuCaption = menuCaption;
}

// Creates the widgets from top to bottom and connects the signals last, so no handler can run on a
// half-built window. The handlers use m_rules, which the constructor has made by then.
void TPenzeszkozForm::build()
{
    auto* root = new QVBoxLayout(this);
    CimPanel = new QLabel(this);
    CimPanel->setObjectName(QStringLiteral("CimPanel"));
    root->addWidget(CimPanel);

    auto* fej = new QFormLayout;
    DBDateEdit_kelte = new QDateEdit(this);
    DBDateEdit_kelte->setObjectName(QStringLiteral("DBDateEdit_kelte"));
    DBDateEdit_kelte->setCalendarPopup(true);
    DBDateEdit_kelte->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    fej->addRow(QStringLiteral("Kelte:"), DBDateEdit_kelte);
    ForrasCombo = new QComboBox(this);
    ForrasCombo->setObjectName(QStringLiteral("ForrasCombo"));
    fej->addRow(QStringLiteral("Forrás: "), ForrasCombo);
    CelCombo = new QComboBox(this);
    CelCombo->setObjectName(QStringLiteral("CelCombo"));
    fej->addRow(QStringLiteral("Cél: "), CelCombo);

    auto* bizRow = new QHBoxLayout;
    DBEdit_bizszam = new QLineEdit(this);
    DBEdit_bizszam->setObjectName(QStringLiteral("DBEdit_bizszam"));
    // The limit also cuts text set by code, and fromScreen reads the field back, so a number held
    // in the rules has to fit into 30 characters as well.
    DBEdit_bizszam->setMaxLength(30);
    FajtaLabel = new QLabel(this);
    FajtaLabel->setObjectName(QStringLiteral("FajtaLabel"));
    bizRow->addWidget(DBEdit_bizszam, 1);
    bizRow->addWidget(FajtaLabel);
    fej->addRow(QStringLiteral("Bizonylatszám:"), bizRow);

    auto* partnerRow = new QHBoxLayout;
    PartnerNevEdit = new QLineEdit(this);
    PartnerNevEdit->setObjectName(QStringLiteral("PartnerNevEdit"));
    PartnerNevEdit->setReadOnly(true);
    // The name cannot be typed, only picked; the filter lets F2 on the field open the picker in
    // eventFilter.
    PartnerNevEdit->installEventFilter(this);
    PartnerButton = new QToolButton(this);
    PartnerButton->setObjectName(QStringLiteral("PartnerButton"));
    PartnerButton->setText(QStringLiteral("Partner törzs"));
    IrszEdit = new QLineEdit(this);
    TelepulesEdit = new QLineEdit(this);
    CimEdit = new QLineEdit(this);
    for (QLineEdit* e : {IrszEdit, TelepulesEdit, CimEdit}) e->setReadOnly(true);
    partnerRow->addWidget(PartnerNevEdit, 2);
    partnerRow->addWidget(PartnerButton);
    partnerRow->addWidget(IrszEdit);
    partnerRow->addWidget(TelepulesEdit, 1);
    partnerRow->addWidget(CimEdit, 1);
    fej->addRow(QStringLiteral("Partner neve:"), partnerRow);

    auto* osszegRow = new QHBoxLayout;
    OsszegEdit = new QLineEdit(this);
    OsszegEdit->setObjectName(QStringLiteral("OsszegEdit"));
    DevizaLabel = new QLabel(this);
    DevizaLabel->setObjectName(QStringLiteral("DevizaLabel"));
    osszegRow->addWidget(OsszegEdit, 1);
    osszegRow->addWidget(DevizaLabel);
    fej->addRow(QStringLiteral("Összeg:"), osszegRow);

    MegjegyzesMemo = new QPlainTextEdit(this);
    MegjegyzesMemo->setObjectName(QStringLiteral("MegjegyzesMemo"));
    MegjegyzesMemo->setMaximumHeight(60);
    fej->addRow(QStringLiteral("Megjegyzés:"), MegjegyzesMemo);
    FokonyviszamEdit = new QLineEdit(this);
    FokonyviszamEdit->setObjectName(QStringLiteral("FokonyviszamEdit"));
    FokonyviszamEdit->setReadOnly(true);
    FokonyviszamEdit->installEventFilter(this);
    fej->addRow(QStringLiteral("Főkönyvi szám:"), FokonyviszamEdit);
    root->addLayout(fej);

    DBGrid_TartozoSzamlakKeresese = makeGrid(this, "DBGrid_TartozoSzamlakKeresese",
                                             {QStringLiteral("Bizonylatszám"), QStringLiteral("Kelte"),
                                              QStringLiteral("Tartozás"), QStringLiteral("Végösszeg"),
                                              QStringLiteral("Bizonylat fajta")});
    // Stays hidden until a search sets keresesLathato in the rules; toScreen then shows it and
    // EscapeKey hides it.
    DBGrid_TartozoSzamlakKeresese->hide();
    root->addWidget(DBGrid_TartozoSzamlakKeresese);

    auto* buttons = new QHBoxLayout;
    // The member pointer goes in by reference and is filled here, so the connections below can use
    // it. The button follows the enabled state of its action, which is why toScreen sets the
    // actions and leaves the buttons alone.
    auto addButton = [&](QAction*& a, const char* name, const QString& caption) {
        addActionButton(this, buttons, addWindowAction(a, name, caption), true);
    };
    addButton(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addButton(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    addButton(BizonylatRogzites, "BizonylatRogzites", QStringLiteral("Bizonylat rögzítés"));
    addButton(BizonylatTorles, "BizonylatTorles", QStringLiteral("Bizonylat törlés"));
    root->addLayout(buttons);

    auto* sorok = new QGroupBox(QStringLiteral("Pénzeszköz változás sorok"), this);
    auto* sl = new QVBoxLayout(sorok);
    DBGrid1 = makeGrid(sorok, "DBGrid1",
                       {QStringLiteral("Dátum"), QStringLiteral("Bizonylatszám"), QStringLiteral("Partner neve"),
                        QStringLiteral("Összeg"), QStringLiteral("Bizonylat kód")});
    sl->addWidget(DBGrid1);
    auto* totals = new QHBoxLayout;
    NovekedesLabel = new QLabel(sorok);
    NovekedesLabel->setObjectName(QStringLiteral("NovekedesLabel"));
    CsokkenesLabel = new QLabel(sorok);
    CsokkenesLabel->setObjectName(QStringLiteral("CsokkenesLabel"));
    EgyenlegLabel = new QLabel(sorok);
    EgyenlegLabel->setObjectName(QStringLiteral("EgyenlegLabel"));
    totals->addWidget(new QLabel(QStringLiteral("Növekedés:"), sorok));
    totals->addWidget(NovekedesLabel);
    totals->addWidget(new QLabel(QStringLiteral("Csökkenés:"), sorok));
    totals->addWidget(CsokkenesLabel);
    totals->addWidget(new QLabel(QStringLiteral("Egyenleg:"), sorok));
    totals->addWidget(EgyenlegLabel);
    sl->addLayout(totals);
    root->addWidget(sorok);

    DBGrid2 = makeGrid(this, "DBGrid2",
                       {QStringLiteral("Kelte"), QStringLiteral("Bizonylatszám"), QStringLiteral("Végösszeg"),
                        QStringLiteral("Kiegyelített"), QStringLiteral("Tartozás"), QStringLiteral("Fizetésmód"),
                        QStringLiteral("Deviza"), QStringLiteral("Bizonylat")});
    // With this policy the right-click menu is made from the grid's own actions, so adding
    // MindenSzamla to the grid is all the menu needs.
    DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    MindenSzamla = new QAction(QStringLiteral("Minden számla megjelenítése"), DBGrid2);
    MindenSzamla->setObjectName(QStringLiteral("MindenSzamla"));
    MindenSzamla->setCheckable(true);
    DBGrid2->addAction(MindenSzamla);
    root->addWidget(DBGrid2);

    connect(Rogzites, &QAction::triggered, this, [this] { run([this] { m_rules->Rogzites(); }); });
    connect(Visszavonas, &QAction::triggered, this, [this] { run([this] { m_rules->Visszavonas(); }); });
    connect(BizonylatRogzites, &QAction::triggered, this, [this] { run([this] { m_rules->BizonylatRogzites(); }); });
    connect(BizonylatTorles, &QAction::triggered, this, [this] { run([this] { m_rules->BizonylatTorles(); }); });
    // toggled fires only when the tick changes, so setChecked in toScreen stays silent as long as
    // the rules agree with what is on screen.
    connect(MindenSzamla, &QAction::toggled, this, [this](bool on) { run([this, on] { m_rules->setMindenSzamla(on); }); });
    // Uses the action boundary directly instead of run, because PartnerValasztas reads the fields
    // and redraws the screen itself, and leaves the screen alone when the picker is cancelled.
    connect(PartnerButton, &QToolButton::clicked, this, [this] { platform::ui::runAction([this] { PartnerValasztas(); }); });
    connect(DBDateEdit_kelte, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // setDate in toScreen emits the same signal as the user's choice; without this test a
        // redraw would be taken for a new date and start another step.
        if (!m_loading) run([this, d] { m_rules->SetDatum(d); });
    });
    // activated comes only from a choice made by the user, not from the clear and setCurrentIndex
    // calls of toScreen, so no test of m_loading is needed. The item data is the kod that
    // fillCombo stored.
    connect(ForrasCombo, &QComboBox::activated, this, [this](int i) {
        run([this, i] { m_rules->SetForras(ForrasCombo->itemData(i).toInt()); });
    });
    connect(CelCombo, &QComboBox::activated, this, [this](int i) {
        run([this, i] { m_rules->SetCel(CelCombo->itemData(i).toInt()); });
    });
    connect(DBEdit_bizszam, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the field is merely left or Enter is pressed in it.
        // Typing sets the modified mark and setText clears it, so only a number the user really
        // changed starts the lookup.
        if (m_loading || !DBEdit_bizszam->isModified()) return;
        // Cleared before the step, because a focus change during the step can fire the signal
        // again and would repeat the lookup.
        DBEdit_bizszam->setModified(false);
        const QString text = DBEdit_bizszam->text();
        run([this, text] { m_rules->BizonylatszamChange(text); });
        // Comes after run, whose refresh has made the result grid visible; a hidden grid could not
        // take the focus.
        if (m_rules->keresesLathato) DBGrid_TartozoSzamlakKeresese->setFocus();
    });
    connect(DBGrid2, &QTableWidget::cellClicked, this, [this](int row, int) {
        // toScreen fills the grid in the order of the vector, so the row is also the index: row 0
        // is tartozoSzamlak[0]. The grid must therefore not be sorted on its own.
        if (row < 0 || row >= int(m_rules->tartozoSzamlak.size())) return;
        // Taken as a copy, since the step may rebuild the list and a reference into it would then
        // dangle.
        const TartozoSzamla doc = m_rules->tartozoSzamlak[size_t(row)];
        run([this, doc] { m_rules->DBGrid2CellClick(doc); });
    });
    connect(DBGrid_TartozoSzamlakKeresese, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0 || row >= int(m_rules->keresesTalalatok.size())) return;
        // The same pairing of row and index as above, here with the search results, and again a
        // copy for the step.
        const TartozoSzamla doc = m_rules->keresesTalalatok[size_t(row)];
        run([this, doc] { m_rules->KeresesValasztas(doc); });
        DBEdit_bizszam->setFocus();
    });
}

// The fields are read first so that the step works with the amount, note and number now on screen
// and not with those of the last redraw. The redraw has its own boundary, so it also follows a
// step that failed and shows the state the rules were left in.
void TPenzeszkozForm::run(const std::function<void()>& step)
{
    fromScreen();
    platform::ui::runAction(step);
    refresh();
}

void TPenzeszkozForm::refresh()
{
    platform::ui::runAction([this] { toScreen(); });
}

// Copies just the fields that are typed freely. The date, the two combo boxes, the partner and the
// account reach the rules through their own steps.
void TPenzeszkozForm::fromScreen()
{
    // While loading, the fields are only partly filled. Without a line under edit the amount box
    // is blank, and reading it would overwrite the amount held in the rules.
    if (m_loading || !m_rules->szerkesztes) return;
    PenzeszkozSor& s = m_rules->sor;
    s.megjegyzes = MegjegyzesMemo->toPlainText();
    s.Bizonylatszam = DBEdit_bizszam->text();
    // Spaces are removed before parsing, so "12 500" reaches the parser as "12500". Text that does
    // not parse counts as 0 and raises no error here.
    const auto amount = Decimal::parseHungarian(OsszegEdit->text().remove(u' '));
    s.osszeg = amount ? *amount : Decimal(0);
}

void TPenzeszkozForm::toScreen()
{
    // Whatever stops the refresh half-way, the fields are read again next
    // time: a field left unread would lose what the user types into it.
    m_loading = true;
    // Holds a reference, so its destructor resets the member itself and not a copy.
    struct Loaded {
        bool& loading;
        ~Loaded() { loading = false; }
    } loaded{m_loading};
    const PenzeszkozValtozas& r = *m_rules;
    const PenzeszkozSor& s = r.sor;
    // The list is rebuilt at each redraw because the rules may offer other choices after a step. A
    // code that is not in the list gives index -1, which leaves the box with nothing chosen.
    const auto fillCombo = [](QComboBox* combo, const std::vector<PenzeszkozValasztek>& list, int current) {
        combo->clear();
        for (const PenzeszkozValasztek& v : list) combo->addItem(v.leiras, v.kod);
        combo->setCurrentIndex(combo->findData(current));
    };
    fillCombo(ForrasCombo, r.forrasLista, s.forras_penzeszkoz);
    fillCombo(CelCombo, r.celLista, s.cel_penzeszkoz);
    ForrasCombo->setEnabled(r.forrasEngedett());
    CelCombo->setEnabled(r.celEngedett());
    DBDateEdit_kelte->setDate(s.Datum);
    // The date and the partner are locked by the same condition, so the two lines have to stay
    // alike.
    DBDateEdit_kelte->setEnabled(r.szerkesztes && !r.datumZarolt());
    PartnerButton->setEnabled(r.szerkesztes && !r.datumZarolt());
    DBEdit_bizszam->setText(s.Bizonylatszam);
    DBEdit_bizszam->setModified(false);
    // A number that was not found is shown red and underlined. Both branches are set each time, so
    // the marking goes away once a later number is found.
    QFont f = DBEdit_bizszam->font();
    f.setUnderline(r.nemTalalt);
    DBEdit_bizszam->setFont(f);
    DBEdit_bizszam->setStyleSheet(r.nemTalalt ? QStringLiteral("color: red") : QString());
    // 0 stands for no kind found and shows as a blank label.
    FajtaLabel->setText(r.talaltFajta ? QString::number(r.talaltFajta) : QString());
    PartnerNevEdit->setText(s.partner_nev);
    IrszEdit->setText(r.AktualisPartnerCim.Iszam);
    TelepulesEdit->setText(r.AktualisPartnerCim.Telepules);
    CimEdit->setText(r.AktualisPartnerCim.Cim);
    // Blank when no line is being edited; fromScreen relies on the same flag and does not read
    // this blank back as 0.
    OsszegEdit->setText(r.szerkesztes ? MoneyText(s.osszeg) : QString());
    DevizaLabel->setText(s.deviza_nev);
    MegjegyzesMemo->setPlainText(s.megjegyzes);
    FokonyviszamEdit->setText(s.fokonyviszam);

    DBGrid1->setRowCount(int(r.FejMemoryTable.size()));
    for (int i = 0; i < int(r.FejMemoryTable.size()); ++i) {
        const PenzeszkozSor& l = r.FejMemoryTable[size_t(i)];
        setRow(DBGrid1, i, {l.Datum.toString(QStringLiteral("yyyy.MM.dd.")), l.Bizonylatszam, l.partner_nev,
                            MoneyText(l.osszeg), QString::number(l.raktar_mozgas_fej_kod)});
        // The order of the colours matters. A line with a nonzero raktar_mozgas_fej_kod is blue
        // throughout, then a negative amount turns its own cell dark red: with code 12 and amount
        // -5000, columns 0, 1, 2 and 4 stay blue and column 3 is red and bold.
        for (int c = 0; c < DBGrid1->columnCount(); ++c) {
            QTableWidgetItem* it = DBGrid1->item(i, c);
            QFont font = it->font();
            if (l.raktar_mozgas_fej_kod != 0) it->setForeground(QColor(Qt::darkBlue));
            if (c == 1) font.setBold(true);
            if (c == 3 && l.osszeg.isNegative()) {
                it->setForeground(QColor(128, 0, 0));
                font.setBold(true);
            }
            it->setFont(font);
        }
    }
    const PenzeszkozOsszegek o = r.SumData();
    // The totals are cut to whole units, not rounded to them: 1999.99 becomes "1999.99", the part
    // before the dot is "1999", and that is what gets grouped.
    NovekedesLabel->setText(IniFunct::GroupThousands(o.novekedes.toString(2).section(u'.', 0, 0)));
    CsokkenesLabel->setText(IniFunct::GroupThousands(o.csokkenes.toString(2).section(u'.', 0, 0)));
    EgyenlegLabel->setText(IniFunct::GroupThousands(o.egyenleg.toString(2).section(u'.', 0, 0)));

    DBGrid2->setRowCount(int(r.tartozoSzamlak.size()));
    for (int i = 0; i < int(r.tartozoSzamlak.size()); ++i) {
        const TartozoSzamla& d = r.tartozoSzamlak[size_t(i)];
        setRow(DBGrid2, i, {d.kelte.toString(QStringLiteral("yyyy.MM.dd.")), d.bizonylatszam,
                            MoneyText(d.brutto_vegosszeg), MoneyText(d.osszeg), MoneyText(d.Tartozas),
                            d.fizetesmod_nev, d.deviza_nev, d.bizonylat_fajta_text});
        // Marks the row of the document whose number is in the entry field; with equal numbers the
        // last one keeps the mark. Setting the cell from code does not emit cellClicked, so it
        // starts no step.
        if (d.bizonylatszam == s.Bizonylatszam) DBGrid2->setCurrentCell(i, 0);
    }
    DBGrid_TartozoSzamlakKeresese->setVisible(r.keresesLathato);
    DBGrid_TartozoSzamlakKeresese->setRowCount(int(r.keresesTalalatok.size()));
    for (int i = 0; i < int(r.keresesTalalatok.size()); ++i) {
        const TartozoSzamla& d = r.keresesTalalatok[size_t(i)];
        setRow(DBGrid_TartozoSzamlakKeresese, i,
               {d.bizonylatszam, d.kelte.toString(QStringLiteral("yyyy.MM.dd.")), MoneyText(d.Tartozas),
                MoneyText(d.brutto_vegosszeg), d.bizonylat_fajta_text});
    }

    Rogzites->setEnabled(r.szerkesztes && r.rogzitesEngedett());
    // Never disabled, because EscapeKey works by triggering this action and a disabled action
    // ignores trigger.
    Visszavonas->setEnabled(true);
    BizonylatRogzites->setEnabled(r.bizonylatRogzitesEngedett());
    // Available when there are posted lines or a line under edit; with neither there is nothing to
    // act on.
    BizonylatTorles->setEnabled(!r.FejMemoryTable.empty() || r.szerkesztes);
    MindenSzamla->setChecked(r.MindenSzamla);
}

void TPenzeszkozForm::FormShow()
{
    const QString caption = QStringLiteral("Pénzeszköz változás rögzítése (") + m_menuCaption + u')';
    setWindowTitle(caption);
    CimPanel->setText(caption);
    // Set ahead of the rules' own FormShow, so that call already runs with it.
    m_rules->interactive = true;
    platform::ui::runAction([this] { m_rules->FormShow(); });
    refresh();
    // With the date locked its box is disabled and cannot take the focus, so the cursor starts in
    // the account field.
    if (m_rules->datumZarolt())
        FokonyviszamEdit->setFocus();
    else
        DBDateEdit_kelte->setFocus();
}

// Works in two stages: while the search results are open, Esc closes just them; the next Esc
// triggers Visszavonas.
bool TPenzeszkozForm::EscapeKey()
{
    if (DBGrid_TartozoSzamlakKeresese->isVisible()) {
        // The flag in the rules has to go with the grid, or the next toScreen would show the
        // results again.
        m_rules->keresesLathato = false;
        DBGrid_TartozoSzamlakKeresese->hide();
        return true;
    }
    Visszavonas->trigger();
    return true;
}

// Accepting, rejecting and closing a dialog all end here, so one question covers them. Returning
// before the base call keeps the window open with its lines intact.
void TPenzeszkozForm::done(int result)
{
    if (!m_rules->FejMemoryTable.empty()) {
        QString text = QStringLiteral(
            "Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\rJóváhagyja a tranzakció megszakítását?");
        QString caption = QStringLiteral("Folyamatban lévő tranzakció");
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?"), text, text);
        langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("TranzakcioMegszakitas?_cim"), caption, caption);
        if (!platform::ui::confirm(text, caption)) return;
        m_rules->szerkesztes = false;
        // With the list empty, a second call of done passes without asking again.
        m_rules->FejMemoryTable.clear();
    }
    LumaroForm::done(result);
}

void TPenzeszkozForm::PartnerValasztas()
{
    // The button is disabled in these cases, but F2 on the name field still arrives here, so the
    // test is repeated.
    if (!m_rules->szerkesztes || m_rules->datumZarolt()) return;
    // Saves what has been typed so far; the toScreen call after the pick would otherwise put the
    // old amount and note back.
    fromScreen();
    pick::PickRequest req;
    req.KeresettKod = m_rules->AktualisPartner;
    // Opens the picker near the present partner by the first five characters of the name: "Minta
    // Kft" gives "Minta".
    req.presets.insert(QStringLiteral("KezdoNevSzuro"), m_rules->AktualisPartnerNev.left(5));
    // Suppliers when money goes out, customers otherwise; active ones. The
    // preset is the index of the window's type filter ("Vevő" 0, "Szállító"
    // 1), not a partner type: as a type a cash receipt offered suppliers only.
    req.presets.insert(QStringLiteral("partner_tipus"), m_rules->ForrasTipus != 0 ? 1 : 0);
    req.presets.insert(QStringLiteral("hasznalatban"), 0);
    const pick::PickResult res = pick::PartnerPicker::pick(req);
    if (!res.picked()) return;
    const int kod = res.KivalasztottKod.toInt();
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, info);
    m_rules->PartnerValasztas(kod, info.nev);
    toScreen();
    FokonyviszamEdit->setFocus();
}

// Unlike the partner, the account can still be chosen when the date is locked; only a line under
// edit is required.
void TPenzeszkozForm::FokonyviszamValasztas()
{
    if (!m_rules->szerkesztes) return;
    fromScreen();
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("kereses"), m_rules->sor.fokonyviszam);
    const pick::PickResult res = pick::FokonyviszamPicker::pick(req);
    if (!res.picked()) return;
    QString account = res.extras.value(QStringLiteral("fokonyviszam")).toString();
    // The picker may return the account number among its extras; when that is empty, the number is
    // worked out from the chosen code.
    if (account.isEmpty()) account = m_rules->FokonyviszamKodbol(res.KivalasztottKod.toInt());
    m_rules->sor.fokonyviszam = account;
    toScreen();
}

// Gives the two read-only fields their keys. Returning true keeps the key from the field itself;
// other events go on to the base class.
bool TPenzeszkozForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == PartnerNevEdit && key == Qt::Key_F2) {
            platform::ui::runAction([this] { PartnerValasztas(); });
            return true;
        }
        if (watched == FokonyviszamEdit && key == Qt::Key_F2) {
            platform::ui::runAction([this] { FokonyviszamValasztas(); });
            return true;
        }
        if (watched == FokonyviszamEdit && key == Qt::Key_Delete) {
            // Goes through run because the change is bare: run reads the fields before it and
            // redraws after it, which the pickers above do for themselves.
            run([this] { m_rules->sor.fokonyviszam.clear(); });
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace cash
