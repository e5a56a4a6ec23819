#pragma once

#include <stdexcept>

#include <QtCore/QString>

namespace platform::db {

// Every failure of the database layer: a statement the server refused, a
// lost or impossible connection, a dataset operation that is not allowed in
// its state. Keeps what the server said so that callers can translate a known
// constraint into a sentence for the user.
class DbError : public std::runtime_error {
public:
    // `connectionName` is the name of the connection the error happened on
    // (may be empty for a dataset without connection); what() starts with it.
    DbError(const QString& connectionName, const QString& message, const QString& sqlState = {},
            const QString& detail = {}, const QString& constraint = {});

    const QString& connectionName() const { return m_connection; }
    // The server's (or libpq's) message without the connection name.
    const QString& message() const { return m_message; }
    // Five-character SQLSTATE ("23514"); "08001" for a failed connect; empty
    // for errors found on the client side.
    const QString& sqlState() const { return m_sqlState; }
    const QString& detail() const { return m_detail; }
    // Name of the violated constraint, when the server gives one.
    const QString& constraintName() const { return m_constraint; }

private:
    QString m_connection;
    QString m_message;
    QString m_sqlState;
    QString m_detail;
    QString m_constraint;
};

// The silent abort: thrown by a handler that has already told the user why
// (or has nothing to tell) to stop the operation in progress. Dataset
// operations leave their state as it was before the operation; action
// boundaries catch it and show nothing.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace platform::db
