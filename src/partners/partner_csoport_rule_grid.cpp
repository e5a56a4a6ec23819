/*
 * Shows and edits the price rules of one owner, a partner group or a template depending on
 * m_table. setOwner reopens the query for an owner's key, and refresh, paste and the group window
 * all go through it. The dataset events set up in wireEvents hold the rights, the defaults and the
 * questions, so buttons, menus and cell editors obey the same rules. Each rule has six category
 * levels, shown by calculated name fields, a price kind and a factor. Copying remembers only the
 * source owner's key in Masolt, and a paste uses it up.
 */
#include "partners/partner_csoport_rule_grid.h"

#include <tuple>

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/column_actions.h"
#include "data/windows/lumaro_form.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::SilentAbort;
using platform::ui::guarded;
using platform::ui::runAction;

namespace partners {

namespace {

// Levels run from 1 to 6: level 3 gives "fajta3". With "_nev" added it names the calculated field
// that is shown, with "_n" the name a query may bring along itself.
QString fajtaField(int level)
{
    return QStringLiteral("fajta%1").arg(level);
}

// The price kind's drop-down in the grid: the names of `egysegarak` by
// name; the rule keeps the kind's key.
class EgysegarDelegate : public QStyledItemDelegate {
public:
    EgysegarDelegate(platform::db::Connection& conn, QObject* parent) : QStyledItemDelegate(parent), m_conn(conn) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        // The list is read anew each time an editor opens. The name is what the user sees, and the
        // key travels as the item's data.
        for (const auto& [kod, nev] : csoport::PriceKinds(m_conn)) combo->addItem(nev, kod);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        auto* model = static_cast<const platform::ui::DatasetModel*>(index.model());
        // Reads the dataset's current record and not the row of the index, so the edited cell must
        // be on the current row; followCurrent in the grid's constructor links the two. The cast
        // needs the view to use the DatasetModel directly, with no proxy model between.
        const int kod = int(model->dataset()->fieldByName(QStringLiteral("egysegar")).asInteger());
        // A kind missing from the list gives -1, which leaves the drop-down without a selection.
        combo->setCurrentIndex(combo->findData(kod));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        auto* model = static_cast<const platform::ui::DatasetModel*>(index.model());
        Dataset* ds = model->dataset();
        // edit() runs beforeEdit, which can refuse for lack of the right; runAction handles that
        // here, inside a call made by Qt. The new kind stays pending in the record until it is
        // posted.
        runAction([&] {
            if (ds->state() == DatasetState::Browse) ds->edit();
            ds->fieldByName(QStringLiteral("egysegar")).setValue(combo->currentData());
        });
    }

private:
    platform::db::Connection& m_conn;
};

} // namespace

platform::ui::GridColumn GridCol(const QString& field, const QString& title, int width, int position,
                                 const QString& displayFormat)
{
    platform::ui::GridColumn c;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    c.position = position;
    c.displayFormat = displayFormat;
    return c;
}

