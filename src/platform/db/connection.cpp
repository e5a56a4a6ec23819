#include "platform/db/connection.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <initializer_list>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <libpq-fe.h>

#include "platform/db/dataset.h"
#include "platform/db/plan_scopes.h"
#include "platform/db/refusal_observer.h"
#include "platform/db/sql_text.h"

namespace platform::db {

namespace {

void ignoreNotice(void*, const char*) {}

RefusalObserver& refusalObserver()
{
    static RefusalObserver observer;
    return observer;
}

bool runAgain(const QByteArray& sql);

// A kept statement is known by its text and its parameters' types.
QByteArray preparedKey(const QByteArray& sql, const std::vector<unsigned>& types)
{
    QByteArray key = sql;
    key.append('\0');
    key.append(reinterpret_cast<const char*>(types.data()), qsizetype(types.size() * sizeof(unsigned)));
    return key;
}

QString diag(const PGresult* res, int field)
{
    const char* v = PQresultErrorField(res, field);
    return v ? QString::fromUtf8(v) : QString();
}

// A time-zone name goes into the session's start-up options, which split at
// blanks: only the characters of IANA names are let through.
bool plainZoneName(const QString& zone)
{
    for (QChar c : zone)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'/' && c != u'_' && c != u'+' && c != u'-')
            return false;
    return true;
}

} // namespace

Connection::Connection(const QString& name, const ConnectionParams& params)
    : m_name(name)
    , m_params(params)
{
}

Connection::~Connection()
{
    disconnect();
    for (Dataset* ds : m_datasets) ds->connectionGone();
}

void Connection::connect()
{
    if (m_conn) return;
    if (!plainZoneName(m_params.timeZone))
        throw DbError(m_name, QStringLiteral("invalid time zone name: %1").arg(m_params.timeZone), QStringLiteral("22023"));
    static const QStringList sslModes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    const QString sslMode = m_params.sslMode.isEmpty() ? QStringLiteral("prefer") : m_params.sslMode;
    if (!sslModes.contains(sslMode))
        throw DbError(m_name, QStringLiteral("invalid sslmode: %1").arg(m_params.sslMode), QStringLiteral("08001"));
    const QByteArray sslModeText = sslMode.toLatin1(), rootCert = QFile::encodeName(m_params.sslRootCert);
    const QByteArray host = m_params.host.toUtf8(), port = QByteArray::number(m_params.port),
                     db = m_params.database.toUtf8(), user = m_params.user.toUtf8(),
                     pw = m_params.password.toUtf8(), timeout = QByteArray::number(std::max(0, m_params.connectTimeout)),
                     app = m_params.applicationName.toUtf8();
    // jit=off: the program's statements are short list and document reads,
    // where compiling a plan costs more than it saves (0.4-0.5 s for an item
    // page). Worse, once a session has loaded the compiler every parallel
    // worker it starts loads it too, which doubles the time of a count over
    // a large table for the rest of the session.
    QByteArray options = "-c DateStyle=ISO,YMD -c jit=off";
    // The isolation level comes with the start-up packet too: a SET after
    // the connect would cost a round trip of its own.
    options += m_isolation == IsolationLevel::Serializable ? " -c default_transaction_isolation=serializable"
                                                           : " -c default_transaction_isolation=read\\ committed";
    if (!m_params.timeZone.isEmpty()) options += " -c TimeZone=" + m_params.timeZone.toLatin1();
    // tcp_user_timeout: on a network that silently drops packets (a machine
    // back from sleep behind a router that forgot the session) a statement
    // or ping fails after 25 s instead of the system's retransmission time
    // of many minutes, so the reconnect logic gets its chance; a server that
    // answers slowly is not affected.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout",
                          "application_name", "client_encoding", "options", "tcp_user_timeout", "sslmode",
                          rootCert.isEmpty() ? nullptr : "sslrootcert", nullptr};
    const char* vals[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                          pw.constData(), timeout.constData(), app.constData(), "UTF8",
                          options.constData(), "25000", sslModeText.constData(), rootCert.constData(), nullptr};
    PGconn* c = PQconnectdbParams(keys, vals, 0);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        const QString why = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QStringLiteral("out of memory");
        if (c) PQfinish(c);
        throw DbError(m_name,
                      QStringLiteral("cannot connect to database \"%1\" on %2:%3 as user \"%4\": %5")
                          .arg(m_params.database, m_params.host)
                          .arg(m_params.port)
                          .arg(m_params.user, why),
                      QStringLiteral("08001"));
    }
    PQsetNoticeProcessor(c, ignoreNotice, nullptr);
    m_conn = c;
    m_prepared.clear();
    m_tables.clear();
    m_kept.clear();
    m_origins.clear();
    ++m_session;
    if (m_hooks.empty()) return;
    // A hook's statements belong to the new session, not to a transaction
    // that was lost with the old one.
    m_inHooks = true;
    try {
        const auto hooks = m_hooks; // a hook may remove itself
        for (const auto& h : hooks) h.second(*this);
    } catch (...) {
        m_inHooks = false;
        throw;
    }
    m_inHooks = false;
}

