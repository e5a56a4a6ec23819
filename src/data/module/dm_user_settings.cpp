// Per-user layouts kept in the database: menu states, the user's settings
// row, the global settings row's defaults, grid column layouts, list-report
// formats, the rearranged columns of printed documents and the warehouse
// permissions.

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include "data/dm.h"
#include "data/user_layouts.h"
#include "data/print_support.h"
#include "data/module/dm_topic_helpers.h"
#include "data/module/dm_sql_internal.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/db_error.h"

using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Result;
using dmsql::MT;

// The queries and their bookkeeping live here, behind a pointer in TDM, because UserLayoutService
// objects are made for a single call and would lose them.
struct TDM::UserLayouts {
    std::unique_ptr<TZQuery> menu;        // GetMenuSQL
    // The user whose rows the menu query holds; a request for another user forces a new read.
    QString menuUser;
    // Starts as true so that the first request reads. It is set again when the table has changed
    // or the query was closed.
    bool menuStale = true;
    std::unique_ptr<TZQuery> setup;       // _setupSQL
    std::unique_ptr<TZQuery> setupMain;   // _setup_mainSQL
    std::unique_ptr<TZQuery> grid;        // GetGridSQL
    // The same for the grid query: GetGrid and SetGrid share one set of rows, read for this user.
    QString gridUser;
};

namespace {

// Administrative items a user other than a superuser sees disabled.
const char* const kAdminItems[] = {"Mentestreszabsa1",          "Mkdsibelltsok1",    "Tulajdonosadatok1",
                                   "Munkatrs1",                 "PgAdminhelyiadatbzisszerver1",
                                   "Belltsokmsolsa1",           "Adatokkarbantartsa1", "Belltsokkezelse1"};
// Items every user sees and may use: leaving, logging in as someone else
// and help; none that works on the firm's data.
const char* const kFixedItems[] = {"Kilps1",
                                   "Fjl1",
                                   "LogItem",
                                   "Segtsg1",
                                   "vsegtsgkrsinternetentvelrsbiztostsa1",
                                   "Nvjegy1"};
// Also one of kAdminItems; named apart because it needs the marker file as well.
const char* const kMaintenanceItem = "Adatokkarbantartsa1";

// Exact comparison, upper and lower case included.
bool inList(const QString& item, const char* const* list, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (item == QLatin1String(list[i])) return true;
    return false;
}

// Lifts the dataset's own check for required fields, so that a row can be posted with just the
// fields the program sets. The database's constraints still apply.
void clearRequired(Dataset& ds)
{
    for (int i = 0; i < ds.fieldCount(); ++i) ds.field(i).setRequired(false);
}

// A column missing from the table and a NULL both give the fallback, so an older table without the
// column does not raise an error.
int intField(Dataset& ds, const char* name, int fallback = 0)
{
    Field* f = ds.findField(QLatin1String(name));
    return f && !f->isNull() ? int(f->asInteger()) : fallback;
}

// An identifier written into SQL text by the program itself: a column name,
// optionally qualified.
void checkColumnName(const QString& column)
{
    // Allows one optional qualifier: "kod" and "r.raktar_kod" pass, "a.b.c", "kod = 1" and an
    // empty text do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!re.match(column).hasMatch())
        throw std::invalid_argument("get_engedelyezet_raktar_filter_sql: not a column name");
}

} // namespace

// ---------------------------------------------------------------- menus

QString MaintenanceMarkerPath()
{
    // Only the existence of this file matters; its contents are not read.
    return IniFunct::UserSettingsDir() + QStringLiteral("adatkarbantartas.engedely");
}

