#pragma once

#include <optional>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "support/test_database.h"

namespace stocktest {

// The refusal of a statement: SQLSTATE and the constraint the server named.
struct Refusal {
    std::string sqlstate;
    std::string constraint;
};

// A test database of its own with one connection and the document fixtures the stock tests
// need. Values travel as text, with bound parameters.
class StockDb {
public:
    explicit StockDb(const std::string& hint, bool fromTemplate = true);
    ~StockDb();
    StockDb(const StockDb&) = delete;
    StockDb& operator=(const StockDb&) = delete;

    PGconn* conn() const { return m_conn; }
    const testsupport::TestDatabase& database() const { return m_db; }

    // Runs a statement; throws with the server's message when it fails. scalar() gives the first
    // column of the first row ("" when none, "<null>" for NULL).
    std::string scalar(const std::string& sql, const std::vector<std::string>& params = {});
    std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<std::string>& params = {});
    // Runs a statement that may be refused; nullopt when it succeeded.
    std::optional<Refusal> attempt(const std::string& sql, const std::vector<std::string>& params = {});

    // A document header; returns its key.
    int header(int kind, int movementType, int source = 0, int target = 0, const std::string& table = "raktar_mozgas_fej");
    // A document line; returns its key.
    int line(int header, int item, const std::string& quantity, int source, int target,
             const std::string& valueHuf = "0", int mainDocumentOnly = 0, const std::string& table = "raktar_mozgas");
    // Stock on hand of an item in a warehouse, "none" without a stock row.
    std::string stock(int item, int warehouse);
    std::string freeStock(int item, int warehouse);
    // Stock of one serial/lot unit, "none" without a row.
    std::string unitStock(int item, int warehouse, int unit);
    // A serial/lot identifier in the unit register; returns its key.
    int unit(const std::string& identifier);

private:
    testsupport::TestDatabase m_db;
    PGconn* m_conn;
};

} // namespace stocktest