void Connection::closeSession()
{
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_prepared.clear();
    m_tables.clear();
    m_kept.clear();
    m_origins.clear();
}

void Connection::disconnect()
{
    // A dataset's close handler must not keep the session open.
    const std::vector<Dataset*> bound = m_datasets;
    for (Dataset* ds : bound) {
        try {
            ds->close();
        } catch (...) {
        }
    }
    closeSession();
}

int Connection::addAfterConnect(AfterConnect hook)
{
    const int id = m_nextHook++;
    m_hooks.emplace_back(id, std::move(hook));
    return id;
}

void Connection::removeAfterConnect(int id)
{
    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [id](const auto& h) { return h.first == id; }),
                  m_hooks.end());
}

bool Connection::ping()
{
    if (!m_conn) return false;
    PGresult* r = PQexec(m_conn, "");
    const bool ok = r && PQresultStatus(r) == PGRES_EMPTY_QUERY;
    PQclear(r);
    return ok && PQstatus(m_conn) == CONNECTION_OK;
}

void Connection::setAutoCommit(bool on)
{
    if (on == m_autoCommit) return;
    // Work is kept by an explicit commit only; whatever is still open when
    // autocommit comes back (a save that failed half-way) is undone.
    if (on && inTransaction()) {
        m_autoCommit = on;
        rollback();
        return;
    }
    m_autoCommit = on;
}

void Connection::setIsolationLevel(IsolationLevel level)
{
    m_isolation = level;
    if (m_conn) applyIsolation();
}

void Connection::applyIsolation()
{
    const char* sql = m_isolation == IsolationLevel::Serializable
        ? "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE"
        : "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED";
    checked(PQexec(m_conn, sql), sql);
}

bool Connection::inTransaction() const
{
    if (transactionLost()) return true;
    if (!m_conn) return false;
    const auto st = PQtransactionStatus(m_conn);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

void Connection::ensureConnected() const
{
    if (!m_conn) throw DbError(m_name, QStringLiteral("not connected to the database"), QStringLiteral("08003"));
}

void Connection::checkSession() const
{
    ensureConnected();
    if (transactionLost() && !m_inHooks)
        throw DbError(m_name,
                      QStringLiteral("the connection was re-established while a transaction was open; "
                                     "the server has rolled that transaction back"),
                      QStringLiteral("08007"));
}

void Connection::syncTransaction()
{
    if (!m_conn || transactionLost()) return;
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_IDLE: m_txSession = 0; break;
    case PQTRANS_INTRANS: case PQTRANS_INERROR: m_txSession = m_session; break;
    default: break; // unknown: the session is broken; keep what we knew
    }
}

Result Connection::control(const char* sql)
{
    Result r = checked(PQexec(m_conn, sql), sql);
    syncTransaction();
    return r;
}

void Connection::begin(TransactionAccess access, bool learnId)
{
    checkSession();
    if (inTransaction()) throw DbError(m_name, QStringLiteral("a transaction is already open"), QStringLiteral("25001"));
    m_txId = 0;
    if (learnId && access == TransactionAccess::ReadWrite) {
        // One simple query of two statements: the id costs no round trip
        // of its own.
        const Result r = control("BEGIN; SELECT pg_current_xact_id()::text");
        bool ok = false;
        if (r.rowCount() == 1) m_txId = r.asString(0, 0).toULongLong(&ok);
        if (!ok) m_txId = 0;
        return;
    }
    control(access == TransactionAccess::ReadOnly ? "BEGIN READ ONLY" : "BEGIN");
}

int Connection::backendPid() const
{
    return m_conn ? PQbackendPID(m_conn) : 0;
}

bool Connection::sessionBroken() const
{
    return m_conn && PQstatus(m_conn) != CONNECTION_OK;
}

