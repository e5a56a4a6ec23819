// Audit stamps, the audit log, code proposals and the one-off SQL helpers of
// the data module.

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include "data/dm.h"
#include "data/audit_service.h"
#include "data/user_layouts.h"
#include "data/sql_helpers.h"
#include "platform/db/value.h"
#include "data/module/dm_sql_internal.h"
#include "data/document_series.h"
#include "data/ini_funct_log.h"
#include "data/message_box.h"
#include "data/z_query.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

using platform::db::Connection;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DbError;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;
using platform::db::Result;
using platform::db::quoteIdentifier;

namespace dmsql {

std::unique_ptr<TZQuery> tempQuery(Connection& conn, const QString& purpose, const QString& sql,
                                   const QVariantList& params)
{
    auto q = std::make_unique<TZQuery>(&conn);
    q->setName(purpose + QString::number(QRandomGenerator::global()->bounded(2147483647)));
    q->setPingServerBeforeOpen(MT().PingBeforeOpen);
    q->sql().setText(sql);
    for (int i = 0; i < params.size(); ++i) q->setParam(i + 1, params.at(i));
    return q;
}

bool isConnectionLost(Connection& conn)
{
    return !conn.isConnected() || !conn.ping();
}

} // namespace dmsql

using dmsql::MT;
using dmsql::tempQuery;

