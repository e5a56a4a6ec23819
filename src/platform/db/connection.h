#pragma once

#include <functional>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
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
    // The firm's time zone, set for every session: the schema's
    // current_date/now() defaults and the server's date follow it whatever
    // zone the server runs in. An IANA name; empty leaves the server's.
    QString timeZone = QStringLiteral("Europe/Budapest");
    // The link's encryption, as libpq names it: "prefer" (TLS when the
    // server offers it), "require" (TLS, the certificate unchecked),
    // "verify-ca" (signed by `sslRootCert`), "verify-full" (and naming the
    // host); "disable" and "allow" as libpq has them. Any other is refused.
    QString sslMode = QStringLiteral("prefer");
    // The root certificate file the server's certificate is checked
    // against; empty: libpq's default (~/.postgresql/root.crt).
    QString sslRootCert;
};

// One statement of a batch (Connection::execPreparedBatch): its text and
// values, as execPrepared takes them.
struct BatchStatement {
    QByteArray sql;
    QVariantList params;
};

// What a caller of a read batch does while the server still answers
// (Connection::execReadBatch): `sent` once the statements have gone, before
// the first answer is waited for; `arrived` with each statement's result as
// soon as it is complete and it and every statement before it succeeded,
// while the later ones are still on their way. Neither may use the
// connection. The batch returns (or throws) as it would without them.
struct ReadBatchProgress {
    std::function<void()> sent;
    std::function<void(size_t, const Result&)> arrived;
};

enum class IsolationLevel { ReadCommitted, Serializable };
enum class TransactionAccess { ReadWrite, ReadOnly };

// What the layer knows of a table of the update: its OID, its columns by
// number, the scale of its numeric(p, s) columns and its primary key. Read
// once per session and table.
struct TableMeta {
    unsigned oid = 0;
    QHash<int, QString> columns; // attnum -> name
    QHash<int, int> scales;      // attnum -> s of a numeric(p, s) column
    // attnum -> the column's type, for a column the program reads and writes
    // as text although the server takes no text for it without a cast
    // (interval, uuid, json, inet, an enum ...).
    QHash<int, QString> textCasts;
    QStringList primaryKey;
};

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
//
// Every successful connect starts a new session (sessionNumber()). A
// transaction opened in one session cannot go on in the next: when the
// session of an open transaction is gone (a reconnect happened), every
// statement and the commit fail with DbError 08007 until the transaction is
// rolled back, so that half of a document is never stored in autocommit.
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

    // Opens the session and runs the after-connect hooks. Throws DbError
    // (SQLSTATE 08001) naming the connection, host, port, database and user
    // when it cannot. Does nothing when already connected.
    void connect();
    // Closes every dataset bound to this connection, then the session. Safe
    // to call when not connected.
    void disconnect();
    // Ends the session but keeps the datasets with their records and edit
    // buffers (they are held on the client), for a reconnect in place.
    void closeSession();
    bool isConnected() const { return m_conn != nullptr; }
    // 1 for the first session, one more for every connect; 0 before.
    quint64 sessionNumber() const { return m_session; }

    // Steps run after every successful connect (first one and reconnects),
    // in the order added, e.g. the data module's after-connect step. A hook
    // that throws makes connect() throw; the session stays open. Returns an
    // id for removeAfterConnect().
    using AfterConnect = std::function<void(Connection&)>;
    int addAfterConnect(AfterConnect hook);
    void removeAfterConnect(int id);

    // One round trip (an empty statement). False when not connected or the
    // server does not answer (e.g. the session was terminated).
    bool ping();

    // The re-established mark: set after a successful reconnect, never
    // cleared.
    bool isReestablished() const { return m_reestablished; }
    void markReestablished() { m_reestablished = true; }

    // With autocommit off every statement runs inside a transaction that is
    // opened on demand and ended by commit() or rollback(). Switching it on
    // with a transaction open rolls that transaction back: work is kept only
    // by an explicit commit.
    void setAutoCommit(bool on);
    bool autoCommit() const { return m_autoCommit; }
    void setIsolationLevel(IsolationLevel level);
    IsolationLevel isolationLevel() const { return m_isolation; }

    // Explicit transaction control (Transaction is the RAII way). commit()
    // throws DbError 25P02 when the server rolled back instead (an earlier
    // statement of the transaction failed), and 08007 when the session of
    // the transaction is gone. rollback() of a lost transaction only forgets
    // it (the server has rolled it back already); inside an after-connect
    // hook it does not even that, so the code that opened the transaction
    // still finds it lost.
    //
    // begin() with `learnId` also learns the transaction's id in the same
    // round trip (transactionId()), so that the outcome of a COMMIT whose
    // answer was lost can be asked later (pg_xact_status). The id is
    // assigned at once, as the first write would assign it.
    void begin(TransactionAccess access = TransactionAccess::ReadWrite, bool learnId = false);
    void commit();
    void rollback();
    // True while a transaction is open, and while a lost one has not been
    // rolled back.
    bool inTransaction() const;
    // True when the open transaction's session is gone.
    bool transactionLost() const { return m_txSession != 0 && m_txSession != m_session; }
    // The id of the transaction the last begin(..., true) opened; 0 when
    // none was learnt.
    quint64 transactionId() const { return m_txId; }
    // The server process of the session; 0 when not connected.
    int backendPid() const;
    // True when the client library holds the session for broken (a
    // statement found the server gone).
    bool sessionBroken() const;

    // Runs one statement with bound parameters and returns its rows. A
    // failure throws DbError with the server's SQLSTATE, message, detail
    // and constraint name.
    Result exec(const QString& sql, const QVariantList& params = {});
    // Like exec() through a statement prepared once per session and kept by
    // its text; for statements run many times. The session keeps at most
    // preparedLimit() statements; the least recently used one goes first.
    Result execPrepared(const QString& sql, const QVariantList& params = {});
    Result execPrepared(const QByteArray& utf8Sql, const QVariantList& params = {});
    static constexpr int preparedLimit() { return 200; }
    // Runs the statements one after another as execPrepared would, in the
    // same order, but sends them all before waiting for the first answer
    // (one exchange with the server instead of one per statement). Returns
    // their results in order. The first statement that fails throws as
    // execPrepared would and none after it runs; the transaction is then
    // failed as after any failed statement. Only inside a transaction: in
    // autocommit each statement runs on its own, as with execPrepared.
    std::vector<Result> execPreparedBatch(const std::vector<BatchStatement>& statements);
    // Reads (statements that change nothing) sent together as
    // execPreparedBatch sends them, also outside a transaction: there the
    // pipeline runs them in one implicit transaction of its own, which a read
    // does not notice. Only queries (SELECT) go together there: a batch
    // naming anything else runs each statement on its own. Under a
    // FreshPlans (both batches) every statement is planned with its values,
    // as exec() plans it, and none is kept prepared.
    std::vector<Result> execReadBatch(const std::vector<BatchStatement>& statements);
    std::vector<Result> execReadBatch(const std::vector<BatchStatement>& statements, const ReadBatchProgress& progress);
    int preparedCount() const { return int(m_prepared.size()); }
    // Runs a script of several statements without parameters (trusted text
    // from the program's own files only, e.g. update scripts).
    void execScript(const QString& sql);

    // The catalogue's description of a table (schema-qualified or not),
    // cached for the session. Throws DbError when there is no such table.
    const TableMeta& tableMeta(const QString& table);
    // Drops the cached description of `table`: the next tableMeta() reads
    // the catalogue again (a column added since the session learnt it).
    void forgetTableMeta(const QString& table) { m_tables.remove(table); }
    // The catalogue read tableMeta() sends for `table`, for a caller that
    // sends it along with other statements (execPreparedBatch) and hands its
    // answer to learnTableMeta(); false when the session knows the table.
    bool tableMetaRead(const QString& table, BatchStatement& read) const;
    const TableMeta& learnTableMeta(const QString& table, const Result& answer);
    // An answer a caller keeps for the session under a key of its own (the
    // columns of a writer's empty read): nullptr when none is kept. Dropped
    // with the session, as the catalogue's descriptions are.
    const Result* keptAnswer(const QString& key) const;
    void keepAnswer(const QString& key, const Result& answer) { m_kept.insert(key, answer); }
    // "table.column" of a result column by the table's OID and the column's
    // number, read from the catalogue once per session and table. Empty
    // when there is no such column.
    QString columnOrigin(unsigned tableOid, int column);

    // Datasets register themselves so that disconnect() can close them.
    void attach(Dataset* ds);
    void detach(Dataset* ds);

    // The libpq handle, for code that must speak libpq directly (benchmark
    // baselines). nullptr when not connected.
    pg_conn* handle() const { return m_conn; }

