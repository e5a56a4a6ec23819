/*
 * Edits the properties attached to one category, the category being whatever row the bound level
 * query stands on. Showing the window opens the list for that category through `Nyitas`, and the
 * query's events fill in new rows, check the right to edit, ask before a delete and stamp each row
 * before it is posted. The buttons mostly just drive the query, so the rules hold whichever way a
 * row is changed. Closing drops an unposted row and then brings the items up to date, so `Bind`
 * has to come before the window is shown.
 */
#include "items/fajta_tulajdonsagok_adatlap_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "items/fajta_helpers.h"
#include "items/rules/tetel_alrekord_olvasas.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/progress_form.h"
#include "data/windows/wait_cursor.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::SilentAbort;
using platform::ui::DialogButton;
using platform::ui::guarded;

using fajta::editing;
using fajta::langText;

// Without a `conn` the window works on the data module's main connection.
Tfajta_tulajdonsagok_adatlapForm::Tfajta_tulajdonsagok_adatlapForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn ? conn : &mainConnectionOf(m_dm))
{
    setObjectName(QStringLiteral("fajta_tulajdonsagok_adatlapForm"));
    setWindowTitle(QStringLiteral("Fajta-hoz kapcsolódó tulajdonságok "));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    TZQuery* q = new TZQuery(m_conn, this);
    tetel_fajtak_tulajdonsagZQuery = q;
    q->setName(QStringLiteral("tetel_fajtak_tulajdonsagZQuery"));
    q->setTag(-1); // opened on the category shown
    // The property's name comes with each row, in the same statement.
    q->sql().setLines(items::fajtaTulajdonsagSql());
    // The select also yields the property's name, so the one table that is written, and the key
    // that finds its row, are named separately.
    q->setUpdateTable(QStringLiteral("tetel_fajtak_tulajdonsag"));
    q->setKeyFields({QStringLiteral("kod")});
    q->addCalculatedField(QStringLiteral("tulajdonsag_nev"), platform::db::FieldType::String);
    auto& ev = q->events();
    // Fills the list's only column. The name is taken from the joined row where it is there and
    // looked up by `tulajdonsag_kod` otherwise, as for a row whose property has just been picked.
    ev.onCalcFields = [this](Dataset& ds) {
        ds.fieldByName(QStringLiteral("tulajdonsag_nev"))
            .setValue(items::joinedOrLookedUpName(ds, *m_conn, QStringLiteral("tulajdonsag_kod"),
                                                  items::NevTabla::Tulajdonsag));
    };
    // The category is read when the row is created, so a new row belongs to the level's current
    // row at that moment.
    ev.onNewRecord = [this](Dataset& ds) { ds.fieldByName(QStringLiteral("fajta")).setValue(FajtaKod()); };
    ev.beforeEdit = [this](Dataset&) {
        if (items::fajtaTulajdonsagJog(*m_conn)) return;
        platform::ui::showMessage(
            langText(m_dm, QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
        // Throwing is what stops the edit; a plain return would let it go on after the message.
        throw SilentAbort();
    };
    ev.beforePost = [this](Dataset& ds) { auditOf(m_dm).StoreUserData(ds); };
    ev.beforeDelete = [this](Dataset& ds) {
        // Checked before the question, so that nobody is asked about a row that does not exist.
        if (ds.isEmpty()) throw SilentAbort();
        if (platform::ui::askQuestion(langText(m_dm, QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?")))
            != DialogButton::Yes)
            throw SilentAbort();
    };

    addWindowAction(NavInsert, "NavInsert", QStringLiteral("+"));
    addWindowAction(NavDelete, "NavDelete", QStringLiteral("-"));
    addWindowAction(NavPost, "NavPost", QStringLiteral("✓"));
    addWindowAction(NavCancel, "NavCancel", QStringLiteral("✗"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(NavInsert, &QAction::triggered, this, guarded([this] { UjSor(); }));
    connect(NavDelete, &QAction::triggered, this, guarded([this] { SorTorles(); }));
    connect(NavPost, &QAction::triggered, this, guarded([this] {
                // Outside edit or insert there is nothing to post, so the button does nothing
                // then; cancel below works the same way.
                if (editing(*tetel_fajtak_tulajdonsagZQuery)) tetel_fajtak_tulajdonsagZQuery->post();
            }));
    connect(NavCancel, &QAction::triggered, this, guarded([this] {
                if (editing(*tetel_fajtak_tulajdonsagZQuery)) tetel_fajtak_tulajdonsagZQuery->cancel();
            }));
    connect(Rogzites, &QAction::triggered, this, guarded([this] {
                // A post that throws skips `accept()`, so the window stays open and the input is
                // not lost by closing.
                if (RogzitesExecute()) accept();
            }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });

    auto* root = new QVBoxLayout(this);
    const fajta::AdatlapFej fej = fajta::adatlapFej(this, root, Rogzites, Kilepes);
    DBEdit_nev = fej.nev;
    root->addLayout(fej.form);
    DBCtrlGrid1 = new QTableView(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid1->verticalHeader()->hide();
    model = new platform::ui::DatasetModel(q, this);
    platform::ui::GridColumn c;
    c.fieldName = QStringLiteral("tulajdonsag_nev");
    c.title = QStringLiteral("Tulajdonságok");
    c.width = 300;
    model->setColumns({c});
    DBCtrlGrid1->setModel(model);
    model->followCurrent(DBCtrlGrid1->selectionModel());
    connect(DBCtrlGrid1, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                TZQuery& t = *tetel_fajtak_tulajdonsagZQuery;
                // The cells themselves are not editable, so a double click puts the row into edit
                // state here, which passes through the check in `beforeEdit`.
                if (!t.isEmpty() && !editing(t)) t.edit();
            }));
    root->addWidget(DBCtrlGrid1, 1);
    auto* nav = new QToolBar(this);
    for (QAction* a : {NavInsert, NavDelete, NavPost, NavCancel}) nav->addAction(a);
    root->addWidget(nav);
    FormCreate();
}

// Keeps a plain pointer to the caller's query, which must outlive this window. The category is not
// copied: `FajtaKod` reads the query's current row at each call.
void Tfajta_tulajdonsagok_adatlapForm::Bind(TZQuery* level)
{
    m_level = level;
    platform::ui::bindLineEdit(DBEdit_nev, level, QStringLiteral("lang_0000040e"));
}

// Gives 0 when nothing is bound, the level is closed or it has no rows. `Nyitas` then opens the
// list for category 0.
int Tfajta_tulajdonsagok_adatlapForm::FajtaKod() const
{
    if (!m_level || !m_level->isActive() || m_level->isEmpty()) return 0;
    return int(m_level->fieldByName(QStringLiteral("kod")).asInteger());
}

void Tfajta_tulajdonsagok_adatlapForm::Nyitas()
{
    TZQuery& q = *tetel_fajtak_tulajdonsagZQuery;
    dmwindows::WaitCursor wait;
    // The order matters: the pending row is dropped first, then the query is closed, given the
    // category and opened again. The parameter is set only here, so after the level moves to
    // another row the list stays on the old category until this runs again.
    if (editing(q)) q.cancel();
    q.close();
    q.setParam(QStringLiteral("fajta"), FajtaKod());
    q.open();
}

void Tfajta_tulajdonsagok_adatlapForm::FormShow()
{
    platform::ui::runAction([this] { Nyitas(); });
}

void Tfajta_tulajdonsagok_adatlapForm::UjSor()
{
    TZQuery& q = *tetel_fajtak_tulajdonsagZQuery;
    if (!q.isActive()) Nyitas();
    // The row is created before the picker opens, so `onNewRecord` has already given it its
    // category and only the property is missing.
    q.append();
    pick::PickRequest req;
    const pick::PickResult r = pick::TulajdonsagPicker::pick(req);
    if (!r.picked()) return; // the new row waits for the user
    // The field can only be set while the row is being edited, so that state is restored if it was
    // lost while the picker was open.
    if (!editing(q)) q.edit();
    q.fieldByName(QStringLiteral("tulajdonsag_kod")).setValue(r.KivalasztottKod.toInt());
    q.post();
}

void Tfajta_tulajdonsagok_adatlapForm::SorTorles()
{
    TZQuery& q = *tetel_fajtak_tulajdonsagZQuery;
    if (!q.isActive()) return;
    // The check for an empty list and the question to the user both sit in `beforeDelete`, not
    // here.
    q.deleteRecord();
}

bool Tfajta_tulajdonsagok_adatlapForm::RogzitesExecute()
{
    TZQuery& q = *tetel_fajtak_tulajdonsagZQuery;
    // A failed post leaves by exception; the function itself has no false result.
    if (editing(q)) q.post();
    return true;
}

int Tfajta_tulajdonsagok_adatlapForm::TulajdonsagAktualizalas()
{
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("Tulajdonság aktualizálás"));
    progress.DuckInit(1);
    progress.show();
    // Hides the progress window on every way out, also when the statement below throws.
    struct Hide {
        TProgress_Form& p;
        ~Hide() { p.hide(); }
    } hide{progress};
    const int n = items::tulajdonsagokAktualizalasa(*m_conn);
    progress.DuckRepaint(1);
    return n;
}

void Tfajta_tulajdonsagok_adatlapForm::FormClose()
{
    // Every close, whatever changed: items get what their categories carry.
    platform::ui::runAction([this] {
        // Rögzítés has posted its row by now, so this only drops what was left open by another way
        // of closing. It comes first so that the update works on the stored rows alone.
        if (editing(*tetel_fajtak_tulajdonsagZQuery)) tetel_fajtak_tulajdonsagZQuery->cancel();
        TulajdonsagAktualizalas();
    });
}
