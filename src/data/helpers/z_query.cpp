#include "data/z_query.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include "data/busy_cursor.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"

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

void TZQuery::DoBeforeOpen()
{
    platform::db::Query::DoBeforeOpen();
    // A session the client already knows to be gone (or none at all) is
    // established again before the read; a live one is not asked anything:
    // a session lost meanwhile is noticed by the read itself (openData).
    platform::db::Connection* conn = connection();
    if (!m_pingBeforeOpen || !conn) return;
    if (!conn->isConnected() || conn->sessionBroken()) reconnect();
}

void TZQuery::openData()
{
    platform::db::Connection* conn = connection();
    try {
        platform::db::Query::openData();
    } catch (const platform::db::DbError&) {
        if (!m_pingBeforeOpen || !conn || !conn->sessionBroken()) throw;
        // The session broke under the read. Outside a transaction the read
        // is made once more on a new session; a transaction went with the
        // session, and its read fails as every later statement of it does.
        const bool wasInTransaction = conn->inTransaction();
        reconnect();
        if (wasInTransaction || conn->inTransaction()) throw;
        platform::db::Query::openData();
    }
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
    reconnect();
}

void TZQuery::reconnect()
{
    platform::db::Connection* conn = connection();
    const auto now = [this] { return m_clock ? m_clock() : monotonicMs(); };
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
