/*
 * Gives tests a database connection whose results come back as text. Parameterised statements
 * share one path through libpq and then part ways: query() throws when a statement fails, while
 * failure() treats the failure as the answer and returns its code. Files of the source tree can be
 * read as well, and a missing one throws.
 */
#include "db_helpers.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace schemaref {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

Result run(PGconn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    // These pointers borrow from params, which must stay alive and unchanged until the call
    // returns.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.c_str());
    return Result(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0));
}

bool ok(const Result& r)
{
    const auto st = PQresultStatus(r.get());
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

} // namespace

Db::Db(const std::string& hint, bool fromTemplate)
    : m_db(hint, fromTemplate), m_conn(m_db.connect())
{
    testsupport::execScalar(m_conn, "SET client_min_messages = warning");
}

// The connection closes here, before the m_db member is destroyed after this body.
Db::~Db() { PQfinish(m_conn); }

Rows Db::query(const std::string& sql, const std::vector<std::string>& params)
{
    Result r = run(m_conn, sql, params);
    if (!ok(r)) throw std::runtime_error("statement failed: " + std::string(PQresultErrorMessage(r.get())) + "\n" + sql);
    Rows out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Row row;
        // SQL NULL becomes "<null>", which keeps it apart from an empty string.
        for (int j = 0; j < PQnfields(r.get()); ++j)
            row.push_back(PQgetisnull(r.get(), i, j) ? std::string("<null>") : std::string(PQgetvalue(r.get(), i, j)));
        out.push_back(std::move(row));
    }
    return out;
}

std::string Db::scalar(const std::string& sql, const std::vector<std::string>& params)
{
    // An empty result means either no row or an empty value.
    const Rows r = query(sql, params);
    return r.empty() || r.front().empty() ? std::string() : r.front().front();
}

void Db::script(const std::string& text)
{
    // A multi-statement simple query runs as one implicit transaction.
    testsupport::execScalar(m_conn, text);
}

std::string Db::failure(const std::string& sql, const std::vector<std::string>& params)
{
    Result r = run(m_conn, sql, params);
    // Success gives an empty string, and the statement has then really run. A duplicate key gives
    // 23505; "?" covers errors without a code, such as a lost connection.
    if (ok(r)) return "";
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    return state ? state : "?";
}

std::string sourceFile(const std::string& relative)
{
    const std::string path = std::string(LUMARO_SOURCE_DIR) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace schemaref