void Connection::commit()
{
    if (transactionLost()) {
        m_txSession = 0;
        throw DbError(m_name,
                      QStringLiteral("the transaction was lost with its session and could not be committed"),
                      QStringLiteral("08007"));
    }
    ensureConnected();
    Result r;
    try {
        r = control("COMMIT");
    } catch (...) {
        // The session broke under the COMMIT: the transaction went with it
        // and there is nothing left for a rollback to end.
        if (PQstatus(m_conn) != CONNECTION_OK) m_txSession = 0;
        throw;
    }
    // The server answers a COMMIT of a failed transaction with ROLLBACK.
    if (r.commandTag() != "COMMIT")
        throw DbError(m_name,
                      QStringLiteral("the transaction was rolled back because a statement in it failed"),
                      QStringLiteral("25P02"));
}

void Connection::rollback()
{
    if (transactionLost()) {
        // An after-connect step that rolls back must not make the lost
        // transaction look ended to the code that opened it.
        if (!m_inHooks) m_txSession = 0;
        return;
    }
    ensureConnected();
    try {
        control("ROLLBACK");
    } catch (...) {
        // A session that broke under the transaction has taken it along:
        // once the owner rolled back there is nothing left to end, so the
        // next session must not find it "lost" for ever.
        if (PQstatus(m_conn) != CONNECTION_OK) m_txSession = 0;
        throw;
    }
}

Result Connection::checked(PGresult* res, const QByteArray& sql)
{
    const auto st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY) return Result(res);
    QString state, message, detail, constraint;
    if (res) {
        state = diag(res, PG_DIAG_SQLSTATE);
        message = diag(res, PG_DIAG_MESSAGE_PRIMARY);
        detail = diag(res, PG_DIAG_MESSAGE_DETAIL);
        constraint = diag(res, PG_DIAG_CONSTRAINT_NAME);
        if (message.isEmpty()) message = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        PQclear(res);
    }
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    if (state.isEmpty() && PQstatus(m_conn) != CONNECTION_OK) state = QStringLiteral("08006");
    DbError error(m_name, message, state, detail, constraint);
    if (refusalObserver()) refusalObserver()(error, sql);
    throw error;
}

void setRefusalObserver(RefusalObserver observer)
{
    refusalObserver() = std::move(observer);
}

Result Connection::exec(const QString& sql, const QVariantList& params)
{
    const QByteArray text = sql.toUtf8();
    return run(text, params, runAgain(text));
}

// A statement whose plan depends on its values (planDependsOnValues: a
// pattern or a range over a parameter) is not kept but planned with its
// values at every run, as exec() does. Either way a statement is one round
// trip that reads its whole result, so the server may plan it in parallel as
// it would the same statement sent by any other client.
Result Connection::execPrepared(const QString& sql, const QVariantList& params)
{
    return run(sql.toUtf8(), params, true);
}

Result Connection::execPrepared(const QByteArray& utf8Sql, const QVariantList& params)
{
    return run(utf8Sql, params, true);
}

void Connection::execScript(const QString& sql)
{
    checkSession();
    const QByteArray text = sql.toUtf8();
    if (!m_autoCommit && !inTransaction()) control("BEGIN");
    try {
        checked(PQexec(m_conn, text.constData()), text);
    } catch (...) {
        syncTransaction();
        throw;
    }
    syncTransaction();
}

namespace {

// Whether the statement runs unnamed (planDependsOnValues). The answer
// belongs to the text alone, so it is worked out once per text and thread
// instead of tokenizing the statement again at every run.
bool runsUnnamed(const QByteArray& sql)
{
    thread_local QHash<QByteArray, bool> known;
    const auto it = known.constFind(sql);
    if (it != known.constEnd()) return *it;
    if (known.size() >= 2000) known.clear(); // texts with inlined nulls vary; keep the memo small
    const bool unnamed = planDependsOnValues(sql);
    known.insert(sql, unnamed);
    return unnamed;
}

// Whether a statement text begins with one of `words` (after blanks,
// opening brackets and line comments).
bool beginsWith(const QByteArray& sql, std::initializer_list<const char*> words)
{
    const char* p = sql.constData();
    const char* end = p + sql.size();
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '(') {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else {
            break;
        }
    }
    const auto word = [&](const char* w) {
        const qsizetype n = qsizetype(qstrlen(w));
        if (end - p < n || qstrnicmp(p, w, n) != 0) return false;
        return p + n == end || !(std::isalnum(static_cast<unsigned char>(p[n])) || p[n] == '_');
    };
    for (const char* w : words)
        if (word(w)) return true;
    return false;
}

// Whether a statement text is a plain read or write (a query, an insert,
// update or delete, with or without a WITH) rather than a command such as
// SET, LOCK, a savepoint or a definition.
bool plainStatement(const QByteArray& sql)
{
    return beginsWith(sql, {"select", "insert", "update", "delete", "with", "values"});
}

