#pragma once

// The database around one stage of a scenario: the state of the document,
// numbering, stock, cash and audit tables read before and after, and the
// difference between the two compared with the difference the test expects.
// A table the expectation does not name must not change at all.
//
//   testsupport::StageChecker stage(conn, {"partner"});
//   stage.begin();
//   ... the user's actions ...
//   EXPECT_TRUE(stage.end(testsupport::StageExpectation()
//       .added("partner", {{{"nev", "Új Partner Kft."}}})
//       .added("_masterlog", {{{"muvelet", "PARTNER"}}})));

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace testsupport {

// Column name → value as PostgreSQL prints it; NULL is "<null>".
using DbRow = std::map<std::string, std::string>;
// Columns a test names with the values they must have.
using RowMatch = std::map<std::string, std::string>;

// The rows of the watched tables at one moment, each table's rows by their
// primary key (the whole row where a table has none).
class DbState {
public:
    // The tables every stage watches: the counters and their journal, the
    // document headers, lines and text snapshots, stock, cash movements, the
    // audit log and every `_prev_` table; `extra` adds tables of the stage.
    static std::vector<std::string> standardTables(PGconn* conn);
    static DbState read(PGconn* conn, const std::vector<std::string>& extra = {});

    const std::map<std::string, std::map<std::string, DbRow>>& tables() const { return m_tables; }
    // Rows of one table (empty when it is not watched).
    std::vector<DbRow> rows(const std::string& table) const;

private:
    std::map<std::string, std::map<std::string, DbRow>> m_tables;
};

// What a stage is expected to change. Added and removed rows are given one
// RowMatch each, and the stage must add (remove) exactly that many rows,
// each matched by a different one; a changed row is found in the state
// before by `which` and must differ in exactly the columns of `now` (not
// counting the table's ignored columns), which it must hold afterwards.
class StageExpectation {
public:
    StageExpectation& added(const std::string& table, const std::vector<RowMatch>& rows);
    StageExpectation& addedCount(const std::string& table, int count);
    StageExpectation& removed(const std::string& table, const std::vector<RowMatch>& rows);
    StageExpectation& changed(const std::string& table, const RowMatch& which, const RowMatch& now);
    // Changes of these columns alone are no change (times stamped on a row).
    StageExpectation& ignoreColumns(const std::string& table, const std::vector<std::string>& columns);

    struct Change {
        RowMatch which;
        RowMatch now;
    };
    struct Table {
        std::vector<RowMatch> added;
        int addedCount = -1; // -1: as many as `added` lists
        std::vector<RowMatch> removed;
        std::vector<Change> changed;
        std::vector<std::string> ignored;
    };
    const std::map<std::string, Table>& tables() const { return m_tables; }

private:
    std::map<std::string, Table> m_tables;
};

// Compares the two states with the expectation; the failure lists every
// difference that was not expected and every expectation not met.
testing::AssertionResult stageDifference(const DbState& before, const DbState& after,
                                         const StageExpectation& expected);

// begin() reads the state; end() reads it again and compares.
class StageChecker {
public:
    explicit StageChecker(PGconn* conn, std::vector<std::string> extra = {})
        : m_conn(conn)
        , m_extra(std::move(extra))
    {
    }
    void begin() { m_before = DbState::read(m_conn, m_extra); }
    testing::AssertionResult end(const StageExpectation& expected);
    const DbState& before() const { return m_before; }
    const DbState& after() const { return m_after; }

private:
    PGconn* m_conn;
    std::vector<std::string> m_extra;
    DbState m_before;
    DbState m_after;
};

} // namespace testsupport
