/*
 * Combines the test server's host, port and login with the caller's database name, converting
 * standard strings to the Qt types the connection layer takes.
 */
#pragma once

#include <QtCore/QString>

#include "platform/db/connection.h"
#include "support/test_database.h"

namespace testsupport {

// Connection parameters of the program's database layer for a test database.
inline platform::db::ConnectionParams connectionParams(const std::string& databaseName)
{
    const auto& s = serverParams();
    platform::db::ConnectionParams p;
    p.host = QString::fromStdString(s.host);
    // The port arrives as text; toInt() gives 0, with no error raised, when it is empty or not a
    // number.
    p.port = QString::fromStdString(s.port).toInt();
    p.user = QString::fromStdString(s.user);
    p.password = QString::fromStdString(s.password);
    p.database = QString::fromStdString(databaseName);
    p.connectTimeout = 5;
    p.applicationName = QStringLiteral("lumaro-test");
    return p;
}

} // namespace testsupport
