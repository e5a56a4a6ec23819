/*
 * Builds the purchase planning window and takes the user from the filters to a filled supplier
 * order. The filter edits, the ticked warehouses and the pop-up options are gathered by keres()
 * into one request; FrissitExecute runs it and betolt copies the rows into an in-memory table. The
 * grid edits that table, the print reads it, and RendelesElokeszitesExecute takes need and price
 * back from it through tablaSorok, so the user's edits reach the document. Most filter changes
 * just mark the list outdated through elavult() and leave the query to the next refresh. FormShow
 * has to set the defaults before the first refresh, because the request is read from the widgets.
 */
#include "planning/orders/window/beszerzes_tervezes_form.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_settings.h"
#include "data/document_builder.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "data/pick_contract.h"
#include "data/pick_partner.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "items/tetel_ablakok.h"
#include "planning/orders/foglalasok.h"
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

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }
// An absent price becomes an invalid QVariant and not a zero, so that "no price known" stays
// different from a price of 0.
QVariant opt(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); }

} // namespace

// The table is created in the initializer list because the body hands its raw pointer to the grid;
// the form keeps the ownership. The body then goes in a fixed order: table fields, actions,
// filters, pop-up menu, grid, connections.
TBeszerzesTervezesForm::TBeszerzesTervezesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TRendelesListaForm(dm, conn, parent)
    , m_tabla(std::make_unique<platform::db::MemTable>())
{
    setObjectName(QStringLiteral("BeszerzesTervezesForm"));
    setWindowTitle(QStringLiteral("Beszerzés tervezés"));

    // The planning table: the grid edits the need and the price only.
    m_tabla->setObjectName(QStringLiteral("TervMemoryTable"));
    // betolt passes its values to appendRecord by position, in the order of this list (23 fields).
    // A field added, removed or moved here needs the same change there, or values land in the
    // wrong columns.
    const std::pair<const char*, FieldType> mezok[] = {
        {"kod", FieldType::Integer}, {"beszallito", FieldType::String}, {"jellemzo_beszallito", FieldType::Integer},
        {"jellemzo_deviza_nev", FieldType::String}, {"munkatars_id", FieldType::String},
        {"lang_0000040e", FieldType::String}, {"sor2", FieldType::String}, {"sor3", FieldType::String},
        {"sor4", FieldType::String}, {"minimum", FieldType::Decimal}, {"maximum", FieldType::Decimal},
        {"rendelt", FieldType::Decimal}, {"foglalt", FieldType::Decimal}, {"keszlet", FieldType::Decimal},
        {"mee", FieldType::String}, {"afakulcs", FieldType::Decimal}, {"szukseges", FieldType::Decimal},
        {"egysegar", FieldType::Decimal}, {"csomagolasi_egyseg", FieldType::String},
        {"utolsobeszerzesiar_egyesit", FieldType::Decimal}, {"betoltott_beszerzesiar_egyesit", FieldType::Decimal},
        {"hasznalatban", FieldType::Integer}, {"statusz", FieldType::String}};
    for (const auto& [n, t] : mezok) m_tabla->addField(QString::fromLatin1(n), t);
    m_tabla->addCalculatedField(QStringLiteral("szukseges_ertek"), FieldType::Decimal);
    // Need times price: a need of 12 at 2.5 gives 30. The field is not part of the list above, so
    // betolt passes no value for it.
    m_tabla->events().onCalcFields = [](platform::db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("szukseges_ertek"))
            .setValue(QVariant::fromValue(ds.fieldByName(QStringLiteral("szukseges")).asDecimal()
                                          * ds.fieldByName(QStringLiteral("egysegar")).asDecimal()));
    };
    // The fields are created after the last definition and before the grid is built; the read-only
    // loop further down works on these field objects.
    m_tabla->createFields();
    m_tabla->open();

    // The member pointers go in by address so that the call can fill them. Nothing may use these
    // four actions before this point; the shortcut below already does.
    QToolBar* bar = alapAkciok({{&RendelesElokeszites, {"RendelesElokeszites", QStringLiteral("Rendelés előkészítés")}},
                                {&Forgalom_adattabla, {"Forgalom_adattabla", QStringLiteral("Forgalmi adattábla")}},
                                {&MindentKijelol, {"MindentKijelol", QStringLiteral("Mindent kijelöl")}},
                                {&MindenKijelolestTorol, {"MindenKijelolestTorol", QStringLiteral("Minden kijelölést töröl")}}});
    Forgalom_adattabla->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    auto* root = new QVBoxLayout(this);
    root->addWidget(bar);

    auto* felso = new QHBoxLayout;
    auto* szurok = new QGridLayout;
    Edit_tetel = tetelSzuro(QStringLiteral("Edit_tetel"), TetelKod);
    // A dismissed picker changes nothing. A supplier chosen or cleared by hand is no longer one
    // taken from a row, so both handlers drop m_sorbolBeszallito, which rendelesBeallitas receives
    // later.
    Edit_beszallito = szuroEdit(
        this, QStringLiteral("Edit_beszallito"),
        [this] {
            if (pick::partnerKod(BeszallitoKod)) {
                m_sorbolBeszallito = false;
                szurokKiir();
                elavult();
            }
        },
        [this] { BeszallitoKod = 0; m_sorbolBeszallito = false; szurokKiir(); }, [this] { FrissitExecute(); });
    Edit_munkatars = szuroEdit(
        this, QStringLiteral("Edit_munkatars"),
        [this] {
            // The picker returns the employee's numeric code, while the filter is kept as a login
            // name, so the code is translated before it is stored. Leaving the picker without a
            // choice keeps the old filter.
            const pick::PickResult r = pick::MunkatarsPicker::pick({});
            if (!r.picked()) return;
            MunkatarsId = munkatarsAzonosito(kapcsolat(), r.KivalasztottKod.toInt()).userId;
            szurokKiir();
            elavult();
        },
        [this] { MunkatarsId.clear(); szurokKiir(); }, [this] { FrissitExecute(); });
    szurok->addWidget(new QLabel(QStringLiteral("Tétel:"), this), 0, 0);
    szurok->addWidget(Edit_tetel, 0, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Beszállító:"), this), 1, 0);
    szurok->addWidget(Edit_beszallito, 1, 1);
    szurok->addWidget(new QLabel(QStringLiteral("Beszerző:"), this), 2, 0);
    szurok->addWidget(Edit_munkatars, 2, 1);
    // This call fills CheckBox_fajta and the six edits, so the box can be connected and laid out
    // only after it. FajtaKod holds the codes behind the edits, index by index.
    QHBoxLayout* fajtak = fajtaSzuroSor(
        this, CheckBox_fajta, Edit_Fajta, FajtaKod,
        [this] {
            szurokKiir();
            elavult();
        },
        [this] { FrissitExecute(); });
    connect(CheckBox_fajta, &QCheckBox::toggled, this, [this] { elavult(); });
    szurok->addWidget(CheckBox_fajta, 3, 0);
    szurok->addLayout(fajtak, 3, 1);
    felso->addLayout(szurok, 1);
    // The two tick actions are handed over here, which is one more reason for alapAkciok to run
    // first.
    CheckListBox_raktar = raktarLista(this, {MindentKijelol, MindenKijelolestTorol}, 110);
    // itemChanged also fires for ticks set by code, as tickAll does. A tick changes only the next
    // request; the rows shown stay until a refresh.
    connect(CheckListBox_raktar, &QListWidget::itemChanged, this, [this] { elavult(); });
    felso->addWidget(CheckListBox_raktar);
    root->addLayout(felso);

    // The planning options of the grid's pop-up menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Modok = new QActionGroup(this);
    // The index is stored as the action's data and keres() casts it back to SzuksegletMod, so the
    // values 0 to 4 have to stay in step with the enum.
    for (int i = 0; i < 5; ++i) {
        QAction* a = PopupMenu1->addAction(szuksegletModFelirat(SzuksegletMod(i)));
        a->setObjectName(QStringLiteral("Mod%1").arg(i));
        a->setCheckable(true);
        a->setData(i);
        Modok->addAction(a);
    }
    // The optional policy lets the user untick the active mode and leave none chosen; keres() then
    // asks with SzuksegletMod::Nincs.
    Modok->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    PopupMenu1->addSeparator();
    RendeltBeszamit = PopupMenu1->addAction(QStringLiteral("Rendelés alatt álló tételek beszámítása a szükségletszámításba"));
    RendeltBeszamit->setObjectName(QStringLiteral("RendeltBeszamit"));
    FoglaltBeszamit = PopupMenu1->addAction(QStringLiteral("Visszaigazolt (foglalt) tételek beszámítása a szükségletszámításba"));
    FoglaltBeszamit->setObjectName(QStringLiteral("FoglaltBeszamit"));
    // Both options start ticked when the window is built. FormShow does not set them again, so it
    // leaves a user's choice as it finds it.
    for (QAction* a : {RendeltBeszamit, FoglaltBeszamit}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    auto* ertekeles = PopupMenu1->addMenu(QStringLiteral("Értékelés módja"));
    // An action group is exclusive by default, so once FormShow has checked the first entry one
    // price basis stays chosen. The data value 1 stands for the price list; arMod() reads it.
    Arak = new QActionGroup(this);
    const QStringList arak{QStringLiteral("Legutolsó beszerzési ár szerint."), QStringLiteral("Listából betöltött beszerzésiár szerint")};
    for (int i = 0; i < arak.size(); ++i) {
        QAction* a = ertekeles->addAction(arak[i]);
        a->setObjectName(QStringLiteral("Ar%1").arg(i));
        a->setCheckable(true);
        a->setData(i);
        Arak->addAction(a);
    }
    // This loop has to run before the turnover and column actions are added to the menu below.
    // Otherwise opening the viewer or saving the columns would mark the list outdated too.
    for (QAction* a : PopupMenu1->actions() + ertekeles->actions())
        connect(a, &QAction::triggered, this, [this] { elavult(); });
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({Forgalom_adattabla, OszlopKarbantartas, OszlopMentes});

    // jellemzo_beszallito, afakulcs and hasznalatban are loaded into the table but get no column.
    // SorBeszallito reads the first of them to turn the current row into a supplier filter.
    DBGrid1 = rendelesRacs(this, QStringLiteral("DBGrid1"), m_tabla.get(),
                           {{QStringLiteral("kod"), QStringLiteral("Kód")},
                            {QStringLiteral("beszallito"), QStringLiteral("Beszállító")},
                            {QStringLiteral("jellemzo_deviza_nev"), QStringLiteral("Deviza")},
                            {QStringLiteral("munkatars_id"), QStringLiteral("Beszerző")},
                            {QStringLiteral("lang_0000040e"), QStringLiteral("Név")},
                            {QStringLiteral("sor2"), QStringLiteral("Sor2")},
                            {QStringLiteral("sor3"), QStringLiteral("Sor3")},
                            {QStringLiteral("sor4"), QStringLiteral("Sor4")},
                            {QStringLiteral("minimum"), QStringLiteral("Minimum")},
                            {QStringLiteral("maximum"), QStringLiteral("Maximum")},
                            {QStringLiteral("rendelt"), QStringLiteral("Rendelés alatt")},
                            {QStringLiteral("foglalt"), QStringLiteral("Foglalás alatt")},
                            {QStringLiteral("keszlet"), QStringLiteral("Készlet")},
                            {QStringLiteral("mee"), QStringLiteral("Mee")},
                            {QStringLiteral("szukseges"), QStringLiteral("Szükséglet")},
                            {QStringLiteral("egysegar"), QStringLiteral("Egységár (alkalmazott)")},
                            {QStringLiteral("szukseges_ertek"), QStringLiteral("Szükséglet érték")},
                            {QStringLiteral("csomagolasi_egyseg"), QStringLiteral("Csomagolási egység")},
                            {QStringLiteral("utolsobeszerzesiar_egyesit"), QStringLiteral("Utolsó beszerzésiár")},
                            {QStringLiteral("betoltott_beszerzesiar_egyesit"), QStringLiteral("Beszerzésiár árlistából")},
                            {QStringLiteral("statusz"), QStringLiteral("Státusz")}});
    // Only the need and the price are edited in the grid.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // The test names the two editable fields and locks the rest, so a field added to the table
    // later is read-only without further work.
    for (int i = 0; i < m_tabla->fieldCount(); ++i) {
        platform::db::Field& f = m_tabla->field(i);
        if (f.name() != QLatin1String("szukseges") && f.name() != QLatin1String("egysegar")) f.setReadOnly(true);
    }
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table view reports the position in the coordinates of its viewport, so the viewport does
    // the mapping. Mapping through the grid itself would shift the menu by the size of the
    // headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    root->addWidget(DBGrid1, 1);
    AddLayoutGrid(DBGrid1);

    // The clicked section is translated to a field name through the model, and a column that
    // tervKulcs does not accept as a sort key is ignored. Sorting is done by the query: m_rendezes
    // travels in keres(), so a click reloads the rows, and need and price values typed into the
    // table are replaced by newly computed ones.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int c) {
                auto* model = qobject_cast<platform::ui::DatasetModel*>(DBGrid1->model());
                const platform::ui::GridColumn* col = model ? model->columnAt(c) : nullptr;
                if (!col || !tervKulcs(col->fieldName)) return;
                kattintas(m_rendezes, col->fieldName);
                FrissitExecute();
            }));
    // The row's item, for the turnover viewer and the supplier question.
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this](const QModelIndex& i) {
                auto* model = qobject_cast<platform::ui::DatasetModel*>(DBGrid1->model());
                const platform::ui::GridColumn* col = model ? model->columnAt(i.column()) : nullptr;
                // In the need and price columns a double click opens the cell editor, so the
                // supplier question must not come up there.
                if (col && (col->fieldName == QLatin1String("szukseges") || col->fieldName == QLatin1String("egysegar"))) return;
                SorBeszallito();
            }));
    connect(RendelesElokeszites, &QAction::triggered, this, guarded([this] { RendelesElokeszitesExecute(); }));
    connect(Forgalom_adattabla, &QAction::triggered, this, guarded([this] {
                // Without a row there is no item code to open the viewer with.
                if (m_tabla->isEmpty()) return;
                items::TetelAblakok::open(items::tetelAblakok().forgalmiAdatlap, m_tabla->fieldByName(QStringLiteral("kod")).asInteger(), 0);
            }));
    // The lambda is copied into both connections, because this local variable is gone when the
    // constructor returns. The closing elavult() also covers the case where no tick really changed
    // and itemChanged stayed silent.
    auto tickAll = [this](bool on) {
        for (int i = 0; i < CheckListBox_raktar->count(); ++i)
            CheckListBox_raktar->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        elavult();
    };
    connect(MindentKijelol, &QAction::triggered, this, [tickAll] { tickAll(true); });
    connect(MindenKijelolestTorol, &QAction::triggered, this, [tickAll] { tickAll(false); });
    // Stays last, so that the inherited set-up finds the grid, the actions and their connections
    // in place.
    FormCreate();
}

