#pragma once

#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include "platform/db/db_error.h"
#include "platform/db/result.h"

struct pg_conn;

namespace platform::db {

class Dataset;

struct ConnectionParams {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password; // never shown in messages
    // Seconds one connect attempt may take (libpq waits at least 2 s when
    // it is 1); 0 waits without limit.
    int connectTimeout = 10;
    QString applicationName;
};

enum class IsolationLevel { ReadCommitted, Serializable };

// One libpq connection: the only way the program talks to its database.
//
// A connection has a name (the component's name, e.g. "ZConnection") that
// every error carries and that names its debug file. Statements take their
// values only as bound parameters ($1, $2, ... in the text; see value.h for
// how each QVariant kind is sent). The session runs with client encoding
// UTF8 and DateStyle ISO.
//
// A session whose network stops acknowledging for 25 s is treated as lost
// (the statement or ping fails instead of hanging for minutes).
//
// isConnected() tells what the client believes: once connected it stays true
// until disconnect(), even when the server has dropped the session; ping()
// finds that out.
class Connection {
public:
    explicit Connection(const QString& name, const ConnectionParams& params = {});
    ~Connection(); // disconnects
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return m_name; }
    const ConnectionParams& params() const { return m_params; }
    // Takes effect at the next connect().
    void setParams(const ConnectionParams& params) { m_params = params; }

    // Opens the session. Throws DbError (SQLSTATE 08001) naming the
    // connection, host, port, database and user when it cannot. Does
    // nothing when already connected.
    void connect();
    // Closes every dataset bound to this connection, then the session. Safe
    // to call when not connected.
    void disconnect();
    bool isConnected() const { return m_conn != nullptr; }

    // One round trip (an empty statement). False when not connected or the
    // server does not answer (e.g. the session was terminated).
    bool ping();

    // The re-established mark: set after a successful reconnect, never
    // cleared.
    bool isReestablished() const { return m_reestablished; }
    void markReestablished() { m_reestablished = true; }

    // With autocommit off every statement runs inside a transaction that is
    // opened on demand and ended by commit() or rollback().
    void setAutoCommit(bool on);
    bool autoCommit() const { return m_autoCommit; }
    void setIsolationLevel(IsolationLevel level);
    IsolationLevel isolationLevel() const { return m_isolation; }

    // Explicit transaction control (Transaction is the RAII way).
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one statement with bound parameters and returns its rows. A
    // failure throws DbError with the server's SQLSTATE, message, detail
    // and constraint name.
    Result exec(const QString& sql, const QVariantList& params = {});
    // Like exec() through a statement prepared once per session and kept by
    // its text; for statements run many times.
    Result execPrepared(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters (trusted text
    // from the program's own files only, e.g. update scripts).
    void execScript(const QString& sql);

    // Datasets register themselves so that disconnect() can close them.
    void attach(Dataset* ds);
    void detach(Dataset* ds);

    // The libpq handle, for code that must speak libpq directly (benchmark
    // baselines). nullptr when not connected.
    pg_conn* handle() const { return m_conn; }

private:
    Result run(const QByteArray& sql, const QVariantList& params, bool prepared);
    Result checked(struct pg_result* res, const QByteArray& sql);
    void ensureConnected() const;
    void applyIsolation();

    QString m_name;
    ConnectionParams m_params;
    pg_conn* m_conn = nullptr;
    bool m_reestablished = false;
    bool m_autoCommit = true;
    IsolationLevel m_isolation = IsolationLevel::ReadCommitted;
    std::vector<Dataset*> m_datasets;
    std::vector<QByteArray> m_prepared; // statement texts, index = name suffix
};

} // namespace platform::db
