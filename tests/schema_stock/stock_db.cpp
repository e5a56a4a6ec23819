/*
 * Runs SQL for the stock tests over one libpq connection and inserts the documents and units they
 * work on. exec() sends a statement with text parameters. On top of it rows() turns a failure into
 * an exception, while attempt() hands it back as a Refusal. scalar() and the fixture helpers go
 * through rows(), so a fixture that cannot be written ends the test with the server's message.
 * They share m_conn, which lives from constructor to destructor.
 */
#include "stock_db.h"

#include <memory>
#include <stdexcept>

namespace stocktest {

namespace {

struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ClearResult>;

// The pointers borrow from params, which outlives this synchronous call. No types are given, so
// the server infers them, and the final 0 asks for text results. An empty string arrives as an
// empty string: no parameter can be NULL here.
ResultPtr exec(PGconn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    return ResultPtr(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0));
}

// Rows make PGRES_TUPLES_OK, even zero of them; a plain INSERT gives PGRES_COMMAND_OK. libpq
// reports a null result as a fatal error, so that counts as failed too.
bool succeeded(const PGresult* r)
{
    const auto st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

// libpq returns null for a field the error lacks, such as the constraint name of a syntax error,
// and a std::string must not be built from null.
std::string field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? v : "";
}

} // namespace

// m_db is declared before m_conn, so the database exists when connect() is called.
StockDb::StockDb(const std::string& hint, bool fromTemplate)
    : m_db(hint, fromTemplate), m_conn(m_db.connect())
{
    testsupport::execScalar(m_conn, "SET client_min_messages = warning");
}

// This body runs before m_db is destroyed, so the session is closed by then; PostgreSQL will not
// drop a database that still has one.
StockDb::~StockDb() { PQfinish(m_conn); }

std::vector<std::vector<std::string>> StockDb::rows(const std::string& sql, const std::vector<std::string>& params)
{
    ResultPtr r = exec(m_conn, sql, params);
    if (!succeeded(r.get()))
        throw std::runtime_error("statement failed: " + std::string(PQresultErrorMessage(r.get())) + "\n" + sql);
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        std::vector<std::string> row;
        // PQgetvalue gives "" for NULL as well, so only PQgetisnull can tell the two apart.
        for (int j = 0; j < PQnfields(r.get()); ++j)
            row.push_back(PQgetisnull(r.get(), i, j) ? "<null>" : PQgetvalue(r.get(), i, j));
        out.push_back(std::move(row));
    }
    return out;
}

std::string StockDb::scalar(const std::string& sql, const std::vector<std::string>& params)
{
    const auto r = rows(sql, params);
    return r.empty() || r.front().empty() ? std::string() : r.front().front();
}

std::optional<Refusal> StockDb::attempt(const std::string& sql, const std::vector<std::string>& params)
{
    ResultPtr r = exec(m_conn, sql, params);
    if (succeeded(r.get())) return std::nullopt;
    return Refusal{field(r.get(), PG_DIAG_SQLSTATE), field(r.get(), PG_DIAG_CONSTRAINT_NAME)};
}

int StockDb::header(int kind, int movementType, int source, int target, const std::string& table)
{
    // A table name cannot be a bound parameter, so it is joined into the text.
    return std::stoi(scalar("INSERT INTO " + table
                                + " (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, datum, ido)"
                                  " VALUES ($1, $2, $3, $4, current_date, localtime) RETURNING kod",
                            {std::to_string(kind), std::to_string(movementType), std::to_string(source),
                             std::to_string(target)}));
}

int StockDb::line(int header, int item, const std::string& quantity, int source, int target,
                  const std::string& valueHuf, int mainDocumentOnly, const std::string& table)
{
    return std::stoi(scalar("INSERT INTO " + table
                                + " (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, netto_osszeg_huf,"
                                  " csak_fobizonylat_tetel) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING kod",
                            {std::to_string(header), std::to_string(item), quantity, std::to_string(source),
                             std::to_string(target), valueHuf, std::to_string(mainDocumentOnly)}));
}

std::string StockDb::stock(int item, int warehouse)
{
    // trim_scale drops trailing zeros, so 5.0000 reads "5". A missing row gives "none", a NULL
    // column "<null>".
    const auto r = rows("SELECT trim_scale(keszlet) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2",
                        {std::to_string(item), std::to_string(warehouse)});
    return r.empty() ? "none" : r.front().front();
}

std::string StockDb::freeStock(int item, int warehouse)
{
    const auto r = rows("SELECT trim_scale(szabad) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2",
                        {std::to_string(item), std::to_string(warehouse)});
    return r.empty() ? "none" : r.front().front();
}

std::string StockDb::unitStock(int item, int warehouse, int unit)
{
    const auto r = rows("SELECT trim_scale(mennyiseg) FROM tetel_raktar_egyedi"
                        " WHERE tetel_kod = $1 AND raktar_kod = $2 AND egyedi_azonosito_kod = $3",
                        {std::to_string(item), std::to_string(warehouse), std::to_string(unit)});
    return r.empty() ? "none" : r.front().front();
}

int StockDb::unit(const std::string& identifier)
{
    return std::stoi(scalar("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) RETURNING kod", {identifier}));
}

} // namespace stocktest