// Defined here and not in the header because the header only forward-declares MemTable, and
// destroying the unique_ptr needs the complete type.
TBeszerzesTervezesForm::~TBeszerzesTervezesForm() = default;

QList<int> TBeszerzesTervezesForm::raktarak() const { return jeloltRaktarak(CheckListBox_raktar); }

// Takes a snapshot of the filters without running a query or changing the form. The item,
// supplier, buyer and type codes come from the members; the warehouses, the mode and the options
// come straight from the widgets, so a change not yet refreshed is already included.
KeszletSzuksegletKeres TBeszerzesTervezesForm::keres() const
{
    KeszletSzuksegletKeres k;
    k.datum = QDate::currentDate();
    k.raktarak = raktarak();
    QAction* mod = Modok->checkedAction();
    // With no mode ticked checkedAction() is null, which the optional policy of the group allows,
    // so the pointer is tested before its data is read.
    k.mod = mod ? SzuksegletMod(mod->data().toInt()) : SzuksegletMod::Nincs;
    k.rendeltBeszamit = RendeltBeszamit->isChecked();
    k.foglaltBeszamit = FoglaltBeszamit->isChecked();
    k.fajta = FajtaKod;
    k.fajtaSzuro = CheckBox_fajta->isChecked();
    k.beszallitoKod = BeszallitoKod;
    k.munkatarsId = MunkatarsId;
    k.tetelKod = TetelKod;
    k.rendezes = m_rendezes;
    return k;
}

