#pragma once

#include <functional>
#include <stdexcept>

#include <QtCore/QString>

#include "platform/db/query.h"

// Raised when the server stays unreachable through the whole reconnect
// time; the open that asked for the check is abandoned.
class EPingServerError : public std::runtime_error {
public:
    EPingServerError() : std::runtime_error("PingServer error!") {}
};

// The program's updatable query. A read that finds its session gone (a
// hosted server, a machine waking from sleep) re-establishes the connection
// for a bounded time and, outside a transaction, is made once more on the
// new session, so that a dropped session does not end the program; a live
// session is asked nothing beforehand. Inside a transaction the read fails
// after the reconnect: the transaction went with the session, and its next
// statements and its commit fail too. Each step is written to the
// connection's debug file in the temporary folder
// ("<connection name>_debug.txt").
class TZQuery : public platform::db::Query {
    Q_OBJECT
public:
    explicit TZQuery(platform::db::Connection* conn = nullptr, QObject* parent = nullptr);
    QString className() const override { return QStringLiteral("TZQuery"); }

    // Kept with the query; ping and debug file do not depend on it.
    bool Debug() const { return m_debug; }
    void setDebug(bool on) { m_debug = on; }
    // When on (the default), an open re-establishes a lost session as above;
    // PingServerAndReconnect checks the session on request.
    bool PingServerBeforeOpen() const { return m_pingBeforeOpen; }
    void setPingServerBeforeOpen(bool on) { m_pingBeforeOpen = on; }
    // Seconds the reconnect loop may run (default 30).
    int PingServerTimeout() const { return m_pingTimeout; }
    void setPingServerTimeout(int seconds) { m_pingTimeout = seconds; }

    // Pings the server (when PingServerBeforeOpen is on); a failed or slower
    // than 20 s ping closes the session (datasets keep their records and
    // edit buffers) and tries to connect again until PingServerTimeout runs
    // out. A transaction that was open is lost with the session: its next
    // statement and its commit fail. Throws EPingServerError when the
    // connection could not be re-established.
    void PingServerAndReconnect();

    // Test seams: the millisecond clock that times ping and loop, and one
    // connect attempt. Defaults: a monotonic clock and Connection::connect().
    using Clock = std::function<qint64()>;
    using ConnectAttempt = std::function<void(platform::db::Connection&)>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setConnectAttempt(ConnectAttempt attempt) { m_connect = std::move(attempt); }

    // Appends "yyyy.MM.dd hh:mm:ss --- <query>: <class> : <message>" to the
    // debug file of `connectionName`; failures are swallowed.
    static void WriteDebugLine(const QString& connectionName, const QString& queryName, const QString& className,
                               const QString& message);

protected:
    // The inherited step first (the BeforeOpen handler may rewrite SQL
    // lines), then the server check.
    void DoBeforeOpen() override;
    // The read; made once more after a reconnect when its session broke
    // outside a transaction.
    void openData() override;

private:
    void debug(const QString& message) const;
    // Closes the session and connects again until PingServerTimeout runs
    // out; throws EPingServerError when it cannot.
    void reconnect();

    bool m_debug = false;
    bool m_pingBeforeOpen = true;
    int m_pingTimeout = 30;
    Clock m_clock;
    ConnectAttempt m_connect;
};

// The read-only query: used as the access layer gives it, never pings.
class TZReadOnlyQuery : public platform::db::ReadOnlyQuery {
    Q_OBJECT
public:
    explicit TZReadOnlyQuery(platform::db::Connection* conn = nullptr, QObject* parent = nullptr)
        : platform::db::ReadOnlyQuery(conn, parent)
    {
    }
    QString className() const override { return QStringLiteral("TZReadOnlyQuery"); }
};
