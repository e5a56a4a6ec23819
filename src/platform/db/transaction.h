#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include <QtCore/QByteArray>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace platform::db {

class Savepoint;

// An explicit transaction: BEGIN in the constructor, COMMIT by commit(),
// ROLLBACK in the destructor unless committed (or rolled back) before.
// Throws DbError when the connection already has an open transaction.
//
// commit() throws DbError 25P02 when the server rolled back instead (a
// statement of the transaction failed and was caught), and 08007 when the
// session the transaction began in is gone (see Connection).
//
// A writing transaction of its own learns its id when it begins. When the
// session breaks under its COMMIT (the answer never came), commit() does not
// guess: it connects again and asks the server what became of the
// transaction. Committed: commit() returns as after any commit. Rolled back:
// it throws the connection's error as before. No answer: it throws
// CommitUncertain, which carries the id so that the writer can ask again
// (PendingCommit) before it writes the same work a second time.
class Transaction {
public:
    explicit Transaction(Connection& conn, TransactionAccess access = TransactionAccess::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // For helpers that may be called inside a caller's transaction or on
    // their own: joins the open transaction under a savepoint (commit()
    // releases it, rollback() and the destructor undo only the helper's
    // work and leave the caller's transaction usable and for the caller to
    // end), or begins a transaction of its own when none is open.
    static Transaction joinOrBegin(Connection& conn);

    void commit();
    void rollback();
    bool isOpen() const { return m_open; }
    // True when this object joined the caller's transaction.
    bool joined() const { return m_savepoint != nullptr; }
    Connection& connection() const { return m_conn; }

private:
    struct Join {};
    Transaction(Connection& conn, Join);

    Connection& m_conn;
    quint64 m_session = 0;
    quint64 m_xid = 0;       // the transaction's id, when learnt
    int m_backendPid = 0;    // the server process it runs in
    bool m_open = false;
    Savepoint* m_savepoint = nullptr; // owned; set when joined
};

// What the server says of a transaction whose COMMIT answer was lost.
enum class CommitOutcome { Committed, Aborted, Unknown };

// The session broke under a COMMIT and the server could not be asked what
// became of the transaction: the work may or may not be stored. Its text is
// the one the user is shown; SQLSTATE 08007 (transaction resolution unknown).
class CommitUncertain : public DbError {
public:
    CommitUncertain(const QString& connectionName, quint64 transactionId, int backendPid, const QString& cause);
    quint64 transactionId() const { return m_xid; }
    int backendPid() const { return m_backendPid; }
    // What the user is told: the save's outcome must be checked.
    static QString text();

private:
    quint64 m_xid;
    int m_backendPid;
};

// Asks the server what became of transaction `transactionId`. A broken
// session is connected again first (a few tries). While the transaction is
// still in progress in the session that lost its client (`backendPid`),
// that process is ended, so that the answer cannot change afterwards.
// Unknown when no server answers or the server no longer knows the id.
CommitOutcome askCommitOutcome(Connection& conn, quint64 transactionId, int backendPid = 0);

// A writer's memory of work whose commit is uncertain (CommitUncertain):
// the writer refuses to write the same work again until the server has
// answered. The work's own data (its key, what follows the commit) stays
// with the writer.
class PendingCommit {
public:
    bool pending() const { return m_xid != 0; }
    void remember(const CommitUncertain& e)
    {
        m_xid = e.transactionId();
        m_backendPid = e.backendPid();
    }
    void forget() { m_xid = 0, m_backendPid = 0; }
    // Asks the server; a known outcome (committed or rolled back) ends the
    // pending state, Unknown keeps it. Nothing pending: Aborted (there is
    // no stored work to account for).
    CommitOutcome resolve(Connection& conn)
    {
        if (!pending()) return CommitOutcome::Aborted;
        const CommitOutcome o = askCommitOutcome(conn, m_xid, m_backendPid);
        if (o != CommitOutcome::Unknown) forget();
        return o;
    }

private:
    quint64 m_xid = 0;
    int m_backendPid = 0;
};

// A savepoint inside an open transaction, for a step that must be able to
// fail alone: release() keeps its work, rollback() undoes it and leaves the
// transaction usable; the destructor rolls back unless released. When the
// session of the transaction is gone, release() throws DbError 08007.
class Savepoint {
public:
    explicit Savepoint(Connection& conn);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();
    void rollback();

private:
    Connection& m_conn;
    QByteArray m_name;
    quint64 m_session = 0;
    bool m_open = false;
};

// One read inside an open transaction that may fail alone: a savepoint,
// the read and the savepoint's release go to the server in one exchange
// (one round trip where Savepoint takes three). True with the read's answer
// in `out`; false when the read failed, after undoing back to the savepoint
// (the transaction stays usable; `error`, when given, receives what went
// wrong). When the session was lost under it, false: the server undid the
// whole transaction. When the undo itself fails, that error is thrown, as
// trySavepoint throws it. DbError 25P01 without an open transaction.
bool readUnderSavepoint(Connection& conn, const QByteArray& sql, const QVariantList& params, Result& out,
                        QString* error = nullptr);

// Runs `work` (returning T) for a helper that answers `failure` (0, an
// empty key) when it fails: inside the caller's transaction under a
// savepoint, or in a transaction of its own when none is open (see
// Transaction::joinOrBegin). A failing step (any std::exception or
// SilentAbort) undoes only its own work and never poisons the caller's
// transaction; `error` (when given) receives what went wrong. When even the
// undo fails (the session is gone) that error is thrown.
template <typename T, typename Work>
T trySavepoint(Connection& conn, Work&& work, T failure, QString* error = nullptr)
{
    auto tx = Transaction::joinOrBegin(conn);
    try {
        T result = std::forward<Work>(work)();
        tx.commit();
        return result;
    } catch (const SilentAbort&) {
        if (error) error->clear();
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
    }
    tx.rollback();
    return failure;
}

// True for the errors that a serializable or deadlocked transaction gets
// when another one won: running the whole transaction again may succeed.
inline bool isRetryableConflict(const DbError& e)
{
    return e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001");
}

// Runs `work` in a transaction of its own and commits it; when the server
// ends it with a deadlock (40P01) or a serialization failure (40001), rolls
// back, waits a moment and runs it again, up to `attempts` times in all.
// `work` must therefore do all of its writing through the connection and be
// safe to repeat. Must be called with no transaction open (a caller's
// transaction could not be repeated): DbError 25001 otherwise.
template <typename Work>
auto retryOnConflict(Connection& conn, Work&& work, int attempts = 5,
                     TransactionAccess access = TransactionAccess::ReadWrite)
{
    if (conn.inTransaction())
        throw DbError(conn.name(), QStringLiteral("a repeatable transaction cannot run inside another one"),
                      QStringLiteral("25001"));
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(conn, access);
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                tx.commit();
                return;
            } else {
                auto result = work();
                tx.commit();
                return result;
            }
        } catch (const DbError& e) {
            if (!isRetryableConflict(e) || attempt >= attempts) throw;
        }
        // The other transaction gets a head start; each try waits longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt + QRandomGenerator::global()->bounded(10)));
    }
}

} // namespace platform::db