namespace {

QString firstRowJoined(const Result& r)
{
    QString out;
    if (r.rowCount() == 0) return out;
    for (int c = 0; c < r.columnCount(); ++c) {
        const QString v = r.isNull(0, c) ? QString() : r.asString(0, c);
        if (!out.isEmpty()) out += u',';
        out += v;
    }
    return out;
}

// Runs a one-off statement the way a temporary query of the program's
// query class would (named, pinging under "/PING"), keeping every column of
// the result, also those of the same name.
Result runTemp(Connection& conn, const QString& purpose, const QString& sql, const QVariantList& params)
{
    auto q = tempQuery(conn, purpose, sql, params);
    q->PingServerAndReconnect();
    QVariantList values;
    const QString text = q->boundSql(&values);
    return conn.exec(text, values);
}

// The main connection stands idle in autocommit: what is written there is
// stored at once, and a read sees the present. The side connections are for
// what must not wait on, or go with, a transaction of the main one; a far
// server costs their connect several round trips.
bool mainIdle(TDM& dm)
{
    const Connection& main = dm.ZConnection;
    return main.isConnected() && !main.sessionBroken() && main.autoCommit() && !main.inTransaction();
}

QString zeroPadded(qlonglong n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

void setStamp(Dataset& ds, const QString& name, const QVariant& typed, const QString& text)
{
    Field* f = ds.findField(name);
    if (!f) return;
    if (f->type() == FieldType::String)
        f->setValue(text);
    else
        f->setValue(typed);
}

} // namespace

Result dmsql::execKeptOpen(TDM& dm, Connection& conn, const QString& sql, const QVariantList& params)
{
    if (!conn.isConnected() && !dm.SafeZConnection(conn))
        throw DbError(conn.name(), QStringLiteral("A kapcsolat nem építhető fel."), QStringLiteral("08001"));
    try {
        return conn.execPrepared(sql, params);
    } catch (const DbError&) {
        // Only a dropped session is worth a second attempt; a statement the
        // server refused would be refused again.
        if (!dmsql::isConnectionLost(conn)) throw;
        if (!dm.SafeZConnection(conn)) throw;
    }
    return conn.execPrepared(sql, params);
}

// ---- stamps and log --------------------------------------------------------

void AuditService::StoreUserData(Dataset& ds)
{
    const DatasetState st = ds.state();
    if (st != DatasetState::Edit && st != DatasetState::Insert) return;
    TDateTimeRec now;
    GetDateTime(now);
    const QString timeText = now.Time.toString(QStringLiteral("hh:mm:ss"));
    const QString dateText = now.Date.toString(Qt::ISODate);
    if (st == DatasetState::Insert) {
        setStamp(ds, QStringLiteral("C_USERID"), MT().UserId, MT().UserId);
        setStamp(ds, QStringLiteral("C_DATE"), now.Date, dateText);
        setStamp(ds, QStringLiteral("C_TIME"), now.Time, timeText);
        // A cancelling document also carries the time of its cancellation.
        const Field* storno = ds.findField(QStringLiteral("sztornozott_bizonylat_kod"));
        if (storno && !storno->isNull() && storno->asInteger() != 0)
            setStamp(ds, QStringLiteral("ido"), now.Time, timeText);
    } else {
        setStamp(ds, QStringLiteral("M_USERID"), MT().UserId, MT().UserId);
        setStamp(ds, QStringLiteral("M_DATE"), now.Date, dateText);
        setStamp(ds, QStringLiteral("M_TIME"), now.Time, timeText);
    }
}

void AddLogItemInTransaction(platform::db::Connection& conn, const QString& felhasznalo, const QString& muvelet,
                             const QString& leiras)
{
    conn.exec(QStringLiteral("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, $2, $3)"),
              {felhasznalo, muvelet, leiras});
}

void AuditService::AddLogItem(const QString& muvelet, const QString& leiras)
{
    static const QString insert = QStringLiteral(
        "INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, $2, $3)");
    // The side connection is for a row that must outlive a rollback of the
    // main one; while the main connection stands idle (the login, most
    // actions) the row is written there.
    Connection& conn = mainIdle(m_dm) ? m_dm.ZConnection : m_dm.ZConnection_behind;
    try {
        dmsql::execKeptOpen(m_dm, conn, insert, {MT().UserId, muvelet, leiras});
    } catch (const std::exception& e) {
        // The user's work goes on; the entry is kept in the program log so
        // that it is not lost without a trace.
        IniFunct::WriteLog(QStringLiteral("Naplóbejegyzés nem írható (%1; %2; %3): %4")
                             .arg(MT().UserId, muvelet, leiras, QString::fromUtf8(e.what())));
        if (!dmsql::isConnectionLost(conn)) throw;
    }
}

void AuditService::DeleteError(Dataset&, const std::exception& error, TDataAction& action)
{
    const auto* db = dynamic_cast<const DbError*>(&error);
    const QString message = db ? db->message() : QString::fromUtf8(error.what());
    IniFunct::ShowBox(QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.\n\n(")
                        + message + u')',
                    QStringLiteral("Törlés hiba"));
    action = TDataAction::daFail;
}

// ---- keys --------------------------------------------------------------------

void TDM::NextCodeGen(Query& ds, const QString& fieldName, const QString& conditionField,
                      const QVariant& conditionValue, const QString& dateFieldName)
{
    QString from;
    for (const QString& line : ds.sql().lines()) {
        const QString t = line.trimmed();
        if (t.left(4).toUpper() == QStringLiteral("FROM")) from = t.mid(4).trimmed();
    }
    if (from.contains(u',')) {
        IniFunct::ShowBox(QStringLiteral("Csak egyszerű adattábla Query-nél alkalmazható!"),
                        QStringLiteral("Újkód generálási hiba"));
        return;
    }
    // "from tetel t": the table is the first word; quoting refuses anything
    // that is not a plain name.
    const QString table = quoteIdentifier(from.section(u' ', 0, 0, QString::SectionSkipEmpty));
    const QString field = quoteIdentifier(fieldName);
    QString sql = QStringLiteral("select MAX(") + field + QStringLiteral(") as KOD\n from ") + table;
    QVariantList params;
    if (!conditionField.isEmpty()) {
        // The condition value is sent as the condition column's own type (a
        // value that is not one fails); the "0" placeholder is compared as
        // text, since the key may be a number or a code.
        sql += QStringLiteral("\n where ") + quoteIdentifier(conditionField) + QStringLiteral(" = $1\n and (") + field
               + QStringLiteral("::text <> $2)");
        params << platform::db::convertValue(ds.fieldByName(conditionField).type(), conditionValue, conditionField)
               << QStringLiteral("0");
    }
    auto q = tempQuery(ds.connection() ? *ds.connection() : ZConnection, QStringLiteral("NextCodeGenSQL"), sql, params);
    q->open();
    Field& target = ds.fieldByName(fieldName);
    const Field& kod = q->fieldByName(QStringLiteral("KOD"));
    if (target.type() == FieldType::Integer) {
        target.setValue(kod.isNull() ? 1 : kod.asInteger() + 1);
        return;
    }
    const QString k = kod.isNull() ? QString() : kod.asString();
    if (fieldName.compare(QStringLiteral("vonalkod"), Qt::CaseInsensitive) == 0) {
        // 3-character prefix, then a 5-digit counter.
        target.setValue(k.left(3) + zeroPadded(k.mid(3, 5).toLongLong() + 1, 5));
        return;
    }
    // year "/" 7-digit counter, starting again at 1 in a new year.
    const qlonglong n = k.mid(5, 7).toLongLong();
    int year = 0;
    if (!dateFieldName.isEmpty()) {
        const Field& d = ds.fieldByName(dateFieldName);
        if (!d.isNull()) year = d.asDate().year();
    }
    if (year == 0) year = GetDate().year();
    if (n != 0 && k.left(4).toInt() < year)
        target.setValue(QString::number(year) + QStringLiteral("/0000001"));
    else
        target.setValue(QString::number(year) + u'/' + zeroPadded(n + 1, 7));
}

QString dmsql::GetMaxKey(Connection& conn, const QString& table, const QString& field)
{
    auto q = tempQuery(conn, QStringLiteral("GetMaxKeySQL"),
                       QStringLiteral("SELECT MAX(") + quoteIdentifier(field) + QStringLiteral(") as maxkey\n  from ")
                           + quoteIdentifier(table));
    q->open();
    const QString v = q->fieldByName(QStringLiteral("maxkey")).asString();
    return (v.isEmpty() || v == QStringLiteral("0")) ? QStringLiteral("1") : v;
}

// ---- one-off statements --------------------------------------------------------

void dmsql::GetSQLResult(Connection& conn, const QString& sql, QString& result, const QVariantList& params)
{
    result = firstRowJoined(runTemp(conn, QStringLiteral("GetSQLResultSQL"), sql, params));
}

void dmsql::GetSQLResult_list(Connection& conn, const QStringList& lines, QString& result, const QVariantList& params)
{
    GetSQLResult(conn, lines.join(u'\n'), result, params);
}

std::unique_ptr<TZQuery> dmsql::GetSQLResultTable(Connection& conn, const QString& sql, const QVariantList& params)
{
    auto q = tempQuery(conn, QStringLiteral("GetSQLResultTableSQL_"), sql, params);
    q->open();
    return q;
}

std::unique_ptr<TZQuery> dmsql::GetSQLResultTable_list(Connection& conn, const QStringList& lines,
                                                       const QVariantList& params)
{
    return GetSQLResultTable(conn, lines.join(u'\n'), params);
}

void dmsql::ExecSQL(Connection& conn, const QString& sql, const QVariantList& params)
{
    auto q = tempQuery(conn, QStringLiteral("ExecSQLSQL"), sql, params);
    q->execSql();
}

bool dmsql::ExecSQL_list(Connection& conn, const QStringList& lines)
{
    // Several statements in one text: the simple protocol, which takes no
    // parameters. The text is the program's own.
    conn.execScript(lines.join(u'\n'));
    return true;
}

QStringList dmsql::GetSQLResultList(Connection& conn, const QString& sql, const QVariantList& params)
{
    dmsql::BusyCursor busy;
    const Result r = runTemp(conn, QStringLiteral("GetSQLResultListSQL_"), sql, params);
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << (r.isNull(i, 0) ? QString() : r.asString(i, 0));
    return out;
}

QStringList dmsql::GetSQLAllColumnResultList(Connection& conn, const QString& sql, const QVariantList& params)
{
    dmsql::BusyCursor busy;
    const Result r = runTemp(conn, QStringLiteral("GetSQLAllColumnResultListSQL_"), sql, params);
    QStringList out;
    if (r.rowCount() > 0)
        for (int c = 0; c < r.columnCount(); ++c) out << (r.isNull(0, c) ? QString() : r.asString(0, c));
    return out;
}

QStringList dmsql::GetSQLAllColumnResultList_list(Connection& conn, const QStringList& lines,
                                                  const QVariantList& params)
{
    return GetSQLAllColumnResultList(conn, lines.join(u'\n'), params);
}

// ---- list helpers ----------------------------------------------------------------

int dmsql::GetSQLRowCount(Connection& conn, Query& query)
{
    QStringList lines = query.sql().lines();
    if (lines.isEmpty()) return 0;
    lines[0] = QStringLiteral("select COUNT(*) as count");
    bool fromSeen = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed().toUpper();
        if (!fromSeen) {
            if (t.startsWith(QStringLiteral("FROM")))
                fromSeen = true;
            else
                lines[i].clear();
            continue;
        }
        if (t.startsWith(QStringLiteral("ORDER")) || t.startsWith(QStringLiteral("LIMIT"))) lines[i].clear();
    }
    auto q = std::make_unique<TZQuery>(query.connection() ? query.connection() : &conn);
    q->setName(QStringLiteral("GetSQLRowCountSQL") + QString::number(QRandomGenerator::global()->bounded(2147483647)));
    q->setPingServerBeforeOpen(MT().PingBeforeOpen);
    q->sql().setLines(lines);
    // The parameters the list query uses, by name and by number.
    QStringList names;
    platform::db::bindNamedParameters(query.sql().text(), names);
    for (const QString& n : names) q->setParam(n, query.param(n));
    static const QRegularExpression dollar(QStringLiteral("\\$(\\d+)"));
    for (auto it = dollar.globalMatch(query.sql().text()); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        q->setParam(n, query.param(n));
    }
    q->open();
    return int(q->fieldByName(QStringLiteral("count")).asInteger());
}

int DataRecLimit(TDM& dm)
{
    int n = 0;
    auto q = tempQuery(dm.ZConnection, QStringLiteral("SetDataRecLimitSQL"),
                       QStringLiteral("SELECT datareclimit FROM _setup WHERE userid = $1"), {MT().UserId});
    q->open();
    if (!q->isEmpty()) n = int(q->field(0).asInteger());
    return n > 0 ? n : 50;
}

int DataRecLimit(const Result& setupRow)
{
    const int c = setupRow.columnIndex(QStringLiteral("datareclimit"));
    const int n = c < 0 || setupRow.rowCount() == 0 || setupRow.isNull(0, c) ? 0 : int(setupRow.asInteger(0, c));
    return n > 0 ? n : 50;
}

QString DataRecLimitText(TDM& dm, int limit, bool off)
{
    if (off) {
        QString t;
        dm.GetLangText(QStringLiteral("All"), QStringLiteral("limit_offed"), t, QStringLiteral("limit kikapcsolva."));
        return t;
    }
    QString max, tetel;
    dm.GetLangText(QStringLiteral("All"), QStringLiteral("limit_max"), max, QStringLiteral("max."));
    dm.GetLangText(QStringLiteral("All"), QStringLiteral("limit_tetel"), tetel, QStringLiteral("tétel!"));
    return max + u' ' + QString::number(limit) + u' ' + tetel;
}

void UserLayoutService::SetDataRecLimit(Query& query, int page, bool off)
{
    SetDataRecLimit(query, page, off, DataRecLimit(m_dm));
}

void UserLayoutService::SetDataRecLimit(Query& query, int page, bool off, int n)
{
    QString clause;
    if (!off) {
        clause = QStringLiteral("  LIMIT ") + QString::number(n);
        if (page != 0) clause += QStringLiteral(" OFFSET ") + QString::number(qlonglong(page) * n);
    }
    auto& sql = query.sql();
    int at = -1;
    for (int i = 1; i < sql.count(); ++i)
        if (sql.line(i).left(7) == QStringLiteral("  LIMIT")) at = i;
    if (at < 0 && off) {
        // Nothing to switch off.
    } else if (at < 0) {
        sql.add(clause);
    } else {
        sql.setLine(at, clause);
    }
}

// ---- server time ---------------------------------------------------------------------

namespace {

// The server's clock as last read over one session of the main or the side connection,
// with this workstation's steady clock at that moment.
struct ServerClock {
    const Connection* conn = nullptr;
    quint64 session = 0;
    QString where; // host, port, database and time zone of the session
    QDateTime read;
    QElapsedTimer since;
};

// How long a reading of the server's clock answers: the time elapsed on the
// steady clock is added to it. A few minutes (a far server costs a round
// trip per reading; two clocks drift apart by well under a second in that
// time), so that a change of the server's clock still shows soon, and never
// past the half hour the reading was taken in, where a change to or from
// summer time may fall.
constexpr qint64 kServerClockMs = 10 * 60 * 1000;

QString sessionPlace(const Connection& conn)
{
    const auto& p = conn.params();
    return p.host + u':' + QString::number(p.port) + u'/' + p.database + u' ' + p.timeZone;
}

// The wall-clock time `ms` later, counted without regard to any zone (the
// half-hour rule above keeps it clear of a clock change).
QDateTime later(const QDateTime& t, qint64 ms)
{
    const QDateTime naive = QDateTime(t.date(), t.time(), Qt::UTC).addMSecs(ms);
    if (naive.date() != t.date() || naive.time().hour() != t.time().hour()
        || naive.time().minute() / 30 != t.time().minute() / 30)
        return {};
    QDateTime r = t;
    r.setTime(naive.time());
    return r.isValid() && r.time() == naive.time() ? r : QDateTime();
}

ServerClock& serverClock()
{
    thread_local ServerClock clock;
    return clock;
}

} // namespace

// A reading of the server's clock another statement brought along (the
// present, not a transaction's start), kept for the session it came on: the
// main or the side connection.
void AuditService::NoteServerTime(const Connection& from, const QDateTime& moment)
{
    const Connection* kept = nullptr;
    for (const Connection* c : {&m_dm.ZConnection, &m_dm.ZConnection_nonAutoCommit})
        if (c == &from || (!kept && c->isConnected() && sessionPlace(from) == sessionPlace(*c))) kept = c;
    if (!moment.isValid() || !kept || !kept->isConnected()) return;
    const Connection& conn = *kept;
    ServerClock& clock = serverClock();
    clock.read = moment;
    clock.since.start();
    clock.conn = &conn;
    clock.session = conn.sessionNumber();
    clock.where = sessionPlace(conn);
}

// Documents stamp their date and time several times while they are made
// and saved: the server's clock is read once and then followed on the
// workstation's steady clock for a few minutes. It is read on the main
// connection while that stands idle (LOCALTIMESTAMP is the present there);
// inside one of its transactions, which would give the transaction's start,
// on the side connection kept for the clock.
void AuditService::GetDateTime(TDateTimeRec& rec)
{
    static const QString sql = QStringLiteral("SELECT LOCALTIMESTAMP");
    ServerClock& clock = serverClock();
    Connection& main = m_dm.ZConnection;
    Connection& side = m_dm.ZConnection_nonAutoCommit;
    QDateTime moment;
    for (Connection* read : {&main, &side})
        if (clock.conn == read && read->isConnected() && clock.session == read->sessionNumber()
            && clock.since.isValid() && clock.since.elapsed() < kServerClockMs && clock.where == sessionPlace(*read))
            moment = later(clock.read, clock.since.elapsed());
    if (!moment.isValid()) {
        Connection& conn = mainIdle(m_dm) ? main : side;
        clock.conn = nullptr;
        try {
            const Result r = dmsql::execKeptOpen(m_dm, conn, sql, {});
            moment = r.asDateTime(0, 0);
            clock.read = moment;
            clock.since.start();
            clock.conn = &conn;
            clock.session = conn.sessionNumber();
            clock.where = sessionPlace(conn);
        } catch (const std::exception& e) {
            moment = QDateTime::currentDateTime();
            IniFunct::WriteLog(QStringLiteral("A szerver ideje nem olvasható, a munkaállomás órája szerint: ")
                             + moment.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")) + QStringLiteral(" (")
                             + QString::fromUtf8(e.what()) + u')');
        }
    }
    // In whole seconds, as the server's date_trunc('second', ...) gives it.
    const QTime t = moment.time();
    moment.setTime(QTime(t.hour(), t.minute(), t.second()));
    rec.Date = moment.date();
    rec.Time = moment.time();
    rec.DateTime = moment;
}

QDate AuditService::GetDate()
{
    TDateTimeRec rec;
    GetDateTime(rec);
    return rec.Date;
}

// ---- schema and data helpers ---------------------------------------------------------

QStringList dmsql::GetTableColumnNames(Connection& conn, const QString& table, const QString& except)
{
    auto q = tempQuery(conn, QStringLiteral("GetTableColumnNamesSQL"),
                       QStringLiteral("SELECT column_name FROM information_schema.columns "
                                      "WHERE table_schema = 'public' AND table_name = $1 ORDER BY ordinal_position"),
                       {table});
    q->open();
    QStringList out;
    for (q->first(); !q->eof(); q->next()) {
        const QString name = q->field(0).asString();
        if (name.compare(except, Qt::CaseInsensitive) != 0) out << name;
    }
    return out;
}

void dmsql::EmptyTable(Connection& conn, const QString& table)
{
    ExecSQL(conn, QStringLiteral("delete from ") + quoteIdentifier(table));
}

void dmsql::EmptyAllTables(Connection& conn)
{
    // Only the tables of this program's schema (not the catalogue, not
    // those of an installed extension), all in one statement and one
    // transaction, so that a restore never starts on a half-emptied
    // database and row triggers (stock) do not judge the emptying.
    const QStringList tables = GetSQLResultList(conn, QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass "
        "AND d.objid = c.oid AND d.deptype = 'e') ORDER BY c.relname"));
    if (tables.isEmpty()) return;
    QStringList quoted;
    for (const QString& t : tables) quoted << quoteIdentifier(t);
    platform::db::Transaction tr(conn);
    conn.exec(QStringLiteral("TRUNCATE TABLE ") + quoted.join(QStringLiteral(", ")));
    tr.commit();
}

// The postal codes are reference data: a series of documents reads each once.
QString dmsql::GetIszam(Connection& conn, const QString& telepules)
{
    static const QString sql = QStringLiteral("select cit_zip\n   from wsh_co_city\n   where cit_name = $1");
    return dmcache::firstText(dmcache::settingsRead(conn, sql, {telepules}));
}

QString dmsql::GetTelepules(Connection& conn, const QString& iszam)
{
    static const QString sql = QStringLiteral("select cit_name\n   from wsh_co_city\n   where cit_zip = $1");
    return dmcache::firstText(dmcache::settingsRead(conn, sql, {iszam}));
}

void dmsql::StopDataSource(Dataset& ds, bool enabled)
{
    if (enabled) {
        while (ds.controlsDisabled()) ds.enableControls();
    } else if (!ds.controlsDisabled()) {
        ds.disableControls();
    }
}

// ---- The data module's stamps, log and clock are AuditService's, the row limit
// ---- UserLayoutService's ----------------------------------------------------------

AuditService auditOf(TDM& dm)
{
    return AuditService(dm);
}

void TDM::StoreUserData(Dataset& ds)
{
    auditOf(*this).StoreUserData(ds);
}

void TDM::AddLogItem(const QString& muvelet, const QString& leiras)
{
    auditOf(*this).AddLogItem(muvelet, leiras);
}

void TDM::DeleteError(Dataset& ds, const std::exception& error, TDataAction& action)
{
    auditOf(*this).DeleteError(ds, error, action);
}

void TDM::GetDateTime(TDateTimeRec& rec)
{
    auditOf(*this).GetDateTime(rec);
}

QDate TDM::GetDate()
{
    return auditOf(*this).GetDate();
}

void TDM::SetDataRecLimit(Query& query, int page, bool off)
{
    layoutsOf(*this).SetDataRecLimit(query, page, off);
}