// Works out the state of one menu item from the user's rows in _menus, the superuser flag and the
// fixed lists. A superuser gets 0; for others the lists come before the stored value, so a row in
// _menus cannot open an administrative item or take away a fixed one. An item without a row gives
// -1.
int UserLayoutService::GetMenuVisible(const QString& user, const QString& menuItem)
{
    TDM::UserLayouts& l = dmtopic::madeOnFirstUse(m_dm.m_userLayouts);
    if (!l.menu)
        l.menu = dmtopic::keptQuery(m_dm.ZConnection, QStringLiteral("GetMenuSQL"),
                           {QStringLiteral("SELECT *"), QStringLiteral("  from _menus"),
                            QStringLiteral("  where userid = :UserId")});
    TZQuery& q = *l.menu;
    // The rows are read once and serve the whole menu, as this method is called item by item. They
    // are read again for another user, after a new row, or when the query has been closed.
    if (l.menuStale || l.menuUser != user || !q.isActive()) {
        q.close();
        q.setPingServerBeforeOpen(MT().PingBeforeOpen);
        q.setParam(QStringLiteral("UserId"), user);
        q.open();
        clearRequired(q);
        // Noted only after the open has succeeded; if it throws, the next call tries again.
        l.menuUser = user;
        l.menuStale = false;
    }
    // Also moves the query to the row found, which the stored value is read from further down.
    const bool found = q.locate(QStringLiteral("menuitem"), menuItem);

    TUserInfo info;
    m_dm.GetUserInfo(user, info);
    int state = -1;
    if (info.superuser == 1) {
        if (!found) {
            // Another workstation of the same superuser may have stored the
            // row meanwhile: that is not an error.
            m_dm.ZConnection.exec(QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) "
                                            "VALUES ($1, $2, 0) ON CONFLICT DO NOTHING"),
                             {user, menuItem});
            // The row went in by a separate statement, so the open query does not have it yet.
            // Without this the next call for the item would not find it and insert again.
            l.menuStale = true;
        }
        state = 0;
    } else if (inList(menuItem, kAdminItems, std::size(kAdminItems))) {
        state = -2;
    } else if (inList(menuItem, kFixedItems, std::size(kFixedItems))) {
        state = 3;
    } else {
        // A stored NULL counts like a missing row, -1.
        state = found ? intField(q, "menuitemvisible", -1) : -1;
    }
    // Comes after the other rules so that it holds for superusers too: without the marker file
    // their 0 turns into -2. Other users have -2 already from kAdminItems.
    if (menuItem == QLatin1String(kMaintenanceItem) && !QFileInfo::exists(MaintenanceMarkerPath())) state = -2;
    // A stored 1 is reported as 0; other stored values, such as 2, go out unchanged.
    return state == 1 ? 0 : state;
}

// Makes the next GetMenuVisible read _menus again; needed after the rows were changed by other
// means than that method.
void CloseMenuQuery(TDM& dm)
{
    TDM::UserLayouts& l = dmtopic::madeOnFirstUse(dm.m_userLayouts);
    if (l.menu) l.menu->close();
    l.menuStale = true;
}

int UserLayoutService::GetButtonCount(const QString& user)
{
    const Result r = m_dm.ZConnection.exec(QStringLiteral("SELECT count(*) FROM _buttons WHERE userid = $1"), {user});
    return r.rowCount() > 0 ? int(r.asInteger(0, 0)) : 0;
}

// ---------------------------------------------------------------- settings rows

TZQuery* UserLayoutService::_setupSQL()
{
    // Builds the query but does not open it: SetSetup binds the user and opens it.
    TDM::UserLayouts& l = dmtopic::madeOnFirstUse(m_dm.m_userLayouts);
    if (!l.setup) {
        l.setup = dmtopic::keptQuery(m_dm.ZConnection, QStringLiteral("_setupSQL"),
                            {QStringLiteral("SELECT *"), QStringLiteral("  FROM _setup"),
                             QStringLiteral("  WHERE userid = :userid")});
        l.setup->setUpdateTable(QStringLiteral("_setup"));
        // Posting an edited row finds it in the table by kod.
        l.setup->setKeyFields({QStringLiteral("kod")});
    }
    return l.setup.get();
}

