/*
 * Drives a master-data list window from a profile of table, SQL and columns plus a set of optional
 * hooks. The editor's constructor builds one query and hangs the rules on its events, so the user
 * actions further down do little more than call insert, edit, post, cancel or delete on it. A post
 * or delete passes the before-event checks, then goes through WriteQuery into writeInTransaction,
 * and its audit entry follows in the after event. Page, order and filter texts are kept in the
 * editor and reach the SQL in applyLines, when the query is next opened. Report, export and import
 * windows and the refusal box are plugged in from outside through process-wide slots that stay
 * empty until set.
 */
#include "data/windows/rules/master_editor.h"
#include "data/windows/rules/limit_off.h"

#include <stdexcept>
#include <algorithm>
#include <iterator>
#include <utility>

#include <QtCore/QRegularExpression>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/lang_service.h"
#include "data/user_layouts.h"
#include "data/sql_helpers.h"
#include "data/import_running.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/report/data_source.h"
#include "platform/report/list_page_header.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"

using platform::db::Connection;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DbError;
using platform::db::ErrorAction;
using platform::db::Field;
using platform::db::Query;
using platform::db::SilentAbort;
using platform::db::Transaction;
using platform::db::quoteIdentifier;

namespace master {

namespace {

// The slot is a static inside the function, so it is constructed at first use and can be filled
// even from the start-up code of another source file. Returning a reference lets setter and getter
// share the same object.
ListReportRunner& runnerSlot()
{
    static ListReportRunner runner;
    return runner;
}

ExportRunner& exportSlot()
{
    static ExportRunner runner;
    return runner;
}

ImportRunner& importSlot()
{
    static ImportRunner runner;
    return runner;
}

// An empty presenter is a valid state: refuse() then throws the UserError itself instead of
// showing it.
RefusalPresenter& presenterSlot()
{
    static RefusalPresenter presenter;
    return presenter;
}

// Null and blank strings count as empty, so "  " does not satisfy a mandatory field. A number
// does, even 0.
bool isEmptyValue(const QVariant& v)
{
    return platform::db::isNullValue(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

} // namespace

// Positions follow the order of the list: the first spec gets 0, the second 1, and so on.
std::vector<platform::ui::GridColumn> gridColumns(const std::vector<ColumnSpec>& specs)
{
    std::vector<platform::ui::GridColumn> out;
    for (const ColumnSpec& s : specs) {
        platform::ui::GridColumn c;
        c.fieldName = s.field;
        c.title = s.title;
        c.width = s.width;
        c.position = int(out.size());
        out.push_back(c);
    }
    return out;
}

// Fields of the profile not named in the parameters keep their defaults, so the caller still has
// to add the SQL and the columns.
MasterProfile tableProfile(const QString& formName, const QString& caption, const QString& queryName,
                           const QString& table, const QString& rightsKey, const QString& logCategory)
{
    MasterProfile p;
    p.formName = formName;
    p.caption = caption;
    p.queryName = queryName;
    p.table = table;
    p.rightsKey = rightsKey;
    p.logCategory = logCategory;
    return p;
}

QStringList selectLines(const QString& table, const QStringList& where, int orderLine, const QString& order,
                        const QStringList& after)
{
    QStringList lines{QStringLiteral("select *"), QStringLiteral("  from ") + table};
    lines << where;
    while (lines.size() < orderLine) lines << QString();
    lines << order << after;
    return lines;
}

void setReport(MasterProfile& profile, int number, const QString& title, const QString& subtitle,
               std::vector<ReportColumn> columns)
{
    profile.reportNumber = number;
    profile.reportTitle = title;
    profile.reportSubtitle = subtitle;
    profile.reportColumns = std::move(columns);
}

namespace {

// Column is filled by position, and the two column types hold field and title in opposite order.
// Both members take a string, so a wrong fieldFirst still compiles and simply swaps names and
// titles.
template <typename Column>
std::vector<Column> languageColumns(const QString& title, std::vector<Column> more, bool fieldFirst)
{
    const auto column = [fieldFirst](const QString& field, const QString& text) {
        return fieldFirst ? Column{field, text} : Column{text, field};
    };
    std::vector<Column> out{column(QStringLiteral("lang_0000040e"), title),
                            column(QStringLiteral("lang_00000409"), title + QStringLiteral(" (angolul)")),
                            column(QStringLiteral("lang_00000407"), title + QStringLiteral(" (németül)"))};
    // more was taken by value, so its elements can be moved out without touching the caller's
    // list.
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return out;
}

} // namespace

std::vector<ColumnSpec> nameColumns(const QString& title, std::vector<ColumnSpec> more)
{
    return languageColumns(title, std::move(more), true);
}

std::vector<ReportColumn> nameReportColumns(const QString& title, std::vector<ReportColumn> more)
{
    return languageColumns(title, std::move(more), false);
}

// The audit columns are appended before the positions are given out, so they come after whatever
// the caller listed.
std::vector<platform::ui::GridColumn> withAuditColumns(std::vector<ColumnSpec> columns)
{
    columns.push_back({QStringLiteral("c_userid"), QStringLiteral("Rögzítő")});
    columns.push_back({QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma")});
    columns.push_back({QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja")});
    columns.push_back({QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító")});
    columns.push_back({QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma")});
    columns.push_back({QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja")});
    return gridColumns(columns);
}

// Setting a slot replaces what was there, and setting an empty function unplugs it again.
void setListReportRunner(ListReportRunner runner) { runnerSlot() = std::move(runner); }
const ListReportRunner& listReportRunner() { return runnerSlot(); }
void setExportRunner(ExportRunner runner) { exportSlot() = std::move(runner); }
const ExportRunner& exportRunner() { return exportSlot(); }
void setImportRunner(ImportRunner runner) { importSlot() = std::move(runner); }
const ImportRunner& importRunner() { return importSlot(); }

// Takes the query's SQL without its row limit, so that the export covers more than the page on
// screen. A line is dropped when it is blank or begins with LIMIT after trimming, in upper or
// lower case; a limit written at the end of another line would stay. The parameter values are
// those bound at the moment of the call.
ExportRequest exportRequestOf(const platform::db::Query& query, const QString& title)
{
    ExportRequest r;
    r.title = title;
    for (const QString& l : query.sql().lines())
        if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(QLatin1String("LIMIT"), Qt::CaseInsensitive))
            r.sqlLines << l;
    for (const QString& name : query.paramNames()) r.params.insert(name, query.param(name));
    return r;
}

// The shell wires both windows at start; an unwired one is a fault of the
// wiring (the hook test names it), not something to tell the user.
void runExport(const ExportRequest& request)
{
    if (!exportRunner()) throw std::logic_error("master: the export window is not wired");
    exportRunner()(request);
}

void runImport(const ImportRequest& request)
{
    if (!importRunner()) throw std::logic_error("master: the import window is not wired");
    importRunner()(request);
}
void setRefusalPresenter(RefusalPresenter presenter) { presenterSlot() = std::move(presenter); }
const RefusalPresenter& refusalPresenter() { return presenterSlot(); }

// Control does not come back to the caller: without a presenter the refusal itself is thrown, with
// one it is shown first and SilentAbort then ends the operation. Callers such as checkMandatory
// rely on this and have no return after the call.
void refuse(const QString& text, const QString& caption)
{
    const platform::UserError refusal(text, caption);
    if (!presenterSlot()) throw refusal;
    presenterSlot()(refusal);
    throw SilentAbort();
}

// The editor's query: every write of a row runs inside one transaction with
// the right checked again, the other default rows cleared and the window's
// before/after-write hooks, so that none of them can stand without the others.
class MasterEditor::WriteQuery : public TZQuery {
public:
    WriteQuery(MasterEditor& editor, Connection* conn) : TZQuery(conn), m_editor(editor) {}

    // The row being written, and what the server returned for it.
    const std::vector<QVariant>* written = nullptr;
    // Opens the base's returnedValue to rowValue, which prefers it to the value that was sent.
    QVariant returned(int field) const { return returnedValue(field); }

protected:
    // The vector given to writeInTransaction is the same one the base writes from, so hooks that
    // read through rowValue see the row as it is being written. The qualified call to TZQuery is
    // needed: an unqualified one would come straight back here.
    void writeInsert(std::vector<QVariant>& values, const std::vector<bool>& assigned) override
    {
        m_editor.writeInTransaction(values, Right::Insert, [&] { TZQuery::writeInsert(values, assigned); });
    }
    void writeEdit(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                   const std::vector<bool>& changed) override
    {
        m_editor.writeInTransaction(values, Right::Edit, [&] { TZQuery::writeEdit(oldValues, values, changed); });
    }
    void writeDelete(const std::vector<QVariant>& values) override
    {
        // writeInTransaction wants a row it may change, while the values of a delete are const, so
        // the hooks get a copy and the base still receives the original.
        std::vector<QVariant> row = values;
        m_editor.writeInTransaction(row, Right::Delete, [&] { TZQuery::writeDelete(values); });
    }

private:
    MasterEditor& m_editor;
};

// The connection is optional: null means the main connection of the data module. The hooks have to
// be in place before wireEvents runs, because it looks at them to decide whether to wire
// onCalcFields.
MasterEditor::MasterEditor(TDM& dm, MasterProfile profile, MasterHooks hooks, Connection* conn, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_profile(std::move(profile))
    , m_hooks(std::move(hooks))
{
    m_conn = conn ? conn : &mainConnectionOf(m_dm);
    // rowValue and writeInTransaction cast m_query back to WriteQuery without a check, so no other
    // kind of query may ever be put into m_query.
    auto q = std::make_unique<WriteQuery>(*this, m_conn);
    q->setName(m_profile.queryName);
    q->setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
    q->sql().setLines(m_profile.sql);
    q->setUpdateTable(m_profile.table);
    q->setKeyFields({m_profile.keyField});
    for (const CalcField& c : m_profile.calcFields) q->addCalculatedField(c.name, c.type);
    m_query = std::move(q);
    wireEvents();
}

MasterEditor::~MasterEditor() = default;

Connection& MasterEditor::connection() const { return *m_conn; }

// def serves twice, as the starting content of text and as the default handed to the lookup.
QString MasterEditor::lang(const QString& key, const QString& def) const
{
    QString text = def;
    langOf(dm()).GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

void MasterEditor::refuse(const QString& text, const QString& caption) const { master::refuse(text, caption); }

// ---- events of the query ---------------------------------------------------------

void MasterEditor::wireEvents()
{
    // The rules sit on the events rather than in the action methods, so that code which works on
    // the query directly, as an import does, meets them too. The before handlers refuse by
    // throwing.
    auto& ev = m_query->events();
    ev.beforeOpen = [this](Dataset& ds) { applyLines(static_cast<Query&>(ds)); };
    ev.afterOpen = [this](Dataset& ds) {
        // Counted anew after each open, because pageCount must fit the filters just applied.
        if (m_profile.rowLimit) OsszesSor = dmsql::GetSQLRowCount(mainConnectionOf(dm()), static_cast<Query&>(ds));
        m_opened = true;
        emit listOpened();
    };
    ev.beforeInsert = [this](Dataset&) { requireRight(Right::Insert); };
    ev.onNewRecord = [this](Dataset& ds) {
        // The mark is set to 0 before the newRecord hook runs, so the hook can still make the new
        // row the default one.
        if (m_profile.defaultRow != DefaultRowKind::None)
            if (Field* f = ds.findField(m_profile.defaultField)) f->setValue(0);
        if (m_hooks.newRecord) m_hooks.newRecord(*this);
    };
    ev.afterInsert = [this](Dataset&) {
        emit editPanelRequested();
        emit editingChanged(true);
    };
    // The silent protection comes before the one with a reason, so a row covered by both is left
    // alone without a message.
    ev.beforeEdit = [this](Dataset&) {
        requireRight(Right::Edit);
        if (isSilentlyProtected()) throw SilentAbort();
        requireUnprotected();
    };
    ev.afterEdit = [this](Dataset&) { emit editingChanged(true); };
    // The checks come first, so a refused record is not stamped with user data. The log prefix and
    // the default mark are worked out here because the insert or edit state is over by the time
    // afterPost needs them.
    ev.beforePost = [this](Dataset& ds) {
        checkMandatory();
        if (m_hooks.checks) m_hooks.checks(*this);
        auditOf(dm()).StoreUserData(ds);
        m_pendingLogPrefix = ds.state() == DatasetState::Insert ? QStringLiteral("Új tétel rögzítve: ")
                                                                 : QStringLiteral("Módosítás rögzítve: ");
        const Field* def = ds.findField(m_profile.defaultField);
        // True only if the profile uses a default row and this record carries 1 in the mark.
        // writeInTransaction reads it to clear the other marks, afterPost to decide on a refresh.
        m_defaultPosted = m_profile.defaultRow != DefaultRowKind::None && def && def->asInteger() == 1;
    };
    ev.afterPost = [this](Dataset&) {
        // The row is committed: only now does the audit row tell of it.
        auditOf(dm()).AddLogItem(m_profile.logCategory, m_pendingLogPrefix + logText());
        emit editingChanged(false);
        // The write has set the mark to 0 in other rows, which the open list would still show as
        // 1, so the list is read again. The flag is dropped first, so that nothing done during the
        // refresh finds it still set.
        if (m_defaultPosted) {
            m_defaultPosted = false;
            Frissit();
        }
        if (m_hooks.afterPostCommitted) m_hooks.afterPostCommitted(*this);
    };
    ev.onPostError = [this](Dataset& ds, const DbError&) {
        // The later form gives the row up; the error still reaches the
        // general handler.
        if (m_profile.laterForm && !m_profile.keepEditOnPostError) {
            ds.cancel();
            emit editingChanged(false);
        }
        return ErrorAction::Fail;
    };
    ev.afterCancel = [this](Dataset&) { emit editingChanged(false); };
    // The question to the user comes last, so nobody confirms a delete that would then be refused.
    // With m_interactive off the question is skipped, but the checks before it still apply.
    ev.beforeDelete = [this](Dataset& ds) {
        if (isSilentlyProtected()) throw SilentAbort();
        requireRight(Right::Delete);
        requireUnprotected();
        if (ds.isEmpty()) throw SilentAbort();
        if (m_hooks.undeletableRow) {
            const QString why = m_hooks.undeletableRow(*this);
            if (!why.isEmpty()) refuse(why);
        }
        if (m_interactive
            && platform::ui::askQuestion(lang(QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?")))
                   != platform::ui::DialogButton::Yes)
            throw SilentAbort();
        // The text has to be taken while the row is still current; in afterDelete logText would
        // read another row or none.
        m_pendingLog = logText();
    };
    ev.afterDelete = [this](Dataset&) {
        auditOf(dm()).AddLogItem(m_profile.logCategory, QStringLiteral("Törölve: ") + m_pendingLog);
        m_pendingLog.clear();
        if (m_hooks.afterDeleteCommitted) m_hooks.afterDeleteCommitted(*this);
    };
    ev.onDeleteError = [this](Dataset& ds, const DbError& e) {
        TDataAction action = TDataAction::daFail;
        // The action that DeleteError may set is not read afterwards; the return value below
        // decides how the error goes on.
        auditOf(dm()).DeleteError(ds, e, action);
        // The later form reports the refusal once; the plain form lets the
        // error go on to the general handler as well.
        return m_profile.laterForm ? ErrorAction::Abort : ErrorAction::Fail;
    };
    if (m_hooks.calcFields || !m_profile.calcFields.empty())
        ev.onCalcFields = [this](Dataset& ds) {
            if (m_hooks.calcFields) m_hooks.calcFields(ds);
        };
}

void MasterEditor::applyLines(Query& q)
{
    // The row limit is read once per open (the caller may have read it).
    if (m_profile.rowLimit) {
        // A positive m_limitKnown serves this one open and is then set back to -1, so the next
        // open reads the setting again.
        m_limit = m_limitKnown > 0 ? m_limitKnown : DataRecLimit(dm());
        m_limitKnown = -1;
    }
    // The hook runs before the filters, the order and the limit are put in. A value it gives to
    // one of the profile's filter parameters is therefore overwritten just below.
    if (m_hooks.beforeOpen) m_hooks.beforeOpen(*this, q);
    for (const FilterDef& f : m_profile.filters) {
        const QString text = m_filterText.value(f.param);
        // A like filter matches the beginning of the value, or any part of it when anywhere is
        // set; other filters pass the text on unchanged. The parameter is set for an empty text as
        // well, so an old value cannot linger from the previous open.
        q.setParam(f.param, f.like ? (f.anywhere ? QStringLiteral("%") : QString()) + platform::db::likePattern(text) + u'%'
                                   : text);
    }
    // Replaces the whole line at orderLine, so the profile's SQL must keep that line for the order
    // alone. A negative orderLine leaves the SQL's own order in force.
    if (m_profile.orderLine >= 0 && !RendezoMezo.isEmpty()) q.sql().setLine(m_profile.orderLine, orderClause());
    if (m_profile.rowLimit) layoutsOf(dm()).SetDataRecLimit(q, Lap - 1, LimitKi, m_limit);
}

QString MasterEditor::orderClause() const
{
    // 1 means descending; show() and sortByField use 2 for ascending.
    const bool asc = RendezesIrany != 1;
    // Once the query has been opened the order builder checks the name
    // against its fields; before that the name comes from the profile's own
    // column list and is quoted as an identifier.
    if (m_query->findField(RendezoMezo)) return QStringLiteral("  ") + m_query->orderByLine(RendezoMezo, asc);
    // A quoted name keeps its case in the database, hence the lowering: a field Abc sorted upwards
    // is ordered by the quoted name abc with ASC.
    return QStringLiteral("  ORDER BY ") + quoteIdentifier(RendezoMezo.toLower())
           + (asc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

// ---- rights, checks, writes -----------------------------------------------------------

bool MasterEditor::hasRight(Right right) const
{
    // A profile without a rights key asks for no right at all: every operation is allowed.
    if (m_profile.rightsKey.isEmpty()) return true;
    const QString suffix = right == Right::Insert ? QStringLiteral("_i")
                           : right == Right::Edit ? QStringLiteral("_e")
                                                  : QStringLiteral("_d");
    // Key x and an edit give the column torzs_jog_x_e. A column name cannot be passed as a bound
    // parameter, so it is quoted into the text, while the user id is bound.
    const QString column = quoteIdentifier(QStringLiteral("torzs_jog_") + m_profile.rightsKey + suffix);
    const bool inRun = importing::active();
    if (inRun) {
        // Answers are remembered only within one import run, where the same right would otherwise
        // be queried for each row. A new run number empties the memory, and outside a run the
        // table is asked each time, so a changed right takes effect at once.
        if (m_rightsRun != importing::runNumber()) {
            m_runRights.clear();
            m_rightsRun = importing::runNumber();
        }
        if (const auto known = m_runRights.constFind(column); known != m_runRights.constEnd()) return *known;
    }
    const platform::db::Result r = m_conn->exec(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    // No row for the user, a null or a number other than 1 all mean that the right is missing.
    const bool has = r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
    if (inRun) m_runRights.insert(column, has);
    return has;
}

void MasterEditor::requireRight(Right right) const
{
    if (!hasRight(right))
        refuse(lang(QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
}

void MasterEditor::requireUnprotected()
{
    // Passes when there is no hook or no row. Otherwise the hook answers with the reason for
    // protection, and an empty answer means the row is free.
    if (!m_hooks.protectedRow || m_query->isEmpty()) return;
    const QString why = m_hooks.protectedRow(*this);
    if (!why.isEmpty()) refuse(why);
}

bool MasterEditor::isSilentlyProtected()
{
    // A row still being inserted is left out, since it is not stored yet and there is nothing to
    // protect. The order of the tests matters: the hook is reached only with an open list and a
    // current row.
    return m_hooks.silentlyProtected && m_query->isActive() && !m_query->isEmpty()
           && m_query->state() != DatasetState::Insert && m_hooks.silentlyProtected(*this);
}

// Stops at the first field that fails, so the order of the profile's list decides which message
// the user sees. A field the query does not have counts as not filled in.
void MasterEditor::checkMandatory()
{
    for (const MandatoryField& m : m_profile.mandatory) {
        const Field* f = m_query->findField(m.field);
        if (f && !isEmptyValue(f->value())) continue;
        // Has to come before refuse(), which does not return.
        emit focusField(m.field);
        refuse(m.message, QStringLiteral("Tétel felviteli hiba"));
    }
}

// Sets the mark to 0 in the rows that have it, so that the row about to be written can be the only
// default. Editing key 7 in group 3 with PerGroup clears rows whose mark is 1, whose key differs
// from $1 = 7 and whose group equals $2 = 3.
void MasterEditor::clearOtherDefaults(Connection& conn)
{
    const QString table = quoteIdentifier(m_profile.table);
    const QString def = quoteIdentifier(m_profile.defaultField);
    const QString key = quoteIdentifier(m_profile.keyField);
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + def + QStringLiteral(" = 0 WHERE ")
                  + def + QStringLiteral(" = 1");
    QVariantList params;
    if (m_query->state() == DatasetState::Edit) {
        // The old key is used because the edit may have changed it, while the table still holds
        // the row under the former one. An insert has no row of its own in the table yet, so it
        // needs no such exception.
        params << m_query->fieldByName(m_profile.keyField).oldValue();
        sql += QStringLiteral(" AND ") + key + QStringLiteral(" <> $1");
    }
    if (m_profile.defaultRow == DefaultRowKind::PerGroup) {
        // The new group value is taken, so a row moved to another group clears the default of the
        // group it enters.
        params << m_query->fieldByName(m_profile.defaultGroupField).value();
        // The parameter was added just before, so the size of the list is its number: $1 for an
        // insert, $2 for an edit.
        sql += QStringLiteral(" AND ") + quoteIdentifier(m_profile.defaultGroupField) + QStringLiteral(" = $")
               + QString::number(params.size());
    }
    conn.exec(sql, params);
}

void MasterEditor::writeInTransaction(std::vector<QVariant>& row, Right right, const std::function<void()>& write)
{
    auto* q = static_cast<WriteQuery*>(m_query.get());
    // The right is checked where the row is written, whatever road led here,
    // and before the transaction opens: its refusal box is never shown inside it.
    requireRight(right);
    // An insert has no stored row that could be protected, so only edits and deletes are tested
    // again.
    if (right != Right::Insert) {
        if (m_hooks.silentlyProtected && m_hooks.silentlyProtected(*this)) throw SilentAbort();
        requireUnprotected();
    }
    auto tx = Transaction::joinOrBegin(*m_conn);
    q->written = &row;
    // Clears written on every way out, exceptions included. The pointer refers to the caller's
    // vector, and rowValue would read freed memory if it were left set after the write.
    struct Reset {
        WriteQuery* q;
        ~Reset() { q->written = nullptr; }
    } reset{q};
    // The hooks receive the connection so that their own SQL belongs to the same transaction. If a
    // hook or the write throws, the commit at the end is not reached.
    if (right == Right::Delete) {
        if (m_hooks.beforeDelete) m_hooks.beforeDelete(*this, *m_conn);
        write();
        if (m_hooks.afterDelete) m_hooks.afterDelete(*this, *m_conn);
    } else {
        // Clearing the mark first lets the database keep "at most one
        // default" as a rule of its own.
        if (m_defaultPosted) clearOtherDefaults(*m_conn);
        // At this point rowValue gives the values about to be sent; in afterWrite it also gives
        // what the server returned, such as a key made by the database.
        if (m_hooks.beforeWrite) m_hooks.beforeWrite(*this, *m_conn);
        write();
        if (m_hooks.afterWrite) m_hooks.afterWrite(*this, *m_conn);
    }
    tx.commit();
}

// ---- life of the window ------------------------------------------------------------

void MasterEditor::show()
{
    // Each showing starts afresh: nothing picked, first page, row limit on, ascending order. The
    // filter texts are not reset here and apply to the open below.
    KivalasztottKod.clear();
    KivalasztottExtras.clear();
    Lap = 1;
    LimitKi = false;
    RendezesIrany = 2;
    RendezoMezo.clear();
    m_query->close();
    // As a click on the first column's title.
    QString first;
    // Takes the first column that is not calculated, because the database cannot order by a
    // calculated one. A name the query does not know is accepted, since the fields may not be
    // there before the first open.
    for (const auto& c : m_profile.columns)
        if (!m_query->findField(c.fieldName) || !m_query->findField(c.fieldName)->isCalculated()) {
            first = c.fieldName;
            break;
        }
    if (!first.isEmpty()) RendezoMezo = first;
    m_query->open();
    setStale(false);
    emit sortChanged();
    // The cursor is moved only when the window was opened for picking and a key was asked for; 0
    // stands for none.
    if (KivalasztoMod && KeresettKod != 0)
        m_query->locate(m_profile.keyField, QString::number(KeresettKod),
                        platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                            | platform::db::LocateOption::PartialKey);
    emit editingChanged(false);
}

// Returning true means any unfinished edit has been cancelled, so the caller can close at once.
// Returning false leaves the edit as it was. A laterForm profile cancels without asking.
bool MasterEditor::canClose()
{
    if (!isEditing()) return true;
    if (!m_profile.laterForm) {
        const QString text = lang(QStringLiteral("TranzakcioMegszakitas?"),
                                  QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\n"
                                                 "Jóváhagyja a tranzakció megszakítását?"));
        const QString caption
            = lang(QStringLiteral("TranzakcioMegszakitas?_cim"), QStringLiteral("Folyamatban lévő tranzakció"));
        // Yes throws the typed record away: No is the default.
        if (platform::ui::askQuestion(text, caption,
                                      platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                      platform::ui::DialogButton::No)
            != platform::ui::DialogButton::Yes)
            return false;
    }
    m_query->cancel();
    return true;
}

void MasterEditor::close()
{
    // The picking mode lasts for one showing, so a caller who wants to pick must set it again
    // before the next.
    KivalasztoMod = false;
    if (!m_profile.lookupTable.isEmpty()) CloseLookup(dm(), m_profile.lookupTable);
    m_query->close();
}

bool MasterEditor::isEditing() const
{
    return m_query->state() == DatasetState::Edit || m_query->state() == DatasetState::Insert;
}

bool MasterEditor::isInserting() const { return m_query->state() == DatasetState::Insert; }

// ---- actions ----------------------------------------------------------------------------

void MasterEditor::Ujtetel() { m_query->insert(); }

void MasterEditor::Torles()
{
    // The guard keeps an action on a closed or empty list quiet. Right, protection and the
    // question are left to the beforeDelete handler.
    if (!m_query->isActive() || m_query->isEmpty()) return;
    m_query->deleteRecord();
}

void MasterEditor::Modositas()
{
    if (!m_query->isActive() || m_query->isEmpty() || isEditing()) return;
    m_query->edit();
}

void MasterEditor::Rogzites()
{
    if (isEditing()) m_query->post();
}

void MasterEditor::Visszavonas()
{
    if (isEditing()) m_query->cancel();
}

// Hands the current row to the window that asked for it. The key and the extras are filled before
// picked() is emitted, so a receiver can read both at once.
bool MasterEditor::Kivalaszt()
{
    if (!KivalasztoMod || !m_query->isActive() || m_query->isEmpty()) return false;
    // An unfinished edit is stored first; if the post is refused it throws, and nothing is picked.
    // When the post triggers a refresh, Frissit puts the cursor back on the same key, so the key
    // read below is still the right one.
    if (isEditing()) m_query->post();
    KivalasztottKod = m_query->fieldByName(m_profile.keyField).asString();
    KivalasztottExtras = m_hooks.pickExtras ? m_hooks.pickExtras(*this) : QVariantMap();
    emit picked();
    return true;
}

// Reads the list again and returns to the row with the same key. It does nothing during an edit,
// because closing the query would lose the typed record.
void MasterEditor::Frissit()
{
    if (isEditing()) return;
    QVariant kod;
    // From a closed or empty list kod stays null, and the search for the old row is skipped.
    if (m_query->isActive() && !m_query->isEmpty()) kod = m_query->fieldByName(m_profile.keyField).value();
    m_query->close();
    m_query->open();
    if (!platform::db::isNullValue(kod)) m_query->locate(m_profile.keyField, kod);
    setStale(false);
}

// Lets the hooks read a field the same way inside a write and outside it. During a write the
// server's returned value comes first, then the value being written; otherwise, and for calculated
// fields, the dataset's own value is given.
QVariant MasterEditor::rowValue(const QString& fieldName) const
{
    const Field& f = m_query->fieldByName(fieldName);
    const auto* q = static_cast<const WriteQuery*>(m_query.get());
    if (q->written && !f.isCalculated() && f.index() >= 0 && size_t(f.index()) < q->written->size()) {
        const QVariant back = q->returned(f.index());
        if (back.isValid()) return back;
        return (*q->written)[size_t(f.index())];
    }
    return f.value();
}

bool MasterEditor::runExtraAction(const QString& name)
{
    // The name must match exactly, and the first match is run. False tells the caller that no such
    // action exists.
    for (const ExtraAction& a : m_hooks.extraActions)
        if (a.name == name) {
            a.run(*this);
            return true;
        }
    return false;
}

// ---- sorting and searching -----------------------------------------------------------

bool MasterEditor::sortByField(const QString& fieldName)
{
    // The name ends up in the text of the ORDER BY, so only a column listed in the profile is
    // accepted.
    bool listed = false;
    for (const auto& c : m_profile.columns)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) listed = true;
    const Field* f = m_query->findField(fieldName);
    // A computed column has no column of the table to order by.
    if (!listed || (f && f->isCalculated())) return false;
    // The profile's list is asked as well, because before the first open the query may not know
    // its calculated fields.
    for (const CalcField& c : m_profile.calcFields)
        if (c.name.compare(fieldName, Qt::CaseInsensitive) == 0) return false;
    if (isEditing()) return false;
    // Sorting by the same field again turns the direction, 2 to 1 and back. A different field
    // keeps the direction in force: after a descending sort by one column, the next column is
    // sorted descending too.
    if (RendezoMezo.compare(fieldName, Qt::CaseInsensitive) == 0)
        RendezesIrany = RendezesIrany == 1 ? 2 : 1;
    RendezoMezo = fieldName;
    Frissit();
    emit sortChanged();
    return true;
}

bool MasterEditor::search(const QString& text)
{
    // Looks in the column the list is sorted by, so without a sort field there is nothing to
    // search. The beginning of the value is enough, in upper or lower case.
    if (text.isEmpty() || RendezoMezo.isEmpty() || !m_query->isActive()) return false;
    return m_query->locate(RendezoMezo, text,
                           platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                               | platform::db::LocateOption::PartialKey);
}

// ---- paging ---------------------------------------------------------------------------

int MasterEditor::limit() const
{
    // A negative value means not read yet. Later opens overwrite it in applyLines, so the figure
    // shown and the one used in the SQL agree.
    if (m_limit < 0) m_limit = DataRecLimit(dm());
    return m_limit;
}

int MasterEditor::pageCount() const
{
    if (LimitKi || !m_profile.rowLimit) return 1;
    const int n = limit();
    // Rounds up: 101 rows at 50 a page give (101 + 49) / 50 = 3 pages. An empty list gives 49 / 50
    // = 0, which max raises to 1, so Lap always has a valid page. The limit must be positive.
    return std::max(1, (OsszesSor + n - 1) / n);
}

QString MasterEditor::limitText() const { return DataRecLimitText(dm(), limit(), LimitKi); }

void MasterEditor::firstPage()
{
    Lap = 1;
    Frissit();
}

void MasterEditor::nextPage()
{
    // The last page is known from the count made at the latest open. On the last page the list is
    // still read again, only without moving.
    if (Lap < pageCount()) ++Lap;
    Frissit();
}

void MasterEditor::priorPage()
{
    if (Lap > 1) --Lap;
    Frissit();
}

void MasterEditor::lastPage()
{
    Lap = pageCount();
    Frissit();
}

// Needs only the data module and not an editor, so other list windows can put the same question.
bool askDataRecLimitOff(TDM& dm)
{
    QString text;
    langOf(dm).GetLangText(QStringLiteral("All"), QStringLiteral("limit_off"), text,
                           QStringLiteral("A sorlimit kikapcsolása a teljes tétellista megjelenítését eredményezi.\n"
                                         "Ennek a funkciónak a bekapcsolása internetes elérés esetén több 10 "
                                         "másodpercig is eltarthat.\n"
                                         "Végrehajtásra kerülhet a sorlimit kikapcsolása?"));
    QString caption;
    langOf(dm).GetLangText(QStringLiteral("All"), QStringLiteral("limit_off_cim"), caption, QStringLiteral("Limit felügyelés"));
    return platform::ui::askQuestion(text, caption) == platform::ui::DialogButton::Yes;
}

bool MasterEditor::switchLimitOff()
{
    if (!askDataRecLimitOff(dm())) return false;
    // Stays in force over later refreshes until show() switches the limit on again. The page goes
    // back to 1 because pageCount is 1 without a limit.
    LimitKi = true;
    Lap = 1;
    Frissit();
    return true;
}

// ---- filters --------------------------------------------------------------------------

void MasterEditor::setFilterValue(const QString& param, const QString& text)
{
    // Only notes the text and marks the list as out of date; the rows change at the next Frissit.
    // Typing the same text again does not raise the mark.
    if (m_filterText.value(param) == text) return;
    m_filterText.insert(param, text);
    setStale(true);
}

QString MasterEditor::filterValue(const QString& param) const { return m_filterText.value(param); }

void MasterEditor::clearFilters()
{
    m_filterText.clear();
    // A page number that fitted the filtered list means nothing in the full one.
    Lap = 1;
    Frissit();
}

bool MasterEditor::filterIsSet() const
{
    // Looks at the parameters bound to the query, not at the typed texts, so it tells of the
    // filters the open list was read with, including those a beforeOpen hook has set. A lone %
    // matches any text and so does not count as a filter.
    for (const QString& name : m_query->paramNames()) {
        const QVariant v = m_query->param(name);
        if (platform::db::isNullValue(v)) continue;
        const QString t = v.toString();
        if (!t.isEmpty() && t != QStringLiteral("%")) return true;
    }
    return false;
}

void MasterEditor::setStale(bool on)
{
    // The signal goes out only on a real change, so repeated calls do not disturb the window.
    if (m_stale == on) return;
    m_stale = on;
    emit staleChanged(on);
}

QString MasterEditor::filterLine() const
{
    // Built from the typed texts. With limit text L and a filter labelled "A: " holding x, the
    // default prefix gives "Szűrő: [L]  *  A: x". With no part to show the result is empty,
    // without the prefix.
    QStringList parts;
    if (m_profile.rowLimit) parts << u'[' + limitText() + u']';
    for (const FilterDef& f : m_profile.filters) {
        const QString v = m_filterText.value(f.param);
        if (!v.isEmpty() && v != QStringLiteral("%")) parts << f.label + v;
    }
    if (m_hooks.filterLabels) parts << m_hooks.filterLabels(*this);
    if (parts.isEmpty()) return {};
    QString szuro = QStringLiteral("Szűrő:");
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("Szuro"), szuro, szuro);
    return szuro + u' ' + parts.join(QStringLiteral("  *  "));
}

// ---- audit text ---------------------------------------------------------------------------

QString MasterEditor::logText() const
{
    // The hook replaces the whole text, and the profile's log fields are then not used.
    if (m_hooks.logText) return m_hooks.logText(*m_query);
    const QString langCode
        = LangInForce(dm());
    QStringList parts;
    for (const QString& name : m_profile.logFields) {
        // A field name may hold %1 for the language: lang_%1 becomes lang_0000040e when that code
        // is in force.
        const QString fieldName = name.contains(QStringLiteral("%1")) ? name.arg(langCode) : name;
        const Field* f = m_query->findField(fieldName);
        // A missing field leaves an empty part, so the other values keep their place between the
        // separators.
        parts << (f ? f->asString() : QString());
    }
    return parts.join(m_profile.logSeparator);
}

// ---- print and export ------------------------------------------------------------------

platform::report::Report& MasterEditor::report()
{
    // Built at the first request and kept, so the reportLayout hook runs once. What changes from
    // print to print is filled in by printList.
    if (!m_report) buildReport();
    return *m_report;
}

// A height, row height or font size of 0 or less in look means that the default is used.
platform::report::Band& addListFooter(platform::report::Report& r, double widthMm, const ListFooterLook& look)
{
    using namespace platform::report;
    Band& foot = r.addBand(BandKind::PageFooter, look.band, look.bandHeightMm > 0 ? look.bandHeightMm : pxToMm(20));
    const double rowMm = look.rowMm > 0 ? look.rowMm : pxToMm(16);
    // x and width in the layout's pixels, counted from the right edge.
    const auto at = [&](double fromRightPx, double widthPx) {
        // The first figure is the distance of the left side from the right edge, the second the
        // width. The clock label at (263, 70) covers 263 to 193, the clock 190 to 70, the page
        // label 65 to 38 and the page number 38 to 0, so none overlaps the next.
        return QRectF(widthMm - pxToMm(fromRightPx), look.topMm, pxToMm(widthPx), rowMm);
    };
    const auto font = [&](Control& c) -> Control& {
        if (look.fontPt > 0) c.font.setPointSizeF(look.fontPt);
        return c;
    };
    font(foot.addLabel(QStringLiteral("QRLabel_Tulajdonos"), look.owner,
                       QRectF(0, look.topMm, widthMm - pxToMm(look.ownerGapPx), rowMm)));
    font(foot.addLabel(QStringLiteral("QRLabel_Rendszerido"), QStringLiteral("Rendszer idő:"), at(263, 70)));
    Control& time = font(foot.addControl(ControlKind::DateTime, look.timeControl, at(190, 120)));
    time.mask = look.timeMask;
    font(foot.addLabel(QStringLiteral("QRLabel_Lap"), QStringLiteral("Lap:"), at(65, 27)));
    Control& page = font(foot.addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_Lap"), at(38, 38)));
    page.caption = QStringLiteral("%1");
    return foot;
}

void MasterEditor::buildReport()
{
    using namespace platform::report;
    m_report = std::make_unique<Report>(m_profile.formName + QStringLiteral("_QuickRep"));
    Report& r = *m_report;
    r.title = m_profile.reportTitle;
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    // The band width in the layout's pixels: A4 less the margins.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    // A short list fills the page in columns of rows: its column titles and
    // rows take the width of one column.
    r.pageColumns = std::max(1, m_profile.reportPageColumns);
    if (r.pageColumns > 1) r.columnSpace = 5;
    // Read after the number of columns and the space between them are set, as the width of one
    // column depends on both.
    const double cw = mmToPx(r.columnWidth());
    addListPageHeader(r, w, QStringLiteral("QRLabelT"), m_profile.reportTitle, m_profile.reportSubtitle,
                      QStringLiteral("szűrő: "));

    // printList looks these three bands up by name, so a name changed here must be changed there
    // too.
    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand"), pxToMm(20));
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), pxToMm(18));
    r.addBand(BandKind::Summary, QStringLiteral("SummaryBand"), pxToMm(10));
    const int n = int(m_profile.reportColumns.size());
    // Shares the width equally with gaps of 10 between columns: 700 pixels and 3 columns give (700
    // - 20) / 3, about 226.7 each, and the last one ends at 700. Without columns the full width is
    // taken, which avoids dividing by zero.
    const double colWidth = n > 0 ? (cw - 10.0 * (n - 1)) / n : cw;
    for (int i = 0; i < n; ++i) {
        const ReportColumn& c = m_profile.reportColumns[size_t(i)];
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(i + 1), c.title, {});
        h.setPixelGeometry(i * (colWidth + 10), 0, colWidth, 18);
        h.font = reportFont(9, true);
        // Title and data text of the same column carry the same tag, counted from 1.
        h.tag = i + 1;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(i + 1), c.field, {});
        d.setPixelGeometry(i * (colWidth + 10), 0, colWidth, 16);
        d.tag = i + 1;
    }
    addListFooter(r, pxToMm(w));
    // Runs last, so the hook finds all bands and controls in place and can change them.
    if (m_hooks.reportLayout) m_hooks.reportLayout(*this, r);
}

void MasterEditor::print()
{
    using namespace platform::report;
    Report& r = report();
    // afterPrint also runs when printing fails, so whatever beforePrint changes can be put back
    // there. If beforePrint itself throws, afterPrint is not called.
    if (m_hooks.beforePrint) m_hooks.beforePrint(*this);
    try {
        printList(r);
    } catch (...) {
        if (m_hooks.afterPrint) m_hooks.afterPrint(*this);
        throw;
    }
    if (m_hooks.afterPrint) m_hooks.afterPrint(*this);
}

void MasterEditor::printList(platform::report::Report& r)
{
    using namespace platform::report;
    if (!m_query->isActive()) m_query->open();
    // The source lives on the stack while the report may be kept for the next print, so the
    // report's pointer to it is set back to null before each return.
    DatasetSource source(*m_query);
    r.dataSource = &source;
    // The captions are set at each print, because the report is built once while the filters
    // change. A layout without these labels is accepted.
    if (Control* f = r.control(QStringLiteral("QRLabel_szuro"))) f->caption = filterLine();
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")))
        o->caption = IniFunct::GetTulajdonosLine(*m_conn);
    const ListReportRunner& run = listReportRunner();
    if (!run) {
        r.dataSource = nullptr;
        showNotYetAvailable();
        return;
    }
    ListReportRequest req;
    req.report = &r;
    req.headerBand = r.band(QStringLiteral("ColumnHeaderBand"));
    req.detailBand = r.band(QStringLiteral("QRBand_Detail"));
    req.summaryBand = r.band(QStringLiteral("SummaryBand"));
    req.reportNumber = m_profile.reportNumber;
    run(req);
    r.dataSource = nullptr;
}

void MasterEditor::exportRows(const std::function<void(Dataset&)>& sink)
{
    // The copy below opens its own transaction on this connection, so a call from inside a write
    // is turned down at the start.
    if (m_conn->inTransaction())
        throw DbError(m_conn->name(), QStringLiteral("the export runs in a transaction of its own"),
                      QStringLiteral("25001"));
    // Every row the filters select, not just the page on screen.
    Query rows(m_conn);
    // A second query is used so that the list on screen keeps its cursor and page.
    rows.setReadOnly(true);
    rows.setName(m_profile.queryName + QStringLiteral("_Export"));
    QStringList lines = m_query->sql().lines();
    // The limit line is recognised by exactly two spaces and LIMIT at its start. It is emptied
    // rather than removed, so the other lines keep their numbers.
    for (QString& l : lines)
        if (l.left(7) == QStringLiteral("  LIMIT")) l.clear();
    rows.sql().setLines(lines);
    // The bound values are copied, so the export follows the filters of the open list and not
    // texts typed since.
    rows.assignParams(*m_query);
    for (const CalcField& c : m_profile.calcFields) rows.addCalculatedField(c.name, c.type);
    if (m_hooks.calcFields) rows.events().onCalcFields = m_hooks.calcFields;
    // Read inside the transaction, handed on after it: no window opens
    // while it is open.
    const std::unique_ptr<platform::db::MemTable> read = platform::db::readOnlyCopy(*m_conn, rows);
    sink(*read);
}

ExportRequest MasterEditor::exportRequest() const
{
    ExportRequest r;
    r.title = m_profile.caption;
    // Leaves out the limit line by the same mark as exportRows. The calculated fields and their
    // handler go along, because the exporter runs the SQL on its own and could not fill them
    // otherwise.
    for (const QString& l : m_query->sql().lines())
        if (l.left(7) != QStringLiteral("  LIMIT")) r.sqlLines << l;
    for (const QString& name : m_query->paramNames()) r.params.insert(name, m_query->param(name));
    r.calcFields = m_profile.calcFields;
    r.onCalcFields = m_hooks.calcFields;
    return r;
}

void MasterEditor::exportList()
{
    // Here an unwired window gives the user a notice, whereas runExport throws.
    const ExportRunner& run = exportRunner();
    if (!run) {
        showNotYetAvailable();
        return;
    }
    run(exportRequest());
}

void MasterEditor::importRows()
{
    const ImportRunner& run = importRunner();
    if (!run) {
        showNotYetAvailable();
        return;
    }
    if (!m_query->isActive()) m_query->open();
    ImportRequest r;
    // The importer works on the editor's own query, so its rows pass the same events, checks and
    // transaction as typed ones.
    r.dataset = m_query.get();
    r.conn = m_conn;
    r.desktopTable = m_profile.importFromDesktopTable;
    // Passed as a function so that the right is looked up when the importer needs it, not when the
    // request is made. It holds this, so the editor must outlive the import.
    r.mayDelete = [this] { return hasRight(Right::Delete); };
    run(r);
}

} // namespace master