// Whether a statement text names one of the writing commands as a word
// anywhere (a WITH may hide one; a column named "deleted" is no such word).
bool namesAWrite(const QByteArray& sql)
{
    static const QRegularExpression write(QStringLiteral("\\b(insert|update|delete|merge)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(QString::fromUtf8(sql)).hasMatch();
}

// Whether a statement text is a query (a SELECT, or a WITH that names no
// write), which writes nothing.
bool readStatement(const QByteArray& sql)
{
    return beginsWith(sql, {"select"}) || (beginsWith(sql, {"with"}) && !namesAWrite(sql));
}

// exec() runs a text unnamed the first time it meets it; a text met again
// (on any of the thread's connections) is a statement of the program's
// daily work, not a one-off, and is kept prepared from then on like an
// execPrepared() one, so that the server parses it once per session and may
// keep its plan. Commands, statements whose plan depends on their values and
// the datasets' own statements (FreshPlans) still go unnamed every time.
bool runAgain(const QByteArray& sql)
{
    if (FreshPlans::active()) return false;
    thread_local QSet<QByteArray> met;
    if (met.contains(sql)) return true;
    if (!plainStatement(sql)) return false;
    if (met.size() >= 5000) met.clear(); // texts with spliced values vary; keep the memo bounded
    met.insert(sql);
    return false;
}

} // namespace

// The name of the kept statement; empty when it is to run unnamed. `fresh`
// tells that the server does not know it yet: the caller sends its Parse
// with its first run (sendFresh) and forgets it (m_prepared) when that fails.
QByteArray Connection::prepare(const QByteArray& sql, const std::vector<unsigned>& types, bool& fresh)
{
    fresh = false;
    // After five runs the server may keep one plan made without the values;
    // a statement whose best plan depends on them goes unnamed, planned with
    // its values every time as a statement sent once would be. The round
    // trips are the same; only the parse is repeated. A text kept for a
    // KeepPlans reader stays unnamed for every other caller.
    if (!KeepPlans::active() && runsUnnamed(sql)) return {};
    // A savepoint's commands name a savepoint made for one use only: kept,
    // each would stay behind for nothing and push a statement of the daily
    // work out of the session's few (one more round trip to drop it, and
    // its parse and plan again when next met).
    if (beginsWith(sql, {"savepoint", "release", "rollback"})) return {};
    const QByteArray key = preparedKey(sql, types);
    auto it = m_prepared.find(key);
    if (it != m_prepared.end()) {
        it->lastUse = ++m_useClock;
        return it->name;
    }
    if (m_prepared.size() >= preparedLimit()) {
        auto oldest = m_prepared.begin();
        for (auto p = m_prepared.begin(); p != m_prepared.end(); ++p)
            if (p->lastUse < oldest->lastUse) oldest = p;
        const QByteArray drop = "DEALLOCATE " + oldest->name;
        checked(PQexec(m_conn, drop.constData()), drop);
        m_prepared.erase(oldest);
    }
    const QByteArray name = "lumaro_" + QByteArray::number(++m_nextStatement);
    m_prepared.insert(key, Prepared{name, ++m_useClock});
    fresh = true;
    return name;
}

namespace {

// The text with the NULL values written in (inlineNullParameters). A text
// and its pattern of nulls give the same answer every time, and a writer
// sends the same few patterns again and again (a line insert per line): the
// answer is kept per thread instead of tokenizing the statement for every
// row.
QByteArray inlinedNulls(const QByteArray& sql, const std::vector<bool>& keep)
{
    thread_local QHash<QByteArray, QByteArray> known;
    QByteArray key;
    key.reserve(qsizetype(keep.size()) + 1 + sql.size());
    for (const bool k : keep) key.append(k ? '1' : '0');
    key.append('|').append(sql);
    const auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    if (known.size() >= 1000) known.clear(); // keep the memo small
    QByteArray text = inlineNullParameters(sql, keep);
    known.insert(key, text);
    return text;
}

// A statement's values as libpq takes them. A NULL goes into the text as a
// literal: it carries no data, and a bound NULL has no type the server could
// deduce in "$1 IS NULL OR ...".
struct BoundStatement {
    QByteArray text, name;
    std::vector<PgParam> conv;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<unsigned> types;
    int count() const { return int(conv.size()); }
};

BoundStatement bindStatement(const QString& connectionName, const QByteArray& sql, const QVariantList& params)
{
    BoundStatement b;
    const int n = int(params.size());
    b.conv.resize(size_t(n));
    bool anyNull = false;
    for (int i = 0; i < n; ++i) {
        try {
            b.conv[size_t(i)] = paramToPg(params[i]);
        } catch (const DbError& e) {
            throw DbError(connectionName, QStringLiteral("parameter $%1: %2").arg(i + 1).arg(e.message()), e.sqlState());
        }
        anyNull = anyNull || b.conv[size_t(i)].null;
    }
    b.text = sql;
    if (anyNull) {
        std::vector<bool> keep(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) keep[size_t(i)] = !b.conv[size_t(i)].null;
        b.text = inlinedNulls(sql, keep);
        b.conv.erase(std::remove_if(b.conv.begin(), b.conv.end(), [](const PgParam& p) { return p.null; }), b.conv.end());
    }
    for (const PgParam& p : b.conv) {
        b.values.push_back(p.data.constData());
        b.lengths.push_back(int(p.data.size()));
        b.formats.push_back(p.binary ? 1 : 0);
        b.types.push_back(p.type);
    }
    return b;
}

} // namespace

namespace {

// Reads the answers of `commands` commands sent in pipeline mode and closed
// by one sync point: each command answers with one result followed by a
// null; a command after a failed one answers "aborted". The first result of
// each command (nullptr when none came: a lost session), then pipeline mode
// is left and whatever the server still owes is read and dropped.
// `done` is told of each command whose answer is complete, while the later
// ones are still read.
std::vector<PGresult*> readPipeline(PGconn* conn, size_t commands, bool synced,
                                    const std::function<void(size_t, PGresult*)>& done = {})
{
    std::vector<PGresult*> results(commands, nullptr);
    size_t q = 0;
    int idle = 0;
    while (synced) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (q < results.size() && results[q]) {
                if (done) done(q, results[q]);
                ++q;
            }
            if (PQstatus(conn) != CONNECTION_OK || ++idle > int(commands) + 2) break;
            continue;
        }
        idle = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (q < results.size() && !results[q]) results[q] = r;
        else PQclear(r);
    }
    if (PQexitPipelineMode(conn) != 1) {
        while (PGresult* r = PQgetResult(conn)) PQclear(r);
        PQexitPipelineMode(conn);
    }
    return results;
}

} // namespace