// Loads the settings row of a user, creating it with defaults if there is none, and leaves the
// query open on it. UserSetting reads from this open row, so before SetSetup has run it can only
// give fallbacks.
void UserLayoutService::SetSetup(const QString& user)
{
    TZQuery& q = *_setupSQL();
    // Closed first so that the new userid takes effect and the row is read afresh, even for the
    // same user.
    q.close();
    q.setPingServerBeforeOpen(MT().PingBeforeOpen);
    q.setParam(QStringLiteral("userid"), user);
    q.open();
    clearRequired(q);
    q.first();
    // Defaults are given only to a new row; NULLs in an existing one are left alone.
    if (q.isEmpty()) {
        q.append();
        q.fieldByName(QStringLiteral("userid")).setValue(user);
        const std::pair<const char*, QVariant> defaults[] = {
            {"color_main", 1},     {"lang", QStringLiteral("0000040E")}, {"allwindowsmaximalized", 0},
            {"showwindowtitles", 1}, {"datareclimit", 50},             {"multilangmode", 0},
            {"nyugta_mozgasnem", 0},
        };
        // Columns the table does not have are skipped, so the list may name more than a given
        // database holds.
        for (const auto& [name, value] : defaults)
            if (Field* f = q.findField(QLatin1String(name))) f->setValue(value);
        const char* const granted[] = {"nyugta_kiallitomezo_modosithato",
                                       "nyugta_mozgasnemmezo_modosithato",
                                       "nyugta_partnermezo_modosithato",
                                       "termekkereses_szuressel",
                                       "partnerkereses_szuressel",
                                       "beszerzesiar_lathato",
                                       "szallito_mozgasnemmezo_modosithato",
                                       "szamla_mozgasnemmezo_modosithato",
                                       "bizatadas_mozgasnemmezo_modosithato",
                                       "projektfelhasznalas_mozgasnemmezo_modosithato",
                                       "felvasarlasijegy_mozgasnemmezo_modosithato"};
        for (const char* name : granted)
            if (Field* f = q.findField(QLatin1String(name))) f->setValue(1);
        // A new user starts with every master-table right.
        for (int i = 0; i < q.fieldCount(); ++i) {
            Field& f = q.field(i);
            // Goes by the name, not by a list: a column called x_jog_y is granted to new users
            // without any change here.
            if (f.name().contains(QLatin1String("_jog_"), Qt::CaseInsensitive)) f.setValue(1);
        }
        q.post();
    }
    const int color = intField(q, "color_main");
    // A NULL is read as 0 and so is corrected too: NULL, 0 and 7 become 1, while 1 to 5 stay. The
    // row is written only when the value was out of range.
    if (color < 1 || color > 5) {
        q.edit();
        q.fieldByName(QStringLiteral("color_main")).setValue(1);
        q.post();
    }
}

// Reads one column of the row loaded by SetSetup, without a database access of its own.
QVariant UserSetting(TDM& dm, const QString& column, const QVariant& fallback)
{
    const auto& layouts = dm.m_userLayouts;
    if (!layouts || !layouts->setup || !layouts->setup->isActive() || layouts->setup->isEmpty()) return fallback;
    Field* f = layouts->setup->findField(column);
    // The fallback stands for a missing row or column only. A column that is there but NULL gives
    // its NULL value, so callers still have to deal with that.
    return f ? f->value() : fallback;
}

namespace {

// Completes the global settings row with its defaults each time it opens
// (created when the table is empty).
void setupMainAfterOpen(Dataset& ds)
{
    // An empty table first gets a bare row, so that the defaults below have something to go into.
    if (ds.isEmpty()) {
        ds.append();
        ds.post();
    }
    // The query is ordered by kod, so the row completed is the one with the lowest kod, the same
    // that the warehouse filter reads with LIMIT 1.
    ds.first();
    // Empty also replaces blank text, Zero also replaces 0, Null replaces only NULL. The
    // difference matters for stored zeros: tetel_kep_max_meret 0 becomes 50, but
    // penztarbiz_peldanyszam 0 is a valid choice and stays 0.
    enum class When { Empty, Zero, Null };
    struct Default {
        const char* column;
        When when;
        QVariant value;
    };
    const Default defaults[] = {
        {"nyugta_cime", When::Empty, QStringLiteral("Nyugta kísérő")},
        {"fajta1_nev", When::Empty, QStringLiteral("Fajta 1.")},
        {"fajta2_nev", When::Empty, QStringLiteral("Fajta 2.")},
        {"fajta3_nev", When::Empty, QStringLiteral("Fajta 3.")},
        {"fajta4_nev", When::Empty, QStringLiteral("Fajta 4.")},
        {"fajta5_nev", When::Empty, QStringLiteral("Fajta 5.")},
        {"fajta6_nev", When::Empty, QStringLiteral("Fajta 6.")},
        {"tetel_nevsor2", When::Empty, QStringLiteral("2. sor")},
        {"tetel_nevsor3", When::Empty, QStringLiteral("3. sor")},
        {"tetel_nevsor4", When::Empty, QStringLiteral("4. sor")},
        {"tetel_megnevezes", When::Empty, QStringLiteral("000001234")},
        {"deviza_nev", When::Empty, QStringLiteral("HUF")},
        {"tetel_kep_max_meret", When::Zero, 50},
        {"arazasimod", When::Zero, 1},
        {"szamla_bizonylat_hivatkozas_szallito", When::Null, 1},
        {"szamla_bizonylat_hivatkozas_projektszallito", When::Null, 1},
        {"fizetesi_hatarido_automatikus_szamitas", When::Null, 2},
        {"profromaszamla_peldanyszam", When::Null, 1},
        {"kimenomegrendeles_peldanyszam", When::Null, 1},
        {"penztarbiz_peldanyszam", When::Null, 1},
        {"penztarbiz_ki_peldanyszam", When::Null, 1},
        {"penztarbiz_be_nyomtatas_letrejottekor", When::Null, 1},
        {"penztarbiz_ki_nyomtatas_letrejottekor", When::Null, 1},
        {"arajanlat_peldanyszam", When::Null, 1},
    };
    // The row is put into edit at the first default needed and posted once at the end; a complete
    // row is not written at all.
    bool editing = false;
    for (const Default& d : defaults) {
        Field* f = ds.findField(QLatin1String(d.column));
        // A column the table does not have is skipped.
        if (!f) continue;
        bool fill = false;
        switch (d.when) {
        case When::Empty: fill = f->isNull() || f->asString().trimmed().isEmpty(); break;
        case When::Zero: fill = f->isNull() || f->asInteger() == 0; break;
        case When::Null: fill = f->isNull(); break;
        }
        if (!fill) continue;
        if (!editing) {
            ds.edit();
            editing = true;
        }
        f->setValue(d.value);
    }
    if (editing) ds.post();
}

} // namespace

