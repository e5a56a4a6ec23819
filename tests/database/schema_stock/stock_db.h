#pragma once

#include <optional>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "support/sql_session.h"

namespace stocktest {

using Refusal = testsupport::Refusal;

// A test database of its own with one connection and the document fixtures the stock tests
// need. Values travel as text, with bound parameters.
class StockDb : public testsupport::SqlSession {
public:
    using SqlSession::SqlSession;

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
};

} // namespace stocktest
