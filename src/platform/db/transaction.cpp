#include "platform/db/transaction.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QtCore/QElapsedTimer>

namespace platform::db {

Transaction::Transaction(Connection& conn, TransactionAccess access)
    : m_conn(conn)
{
    m_conn.begin(access, true);
    m_session = m_conn.sessionNumber();
    m_xid = m_conn.transactionId();
    m_backendPid = m_conn.backendPid();
    m_open = true;
}

Transaction::Transaction(Connection& conn, Join)
    : m_conn(conn)
{
    if (m_conn.inTransaction()) {
        m_savepoint = new Savepoint(m_conn);
    } else {
        m_conn.begin(TransactionAccess::ReadWrite, true);
        m_xid = m_conn.transactionId();
        m_backendPid = m_conn.backendPid();
    }
    m_session = m_conn.sessionNumber();
    m_open = true;
}

Transaction Transaction::joinOrBegin(Connection& conn) { return Transaction(conn, Join{}); }

Transaction::~Transaction()
{
    if (m_open) {
        try {
            rollback();
        } catch (...) {
            // The session is gone; the server has rolled back already.
        }
    }
    delete m_savepoint;
}

void Transaction::commit()
{
    if (!m_open) return;
    m_open = false;
    if (m_savepoint) {
        m_savepoint->release();
        return;
    }
    if (m_conn.sessionNumber() != m_session) {
        m_conn.rollback(); // forgets the lost transaction
        throw DbError(m_conn.name(),
                      QStringLiteral("the transaction was lost with its session and could not be committed"),
                      QStringLiteral("08007"));
    }
    try {
        m_conn.commit();
    } catch (const DbError& e) {
        // Only a session that broke under the COMMIT leaves its outcome open;
        // any answer of the server is the outcome.
        if (m_xid == 0 || !e.sqlState().startsWith(QLatin1String("08"))) throw;
        switch (askCommitOutcome(m_conn, m_xid, m_backendPid)) {
        case CommitOutcome::Committed: return;
        case CommitOutcome::Aborted: throw;
        case CommitOutcome::Unknown: throw CommitUncertain(m_conn.name(), m_xid, m_backendPid, e.message());
        }
    }
}

void Transaction::rollback()
{
    if (!m_open) return;
    m_open = false;
    if (m_savepoint) {
        m_savepoint->rollback();
        return;
    }
    m_conn.rollback();
}

CommitUncertain::CommitUncertain(const QString& connectionName, quint64 transactionId, int backendPid,
                                 const QString& cause)
    : DbError(connectionName, text() + QStringLiteral(" (") + cause + u')', QStringLiteral("08007"))
    , m_xid(transactionId)
    , m_backendPid(backendPid)
{
}

QString CommitUncertain::text()
{
    return QStringLiteral("A kapcsolat a mentés véglegesítése közben megszakadt, és a szerver nem érhető el: "
                          "nem tudható, hogy a mentés megtörtént-e. Ellenőrizze az eredményét! "
                          "Amíg ez nem dől el, a program nem menti újra; a következő mentés előtt "
                          "megkérdezi a szervert.");
}

namespace {

// A fresh session for the question; false when no server answers.
bool reconnect(Connection& conn)
{
    for (int attempt = 1; attempt <= 3; ++attempt) {
        conn.closeSession();
        try {
            conn.connect();
        } catch (const DbError&) {
            // An after-connect step that failed leaves the session open,
            // which is all the question needs.
        }
        if (conn.isConnected() && !conn.sessionBroken()) {
            conn.markReestablished();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
    }
    conn.closeSession();
    return false;
}

} // namespace

CommitOutcome askCommitOutcome(Connection& conn, quint64 transactionId, int backendPid)
{
    if (transactionId == 0) return CommitOutcome::Unknown;
    const QString xid = QString::number(transactionId);
    bool fresh = false;
    if (!conn.isConnected() || conn.sessionBroken()) {
        if (!reconnect(conn)) return CommitOutcome::Unknown;
        fresh = true;
    }
    for (;;) {
        try {
            QElapsedTimer waited;
            waited.start();
            bool ended = false;
            for (;;) {
                // The question runs outside any transaction of the caller's:
                // none is open when a writer asks.
                const Result r = conn.exec(QStringLiteral("SELECT pg_xact_status($1::text::xid8)"), {xid});
                if (r.rowCount() != 1 || r.isNull(0, 0)) return CommitOutcome::Unknown;
                const QString status = r.asString(0, 0);
                if (status == QLatin1String("committed")) return CommitOutcome::Committed;
                if (status == QLatin1String("aborted")) return CommitOutcome::Aborted;
                // Still in progress: the old session has not noticed yet that
                // its client is gone. It is ended, once, if it is still the
                // one that holds this transaction; the COMMIT it may yet
                // receive could otherwise change the answer later.
                if (!ended && backendPid != 0) {
                    ended = true;
                    try {
                        conn.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                 "WHERE pid = $1::integer AND backend_xid = xid($2::text::xid8)"),
                                  {backendPid, xid});
                    } catch (const DbError& e) {
                        // Without the right to end it, the old session is
                        // waited for until it ends by itself.
                        if (e.sqlState().startsWith(QLatin1String("08"))) throw;
                    }
                }
                if (waited.elapsed() > 10000) return CommitOutcome::Unknown;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } catch (const DbError& e) {
            if (fresh || !e.sqlState().startsWith(QLatin1String("08"))) return CommitOutcome::Unknown;
            // The session the writer kept was broken too.
            if (!reconnect(conn)) return CommitOutcome::Unknown;
            fresh = true;
        }
    }
}

namespace {

// A savepoint's name: made here, never from data, and never one an open
// savepoint of the transaction already holds.
QByteArray newSavepointName()
{
    static std::atomic<int> counter{0}; // worker threads have connections of their own
    return "lumaro_sp_" + QByteArray::number(++counter);
}

void needTransaction(Connection& conn)
{
    if (!conn.inTransaction())
        throw DbError(conn.name(), QStringLiteral("a savepoint needs an open transaction"), QStringLiteral("25P01"));
}

// Undoes the work since savepoint `name` and lets it go: the transaction is
// usable again.
void undoTo(Connection& conn, const QByteArray& name)
{
    conn.exec(QString::fromLatin1("ROLLBACK TO SAVEPOINT " + name));
    conn.exec(QString::fromLatin1("RELEASE SAVEPOINT " + name));
}

} // namespace

Savepoint::Savepoint(Connection& conn)
    : m_conn(conn)
{
    needTransaction(m_conn);
    m_name = newSavepointName();
    m_conn.exec(QString::fromLatin1("SAVEPOINT " + m_name));
    m_session = m_conn.sessionNumber();
    m_open = true;
}

Savepoint::~Savepoint()
{
    if (!m_open) return;
    try {
        rollback();
    } catch (...) {
    }
}

void Savepoint::release()
{
    if (!m_open) return;
    m_open = false;
    if (m_conn.sessionNumber() != m_session)
        throw DbError(m_conn.name(), QStringLiteral("the savepoint was lost with its session"), QStringLiteral("08007"));
    try {
        m_conn.exec(QString::fromLatin1("RELEASE SAVEPOINT " + m_name));
    } catch (...) {
        // A failed statement after the savepoint: undo back to it so that
        // the transaction stays usable for its owner.
        try {
            undoTo(m_conn, m_name);
        } catch (...) {
        }
        throw;
    }
}

void Savepoint::rollback()
{
    if (!m_open) return;
    m_open = false;
    if (m_conn.sessionNumber() != m_session) return; // the server undid everything
    undoTo(m_conn, m_name);
}

bool readUnderSavepoint(Connection& conn, const QByteArray& sql, const QVariantList& params, Result& out,
                        QString* error)
{
    needTransaction(conn);
    const QByteArray name = newSavepointName();
    const quint64 session = conn.sessionNumber();
    try {
        std::vector<Result> r =
            conn.execPreparedBatch({{"SAVEPOINT " + name, {}}, {sql, params}, {"RELEASE SAVEPOINT " + name, {}}});
        out = std::move(r.at(1));
        if (error) error->clear();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
    }
    if (conn.sessionNumber() != session) return false; // the server undid everything
    undoTo(conn, name);
    return false;
}

} // namespace platform::db