// A statement the server does not know yet: its Parse goes in one pipeline
// with its first Bind and Execute, so that preparing costs no round trip.
// When the Parse fails the statement is forgotten and its error returned.
PGresult* Connection::parseAndRun(const QByteArray& name, const QByteArray& text, const std::vector<unsigned>& types,
                                  int count, const char* const* values, const int* lengths, const int* formats)
{
    const auto forget = [&] { m_prepared.remove(preparedKey(text, types)); };
    if (PQenterPipelineMode(m_conn) != 1) {
        PGresult* parsed = PQprepare(m_conn, name.constData(), text.constData(), int(types.size()), types.data());
        if (!parsed || PQresultStatus(parsed) != PGRES_COMMAND_OK) {
            forget();
            return parsed;
        }
        PQclear(parsed);
        return PQexecPrepared(m_conn, name.constData(), count, values, lengths, formats, 0);
    }
    const bool sent = PQsendPrepare(m_conn, name.constData(), text.constData(), int(types.size()), types.data()) == 1
        && PQsendQueryPrepared(m_conn, name.constData(), count, values, lengths, formats, 0) == 1;
    const bool synced = PQpipelineSync(m_conn) == 1 && sent;
    std::vector<PGresult*> results = readPipeline(m_conn, 2, synced);
    if (!results[0] || PQresultStatus(results[0]) != PGRES_COMMAND_OK) {
        forget();
        if (results[1]) PQclear(results[1]);
        return results[0];
    }
    PQclear(results[0]);
    return results[1];
}

std::vector<Result> Connection::execPreparedBatch(const std::vector<BatchStatement>& statements)
{
    return batch(statements, false);
}

std::vector<Result> Connection::execReadBatch(const std::vector<BatchStatement>& statements)
{
    return batch(statements, true);
}

std::vector<Result> Connection::execReadBatch(const std::vector<BatchStatement>& statements, const ReadBatchProgress& progress)
{
    return batch(statements, true, &progress);
}

