#include "platform/db/transaction.h"

#include <atomic>

namespace platform::db {

Transaction::Transaction(Connection& conn, TransactionAccess access)
    : m_conn(conn)
{
    m_conn.begin(access);
    m_session = m_conn.sessionNumber();
    m_open = true;
}

Transaction::Transaction(Connection& conn, Join)
    : m_conn(conn)
{
    if (m_conn.inTransaction()) {
        m_savepoint = new Savepoint(m_conn);
    } else {
        m_conn.begin();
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
    m_conn.commit();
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

Savepoint::Savepoint(Connection& conn)
    : m_conn(conn)
{
    static std::atomic<int> counter{0}; // worker threads have connections of their own
    if (!m_conn.inTransaction())
        throw DbError(m_conn.name(), QStringLiteral("a savepoint needs an open transaction"), QStringLiteral("25P01"));
    // The name is made here, never from data.
    m_name = "lumaro_sp_" + QByteArray::number(++counter);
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
            m_conn.exec(QString::fromLatin1("ROLLBACK TO SAVEPOINT " + m_name));
            m_conn.exec(QString::fromLatin1("RELEASE SAVEPOINT " + m_name));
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
    m_conn.exec(QString::fromLatin1("ROLLBACK TO SAVEPOINT " + m_name));
    m_conn.exec(QString::fromLatin1("RELEASE SAVEPOINT " + m_name));
}

} // namespace platform::db