// Anything but the entry with data 1 means the last purchase price, including the case where no
// entry is checked.
ArMod TBeszerzesTervezesForm::arMod() const
{
    QAction* a = Arak->checkedAction();
    return a && a->data().toInt() == 1 ? ArMod::Arlistabol : ArMod::UtolsoBeszerzesi;
}

void TBeszerzesTervezesForm::raktarakFeltolt() { raktarListaFeltolt(kapcsolat(), CheckListBox_raktar); }

// Resets the window for each showing: first the codes and options, then the captions, then the
// first query. TetelKod is left alone, so an item set before the window is shown narrows the first
// list; FormClose clears it afterwards.
void TBeszerzesTervezesForm::FormShow()
{
    BeszallitoKod = 0;
    // The list starts with the signed-in user as buyer; clearing the edit widens it to all buyers.
    MunkatarsId = munkatarsLogin(kapcsolat(), IniFunct::MainTable.UserId);
    FajtaKod = {};
    {
        // Without the blocker, unticking a ticked box would call elavult() in the middle of
        // setting the defaults.
        const QSignalBlocker b(CheckBox_fajta);
        CheckBox_fajta->setChecked(false);
    }
    // The default mode: confirmations only, unless the owner fills to the maximum below the minimum.
    const owners::OwnerSwitches& tulajdonos = owners::ownerSwitches(tulajdonosAdoszam(kapcsolat()));
    const bool maxMin = tulajdonos.planningFillsToMaximumBelowMinimum;
    // Each action compares its own data with the wanted mode, so one is checked and the others are
    // cleared. setChecked emits toggled but not triggered, so the menu's connection to elavult()
    // is not set off.
    for (QAction* a : Modok->actions())
        a->setChecked(a->data().toInt() == int(maxMin ? SzuksegletMod::MaximumHaMinimumAlatt : SzuksegletMod::CsakVisszaigazolas));
    Arak->actions().first()->setChecked(true);
    // The second value is true unless the user's setting is exactly 1. An empty or non-numeric
    // setting converts to 0, and 0 != 1 gives true.
    m_rendezes = {QStringLiteral("1"), felhasznaloBeallitas(kapcsolat(), "alapertelmezett_tablazatsorrend_tetel_irany").trimmed().toInt() != 1};
    raktarakFeltolt();
    // The branch's user plans for the branch: its warehouse and no supplier picker.
    m_fiok = fiokTervezes(tulajdonos, felhasznaloBeallitas(kapcsolat(), "kizarolagos_raktar_kod").toInt());
    m_sorbolBeszallito = false;
    if (m_fiok) CheckListBox_raktar->setEnabled(false);
    Edit_beszallito->setEnabled(!m_fiok);
    RendelesElokeszites->setEnabled(false);
    szurokKiir();
    elavult();
    FrissitExecute();
}