TZQuery* UserLayoutService::_setup_mainSQL()
{
    TDM::UserLayouts& l = dmtopic::madeOnFirstUse(m_dm.m_userLayouts);
    if (!l.setupMain) {
        l.setupMain = dmtopic::keptQuery(m_dm.ZConnection, QStringLiteral("_setup_mainSQL"),
                                {QStringLiteral("SELECT *"), QStringLiteral("  FROM _setup_main"),
                                 QStringLiteral("  ORDER BY kod")});
        l.setupMain->setUpdateTable(QStringLiteral("_setup_main"));
        l.setupMain->setKeyFields({QStringLiteral("kod")});
        // Runs after each open, so a reader of this query finds the defaults filled in, also when
        // the row was emptied meanwhile. Opening it may therefore write to the database.
        l.setupMain->events().afterOpen = [](Dataset& ds) { setupMainAfterOpen(ds); };
    }
    return l.setupMain.get();
}


// ---------------------------------------------------------------- grids

namespace {

// Returns the grid query open for the given user, building it at first use. The slot and openUser
// must belong together, since openUser tells whose rows the query in the slot holds.
TZQuery& gridQuery(TDM& dm, std::unique_ptr<TZQuery>& slot, QString& openUser, const QString& user)
{
    if (!slot) {
        slot = dmtopic::keptQuery(dm.ZConnection, QStringLiteral("GetGridSQL"),
                         {QStringLiteral("SELECT *"), QStringLiteral("  FROM _grids"),
                          QStringLiteral("  WHERE userid = :userid")});
        slot->setUpdateTable(QStringLiteral("_grids"));
        slot->setKeyFields({QStringLiteral("kod")});
    }
    TZQuery& q = *slot;
    // Reads all columns of the user's grids at once; later calls for the same user only search
    // these rows.
    if (openUser != user || !q.isActive()) {
        q.close();
        q.setPingServerBeforeOpen(MT().PingBeforeOpen);
        q.setParam(QStringLiteral("userid"), user);
        q.open();
        clearRequired(q);
        // Set after the open, so a failed one is not taken for this user's rows.
        openUser = user;
    }
    return q;
}

} // namespace

void UserLayoutService::GetGrid(const QString& user, const QString& formName, int& position, int& width, int& visible,
                                const QString& columnName)
{
    // The -1 values tell the caller that no layout is stored for this column. A stored row with a
    // NULL gives 0 there instead.
    position = width = visible = -1;
    TDM::UserLayouts& l = dmtopic::madeOnFirstUse(m_dm.m_userLayouts);
    TZQuery& q = gridQuery(m_dm, l.grid, l.gridUser, user);
    // Both names must match; the user is already fixed by the query's parameter.
    if (!q.locate(QStringLiteral("formname;columnname"), QVariantList{formName, columnName})) return;
    position = intField(q, "index");
    width = intField(q, "width");
    visible = intField(q, "visible");
}

