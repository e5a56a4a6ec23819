#pragma once

#include <string>
#include <vector>

#include "support/sql_session.h"

namespace schemaref {

using Row = testsupport::SqlRow;
using Rows = testsupport::SqlRows;

// A test's own copy of the template database with one open connection.
class Db : public testsupport::SqlSession {
public:
    using SqlSession::SqlSession;

    // Runs one statement with bound parameters; NULL comes back as "<null>".
    Rows query(const std::string& sql, const std::vector<std::string>& params = {}) { return rows(sql, params); }
    // The SQLSTATE of the statement's failure, "" when it succeeded.
    std::string failure(const std::string& sql, const std::vector<std::string>& params = {})
    {
        const auto r = attempt(sql, params);
        if (!r) return "";
        return r->sqlstate.empty() ? "?" : r->sqlstate;
    }
};

// Contents of a file below the source tree, e.g. "database/seed/02_reference.sql".
inline std::string sourceFile(const std::string& relative) { return testsupport::readSourceFile(relative); }

} // namespace schemaref
