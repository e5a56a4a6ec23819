#include "platform/db/transaction.h"

#include <atomic>

#include "platform/db/connection.h"

namespace platform::db {

Transaction::Transaction(Connection& conn)
    : m_conn(conn)
{
    m_conn.begin();
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open) return;
    try {
        m_conn.rollback();
    } catch (...) {
        // The session is gone; the server has rolled back already.
    }
}

void Transaction::commit()
{
    if (!m_open) return;
    m_open = false;
    m_conn.commit();
}

void Transaction::rollback()
{
    if (!m_open) return;
    m_open = false;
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
    m_conn.exec(QString::fromLatin1("RELEASE SAVEPOINT " + m_name));
}

void Savepoint::rollback()
{
    if (!m_open) return;
    m_open = false;
    m_conn.exec(QString::fromLatin1("ROLLBACK TO SAVEPOINT " + m_name));
    m_conn.exec(QString::fromLatin1("RELEASE SAVEPOINT " + m_name));
}

} // namespace platform::db