// Stores the layout of one column, changing the row found or adding one. The integers stand in the
// order visible, width, position, the reverse of GetGrid's, and the compiler does not notice a
// mix-up.
void UserLayoutService::SetGrid(const QString& user, const QString& formName, int visible, int width, int position,
                                const QString& columnName)
{
    TDM::UserLayouts& l = dmtopic::madeOnFirstUse(m_dm.m_userLayouts);
    TZQuery& q = gridQuery(m_dm, l.grid, l.gridUser, user);
    try {
        if (q.locate(QStringLiteral("formname;columnname"), QVariantList{formName, columnName})) {
            // An unchanged column is not written and does not raise GridWrites, so saving a whole
            // grid touches only the columns that differ.
            if (intField(q, "index") == position && intField(q, "width") == width && intField(q, "visible") == visible)
                return;
            q.edit();
        } else {
            // A new row needs the three names that GetGrid searches by; an existing one keeps
            // them.
            q.append();
            q.fieldByName(QStringLiteral("userid")).setValue(user);
            q.fieldByName(QStringLiteral("formname")).setValue(formName);
            q.fieldByName(QStringLiteral("columnname")).setValue(columnName);
        }
        q.fieldByName(QStringLiteral("index")).setValue(position);
        q.fieldByName(QStringLiteral("width")).setValue(width);
        q.fieldByName(QStringLiteral("visible")).setValue(visible);
        q.post();
        // Counts rows really posted; it is not reached after an unchanged row or an exception.
        ++m_dm.GridWrites;
    } catch (...) {
        // A failing grid query is opened afresh at the next call.
        if (q.state() == platform::db::DatasetState::Edit || q.state() == platform::db::DatasetState::Insert)
            q.cancel();
        // Closing makes isActive() false, which is what makes gridQuery read the rows again next
        // time.
        q.close();
        // The caller still learns of the failure; only the query's state is put in order here.
        throw;
    }
}

// ---------------------------------------------------------------- list reports

void PrintSupportService::GetReport(const QString& user, const QString& reportName, TReportPage& page)
{
    // Nothing of an earlier report is left in page: without a stored row the caller gets the
    // defaults of TReportPage itself.
    page = TReportPage{};
    const Result r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT kod, oriental, page, margin_left, margin_right, margin_top, margin_bottom, emptycol "
                       "FROM _reports WHERE userid = $1 AND reportname = $2"),
        {user, reportName});
    if (r.rowCount() == 0) return;
    // By name: the page settings are many and alike, a shifted index would go unnoticed.
    const auto dec = [&r](const QString& c, int fallback) {
        return r.isNull(0, c) ? platform::Decimal(fallback) : r.asDecimal(0, c);
    };
    const auto integer = [&r](const QString& c, int fallback) {
        return r.isNull(0, c) ? fallback : int(r.asInteger(0, c));
    };
    // This kod is the reportKod that the item methods expect.
    page.Kod = int(r.asInteger(0, QStringLiteral("kod")));
    page.oriental = integer(QStringLiteral("oriental"), 0);
    page.page = integer(QStringLiteral("page"), 1);
    // Fallbacks for NULL columns of a stored row: 10 for the left, right and top margins, 15 for
    // the bottom one.
    page.margin_left = dec(QStringLiteral("margin_left"), 10);
    page.margin_right = dec(QStringLiteral("margin_right"), 10);
    page.margin_top = dec(QStringLiteral("margin_top"), 10);
    page.margin_bottom = dec(QStringLiteral("margin_bottom"), 15);
    page.emptycol = integer(QStringLiteral("emptycol"), 0);
}

