// lumaro-set-password LOGIN
// Reads a new password from standard input (one line) and stores its hash for
// the user LOGIN of table munkatars. The database is named by the usual
// PostgreSQL environment (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD).
#include <cstdio>
#include <iostream>
#include <string>

#include <QtCore/QString>

#include "platform/db/connection.h"
#include "platform/password/password.h"

namespace {
QString env(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumaro-set-password LOGIN  (password on standard input)\n");
        return 2;
    }
    std::string password;
    if (!std::getline(std::cin, password) || password.empty()) {
        std::fprintf(stderr, "lumaro-set-password: no password given on standard input\n");
        return 2;
    }

    platform::db::ConnectionParams p;
    p.host = env("PGHOST", "localhost");
    p.port = env("PGPORT", "5432").toInt();
    p.database = env("PGDATABASE", "lumaro");
    p.user = env("PGUSER", "lumaro");
    p.password = env("PGPASSWORD", "");
    p.applicationName = QStringLiteral("lumaro-set-password");
    try {
        platform::db::Connection conn(QStringLiteral("SetPassword"), p);
        conn.connect();
        const auto r = conn.exec(QStringLiteral("UPDATE munkatars SET pass = $1 WHERE userid = $2"),
                                 {platform::hashPassword(QString::fromStdString(password)),
                                  QString::fromLocal8Bit(argv[1])});
        if (r.affectedRows() != 1) {
            std::fprintf(stderr, "lumaro-set-password: no user with login %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumaro-set-password: %s\n", e.what());
        return 1;
    }
    return 0;
}
