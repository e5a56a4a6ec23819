#pragma once

#include <QtCore/QByteArray>

namespace platform::db {

class Connection;

// An explicit transaction: BEGIN in the constructor, COMMIT by commit(),
// ROLLBACK in the destructor unless committed (or rolled back) before.
// Throws DbError when the connection already has an open transaction.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return m_open; }
    Connection& connection() const { return m_conn; }

private:
    Connection& m_conn;
    bool m_open = false;
};

// A savepoint inside an open transaction, for a step that must be able to
// fail alone: release() keeps its work, rollback() undoes it and leaves the
// transaction usable; the destructor rolls back unless released.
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
    bool m_open = false;
};

} // namespace platform::db
