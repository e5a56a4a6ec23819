/*
 * Drives the shelving of one picking document, line by line. Enter in the number field loads the
 * document and opens its first incomplete line; the shelf rows are edited in a grid, and a save
 * writes them and reloads the lines, so that colours and activation follow the database. m_kod and
 * m_sor tell which document and line are open, m_modositott whether the shelf grid has unsaved
 * edits, and m_betoltes silences the grid signals while code fills the grids. Database work is
 * left to KomissioPolcozas, made anew where it is needed.
 */
#include "planning/shelves/window/komissio_polcozas_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_print.h"
#include "data/windows/action_bar.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::shelves {

namespace {

// Shows a quantity with a decimal comma; beolvas() turns the comma back before parsing.
QString szam(const Decimal& d) { return d.toString(2).replace(u'.', u','); }

// Takes a quantity as people type it: "1 250,5" becomes "1250.5" before parsing. No value comes
// back for a missing cell or an unreadable text. szerkesztettSorok() counts that as zero, whereas
// DataPostExecute() refuses to save it.
std::optional<Decimal> beolvas(const QTableWidgetItem* item)
{
    if (!item) return std::nullopt;
    QString t = item->text().trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    return Decimal::parse(t);
}

const QColor kZold(0x80, 0xFF, 0x00);

} // namespace

Tkomissio_polcozasForm::Tkomissio_polcozasForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    setObjectName(QStringLiteral("komissio_polcozasForm"));
    setWindowTitle(QStringLiteral("Komissió polcozás"));
    build();
}

