#include "support/test_database.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace testsupport {

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        throw std::runtime_error(std::string("the test database is not set up: ") + name
                                 + " is missing (run the tests through scripts/test)");
    return v;
}

PGconn* connectTo(const std::string& dbname)
{
    const std::string ci = "host=" + conninfoQuote(serverParams().host) + " port="
        + conninfoQuote(serverParams().port) + " user=" + conninfoQuote(serverParams().user)
        + " password=" + conninfoQuote(serverParams().password) + " dbname=" + conninfoQuote(dbname)
        // The users' zone, as the program's sessions have it: between midnight
        // in Budapest and midnight UTC the two calendars differ by a day.
        + " connect_timeout=10 options='-c TimeZone=Europe/Budapest'";
    PGconn* c = PQconnectdb(ci.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot connect to test database " + dbname + ": " + msg);
    }
    return c;
}

} // namespace

const ServerParams& serverParams()
{
    static const ServerParams p = [] {
        ServerParams s;
        s.host = env("LUMARO_TEST_PGHOST");
        s.port = env("LUMARO_TEST_PGPORT");
        s.user = env("LUMARO_TEST_PGUSER");
        s.password = env("LUMARO_TEST_PGPASSWORD");
        s.templateDb = env("LUMARO_TEST_TEMPLATE");
        return s;
    }();
    return p;
}

std::string conninfoQuote(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

std::string execScalar(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    const auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("statement failed: " + msg + "\n" + sql);
    }
    std::string out;
    if (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0) out = PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
}

TestDatabase::TestDatabase(const std::string& hint, bool fromTemplate)
{
    static std::atomic<int> counter{0};
    std::string clean;
    for (char c : hint)
        clean.push_back((std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? static_cast<char>(std::tolower(c)) : '_');
    if (clean.size() > 30) clean.resize(30);
    m_name = "t_" + clean + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    PGconn* admin = connectTo("postgres");
    try {
        // a copy keeps the template's Hungarian collation; an empty one gets it as every firm
        // database does. The copy is made file by file: the server's default (page by page
        // through its buffers and its log) cost three times the CPU, and a database per test
        // made that the biggest part of the whole run.
        execScalar(admin, "CREATE DATABASE \"" + m_name + "\" "
                              + (fromTemplate ? "TEMPLATE \"" + serverParams().templateDb + "\" STRATEGY FILE_COPY"
                                              : std::string("TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu"
                                                            " ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'")));
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

TestDatabase::~TestDatabase()
{
    try {
        PGconn* admin = connectTo("postgres");
        PGresult* r = PQexec(admin, ("DROP DATABASE IF EXISTS \"" + m_name + "\" WITH (FORCE)").c_str());
        PQclear(r);
        PQfinish(admin);
    } catch (...) {
        // The whole cluster is thrown away after the run anyway.
    }
}

std::string TestDatabase::conninfo() const
{
    return "host=" + conninfoQuote(serverParams().host) + " port=" + conninfoQuote(serverParams().port)
        + " user=" + conninfoQuote(serverParams().user) + " password="
        + conninfoQuote(serverParams().password) + " dbname=" + conninfoQuote(m_name);
}

PGconn* TestDatabase::connect() const { return connectTo(m_name); }

} // namespace testsupport