std::vector<Result> Connection::batch(const std::vector<BatchStatement>& statements, bool readsOnly,
                                      const ReadBatchProgress* progress)
{
    std::vector<Result> out;
    if (statements.empty()) return out;
    checkSession();
    if (!m_autoCommit && !inTransaction()) control("BEGIN");
    // Under FreshPlans every statement is planned with its values, as exec() plans it.
    const bool keep = !FreshPlans::active();
    // The results the caller was already given (each once, also when the
    // batch falls back to running one by one after them).
    std::vector<Result> given(statements.size());
    std::vector<bool> handed(statements.size(), false), told(statements.size(), false);
    bool sentTold = false;
    const auto tellSent = [&] {
        if (progress && progress->sent && !sentTold) {
            sentTold = true;
            progress->sent();
        }
    };
    const auto tellArrived = [&](size_t i, const Result& r) {
        if (!progress || told[i]) return;
        told[i] = true;
        if (progress->arrived) progress->arrived(i, r);
    };
    const auto oneByOne = [&] {
        out.clear();
        tellSent();
        for (size_t i = 0; i < statements.size(); ++i) {
            out.push_back(run(statements[i].sql, statements[i].params, keep));
            tellArrived(i, out.back());
        }
        return out;
    };
    // (A batch of more texts than the session keeps could push out its own
    // statements before they are sent: it runs one by one.) In autocommit
    // the statements of one exchange form one transaction: only a batch of
    // reads goes together there (and only queries: a batch naming a write
    // runs each statement on its own, as with execPrepared).
    if (statements.size() == 1 || int(statements.size()) > preparedLimit() / 2) return oneByOne();
    if (!inTransaction()
        && !(readsOnly
             && std::all_of(statements.begin(), statements.end(), [](const BatchStatement& st) { return readStatement(st.sql); })))
        return oneByOne();

    std::vector<BoundStatement> bound;
    bound.reserve(statements.size());
    for (const BatchStatement& st : statements) bound.push_back(bindStatement(m_name, st.sql, st.params));
    // A statement the server does not know yet is sent with its Parse in
    // the same pipeline. Should naming a later one have pushed out an
    // earlier one (a batch of very many different texts), they run one by one.
    std::vector<bool> fresh(bound.size(), false);
    try {
        for (size_t i = 0; i < bound.size(); ++i) {
            bool f = false;
            if (keep) bound[i].name = prepare(bound[i].text, bound[i].types, f);
            fresh[i] = f;
        }
    } catch (...) {
        syncTransaction();
        throw;
    }
    const auto forgetFresh = [&] {
        for (size_t i = 0; i < bound.size(); ++i)
            if (fresh[i]) m_prepared.remove(preparedKey(bound[i].text, bound[i].types));
    };
    for (const BoundStatement& b : bound)
        if (!b.name.isEmpty() && !m_prepared.contains(preparedKey(b.text, b.types))) {
            forgetFresh();
            return oneByOne();
        }

    if (PQenterPipelineMode(m_conn) != 1) {
        forgetFresh();
        return oneByOne();
    }
    // The commands in their order: a Parse before a fresh statement's run.
    std::vector<int> runCommand(bound.size(), 0), parseCommand(bound.size(), -1);
    std::vector<int> statementOf; // by command: the statement it runs, -1 for a Parse
    int commands = 0;
    bool sent = true;
    for (size_t i = 0; i < bound.size() && sent; ++i) {
        const BoundStatement& b = bound[i];
        const int m = b.count();
        if (fresh[i]) {
            parseCommand[i] = commands++;
            statementOf.push_back(-1);
            sent = PQsendPrepare(m_conn, b.name.constData(), b.text.constData(), int(b.types.size()), b.types.data()) == 1;
            if (!sent) break;
        }
        runCommand[i] = commands++;
        statementOf.push_back(int(i));
        sent = (b.name.isEmpty()
                    ? PQsendQueryParams(m_conn, b.text.constData(), m, b.types.data(), b.values.data(), b.lengths.data(),
                                        b.formats.data(), 0)
                    : PQsendQueryPrepared(m_conn, b.name.constData(), m, b.values.data(), b.lengths.data(),
                                          b.formats.data(), 0))
            == 1;
        // A caller taking each answer as it comes gets it whole once it is
        // made: the server otherwise keeps the end of an answer in its output
        // buffer until the next statement has rows to send (or the sync), and
        // the caller would wait for the next statement's work too.
        if (sent && progress && progress->arrived && i + 1 < bound.size()) sent = PQsendFlushRequest(m_conn) == 1;
    }
    const bool synced = PQpipelineSync(m_conn) == 1;
    // What the caller does meanwhile may fail: the answers are still read to
    // the end (the session stays usable), then its failure is thrown.
    std::exception_ptr callerFailed;
    const auto meanwhile = [&](const auto& work) {
        if (callerFailed) return;
        try {
            work();
        } catch (...) {
            callerFailed = std::current_exception();
        }
    };
    if (synced) meanwhile(tellSent);
    // A statement's result is handed over once it and everything before it
    // (its Parse included) went well; the handed result keeps the answer.
    bool allWell = true;
    const auto done = [&](size_t q, PGresult* r) {
        const ExecStatusType st = PQresultStatus(r);
        allWell = allWell && (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK);
        const int i = q < statementOf.size() ? statementOf[q] : -1;
        if (!allWell || i < 0 || !progress) return;
        given[size_t(i)] = Result(r);
        handed[size_t(i)] = true;
        meanwhile([&] { tellArrived(size_t(i), given[size_t(i)]); });
    };
    std::vector<PGresult*> all = readPipeline(m_conn, size_t(commands), synced, done);
    // A fresh statement whose Parse failed answers with that failure; it is
    // not kept.
    std::vector<PGresult*> results(bound.size(), nullptr);
    for (size_t i = 0; i < bound.size(); ++i) {
        PGresult* run = runCommand[i] < int(all.size()) ? all[size_t(runCommand[i])] : nullptr;
        if (parseCommand[i] >= 0) {
            PGresult* parsed = all[size_t(parseCommand[i])];
            if (!parsed || PQresultStatus(parsed) != PGRES_COMMAND_OK) {
                m_prepared.remove(preparedKey(bound[i].text, bound[i].types));
                if (run) PQclear(run);
                run = parsed;
            } else {
                PQclear(parsed);
            }
        }
        results[i] = run;
    }
    // Statements after a failed one were never run; fresh ones among them
    // are not kept either.
    bool failed = false;
    for (size_t i = 0; i < bound.size(); ++i) {
        const ExecStatusType st = results[i] ? PQresultStatus(results[i]) : PGRES_FATAL_ERROR;
        if (failed && fresh[i]) m_prepared.remove(preparedKey(bound[i].text, bound[i].types));
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) failed = true;
    }
    syncTransaction();
    out.reserve(bound.size());
    for (size_t i = 0; i < bound.size(); ++i) {
        PGresult* r = results[i];
        results[i] = nullptr;
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            // A result handed over already is owned by that copy.
            if (handed[i]) out.push_back(given[i]);
            else out.emplace_back(r);
            continue;
        }
        for (PGresult* rest : results)
            if (rest) PQclear(rest);
        const BoundStatement& b = bound[i];
        // A kept statement whose table changed its columns is forgotten, as
        // run() forgets it; queries outside a transaction then run once
        // more one by one, as run() runs such a statement again.
        if (r && !b.name.isEmpty() && QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) == QLatin1String("0A000")) {
            m_prepared.remove(preparedKey(b.text, b.types));
            if (!inTransaction() && PQstatus(m_conn) == CONNECTION_OK) {
                PQclear(r);
                return oneByOne();
            }
        }
        checked(r, b.text); // throws: the server's error, or the connection's when none came
    }
    if (callerFailed) std::rethrow_exception(callerFailed);
    return out;
}

