#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "support/test_database.h"

namespace testsupport {

using SqlRow = std::vector<std::string>;
using SqlRows = std::vector<SqlRow>;

// How the server refused a statement: SQLSTATE and the constraint it named
// (empty when none).
struct Refusal {
    std::string sqlstate;
    std::string constraint;
};

// A test database of its own with one plain libpq session, for tests of the
// schema itself (triggers, constraints, SQL functions), which must not depend
// on the program's database layer. Values travel as text, bound.
class SqlSession {
public:
    explicit SqlSession(const std::string& hint, bool fromTemplate = true);
    ~SqlSession();
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;

    PGconn* conn() const { return m_conn; }
    const TestDatabase& database() const { return m_db; }

    // Runs one statement; throws std::runtime_error with the server's message
    // when it fails. NULL comes back as "<null>".
    SqlRows rows(const std::string& sql, const std::vector<std::string>& params = {});
    // First column of the first row, "" when there is none.
    std::string scalar(const std::string& sql, const std::vector<std::string>& params = {});
    // Runs a whole script (several statements, no parameters) as one
    // implicit transaction, as the loader runs a file.
    void script(const std::string& text);
    // Runs a statement that may be refused; nullopt when it succeeded.
    std::optional<Refusal> attempt(const std::string& sql, const std::vector<std::string>& params = {});

private:
    TestDatabase m_db;
    PGconn* m_conn = nullptr;
};

// The *.sql files of database/<folder> in the source tree, in loading order.
std::vector<std::filesystem::path> sourceSqlFiles(const std::string& folder);
// What scripts/run loads after schema and seed for the demo firm, in its
// order: the reference tables it shares with the information database's
// stand-in (database/info/reference), then database/demo.
std::vector<std::filesystem::path> demoSqlFiles();

// Contents of a file: a path relative to the source tree
// ("database/seed/02_reference.sql") or an absolute one. Throws when it
// cannot be read.
std::string readSourceFile(const std::filesystem::path& path);

} // namespace testsupport