RuleGrid::RuleGrid(csoport::RuleTable table, TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : QWidget(parent)
    , m_table(table)
    , m_dm(dm)
    , m_conn(conn)
{
    m_query = new TZQuery(&conn, this);
    m_query->setName(QStringLiteral("partner_csoport_egysegarakZQuery"));
    m_query->sql().setLines(csoport::RuleGridSql(table));
    // The rows come from a query of its own, so the table to write to and its key are named
    // explicitly.
    m_query->setUpdateTable(csoport::RuleTableName(table));
    m_query->setKeyFields({QStringLiteral("kod")});
    for (int i = 1; i <= 6; ++i)
        m_query->addCalculatedField(fajtaField(i) + QStringLiteral("_nev"), platform::db::FieldType::String);
    wireEvents();

    m_model = new platform::ui::DatasetModel(m_query, this);
    std::vector<platform::ui::GridColumn> cols;
    int pos = 0;
    // The group window titles the levels with the firm's names for them,
    // the template window plainly.
    QStringList titles;
    // The plain titles are filled in first, so a level for which CategoryLevelNames returns no
    // name keeps "fajta" and its number.
    for (int i = 1; i <= 6; ++i) titles << QStringLiteral("fajta %1").arg(i);
    if (table == csoport::RuleTable::Group) {
        const QStringList names = csoport::CategoryLevelNames(conn);
        for (int i = 0; i < int(names.size()); ++i) titles[i] = names[i];
    }
    const auto levelTitle = [&titles](int level) { return titles.value(level - 1); };
    // The order gives levels 1 to 3 the columns 0 to 2, the price kind 3, the factor 4 and levels
    // 4 to 6 the columns 5 to 7. The delegate for column 3 and the click test in eventFilter rely
    // on these numbers, so they must change together.
    for (int i = 1; i <= 3; ++i) cols.push_back(GridCol(fajtaField(i) + QStringLiteral("_nev"), levelTitle(i), 130, pos++));
    cols.push_back(GridCol(QStringLiteral("egysegar"), QStringLiteral("Egységár"), 130, pos++));
    cols.push_back(GridCol(QStringLiteral("szorzo"), QStringLiteral("Szorzó"), 80, pos++, QStringLiteral("##0.0000")));
    for (int i = 4; i <= 6; ++i) cols.push_back(GridCol(fajtaField(i) + QStringLiteral("_nev"), levelTitle(i), 130, pos++));
    m_model->setColumns(cols);
    // The price kind shows by its name and is chosen from a drop-down.
    m_model->setFormatter(QStringLiteral("egysegar"), [this](const QVariant& v) {
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(v.toInt(), info);
        return info.nev;
    });

    RxDBGrid_egysegarak = new QTableView(this);
    RxDBGrid_egysegarak->setObjectName(QStringLiteral("RxDBGrid_egysegarak"));
    RxDBGrid_egysegarak->setModel(m_model);
    // 3 is the place of the price kind in the columns built above.
    RxDBGrid_egysegarak->setItemDelegateForColumn(3, new EgysegarDelegate(conn, this));
    RxDBGrid_egysegarak->setContextMenuPolicy(Qt::CustomContextMenu);
    // Clicks arrive at the viewport, so the filter is installed there and not on the grid.
    RxDBGrid_egysegarak->viewport()->installEventFilter(this);
    m_model->attachHeader(RxDBGrid_egysegarak->horizontalHeader());
    m_model->followCurrent(RxDBGrid_egysegarak->selectionModel());

    auto* nav = new QVBoxLayout;
    const auto navButton = [&](const char* name, const QString& text, auto fn) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        // Taking the focus first: an insert from the grid itself is refused.
        b->setFocusPolicy(Qt::StrongFocus);
        // The captured function runs inside guarded, so an abort thrown by a dataset event ends
        // the click there.
        connect(b, &QToolButton::clicked, this, guarded([this, b, fn] {
                    b->setFocus();
                    fn();
                }));
        nav->addWidget(b);
        return b;
    };
    NavInsert = navButton("NavInsert", QStringLiteral("+"), [this] { insertRule(); });
    NavDelete = navButton("NavDelete", QStringLiteral("-"), [this] {
        // An empty list is left alone before any question or check of rights.
        if (m_query->isEmpty()) return;
        m_query->deleteRecord();
    });
    NavPost = navButton("NavPost", QStringLiteral("✓"), [this] {
        // Posting makes sense only for a record being edited or inserted; in any other state the
        // button does nothing.
        if (m_query->state() == DatasetState::Edit || m_query->state() == DatasetState::Insert) m_query->post();
    });
    NavCancel = navButton("NavCancel", QStringLiteral("✗"), [this] { m_query->cancel(); });
    nav->addStretch(1);

    RuleMenu = new QMenu(this);
    FajtaKarbantartas = RuleMenu->addAction(QStringLiteral("Fajta karbantartás"));
    FajtaKarbantartas->setObjectName(QStringLiteral("FajtaKarbantartas"));
    SorokMasolasa = RuleMenu->addAction(QStringLiteral("Kedvezmény definíciós sorok másolása"));
    SorokBeillesztese = RuleMenu->addAction(QStringLiteral("Kedvezmény definíciós sorok beillesztése"));
    SorokTorlese = RuleMenu->addAction(QStringLiteral("Kedvezmény definíciós sorok törlése"));
    connect(FajtaKarbantartas, &QAction::triggered, this, guarded([this] { pickCategories(); }));
    connect(SorokMasolasa, &QAction::triggered, this, guarded([this] { copyRules(); }));
    connect(SorokBeillesztese, &QAction::triggered, this, guarded([this] { pasteRules(); }));
    connect(SorokTorlese, &QAction::triggered, this, guarded([this] { deleteAllRules(); }));
    // For a group the left click and the right click open the same menu. A template gets a short
    // menu of its own for the left click, while the right click still opens the full one.
    CellMenu = RuleMenu;
    if (m_table == csoport::RuleTable::Template) {
        CellMenu = new QMenu(this);
        connect(CellMenu->addAction(QStringLiteral("Fajta karbantartás ablak megnyitása")), &QAction::triggered, this,
                guarded([this] { pickCategories(); }));
    }
    connect(RxDBGrid_egysegarak, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { RuleMenu->popup(RxDBGrid_egysegarak->viewport()->mapToGlobal(p)); });

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(RxDBGrid_egysegarak, 1);
    lay->addLayout(nav);
    // Must come after the menu actions exist, because it sets their state.
    updateMenuStates();
}