Result Connection::run(const QByteArray& sql, const QVariantList& params, bool prepared)
{
    checkSession();
    if (!m_autoCommit && !inTransaction()) control("BEGIN");

    const BoundStatement b = bindStatement(m_name, sql, params);
    const QByteArray& text = b.text;
    const int m = b.count();
    PGresult* res = nullptr;
    QByteArray name;
    try {
        bool fresh = false;
        name = prepared ? prepare(text, b.types, fresh) : QByteArray();
        if (!name.isEmpty() && fresh) {
            res = parseAndRun(name, text, b.types, m, b.values.data(), b.lengths.data(), b.formats.data());
        } else if (!name.isEmpty()) {
            res = PQexecPrepared(m_conn, name.constData(), m, b.values.data(), b.lengths.data(), b.formats.data(), 0);
        } else {
            res = PQexecParams(m_conn, text.constData(), m, b.types.data(), b.values.data(), b.lengths.data(),
                               b.formats.data(), 0);
        }
        Result r = checked(res, text);
        syncTransaction();
        return r;
    } catch (const DbError& e) {
        syncTransaction();
        // A kept statement whose table changed its columns meanwhile (another
        // workstation updated the database) cannot run any more: it is
        // forgotten, and outside a transaction run once more from its text.
        if (name.isEmpty() || e.sqlState() != QLatin1String("0A000") || PQstatus(m_conn) != CONNECTION_OK) throw;
        // (A transaction that failed takes no DEALLOCATE; the name is never
        // used again either way.)
        m_prepared.remove(preparedKey(text, b.types));
        if (inTransaction()) throw;
        Result r = checked(PQexecParams(m_conn, text.constData(), m, b.types.data(), b.values.data(), b.lengths.data(),
                                        b.formats.data(), 0),
                           text);
        syncTransaction();
        return r;
    } catch (...) {
        syncTransaction();
        throw;
    }
}