void Tkomissio_polcozasForm::build()
{
    auto* v = new QVBoxLayout(this);
    auto* fej = new QGridLayout;
    fej->addWidget(new QLabel(QStringLiteral("Komissió:"), this), 0, 0);
    Edit_komissio = new QLineEdit(this);
    Edit_komissio->setObjectName(QStringLiteral("Edit_komissio"));
    fej->addWidget(Edit_komissio, 0, 1);
    fej->addWidget(new QLabel(QStringLiteral("Keresés vonalkód:"), this), 1, 0);
    Edit_vonalkod_kereses = new QLineEdit(this);
    Edit_vonalkod_kereses->setObjectName(QStringLiteral("Edit_vonalkod_kereses"));
    fej->addWidget(Edit_vonalkod_kereses, 1, 1);
    v->addLayout(fej);

    // The two panes side by side in a horizontally scrolled area; the window
    // is narrow and scrolls to the pane in use.
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* belso = new QWidget;
    auto* h = new QHBoxLayout(belso);

    Panel_polc = new QWidget(belso);
    Panel_polc->setObjectName(QStringLiteral("Panel_polc"));
    Panel_polc->setMinimumWidth(360);
    auto* pv = new QVBoxLayout(Panel_polc);
    Label_vonalkod = new QLabel(Panel_polc);
    Label_vonalkod->setObjectName(QStringLiteral("Label_vonalkod"));
    Label_nev = new QLabel(Panel_polc);
    Label_nev->setObjectName(QStringLiteral("Label_nev"));
    Label_nev->setWordWrap(true);
    Label_mennyiseg = new QLabel(Panel_polc);
    Label_mennyiseg->setObjectName(QStringLiteral("Label_mennyiseg"));
    auto* adat = new QGridLayout;
    adat->addWidget(new QLabel(QStringLiteral("Vonalkód:"), Panel_polc), 0, 0);
    adat->addWidget(Label_vonalkod, 0, 1);
    adat->addWidget(new QLabel(QStringLiteral("Név:"), Panel_polc), 1, 0);
    adat->addWidget(Label_nev, 1, 1);
    adat->addWidget(new QLabel(QStringLiteral("Mennyiség:"), Panel_polc), 2, 0);
    adat->addWidget(Label_mennyiseg, 2, 1);
    pv->addLayout(adat);
    Grid_polc = new QTableWidget(0, 2, Panel_polc);
    Grid_polc->setObjectName(QStringLiteral("Grid_polc"));
    Grid_polc->setHorizontalHeaderLabels({QStringLiteral("Polc cím"), QStringLiteral("Mennyiség")});
    Grid_polc->horizontalHeader()->setStretchLastSection(true);
    Grid_polc->setMaximumHeight(4 * 24 + 28); // four rows at a time
    pv->addWidget(Grid_polc);
    auto* gombok = new QHBoxLayout;
    Button_uj = new QPushButton(QStringLiteral("+"), Panel_polc);
    Button_uj->setObjectName(QStringLiteral("Button_uj"));
    Button_torol = new QPushButton(QStringLiteral("-"), Panel_polc);
    Button_torol->setObjectName(QStringLiteral("Button_torol"));
    gombok->addWidget(Button_uj);
    gombok->addWidget(Button_torol);
    pv->addLayout(gombok);
    // The actions have to exist before the buttons below and in the other pane, which are made
    // from them.
    addWindowAction(DataPost, "DataPost", QStringLiteral("Mentés"));
    addWindowAction(DataEmpty, "DataEmpty", QStringLiteral("Clear all"));
    addWindowAction(Aktivalas, "Aktivalas", QStringLiteral("Aktiválás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    for (QAction* a : {DataPost, DataEmpty}) gombok->addWidget(dmwindows::actionPushButton(a, Panel_polc));
    pv->addStretch();
    h->addWidget(Panel_polc);

    Panel_bizonylat = new QWidget(belso);
    Panel_bizonylat->setObjectName(QStringLiteral("Panel_bizonylat"));
    Panel_bizonylat->setMinimumWidth(420);
    // Without this the panel would not paint its own background, and the colour set by panelSzin()
    // would not show.
    Panel_bizonylat->setAutoFillBackground(true);
    auto* bv = new QVBoxLayout(Panel_bizonylat);
    Grid_tetelek = new QTableWidget(0, 6, Panel_bizonylat);
    Grid_tetelek->setObjectName(QStringLiteral("Grid_tetelek"));
    Grid_tetelek->setHorizontalHeaderLabels({QStringLiteral("Mennyiség"), QStringLiteral("Név"), QStringLiteral("2. sor"),
                                             QStringLiteral("3. sor"), QStringLiteral("4. sor"), QStringLiteral("Vonalkód")});
    Grid_tetelek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_tetelek->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_tetelek->setSelectionMode(QAbstractItemView::SingleSelection);
    bv->addWidget(Grid_tetelek);
    QPushButton* aktGomb = dmwindows::actionPushButton(Aktivalas, Panel_bizonylat);
    // The button follows the action, so the rest of the code only switches Aktivalas itself.
    connect(Aktivalas, &QAction::enabledChanged, aktGomb, &QWidget::setEnabled);
    bv->addWidget(aktGomb);
    h->addWidget(Panel_bizonylat);
    ScrollBox->setWidget(belso);
    v->addWidget(ScrollBox);
    // The panes need at least 360 and 420 pixels side by side, so at this width they do not fit
    // together and ensureWidgetVisible() brings up the one needed.
    resize(420, 480);
    // Enter belongs to the number and barcode fields: no button is pressed by it.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Handlers that reach the database run inside runAction, and those that only touch the grids
    // are called directly. VonalkodKereses() is called directly too, but wraps its change of line
    // itself.
    connect(Edit_komissio, &QLineEdit::returnPressed, this, [this] { platform::ui::runAction([this] { KomissioKereses(); }); });
    connect(Edit_vonalkod_kereses, &QLineEdit::returnPressed, this, [this] { VonalkodKereses(); });
    connect(Button_uj, &QPushButton::clicked, this, [this] { UjPolcSor(); });
    connect(Button_torol, &QPushButton::clicked, this, [this] { PolcSorTorles(); });
    connect(DataPost, &QAction::triggered, this, [this] { platform::ui::runAction([this] { DataPostExecute(); }); });
    connect(DataEmpty, &QAction::triggered, this, [this] { DataEmptyExecute(); });
    connect(Aktivalas, &QAction::triggered, this, [this] { platform::ui::runAction([this] { AktivalasExecute(); }); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(Grid_tetelek, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // The signal also comes when code moves the selection or when only the column changes;
        // neither is a change of line.
        if (m_betoltes || row == m_sor) return;
        platform::ui::runAction([this, row] { TetelValtas(row); });
    });
    connect(Grid_polc, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) {
        // Filling the grid from code raises itemChanged too, and without this test a freshly
        // loaded line would count as edited.
        if (m_betoltes) return;
        m_modositott = true;
    });
}

void Tkomissio_polcozasForm::FormShow()
{
    ures();
    Edit_komissio->clear();
    // The document pane is the right-hand one, so the far end of the scroll bar shows it first.
    ScrollBox->horizontalScrollBar()->setValue(ScrollBox->horizontalScrollBar()->maximum());
    Edit_komissio->setFocus();
}

void Tkomissio_polcozasForm::FormClose() { ures(); }

// Returns the window to the state without a document. m_sor is an index into m_tetelek, so the two
// are reset together, and m_betoltes is held meanwhile because removing rows can move the current
// cell and would otherwise start a change of line.
void Tkomissio_polcozasForm::ures()
{
    m_betoltes = true;
    m_kod = 0;
    m_fajta = 0;
    m_sor = -1;
    m_tetelek.clear();
    Grid_tetelek->setRowCount(0);
    Grid_polc->setRowCount(0);
    Label_vonalkod->clear();
    Label_nev->clear();
    Label_mennyiseg->clear();
    m_modositott = false;
    Aktivalas->setEnabled(false);
    m_betoltes = false;
}

void Tkomissio_polcozasForm::panelSzin(const QColor& c)
{
    QPalette p = Panel_bizonylat->palette();
    p.setColor(QPalette::Window, c);
    Panel_bizonylat->setPalette(p);
}

// What is left of the open line's quantity after the rows in the grid, saved or not: 10 with rows
// of 4 and 3 leaves 3. The result is negative when the rows hold more than the line.
Decimal Tkomissio_polcozasForm::Maradek() const
{
    if (m_sor < 0 || m_sor >= m_tetelek.size()) return {};
    Decimal m = m_tetelek[m_sor].mennyiseg;
    for (const KomissioPolcSor& s : szerkesztettSorok()) m -= s.mennyiseg;
    return m;
}

// Takes the rows in grid order and leaves none out: a missing address is passed on as empty text
// and an unreadable quantity as zero.
QList<KomissioPolcSor> Tkomissio_polcozasForm::szerkesztettSorok() const
{
    QList<KomissioPolcSor> out;
    for (int r = 0; r < Grid_polc->rowCount(); ++r) {
        const QTableWidgetItem* polc = Grid_polc->item(r, 0);
        out << KomissioPolcSor{polc ? polc->text().trimmed() : QString(), beolvas(Grid_polc->item(r, 1)).value_or(Decimal())};
    }
    return out;
}

void Tkomissio_polcozasForm::KomissioKereses()
{
    const QString text = Edit_komissio->text().trimmed();
    if (text.isEmpty()) return;
    Edit_komissio->setEnabled(false);
    // Enables the number field again on every way out of the method, the early return and an
    // exception included.
    struct Vissza {
        QLineEdit* e;
        ~Vissza() { e->setEnabled(true); }
    } vissza{Edit_komissio};
    // The open document is closed before the search, so a number that finds nothing leaves an
    // empty window.
    ures();
    KomissioPolcozas k(m_dm);
    // The qualified name is needed because inside this class KomissioKereses means the method, not
    // the struct.
    const planning::shelves::KomissioKereses talalat = k.keres(text);
    if (talalat.kod == 0) {
        // Yellow means that a live document bears the number but is not a picking document; red
        // means that no live document bears it.
        panelSzin(talalat.vanElo ? QColor(Qt::yellow) : QColor(Qt::red));
        Edit_komissio->selectAll();
        return;
    }
    panelSzin(kZold);
    m_kod = talalat.kod;
    m_fajta = talalat.fajta;
    tetelekMegnyitasa(-1);
    if (k.hianyos(m_kod) != 0) {
        const int elso = KomissioPolcozas::elsoHianyos(m_tetelek);
        // elsoHianyos() is declared to compare whole numbers, so it may find no line although
        // hianyos() counted one; in that case none is opened.
        if (elso >= 0) TetelValtas(elso);
        ScrollBox->ensureWidgetVisible(Panel_polc);
        Grid_polc->setFocus();
    }
}

// Reads the lines again, colours them, and then opens the line at index sor; -1 or an index past
// the end opens none. It serves both the first load and the refresh after a save.
void Tkomissio_polcozasForm::tetelekMegnyitasa(int sor)
{
    KomissioPolcozas k(m_dm);
    m_betoltes = true;
    m_tetelek = k.tetelek(m_kod);
    Grid_tetelek->setRowCount(int(m_tetelek.size()));
    for (int i = 0; i < m_tetelek.size(); ++i) {
        const KomissioTetel& t = m_tetelek[i];
        const QStringList cells{szam(t.mennyiseg), t.nev, t.sor2, t.sor3, t.sor4, t.vonalkod};
        const QColor szin = t.teljes() ? QColor(Qt::green) : QColor(Qt::red);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setBackground(szin);
            Grid_tetelek->setItem(i, c, item);
        }
    }
    m_betoltes = false;
    // Activation depends on a fresh count from the database, not on the rows being edited in the
    // grid.
    Aktivalas->setEnabled(k.hianyos(m_kod) == 0);
    ScrollBox->ensureWidgetVisible(Panel_bizonylat);
    // With no line marked as open, TetelValtas() skips its question about unsaved changes.
    m_sor = -1;
    if (sor >= 0 && sor < m_tetelek.size()) TetelValtas(sor);
}

// Each change of line passes through here, whether it comes from a click, a barcode, the first
// load or the reload after a save. A row outside the list is ignored.
void Tkomissio_polcozasForm::TetelValtas(int row)
{
    if (row < 0 || row >= m_tetelek.size()) return;
    // The line left behind: its changes saved or dropped, as the user says.
    if (m_sor >= 0 && m_modositott) {
        // The question is whether to drop the changes: yes goes on without saving, no saves first.
        if (!platform::ui::confirm(QStringLiteral("Eldobásra kerüljön a változás?"), QStringLiteral("Módosítás mentése"))) {
            const int cel = row;
            // A successful save reloads the lines and reopens the old one, so this method is
            // entered again, with m_modositott already false and thus without a second question.
            // The outer call then goes on to the wanted row.
            DataPostExecute();
            if (m_modositott) {
                // Not saved (the quantities do not add up): stay on the line.
                m_betoltes = true;
                // After a click the grid already stands on the new row, so the selection is moved
                // back to the line that is still open.
                Grid_tetelek->setCurrentCell(m_sor, 0);
                m_betoltes = false;
                return;
            }
            row = cel;
        }
    }
    m_sor = row;
    m_betoltes = true;
    Grid_tetelek->setCurrentCell(row, 0);
    m_betoltes = false;
    DataRead();
}

// m_sor must be a valid index of m_tetelek, which TetelValtas() ensures before the call. The shelf
// rows are read from the database each time, so edits dropped earlier do not come back.
void Tkomissio_polcozasForm::DataRead()
{
    m_betoltes = true;
    Grid_polc->setRowCount(0);
    const KomissioTetel& t = m_tetelek[m_sor];
    Label_vonalkod->setText(t.vonalkod);
    Label_nev->setText(QStringList{t.nev, t.sor2, t.sor3, t.sor4}.join(u' ').trimmed());
    Label_mennyiseg->setText(szam(t.mennyiseg));
    const QList<KomissioPolcSor> sorok = KomissioPolcozas(m_dm).polcSorok(t.rmKod);
    Grid_polc->setRowCount(int(sorok.size()));
    for (int i = 0; i < sorok.size(); ++i) {
        Grid_polc->setItem(i, 0, new QTableWidgetItem(sorok[i].polcCim));
        Grid_polc->setItem(i, 1, new QTableWidgetItem(szam(sorok[i].mennyiseg)));
    }
    m_modositott = false;
    m_betoltes = false;
}

// The new row is offered with the quantity still missing, so accepting it and typing an address
// completes the line.
void Tkomissio_polcozasForm::UjPolcSor()
{
    if (m_sor < 0) return;
    const Decimal maradek = Maradek();
    m_betoltes = true;
    const int r = Grid_polc->rowCount();
    Grid_polc->insertRow(r);
    Grid_polc->setItem(r, 0, new QTableWidgetItem(QString()));
    Grid_polc->setItem(r, 1, new QTableWidgetItem(szam(maradek)));
    m_betoltes = false;
    // Set by hand, because m_betoltes kept the itemChanged handler from doing it.
    m_modositott = true;
    Grid_polc->setCurrentCell(r, 0);
    Grid_polc->setFocus();
}

void Tkomissio_polcozasForm::PolcSorTorles()
{
    const int r = Grid_polc->currentRow();
    if (r < 0) return;
    Grid_polc->removeRow(r);
    // Removing a row raises no itemChanged, so the edit is noted here.
    m_modositott = true;
}

void Tkomissio_polcozasForm::DataPostExecute()
{
    if (m_kod == 0 || m_sor < 0) return;
    // A cell still being typed counts.
    Grid_polc->setCurrentIndex(QModelIndex());
    // Checked before the save, because szerkesztettSorok() would turn an unreadable quantity into
    // zero without a word.
    for (int r = 0; r < Grid_polc->rowCount(); ++r)
        if (!beolvas(Grid_polc->item(r, 1))) {
            platform::ui::showMessage(QStringLiteral("Hibás mennyiség: ") + Grid_polc->item(r, 1)->text());
            return;
        }
    const QString hiba = KomissioPolcozas(m_dm).mentes(m_tetelek[m_sor].rmKod, szerkesztettSorok());
    if (!hiba.isEmpty()) {
        platform::ui::showMessage(hiba);
        return;
    }
    // Cleared only after a successful save; TetelValtas() reads the flag to learn whether it may
    // leave the line. It has to be cleared before the reload, which opens the line again.
    m_modositott = false;
    tetelekMegnyitasa(m_sor);
}

void Tkomissio_polcozasForm::DataEmptyExecute()
{
    // Only the grid is emptied and the stored rows stay. A save after this sends an empty list,
    // whose sum of 0 is one that mentes() accepts.
    Grid_polc->setRowCount(0);
    m_modositott = false;
}

void Tkomissio_polcozasForm::AktivalasExecute()
{
    if (m_kod == 0 || !Aktivalas->isEnabled()) return;
    // Kept aside because ures() sets m_kod to 0 before the printing needs it.
    const int kod = m_kod;
    const KomissioAktivalas a = KomissioPolcozas(m_dm).aktivalas(kod);
    if (!a.siker) {
        platform::ui::showMessage(a.uzenet, a.cim);
        return;
    }
    ures();
    Edit_komissio->clear();
    if (a.nyomtatas) IniFunct::PrintBizonylat({.kod = kod, .role = IniFunct::PrintRole::Picking});
    Edit_komissio->setFocus();
}

void Tkomissio_polcozasForm::VonalkodKereses()
{
    const QString text = Edit_vonalkod_kereses->text();
    Edit_vonalkod_kereses->setEnabled(false);
    const int row = KomissioPolcozas::vonalkodSor(m_tetelek, text);
    // The text is compared as typed, without trimming. An unknown barcode changes nothing, and
    // that of the line already open does not reload it, so its edits stay in the grid.
    if (row >= 0 && row != m_sor) platform::ui::runAction([this, row] { TetelValtas(row); });
    Edit_vonalkod_kereses->setEnabled(true);
}

} // namespace planning::shelves