RuleGrid::~RuleGrid() = default;

void RuleGrid::addColumnActions(LumaroForm* form)
{
    // A second call would add the same two actions again, so it returns.
    if (OszlopKarbantartas) return;
    OszlopKarbantartas = new QAction(QStringLiteral("Táblázat oszlopainak karbantartása"), RuleMenu);
    OszlopKarbantartas->setObjectName(QStringLiteral("SzabalyOszlopKarbantartas"));
    OszlopMentes = new QAction(QStringLiteral("Táblázat oszlopbeállításainak mentése"), RuleMenu);
    OszlopMentes->setObjectName(QStringLiteral("SzabalyOszlopMentes"));
    // Inserted before the copy action, so the two entries stand right after the category one.
    RuleMenu->insertActions(SorokMasolasa, {OszlopKarbantartas, OszlopMentes});
    form->AddLayoutGrid(RxDBGrid_egysegarak);
    dmwindows::wireColumnActions(form, OszlopKarbantartas, OszlopMentes, RxDBGrid_egysegarak);
}

void RuleGrid::wireEvents()
{
    auto& ev = m_query->events();
    // Fills the six shown names for a row. findField gives null when the query has no sub-selected
    // name; then, as with an empty name, the category's key is looked up in the cache.
    ev.onCalcFields = [this](Dataset& ds) {
        TDM& dm = m_dm;
        for (int i = 1; i <= 6; ++i) {
            // The group list's sub-selected name, else the cached name.
            const platform::db::Field* sub = ds.findField(fajtaField(i) + QStringLiteral("_n"));
            QString nev = sub ? sub->asString() : QString();
            if (nev.isEmpty()) nev = lookupsOf(dm).GetFajtaNev(int(ds.fieldByName(fajtaField(i)).asInteger()));
            ds.fieldByName(fajtaField(i) + QStringLiteral("_nev")).setValue(nev);
        }
    };
    ev.beforeInsert = [this](Dataset&) {
        // Only the navigator's path adds rules, and only with the right.
        if (m_owner == 0 || RxDBGrid_egysegarak->hasFocus() || !csoport::HasRight(m_conn, csoport::Jog::Insert))
            throw SilentAbort();
    };
    // Runs after beforeInsert has let the insert through, so m_owner is not 0 here. The owner's
    // key goes into the same field for groups and templates.
    ev.onNewRecord = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("partner_csoport_kod")).setValue(m_owner);
        ds.fieldByName(QStringLiteral("szorzo")).setValue(1);
        ds.fieldByName(QStringLiteral("egysegar")).setValue(dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QString()));
        // The array counts from 0: level 1 takes element 0 and level 6 takes element 5.
        for (int i = 1; i <= 6; ++i)
            ds.fieldByName(fajtaField(i)).setValue(IniFunct::MainTable.UresFajtaKod[size_t(i - 1)]);
    };
    ev.beforeEdit = [this](Dataset&) { csoport::RequireRight(m_conn, csoport::Jog::Edit); };
    // The user data is put into the record before it is written, so it is saved together with the
    // rule.
    ev.beforePost = [this](Dataset& ds) { auditOf(m_dm).StoreUserData(ds); };
    ev.afterPost = [this](Dataset&) {
        // The first saved rule makes copying possible, so the menu is updated before listeners are
        // told.
        updateMenuStates();
        emit rulesChanged();
    };
    // The right is checked before the question, so a user without it is refused without being
    // asked. A "No" aborts the delete silently.
    ev.beforeDelete = [this](Dataset& ds) {
        if (ds.isEmpty()) throw SilentAbort();
        csoport::RequireRight(m_conn, csoport::Jog::Delete);
        if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?")) != platform::ui::DialogButton::Yes)
            throw SilentAbort();
    };
    ev.afterDelete = [this](Dataset&) {
        // Deleting the last rule turns copying off again.
        updateMenuStates();
        emit rulesChanged();
    };
}

void RuleGrid::setOwner(int ownerKod)
{
    // The owner is stored first because updateMenuStates and the events read it. The parameter is
    // changed while the query is closed and takes effect on opening. The query is reopened even
    // for an unchanged owner, which refresh depends on.
    m_owner = ownerKod;
    m_query->close();
    m_query->setParam(QStringLiteral("kod"), ownerKod);
    m_query->open();
    updateMenuStates();
}

void RuleGrid::refresh()
{
    // The current row's key must be read before setOwner closes the query; 0 stands for no row to
    // return to.
    const qlonglong kod = m_query->isActive() && !m_query->isEmpty() ? m_query->fieldByName("kod").asInteger() : 0;
    setOwner(m_owner);
    if (kod != 0) m_query->locate(QStringLiteral("kod"), kod, {});
}