// The item filter is dropped so that the next showing does not inherit it; the supplier, buyer and
// type filters are reset by FormShow instead.
void TBeszerzesTervezesForm::FormClose()
{
    TetelKod = 0;
    m_tabla->emptyTable();
}

// The codes are the state and the edits only show the names looked up from them, so this has to
// follow each change of a code. It also decides whether an order can be prepared: with
// BeszallitoKod 0 and no branch the action is disabled, so clearing the supplier switches it off
// at once.
void TBeszerzesTervezesForm::szurokKiir()
{
    Edit_tetel->setText(tetelNev(kapcsolat(), TetelKod));
    Edit_beszallito->setText(partnerNev(kapcsolat(), BeszallitoKod));
    Edit_munkatars->setText(MunkatarsId);
    for (int i = 0; i < 6; ++i) Edit_Fajta[i]->setText(fajtaFelirat(kapcsolat(), FajtaKod[i]));
    RendelesElokeszites->setEnabled(BeszallitoKod != 0 || m_fiok);
}


// Replaces the whole content of the table, so edits made in it are lost. The disableControls and
// enableControls pair keeps the grid from following each appended row, and the cursor ends on the
// first one.
void TBeszerzesTervezesForm::betolt(const QList<TervSor>& sorok)
{
    m_sorok = sorok;
    m_tabla->disableControls();
    m_tabla->emptyTable();
    // The item's name goes into the field lang_0000040e. The two merged prices are optional and go
    // through opt(), so a missing one stays empty in the grid.
    for (const TervSor& s : sorok)
        m_tabla->appendRecord({s.kod, s.beszallito, s.jellemzo_beszallito, s.jellemzo_deviza_nev, s.munkatars_id, s.nev, s.sor2,
                               s.sor3, s.sor4, dec(s.minimum), dec(s.maximum), dec(s.rendelt), dec(s.foglalt), dec(s.keszlet), s.mee,
                               dec(s.afakulcs), dec(s.szukseges), dec(s.egysegar), s.csomagolasi_egyseg, opt(s.utolsoEgyesit),
                               opt(s.betoltottEgyesit), s.hasznalatban, s.statusz});
    m_tabla->enableControls();
    m_tabla->first();
}