void PrintSupportService::GetReportItem(int reportKod, int fieldId, TReportItem& item)
{
    item = TReportItem{};
    const Result r = m_dm.ZConnection.exec(QStringLiteral("SELECT fieldno, fieldcheck, size_min, size_max "
                                                          "FROM _reports_items WHERE report_kod = $1 AND fieldid = $2"),
                                           {reportKod, fieldId});
    if (r.rowCount() == 0) return;
    const auto integer = [&](const QString& c, int missing) {
        return r.isNull(0, c) ? missing : int(r.asInteger(0, c));
    };
    // A NULL fieldno becomes -1, which keeps it apart from a stored position 0; the other fields
    // fall back to 0.
    item.fieldno = integer(QStringLiteral("fieldno"), -1);
    item.fieldcheck = integer(QStringLiteral("fieldcheck"), 0);
    item.Size_min = integer(QStringLiteral("size_min"), 0);
    item.Size_max = integer(QStringLiteral("size_max"), 0);
}

// Writes the page settings in one statement, whether or not the report is stored. ON CONFLICT
// needs a unique key on userid and reportname, and it lets two workstations save the same report
// without a duplicate error.
int PrintSupportService::SetReport(const QString& user, const QString& reportName, const TReportPage& page)
{
    const Result r = m_dm.ZConnection.exec(
        QStringLiteral("INSERT INTO _reports (userid, reportname, oriental, page, margin_left, margin_right, "
                       "margin_top, margin_bottom, emptycol) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
                       "ON CONFLICT (userid, reportname) DO UPDATE SET oriental = EXCLUDED.oriental, "
                       "page = EXCLUDED.page, margin_left = EXCLUDED.margin_left, "
                       "margin_right = EXCLUDED.margin_right, margin_top = EXCLUDED.margin_top, "
                       "margin_bottom = EXCLUDED.margin_bottom, emptycol = EXCLUDED.emptycol RETURNING kod"),
        {user, reportName, page.oriental, page.page, QVariant::fromValue(page.margin_left),
         QVariant::fromValue(page.margin_right), QVariant::fromValue(page.margin_top),
         QVariant::fromValue(page.margin_bottom), page.emptycol});
    // Read without a row check: DO UPDATE returns the row in both cases, which DO NOTHING would
    // not do for an existing one.
    return int(r.asInteger(0, 0));
}

// Removes the column rows only; the report's row and its kod stay, so new items can be added under
// the same reportKod.
void PrintSupportService::ClearAllReportItem(int reportKod)
{
    m_dm.ZConnection.exec(QStringLiteral("DELETE FROM _reports_items WHERE report_kod = $1"), {reportKod});
}

// Adds or replaces one column's format, by report_kod and fieldid. The signature has sizeMax
// before sizeMin while the statement has size_min first, so the argument list below swaps them on
// purpose.
void PrintSupportService::SetReportItem(int reportKod, int fieldId, int sizeMax, int sizeMin, int fieldCheck, int fieldNo)
{
    m_dm.ZConnection.exec(QStringLiteral("INSERT INTO _reports_items (report_kod, fieldid, fieldno, fieldcheck, size_min, "
                                         "size_max) VALUES ($1, $2, $3, $4, $5, $6) "
                                         "ON CONFLICT (report_kod, fieldid) DO UPDATE SET fieldno = EXCLUDED.fieldno, "
                                         "fieldcheck = EXCLUDED.fieldcheck, size_min = EXCLUDED.size_min, "
                                         "size_max = EXCLUDED.size_max"),
                          {reportKod, fieldId, fieldNo, fieldCheck, sizeMin, sizeMax});
}

// The list reports' page settings and columns are PrintSupportService's.
void TDM::GetReport(const QString& user, const QString& reportName, TReportPage& page)
{
    printSupportOf(*this).GetReport(user, reportName, page);
}

void TDM::GetReportItem(int reportKod, int fieldId, TReportItem& item)
{
    printSupportOf(*this).GetReportItem(reportKod, fieldId, item);
}

int TDM::SetReport(const QString& user, const QString& reportName, const TReportPage& page)
{
    return printSupportOf(*this).SetReport(user, reportName, page);
}

void TDM::ClearAllReportItem(int reportKod) { printSupportOf(*this).ClearAllReportItem(reportKod); }

void TDM::SetReportItem(int reportKod, int fieldId, int sizeMax, int sizeMin, int fieldCheck, int fieldNo)
{
    printSupportOf(*this).SetReportItem(reportKod, fieldId, sizeMax, sizeMin, fieldCheck, fieldNo);
}

// ---------------------------------------------------------------- printed document columns

