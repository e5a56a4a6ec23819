/*
 * Runs SQL for tests on a connection to a database of the session's own, and finds and reads the
 * SQL files of the source tree. Statements with parameters go through exec(); rows() and scalar()
 * throw when one fails, while attempt() hands the failure back as a value for tests that expect a
 * refusal.
 */
#include "support/sql_session.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ClearResult>;

// The pointers in values borrow from params, which outlives the synchronous call. Parameters
// travel as text with types left to the server, and none can be NULL, as each comes from a string.
ResultPtr exec(PGconn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    return ResultPtr(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0));
}

// A null result from libpq reads as a fatal error, so it counts as a failure too.
bool succeeded(const PGresult* r)
{
    const auto st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

std::string errorField(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? v : "";
}

} // namespace

SqlSession::SqlSession(const std::string& hint, bool fromTemplate)
    : m_db(hint, fromTemplate), m_conn(m_db.connect())
{
    execScalar(m_conn, "SET client_min_messages = warning");
}

// The connection is closed in the body, before m_db is destroyed.
SqlSession::~SqlSession() { PQfinish(m_conn); }

SqlRows SqlSession::rows(const std::string& sql, const std::vector<std::string>& params)
{
    ResultPtr r = exec(m_conn, sql, params);
    if (!succeeded(r.get()))
        throw std::runtime_error("statement failed: " + std::string(PQresultErrorMessage(r.get())) + "\n" + sql);
    SqlRows out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        SqlRow row;
        // NULL becomes the text <null>, which keeps it apart from an empty string.
        for (int j = 0; j < PQnfields(r.get()); ++j)
            row.push_back(PQgetisnull(r.get(), i, j) ? std::string("<null>") : std::string(PQgetvalue(r.get(), i, j)));
        out.push_back(std::move(row));
    }
    return out;
}

std::string SqlSession::scalar(const std::string& sql, const std::vector<std::string>& params)
{
    const SqlRows r = rows(sql, params);
    // No rows and an empty value both give an empty string; a NULL gives <null>.
    return r.empty() || r.front().empty() ? std::string() : r.front().front();
}

// exec() could not run a text of several statements, as PQexecParams accepts one per call.
void SqlSession::script(const std::string& text) { execScalar(m_conn, text); }

std::optional<Refusal> SqlSession::attempt(const std::string& sql, const std::vector<std::string>& params)
{
    ResultPtr r = exec(m_conn, sql, params);
    if (succeeded(r.get())) return std::nullopt;
    // A duplicate key gives 23505 and the constraint's name; an error tied to no constraint, such
    // as a syntax error, leaves the name empty. A statement that succeeds is not undone here.
    return Refusal{errorField(r.get(), PG_DIAG_SQLSTATE), errorField(r.get(), PG_DIAG_CONSTRAINT_NAME)};
}

std::vector<std::filesystem::path> sourceSqlFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LUMARO_SOURCE_DIR) / "database" / folder))
        if (e.is_regular_file() && e.path().extension() == ".sql") files.push_back(e.path());
    // Directory order is unspecified, so sorting fixes it. Names compare as text: 10_a.sql comes
    // before 2_a.sql.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::filesystem::path> demoSqlFiles()
{
    std::vector<std::filesystem::path> files = sourceSqlFiles("info/reference");
    // Each folder is sorted by itself and the reference files stay in front, whatever the names.
    for (auto& f : sourceSqlFiles("demo")) files.push_back(std::move(f));
    return files;
}

std::string readSourceFile(const std::filesystem::path& path)
{
    const std::filesystem::path full = path.is_absolute() ? path : std::filesystem::path(LUMARO_SOURCE_DIR) / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + full.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