// Reads the rows back with the user's edits. Only the code, the need and the price are filled in;
// the other members of TervSor keep their defaults, so callers must not rely on them.
QList<TervSor> TBeszerzesTervezesForm::tablaSorok()
{
    // A cell still being edited is posted first, so its value is in the record before the loop
    // moves the cursor.
    if (m_tabla->state() != platform::db::DatasetState::Browse) m_tabla->post();
    QList<TervSor> out;
    // The loop moves the cursor the grid shows, so the user's row is noted here and restored after
    // it. In an empty table there is no row to return to.
    const int vissza = m_tabla->recNo();
    for (m_tabla->first(); !m_tabla->eof(); m_tabla->next()) {
        TervSor s;
        s.kod = m_tabla->fieldByName(QStringLiteral("kod")).asInteger();
        s.szukseges = m_tabla->fieldByName(QStringLiteral("szukseges")).asDecimal();
        s.egysegar = m_tabla->fieldByName(QStringLiteral("egysegar")).asDecimal();
        out << s;
    }
    if (vissza > 0) m_tabla->setRecNo(vissza);
    return out;
}

void TBeszerzesTervezesForm::FrissitExecute()
{
    // Runs ahead of the query and only when the list is narrowed to one item; with TetelKod 0 it
    // is skipped.
    if (TetelKod != 0) rendelesRendezes(kapcsolat(), TetelKod);
    // The current item has to be noted before betolt empties the table. If it is missing from the
    // new rows, the list stands on its first row, where betolt left the cursor; 0 means there was
    // no row to return to.
    const int elozo = m_tabla->isEmpty() ? 0 : m_tabla->fieldByName(QStringLiteral("kod")).asInteger();
    // Only the value 1 makes purchase prices visible; an empty setting converts to 0 and counts as
    // not visible.
    const bool lathato = felhasznaloBeallitas(kapcsolat(), "beszerzesiar_lathato").toInt() == 1;
    betolt(tervSorok(kapcsolat(), keres(), arMod(), lathato, QStringLiteral("rendelesekForm_KeszletZReadOnlyQuery.sql")));
    if (elozo != 0) m_tabla->locate(QStringLiteral("kod"), elozo);
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid1);
    // Reached only when the query and the loading went through; an exception on the way skips it.
    frissitve();
}

