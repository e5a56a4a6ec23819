#include "platform/db/connection.h"

#include <algorithm>

#include <libpq-fe.h>

#include "platform/db/dataset.h"

namespace platform::db {

namespace {

void ignoreNotice(void*, const char*) {}

QString diag(const PGresult* res, int field)
{
    const char* v = PQresultErrorField(res, field);
    return v ? QString::fromUtf8(v) : QString();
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
    const QByteArray host = m_params.host.toUtf8(), port = QByteArray::number(m_params.port),
                     db = m_params.database.toUtf8(), user = m_params.user.toUtf8(),
                     pw = m_params.password.toUtf8(), timeout = QByteArray::number(std::max(0, m_params.connectTimeout)),
                     app = m_params.applicationName.toUtf8();
    // tcp_user_timeout: on a network that silently drops packets (a machine
    // back from sleep behind a router that forgot the session) a statement
    // or ping fails after 25 s instead of the system's retransmission time
    // of many minutes, so the reconnect logic gets its chance; a server that
    // answers slowly is not affected.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout",
                          "application_name", "client_encoding", "options", "tcp_user_timeout", nullptr};
    const char* vals[] = {host.constData(), port.constData(), db.constData(), user.constData(),
                          pw.constData(), timeout.constData(), app.constData(), "UTF8",
                          "-c DateStyle=ISO,YMD", "25000", nullptr};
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
    try {
        applyIsolation();
    } catch (...) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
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
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_prepared.clear();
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
    if (on && m_conn && inTransaction()) commit();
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
    if (!m_conn) return false;
    const auto st = PQtransactionStatus(m_conn);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

void Connection::ensureConnected() const
{
    if (!m_conn) throw DbError(m_name, QStringLiteral("not connected to the database"), QStringLiteral("08003"));
}

void Connection::begin()
{
    ensureConnected();
    if (inTransaction()) throw DbError(m_name, QStringLiteral("a transaction is already open"), QStringLiteral("25001"));
    checked(PQexec(m_conn, "BEGIN"), "BEGIN");
}

void Connection::commit()
{
    ensureConnected();
    checked(PQexec(m_conn, "COMMIT"), "COMMIT");
}

void Connection::rollback()
{
    ensureConnected();
    checked(PQexec(m_conn, "ROLLBACK"), "ROLLBACK");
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
    Q_UNUSED(sql);
    throw DbError(m_name, message, state, detail, constraint);
}

Result Connection::exec(const QString& sql, const QVariantList& params)
{
    return run(sql.toUtf8(), params, false);
}

Result Connection::execPrepared(const QString& sql, const QVariantList& params)
{
    return run(sql.toUtf8(), params, true);
}

void Connection::execScript(const QString& sql)
{
    ensureConnected();
    const QByteArray text = sql.toUtf8();
    if (!m_autoCommit && !inTransaction()) checked(PQexec(m_conn, "BEGIN"), "BEGIN");
    checked(PQexec(m_conn, text.constData()), text);
}

Result Connection::run(const QByteArray& sql, const QVariantList& params, bool prepared)
{
    ensureConnected();
    if (!m_autoCommit && !inTransaction()) checked(PQexec(m_conn, "BEGIN"), "BEGIN");

    const int n = int(params.size());
    std::vector<QByteArray> texts(static_cast<size_t>(n));
    std::vector<const char*> values(size_t(n), nullptr);
    std::vector<int> lengths(size_t(n), 0), formats(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const QVariant& v = params[i];
        if (isNullValue(v)) continue;
        texts[size_t(i)] = valueToPg(v);
        values[size_t(i)] = texts[size_t(i)].constData();
        lengths[size_t(i)] = int(texts[size_t(i)].size());
        formats[size_t(i)] = v.typeId() == QMetaType::QByteArray ? 1 : 0;
    }
    if (!prepared)
        return checked(PQexecParams(m_conn, sql.constData(), n, nullptr, values.data(), lengths.data(),
                                    formats.data(), 0),
                       sql);

    auto it = std::find(m_prepared.begin(), m_prepared.end(), sql);
    const QByteArray name = "lumaro_" + QByteArray::number(qsizetype(it - m_prepared.begin()));
    if (it == m_prepared.end()) {
        checked(PQprepare(m_conn, name.constData(), sql.constData(), n, nullptr), sql);
        m_prepared.push_back(sql);
    }
    return checked(PQexecPrepared(m_conn, name.constData(), n, values.data(), lengths.data(), formats.data(), 0),
                   sql);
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
