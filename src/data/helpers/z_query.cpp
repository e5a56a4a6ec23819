#include "data/z_query.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include "data/busy_cursor.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"

#include <libpq-fe.h>

namespace {

// A slower answer than this counts as no answer (exactly 20 s still answers).
constexpr qint64 kPingLimitMs = 20000;

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}


} // namespace

TZQuery::TZQuery(platform::db::Connection* conn, QObject* parent)
    : platform::db::Query(conn, parent)
{
    m_debug = false;
    m_pingBeforeOpen = true;
    m_pingTimeout = 30;
}

namespace {

// The sessions whose open transaction has answered a ping: a session lost
// after that has lost its transaction too, which no ping can save (its next
// statement and its commit fail); the next open outside a transaction
// connects again. By connection, session and server process.
struct PingedSession {
    const platform::db::Connection* conn;
    quint64 session;
    int backend;
    bool operator==(const PingedSession&) const = default;
};
size_t qHash(const PingedSession& p, size_t seed = 0) { return qHashMulti(seed, p.conn, p.session, p.backend); }

PingedSession pingedSession(const platform::db::Connection& conn)
{
    return {&conn, conn.sessionNumber(), conn.handle() ? PQbackendPID(conn.handle()) : 0};
}

QSet<PingedSession>& pingedInTransaction()
{
    thread_local QSet<PingedSession> pinged;
    return pinged;
}

} // namespace

void TZQuery::DoBeforeOpen()
{
    platform::db::Query::DoBeforeOpen();
    platform::db::Connection* conn = connection();
    if (!m_pingBeforeOpen || !conn || !conn->isConnected()) {
        PingServerAndReconnect();
        return;
    }
    if (!conn->inTransaction()) {
        pingedInTransaction().remove(pingedSession(*conn));
        PingServerAndReconnect();
        return;
    }
    if (pingedInTransaction().contains(pingedSession(*conn))) return;
    PingServerAndReconnect();
    if (conn->isConnected() && !conn->transactionLost()) pingedInTransaction().insert(pingedSession(*conn));
}

void TZQuery::WriteDebugLine(const QString& connectionName, const QString& queryName, const QString& className,
                             const QString& message)
{
    try {
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"))
            + QStringLiteral(" --- ") + queryName + QStringLiteral(": ") + className + QStringLiteral(" : ")
            + message + u'\n';
        QFile file(IniFunct::GetTempDir() + connectionName + QStringLiteral("_debug.txt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)
            && !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        file.write(line.toUtf8());
    } catch (...) {
        // Logging never disturbs the open.
    }
}

void TZQuery::debug(const QString& message) const
{
    WriteDebugLine(connection() ? connection()->name() : QString(), name(), className(), message);
}

void TZQuery::PingServerAndReconnect()
{
    if (!m_pingBeforeOpen) return;
    platform::db::Connection* conn = connection();
    if (!conn) return; // no connection to check; the open reports it
    const auto now = [this] { return m_clock ? m_clock() : monotonicMs(); };

    bool answered = false;
    if (conn->isConnected()) {
        const qint64 start = now();
        answered = conn->ping();
        if (now() - start > kPingLimitMs) {
            debug(QStringLiteral("Ping timeout (>20sec)"));
            answered = false;
        }
    }
    if (answered) return;

    debug(QStringLiteral("Reconnect cycle starting now."));
    dmsql::BusyCursor cursor;
    const qint64 start = now();
    // The session only: datasets keep their records and edit buffers.
    conn->closeSession();
    while (now() - start < qint64(m_pingTimeout) * 1000 && !conn->isConnected()) {
        try {
            if (m_connect) m_connect(*conn);
            else conn->connect();
        } catch (const platform::db::DbError&) {
            conn->closeSession();
        }
        if (!conn->isConnected()) debug(QStringLiteral("* reconnect: Unsuccessful"));
    }
    cursor.restore();

    if (!conn->isConnected()) {
        debug(QStringLiteral("PingServer error!"));
        throw EPingServerError();
    }
    debug(QStringLiteral("The reconnection process was successful."));
    conn->markReestablished();
}