// Turns the typical supplier of the current row into the supplier filter after a question whose
// default answer is No, so an accidental double click followed by Enter changes nothing.
void TBeszerzesTervezesForm::SorBeszallito()
{
    if (m_tabla->isEmpty()) return;
    if (platform::ui::askQuestion(QStringLiteral("A kijelölt beszállítóra beállítja a szűrést?"), platform::ui::dialogCaption(),
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    BeszallitoKod = m_tabla->fieldByName(QStringLiteral("jellemzo_beszallito")).asInteger();
    // Unlike a supplier picked in the edit, this one is remembered as taken from a row. The flag
    // lasts until the supplier is picked or cleared by hand, or the window is shown again.
    m_sorbolBeszallito = true;
    szurokKiir();
    FrissitExecute();
}

// Passes the filtered item's code, 0 when there is no item filter. The rows on screen are not
// reloaded here.
void TBeszerzesTervezesForm::SpeedButton4Click()
{
    rendelesTablaAktualizalas(kapcsolat(), TetelKod);
}

// Fills a new document from the planning rows and opens it for the user to finish. The header data
// comes from the branch, the supplier, the supplier's origin and the ticked warehouses; the lines
// come from the table.
void TBeszerzesTervezesForm::RendelesElokeszitesExecute()
{
    // An outdated list is reloaded so that the order matches the filters now set. A current one is
    // left alone, because a reload would overwrite the edited needs and prices.
    if (frissitendo()) FrissitExecute();
    const QList<int> w = raktarak();
    // Without a ticked warehouse no order is started; this exit comes before the buttons are
    // disabled, so there is nothing to restore.
    if (w.isEmpty()) return;
    RendelesElokeszites->setEnabled(false);
    Nyomtatas->setEnabled(false);
    TProgress_Form& p = Progress_Form();
    // The destructor puts the buttons and the progress window back on each way out below: the
    // early return, an exception and the normal end. The condition for the order button is
    // evaluated again instead of simply enabling it. Being local to a member function, the struct
    // may read the private m_fiok.
    struct Vissza {
        TBeszerzesTervezesForm& f;
        TProgress_Form& p;
        ~Vissza()
        {
            f.RendelesElokeszites->setEnabled(f.BeszallitoKod != 0 || f.m_fiok);
            f.Nyomtatas->setEnabled(true);
            p.hide();
        }
    } vissza{*this, p};
    p.SetHeading(QStringLiteral("Fordítás előkészítése"));
    p.DuckInit(5);
    auto b = docbuild::create();
    if (!b) return;
    const RendelesKeszites r = rendelesBeallitas(kapcsolat(), m_fiok, BeszallitoKod, m_sorbolBeszallito, w);
    // The rows come from the table and not from m_sorok, which holds them as loaded, without the
    // edits.
    const QList<TervSor> sorok = tablaSorok();
    p.SetHeading(QStringLiteral("Tételek betöltése ..."));
    p.DuckInit(int(sorok.size()));
    rendelesKitolt(m_dm, *b, r, sorok);
    // Hidden before the modal document opens; the guard would do it only after the user has closed
    // the document.
    p.hide();
    b->showModal();
}

// Prints the table as it stands, without a new query, so posted edits of need and price appear on
// paper.
void TBeszerzesTervezesForm::NyomtatasExecute()
{
    QString szuroSor;
    // A filter that is off hands over an empty text in place of a caption and a name.
    szuroSor = IniFunct::AddFilterLabelText(szuroSor, TetelKod ? QStringLiteral("Tétel: ") + tetelNev(kapcsolat(), TetelKod) : QString());
    szuroSor = IniFunct::AddFilterLabelText(szuroSor, BeszallitoKod ? QStringLiteral("Vevő: ") + partnerNev(kapcsolat(), BeszallitoKod) : QString());
    szuroSor = IniFunct::AddFilterLabelText(szuroSor, MunkatarsId.isEmpty() ? QString() : QStringLiteral("Munkatárs: ") + MunkatarsId);
    const QString me = QStringLiteral("### ### ##0.00");
    ListaNyomtatas l;
    l.reportNev = QStringLiteral("BeszerzesTervezesForm_QuickRep");
    l.cim = QStringLiteral("Beszerzés tervezés");
    l.alcim = QStringLiteral("/ élő rendelések dátum és terméknév sorrendben /");
    l.szuroSor = szuroSor;
    l.reportSzam = 82;
    l.fekvo = true;
    // The second value of each entry is a field name of the planning table and has to match the
    // list in the constructor; szukseges_ertek is the calculated one. Quantities and prices get
    // the number mask, texts an empty one.
    l.oszlopok = {{QStringLiteral("Beszállító"), QStringLiteral("beszallito"), 90, {}},
                  {QStringLiteral("Sor2"), QStringLiteral("sor2"), 50, {}},
                  {QStringLiteral("Sor3"), QStringLiteral("sor3"), 50, {}},
                  {QStringLiteral("Sor4"), QStringLiteral("sor4"), 50, {}},
                  {QStringLiteral("Név"), QStringLiteral("lang_0000040e"), 130, {}},
                  {QStringLiteral("Minimum"), QStringLiteral("minimum"), 45, me},
                  {QStringLiteral("Maximum"), QStringLiteral("maximum"), 45, me},
                  {QStringLiteral("Rendelt"), QStringLiteral("rendelt"), 45, me},
                  {QStringLiteral("Foglalt"), QStringLiteral("foglalt"), 45, me},
                  {QStringLiteral("Mee"), QStringLiteral("mee"), 25, {}},
                  {QStringLiteral("Készlet"), QStringLiteral("keszlet"), 45, me},
                  {QStringLiteral("Szükséges"), QStringLiteral("szukseges"), 45, me},
                  {QStringLiteral("Egységár"), QStringLiteral("egysegar"), 50, me},
                  {QStringLiteral("Szükséglet érték"), QStringLiteral("szukseges_ertek"), 55, me},
                  {QStringLiteral("Csomagolási egység"), QStringLiteral("csomagolasi_egyseg"), 50, {}},
                  {QStringLiteral("Jell. deviza"), QStringLiteral("jellemzo_deviza_nev"), 30, {}},
                  {QStringLiteral("Utolsó besz.ár"), QStringLiteral("utolsobeszerzesiar_egyesit"), 50, me},
                  {QStringLiteral("Betöltött besz.ár"), QStringLiteral("betoltott_beszerzesiar_egyesit"), 50, me},
                  {QStringLiteral("Státusz"), QStringLiteral("statusz"), 60, {}}};
    listaNyomtatas(kapcsolat(), l, *m_tabla);
}

} // namespace planning::orders
