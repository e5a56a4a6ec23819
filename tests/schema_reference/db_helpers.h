#pragma once

#include <memory>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "support/test_database.h"

namespace schemaref {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// A test's own copy of the template database with one open connection.
class Db {
public:
    explicit Db(const std::string& hint, bool fromTemplate = true);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Runs one statement with bound parameters; NULL comes back as "<null>".
    // Throws std::runtime_error with the server's message on failure.
    Rows query(const std::string& sql, const std::vector<std::string>& params = {});
    // First column of the first row, "" when there is none.
    std::string scalar(const std::string& sql, const std::vector<std::string>& params = {});
    // Runs a whole script (several statements, no parameters) as one transaction.
    void script(const std::string& text);
    // The SQLSTATE of the statement's failure, "" when it succeeded.
    std::string failure(const std::string& sql, const std::vector<std::string>& params = {});

private:
    testsupport::TestDatabase m_db;
    PGconn* m_conn = nullptr;
};

// Contents of a file below the source tree, e.g. "database/seed/02_reference.sql".
std::string sourceFile(const std::string& relative);

} // namespace schemaref