void RuleGrid::close()
{
    m_query->close();
}

void RuleGrid::insertRule()
{
    if (!m_query->isActive()) return;
    // A record still being edited is settled before a new one is started.
    m_query->checkBrowseMode();
    m_query->append();
    // The focus moves to the grid only after the append, since beforeInsert refuses while the grid
    // has it.
    if (m_query->state() == DatasetState::Insert) RxDBGrid_egysegarak->setFocus();
}

void RuleGrid::pickCategories()
{
    // There has to be a record to write to: an existing rule or one being inserted.
    if (!m_query->isActive() || (m_query->isEmpty() && m_query->state() != DatasetState::Insert)) return;
    pick::PickRequest req;
    for (int i = 1; i <= 6; ++i) req.presets.insert(fajtaField(i), m_query->fieldByName(fajtaField(i)).asInteger());
    const pick::PickResult r = pick::FajtaPicker::pick(req);
    for (int i = 1; i <= 6; ++i) {
        // A level missing from the answer, or empty, keeps its category, and "0" counts as a
        // value. If the answer holds only fajta2 = "15", level 1 is skipped, level 2 puts the row
        // into edit and stores 15, and the rest stay as they were. A picker closed without values
        // never starts an edit.
        const QString v = r.extras.value(fajtaField(i)).toString();
        if (v.isEmpty()) continue;
        if (m_query->state() == DatasetState::Browse) m_query->edit();
        m_query->fieldByName(fajtaField(i)).setValue(v.toInt());
    }
}

void RuleGrid::copyRules()
{
    if (m_owner == 0 || m_query->isEmpty()) return;
    // Only the owner's key is kept, not the rows, so a paste takes the rules as they are stored at
    // that time.
    Masolt = m_owner;
    updateMenuStates();
}

void RuleGrid::pasteRules()
{
    if (Masolt == 0 || m_owner == 0) return;
    // Done before Masolt is cleared, so if the pending record can't be settled the copy is still
    // there for another try.
    m_query->checkBrowseMode();
    // With Masolt 5 and owner 8, from keeps the 5, Masolt drops to 0 and the rules of 5 are pasted
    // to 8.
    const int from = Masolt;
    // A copy is pasted once, also when the paste is refused.
    Masolt = 0;
    updateMenuStates();
    csoport::PasteRules(m_conn, m_table, from, m_owner);
    refresh();
    emit rulesChanged();
}

void RuleGrid::deleteAllRules()
{
    m_query->checkBrowseMode();
    m_query->first();
    // Each through the ordinary delete; a "No" or a refusal stops the run.
    while (!m_query->isEmpty()) {
        // beforeDelete asks for every row. With three rules, a "Yes" takes the count from 3 to 2
        // and a following "No" ends the run with two left. Comparing the counts also ends the loop
        // if a delete removes nothing without raising an error, which would otherwise repeat
        // forever.
        const int before = m_query->recordCount();
        if (!runAction([this] { m_query->deleteRecord(); }) || m_query->recordCount() == before) break;
    }
}

void RuleGrid::enableByRights()
{
    platform::ui::runAction([this] {
        // The buttons only show what is allowed; beforeInsert and beforeDelete check the rights
        // again when the action runs.
        NavInsert->setEnabled(csoport::HasRight(m_conn, csoport::Jog::Insert));
        NavDelete->setEnabled(csoport::HasRight(m_conn, csoport::Jog::Delete));
    });
}

void RuleGrid::updateMenuStates()
{
    // Copying needs an owner with at least one loaded rule, while pasting only needs a remembered
    // source; pasteRules itself checks for a target.
    SorokMasolasa->setEnabled(m_owner != 0 && m_query->isActive() && !m_query->isEmpty());
    SorokBeillesztese->setEnabled(Masolt != 0);
}

bool RuleGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a read-only category cell opens the rule menu there.
    if (watched == RxDBGrid_egysegarak->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The event was sent to the viewport, so its position is already in the coordinates
        // indexAt expects.
        const QModelIndex idx = RxDBGrid_egysegarak->indexAt(me->position().toPoint());
        // Columns 0 to 2 are category levels 1 to 3. The other category columns, 5 to 7, don't
        // open the menu on a left click.
        if (idx.isValid() && idx.column() <= 2 && me->button() == Qt::LeftButton) {
            CellMenu->popup(RxDBGrid_egysegarak->viewport()->mapToGlobal(me->position().toPoint()));
            // Not consumed, so the grid still finishes its own handling of the click.
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace partners
