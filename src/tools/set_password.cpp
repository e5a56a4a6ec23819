// lumaro-set-password LOGIN
// Reads a new password from standard input (one line) and stores its hash for
// the user LOGIN of table munkatars. The database is taken from libpq's usual
// environment (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD).
#include <cstdio>
#include <iostream>
#include <string>

#include <libpq-fe.h>

#include "platform/password/password.h"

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
    const QByteArray hash = platform::hashPassword(QString::fromStdString(password)).toLatin1();

    PGconn* conn = PQconnectdb("");
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "lumaro-set-password: %s", PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    const char* params[2] = {hash.constData(), argv[1]};
    PGresult* r = PQexecParams(conn, "UPDATE munkatars SET pass = $1 WHERE userid = $2", 2, nullptr,
                               params, nullptr, nullptr, 0);
    int rc = 0;
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "lumaro-set-password: %s", PQresultErrorMessage(r));
        rc = 1;
    } else if (std::string(PQcmdTuples(r)) != "1") {
        std::fprintf(stderr, "lumaro-set-password: no user with login %s\n", argv[1]);
        rc = 1;
    }
    PQclear(r);
    PQfinish(conn);
    return rc;
}