std::vector<TReportLabelPlacement> Reports_bizonylatPlan(TDM& dm, int bizonylatFajta, double bandWidth,
                                                         const std::vector<TReportLabelState>& labels)
{
    // The plan lists steps in the order they were worked out and changes no label itself; the
    // caller has to apply them.
    std::vector<TReportLabelPlacement> plan;
    const Result r = dm.ZConnection.exec(QStringLiteral("SELECT tag_no, width_px, left_px, caption, font_name "
                                                     "FROM _reports_bizonylat WHERE bizonylat_fajta = $1 "
                                                     "ORDER BY sequence_no DESC, kod DESC"),
                                      {bizonylatFajta});
    // A copy, because a later row must see what an earlier one did to a label, while the caller's
    // list stays as it was.
    std::vector<TReportLabelState> state = labels;
    // The right border of the space still free. Rows come with the highest sequence_no first, so
    // labels are set from right to left: in a band of 700, widths 100 and 80 give left 600, then
    // 595 - 80 = 515, and leave the edge at 510.
    double edge = bandWidth;
    const int tagCol = r.requireColumn(QStringLiteral("tag_no"));
    const int widthCol = r.requireColumn(QStringLiteral("width_px"));
    const int leftCol = r.requireColumn(QStringLiteral("left_px"));
    const int captionCol = r.requireColumn(QStringLiteral("caption"));
    const int fontCol = r.requireColumn(QStringLiteral("font_name"));
    for (int row = 0; row < r.rowCount(); ++row) {
        // NULL is read as 0 in the numeric columns, so a row with neither width nor left counts as
        // 0 and 0 and hides its labels.
        const int tag = r.isNull(row, tagCol) ? 0 : int(r.asInteger(row, tagCol));
        const int widthPx = r.isNull(row, widthCol) ? 0 : int(r.asInteger(row, widthCol));
        const int leftPx = r.isNull(row, leftCol) ? 0 : int(r.asInteger(row, leftCol));
        const QString caption = r.isNull(row, captionCol) ? QString() : r.asString(row, captionCol);
        const QString font = r.isNull(row, fontCol) ? QString() : r.asString(row, fontCol);
        for (TReportLabelState& label : state) {
            // Labels switched off, by the caller or by an earlier row, stay off. The loop does not
            // stop at the first match: labels sharing a tag are each handled and each use up
            // space.
            if (!label.enabled || label.tag != tag) continue;
            TReportLabelPlacement step{label.name, label.enabled, label.left, label.width, {}, {}};
            // Both values 0, or either of them -1, means hidden. The step then carries the label's
            // old place and no caption or font, and the edge does not move, so its neighbours
            // close up.
            if ((widthPx == 0 && leftPx == 0) || widthPx == -1 || leftPx == -1) {
                label.enabled = step.enabled = false;
                plan.push_back(step);
                continue;
            }
            // A width alone puts the label against the free edge and leaves a gap of 5 before the
            // next one.
            if (widthPx > 0) {
                label.width = widthPx;
                label.left = edge - widthPx;
                edge -= widthPx + 5;
            }
            // A left position stretches the label up to the edge and wins over a width. With edge
            // 700, width 100 and left 200, the block above gives left 600 and edge 595; this one
            // then sets left 200, width 395 and edge 195.
            if (leftPx > 0) {
                label.left = leftPx;
                label.width = edge - leftPx;
                edge = leftPx - 5;
            }
            // No room left switches the label off: edge 150 with left 200 gives width -50. The
            // step still goes into the plan so that the caller hides it.
            label.enabled = label.width > 0;
            step.enabled = label.enabled;
            step.left = label.left;
            step.width = label.width;
            step.caption = caption;
            step.fontName = font;
            plan.push_back(step);
        }
    }
    return plan;
}

// ---------------------------------------------------------------- warehouse permissions

