#pragma once

#include <string>

#include <libpq-fe.h>

namespace testsupport {

// Where the throwaway cluster of scripts/test listens. Read from the
// environment (LUMARO_TEST_PGHOST, _PGPORT, _PGUSER, _PGPASSWORD and
// LUMARO_TEST_TEMPLATE); a test that needs the database fails when they are
// missing, it never skips.
struct ServerParams {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string templateDb;
};

// Throws std::runtime_error naming the missing variable.
const ServerParams& serverParams();

// A database of its own for a test suite: a copy of the template that holds
// schema and seed, dropped again when the object goes away.
class TestDatabase {
public:
    // `hint` becomes part of the database name (letters, digits, '_').
    // With fromTemplate false the database is empty (template0).
    explicit TestDatabase(const std::string& hint, bool fromTemplate = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return m_name; }
    // libpq connection string for this database ("host=... dbname=...").
    std::string conninfo() const;

    // Convenience for fixtures and checks: a fresh libpq connection, which
    // the caller must PQfinish. Throws on failure.
    PGconn* connect() const;

private:
    std::string m_name;
};

// Runs one statement on `conn`; throws std::runtime_error with the server's
// message when it fails. Returns the first column of the first row, or "" when
// there is none.
std::string execScalar(PGconn* conn, const std::string& sql);

// Quotes a value for a libpq connection string.
std::string conninfoQuote(const std::string& value);

} // namespace testsupport