private:
    std::vector<Result> batch(const std::vector<BatchStatement>& statements, bool readsOnly,
                              const ReadBatchProgress* progress = nullptr);
    struct Prepared {
        QByteArray name;
        quint64 lastUse = 0;
    };
    Result run(const QByteArray& sql, const QVariantList& params, bool prepared);
    Result checked(struct pg_result* res, const QByteArray& sql);
    Result control(const char* sql);
    void ensureConnected() const;
    void checkSession() const;
    void syncTransaction();
    void applyIsolation();
    QByteArray prepare(const QByteArray& sql, const std::vector<unsigned>& types, bool& fresh);
    struct pg_result* parseAndRun(const QByteArray& name, const QByteArray& text, const std::vector<unsigned>& types,
                                  int count, const char* const* values, const int* lengths, const int* formats);

    QString m_name;
    ConnectionParams m_params;
    pg_conn* m_conn = nullptr;
    bool m_reestablished = false;
    bool m_autoCommit = true;
    IsolationLevel m_isolation = IsolationLevel::ReadCommitted;
    quint64 m_session = 0;
    quint64 m_txSession = 0; // session of the open transaction, 0 when none
    quint64 m_txId = 0;      // id learnt by the last begin(..., true)
    bool m_inHooks = false;
    std::vector<Dataset*> m_datasets;
    std::vector<std::pair<int, AfterConnect>> m_hooks;
    int m_nextHook = 1;
    // Prepared statements of the session by text and parameter types.
    QHash<QByteArray, Prepared> m_prepared;
    quint64 m_useClock = 0;
    quint64 m_nextStatement = 0;
    QHash<QString, TableMeta> m_tables;
    QHash<QString, Result> m_kept;
    QHash<unsigned, std::pair<QString, QHash<int, QString>>> m_origins; // by table OID
};

} // namespace platform::db