void UserLayoutService::get_engedelyezet_raktar_filter_sql(const QString& column, QString& condition,
                                                          QList<QPair<QString, QVariant>>& params)
{
    // Both outputs are emptied first, because the early return below means no restriction: an
    // empty condition adds nothing to the caller's query.
    condition.clear();
    params.clear();
    const QString col = column.isEmpty() ? QStringLiteral("kod") : column;
    // The column name is joined into the SQL text, where a parameter cannot stand, so it is
    // checked before any use; the warehouse codes go in as parameters.
    checkColumnName(col);
    // A document asks for each warehouse list it opens: while one is built,
    // the setting is read once.
    static const QString sql = QStringLiteral("SELECT kiemelt_raktar_korlatozas FROM _setup_main ORDER BY kod LIMIT 1");
    const Result s = dmcache::seriesConstant(sql, {}, [&] { return m_dm.ZConnection.execPrepared(sql); });
    // Only a stored 1 restricts; NULL, another value or a missing settings row leaves the lists
    // open.
    const bool restricted = s.rowCount() > 0 && !s.isNull(0, 0) && s.asInteger(0, 0) == 1;
    // Superusers see every warehouse even with the restriction on.
    if (!restricted || MT().UserSuperuser == 1) return;
    const Result r = m_dm.ZConnection.exec(QStringLiteral("SELECT raktar_kod FROM _raktar_engedely "
                                                     "WHERE munkatars_kod = $1 AND engedelyezett = 1 "
                                                     "ORDER BY raktar_kod"),
                                      {MT().UserKod});
    if (r.rowCount() == 0) {
        // A restricted user without any permitted warehouse must get no rows; an empty condition
        // would show all of them.
        condition = QStringLiteral(" AND (False)");
        return;
    }
    QStringList parts;
    for (int i = 0; i < r.rowCount(); ++i) {
        // For column r.raktar_kod and warehouses 2 and 5 the names end in _1 and _2, holding 2 and
        // 5, and the two comparisons are joined by OR inside one bracket. The number is the
        // position, not the warehouse code.
        const QString name = QStringLiteral("engedelyezett_raktar_%1").arg(i + 1);
        parts << QStringLiteral(" (") + col + QStringLiteral(" = :") + name + QStringLiteral(") ");
        params.append({name, QVariant(int(r.asInteger(i, 0)))});
    }
    // Begins with AND, so the caller's statement must already have a WHERE condition before it.
    // The outer bracket keeps the ORs from loosening that condition.
    condition = QStringLiteral(" AND ( ") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

// The same filter for a caller with a query object: the parameters are set on it at once, so the
// returned text belongs in that query's statement and not in another one.
QString UserLayoutService::get_engedelyezet_raktar_filter_sql(platform::db::Query& query, const QString& column)
{
    QString condition;
    QList<QPair<QString, QVariant>> params;
    get_engedelyezet_raktar_filter_sql(column, condition, params);
    for (const auto& [name, value] : params) query.setParam(name, value);
    return condition;
}

// ---- The data module's user layouts are UserLayoutService's -----------------------

UserLayoutService layoutsOf(TDM& dm)
{
    // Made anew for each call. The kept queries sit in the TDM, so they outlast this object.
    return UserLayoutService(dm);
}

int TDM::GetMenuVisible(const QString& user, const QString& menuItem)
{
    return layoutsOf(*this).GetMenuVisible(user, menuItem);
}

int TDM::GetButtonCount(const QString& user)
{
    return layoutsOf(*this).GetButtonCount(user);
}

TZQuery* TDM::_setupSQL()
{
    // The returned pointer stays valid after the temporary service is gone, as the query belongs
    // to the TDM's layout state.
    return layoutsOf(*this)._setupSQL();
}

void TDM::SetSetup(const QString& user)
{
    layoutsOf(*this).SetSetup(user);
}

TZQuery* TDM::_setup_mainSQL()
{
    return layoutsOf(*this)._setup_mainSQL();
}

void TDM::GetGrid(const QString& user, const QString& formName, int& position, int& width, int& visible,
                  const QString& columnName)
{
    layoutsOf(*this).GetGrid(user, formName, position, width, visible, columnName);
}

void TDM::SetGrid(const QString& user, const QString& formName, int visible, int width, int position,
                  const QString& columnName)
{
    layoutsOf(*this).SetGrid(user, formName, visible, width, position, columnName);
}

void TDM::get_engedelyezet_raktar_filter_sql(const QString& column, QString& condition,
                                             QList<QPair<QString, QVariant>>& params)
{
    layoutsOf(*this).get_engedelyezet_raktar_filter_sql(column, condition, params);
}

QString TDM::get_engedelyezet_raktar_filter_sql(platform::db::Query& query, const QString& column)
{
    return layoutsOf(*this).get_engedelyezet_raktar_filter_sql(query, column);
}
