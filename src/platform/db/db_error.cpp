/*
 * Builds the text that what() gives and keeps each part of the error in a member of its own, so
 * that a caller can read the parts without taking the text apart.
 */
#include "platform/db/db_error.h"

namespace platform::db {

namespace {
std::string composeWhat(const QString& connectionName, const QString& message)
{
    // Without a name the bare message is used, so that no ": " leads it.
    if (connectionName.isEmpty()) return message.toStdString();
    return (connectionName + QStringLiteral(": ") + message).toStdString();
}
} // namespace

DbError::DbError(const QString& connectionName, const QString& message, const QString& sqlState,
                 const QString& detail, const QString& constraint)
    : std::runtime_error(composeWhat(connectionName, message))
    , m_connection(connectionName)
    , m_message(message)
    , m_sqlState(sqlState)
    , m_detail(detail)
    , m_constraint(constraint)
{
}

} // namespace platform::db