namespace {

const QByteArray kTableMetaSql = QByteArrayLiteral(
    "SELECT c.oid, a.attnum, a.attname, coalesce(a.attnum = ANY(i.indkey), false) AS in_key, "
    "CASE WHEN a.atttypid = 'numeric'::regtype AND a.atttypmod > 0 THEN (a.atttypmod - 4) & 65535 END AS scale, "
    // Types read as text (none of the kinds a value is bound as, no
    // string type) take a text value only through a cast.
    "CASE WHEN a.atttypid NOT IN ('bool'::regtype, 'bytea'::regtype, 'int2'::regtype, 'int4'::regtype, "
    "'int8'::regtype, 'oid'::regtype, 'float4'::regtype, 'float8'::regtype, 'numeric'::regtype, 'date'::regtype, "
    "'time'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype) AND t.typcategory <> 'S' AND t.typcategory <> 'A' "
    "THEN format_type(a.atttypid, a.atttypmod) END AS text_cast "
    "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "JOIN pg_type t ON t.oid = a.atttypid "
    "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
    "WHERE c.oid = $1::regclass ORDER BY a.attnum");

} // namespace

const TableMeta& Connection::tableMeta(const QString& table)
{
    auto it = m_tables.constFind(table);
    if (it != m_tables.constEnd()) return *it;
    return learnTableMeta(table, exec(QString::fromUtf8(kTableMetaSql), {quoteIdentifier(table)}));
}

bool Connection::tableMetaRead(const QString& table, BatchStatement& read) const
{
    if (m_tables.contains(table)) return false;
    read = {kTableMetaSql, {quoteIdentifier(table)}};
    return true;
}

const TableMeta& Connection::learnTableMeta(const QString& table, const Result& r)
{
    TableMeta meta;
    const int oid = r.requireColumn(QStringLiteral("oid"));
    const int attnum = r.requireColumn(QStringLiteral("attnum"));
    const int attname = r.requireColumn(QStringLiteral("attname"));
    const int inKey = r.requireColumn(QStringLiteral("in_key"));
    const int scale = r.requireColumn(QStringLiteral("scale"));
    const int textCast = r.requireColumn(QStringLiteral("text_cast"));
    for (int i = 0; i < r.rowCount(); ++i) {
        meta.oid = unsigned(r.asInteger(i, oid));
        meta.columns.insert(int(r.asInteger(i, attnum)), r.asString(i, attname));
        if (r.asBool(i, inKey)) meta.primaryKey << r.asString(i, attname);
        if (!r.isNull(i, scale)) meta.scales.insert(int(r.asInteger(i, attnum)), int(r.asInteger(i, scale)));
        if (!r.isNull(i, textCast)) meta.textCasts.insert(int(r.asInteger(i, attnum)), r.asString(i, textCast));
    }
    return *m_tables.insert(table, meta);
}

const Result* Connection::keptAnswer(const QString& key) const
{
    const auto it = m_kept.constFind(key);
    return it == m_kept.constEnd() ? nullptr : &*it;
}

QString Connection::columnOrigin(unsigned tableOid, int column)
{
    auto it = m_origins.constFind(tableOid);
    if (it == m_origins.constEnd()) {
        const Result r = exec(QStringLiteral(
            "SELECT c.relname, a.attnum, a.attname FROM pg_class c "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped WHERE c.oid = $1::oid"),
            {qlonglong(tableOid)});
        std::pair<QString, QHash<int, QString>> entry;
        for (int i = 0; i < r.rowCount(); ++i) {
            entry.first = r.asString(i, 0);
            entry.second.insert(int(r.asInteger(i, 1)), r.asString(i, 2));
        }
        it = m_origins.insert(tableOid, entry);
    }
    const auto col = it->second.constFind(column);
    return col == it->second.constEnd() ? QString() : it->first + u'.' + *col;
}

void Connection::attach(Dataset* ds)
{
    if (std::find(m_datasets.begin(), m_datasets.end(), ds) == m_datasets.end()) m_datasets.push_back(ds);
}

void Connection::detach(Dataset* ds)
{
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), ds), m_datasets.end());
}

} // namespace platform::db
