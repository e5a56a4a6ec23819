/*
 * Reads the watched tables into maps of text rows and compares two such readings with the changes
 * a test lists. DbState::read fills the maps within one transaction, StageExpectation gathers the
 * expectations table by table, and stageDifference sorts the rows into added, removed and changed
 * by their key and checks each group. Rows are compared as the text the server prints, so no
 * column types are involved. StageChecker::end takes the second reading and needs begin() to have
 * taken the first.
 */
#include "support/stage_checker.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Sends one statement with its parameters bound as text, the server inferring their types. The
// pointers in values refer to the strings of params, which outlive the call. The result is owned
// before its status is checked, so the throw frees it too.
Result run(PGconn* conn, const std::string& sql, const std::vector<std::string>& params = {})
{
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    Result r(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                          nullptr, 0),
             &PQclear);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK && PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error("stage checker: " + sql + ": " + PQerrorMessage(conn));
    return r;
}

// Quoting keeps upper case and special characters in a name, both in SQL text and when the name is
// cast to regclass. libpq allocates the buffer, so it is copied and given back with PQfreemem.
std::string quoted(PGconn* conn, const std::string& name)
{
    char* q = PQescapeIdentifier(conn, name.c_str(), name.size());
    if (!q) throw std::runtime_error("stage checker: bad table name " + name);
    std::string s(q);
    PQfreemem(q);
    return s;
}

// Columns come out in the map's sorted order, so equal rows give equal text. DbState::read relies
// on this when it uses the text as a key.
std::string show(const DbRow& row)
{
    std::ostringstream o;
    o << '{';
    bool first = true;
    for (const auto& [k, v] : row) {
        o << (first ? "" : ", ") << k << '=' << v;
        first = false;
    }
    o << '}';
    return o.str();
}

// Columns that m does not name are not looked at, so an empty m matches any row.
bool matches(const DbRow& row, const RowMatch& m)
{
    for (const auto& [k, v] : m) {
        const auto it = row.find(k);
        if (it == row.end() || it->second != v) return false;
    }
    return true;
}

// Columns whose values differ, leaving out the ignored ones.
std::set<std::string> differing(const DbRow& a, const DbRow& b, const std::vector<std::string>& ignored)
{
    // A column that only one of the rows has counts as differing; the second loop finds those
    // missing from a.
    std::set<std::string> out;
    for (const auto& [k, v] : a) {
        if (std::find(ignored.begin(), ignored.end(), k) != ignored.end()) continue;
        const auto it = b.find(k);
        if (it == b.end() || it->second != v) out.insert(k);
    }
    for (const auto& [k, v] : b)
        if (!a.count(k) && std::find(ignored.begin(), ignored.end(), k) == ignored.end()) out.insert(k);
    return out;
}

// Pairs each expected row with a different actual row, the most specific
// expectations first; what is left over on either side is reported.
void pairRows(const std::string& table, const char* what, std::vector<DbRow> actual, std::vector<RowMatch> expected,
              int count, std::ostringstream& faults)
{
    if (count < 0) count = static_cast<int>(expected.size());
    if (static_cast<int>(actual.size()) != count)
        faults << table << ": " << actual.size() << " rows " << what << ", expected " << count << '\n';
    // Rows are taken greedily, so order matters. With rows {a=1,b=2} and {a=1,b=3}, expecting
    // {a=1} first would use up the first row and leave {a=1,b=2} unmatched.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const RowMatch& a, const RowMatch& b) { return a.size() > b.size(); });
    std::vector<bool> used(actual.size(), false);
    for (const RowMatch& m : expected) {
        bool found = false;
        for (size_t i = 0; i < actual.size() && !found; ++i) {
            if (used[i] || !matches(actual[i], m)) continue;
            used[i] = found = true;
        }
        if (!found) faults << table << ": no row " << what << " like " << show(m) << '\n';
    }
    // Leftover rows are listed only beside a fault. With addedCount 5, two listed rows that match
    // and five added rows, the other three pass silently.
    if (static_cast<int>(actual.size()) != count || !faults.str().empty())
        for (size_t i = 0; i < actual.size(); ++i)
            if (!used[i]) faults << table << ": " << what << ' ' << show(actual[i]) << '\n';
}

} // namespace

std::vector<std::string> DbState::standardTables(PGconn* conn)
{
    std::vector<std::string> t = {"szszb_max",          "szszb",           "raktar_mozgas_fej", "raktar_mozgas",
                                  "bizonylatszoveg_fej", "bizonylatszoveg", "tetel_raktar",      "penzeszkoz_iktato",
                                  "_masterlog"};
    // The backslashes make LIKE take the underscores literally; a bare one would match any
    // character.
    const Result r = run(conn, "SELECT tablename FROM pg_tables WHERE schemaname = 'public' "
                               "AND tablename LIKE '\\_prev\\_%' ORDER BY tablename");
    for (int i = 0; i < PQntuples(r.get()); ++i) t.emplace_back(PQgetvalue(r.get(), i, 0));
    return t;
}

// Issues its own BEGIN and COMMIT, so conn must not already be in a transaction.
DbState DbState::read(PGconn* conn, const std::vector<std::string>& extra)
{
    std::vector<std::string> names = standardTables(conn);
    // A table read twice would store each row again under a "#2" key, hence the check for
    // duplicates.
    for (const auto& e : extra)
        if (std::find(names.begin(), names.end(), e) == names.end()) names.push_back(e);
    DbState s;
    // One snapshot for all tables, so a stage is read as one moment.
    run(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        for (const auto& name : names) {
            // Gives the primary key's columns in index order, or no rows when the table has no
            // primary key.
            const Result pk = run(conn,
                                  "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                  "AND a.attnum = ANY (i.indkey::int2[]) WHERE i.indrelid = $1::regclass "
                                  "AND i.indisprimary ORDER BY array_position(i.indkey::int2[], a.attnum)",
                                  {quoted(conn, name)});
            std::vector<std::string> key;
            for (int i = 0; i < PQntuples(pk.get()); ++i) key.emplace_back(PQgetvalue(pk.get(), i, 0));
            const Result r = run(conn, "SELECT * FROM " + quoted(conn, name));
            // Creates the entry even for a table without rows, which keeps an empty table distinct
            // from an unwatched one.
            auto& rows = s.m_tables[name];
            for (int i = 0; i < PQntuples(r.get()); ++i) {
                DbRow row;
                for (int c = 0; c < PQnfields(r.get()); ++c)
                    row[PQfname(r.get(), c)] = PQgetisnull(r.get(), i, c) ? "<null>" : PQgetvalue(r.get(), i, c);
                // The separator ends each key value, so ("1", "23") and ("12", "3") stay apart. A
                // keyless row is its own key, so changing it shows up as one row removed and one
                // added.
                std::string k;
                if (key.empty()) k = show(row);
                else
                    for (const auto& col : key) k += row[col] + '\x1f';
                // Rows without a key may repeat.
                std::string unique = k;
                // Three identical rows get the keys k, k#2 and k#3, so a change in their number is
                // noticed.
                for (int n = 2; rows.count(unique); ++n) unique = k + '#' + std::to_string(n);
                rows.emplace(unique, std::move(row));
            }
        }
    } catch (...) {
        // Ends the transaction so the connection stays usable. It bypasses run(), whose own
        // exception would replace the one being handled.
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
    run(conn, "COMMIT");
    return s;
}

// Rows come in the text order of their keys, so key 10 precedes key 9.
std::vector<DbRow> DbState::rows(const std::string& table) const
{
    std::vector<DbRow> out;
    const auto it = m_tables.find(table);
    if (it != m_tables.end())
        for (const auto& [k, row] : it->second) out.push_back(row);
    return out;
}

// Repeated calls for one table add up.
StageExpectation& StageExpectation::added(const std::string& table, const std::vector<RowMatch>& rows)
{
    auto& t = m_tables[table];
    t.added.insert(t.added.end(), rows.begin(), rows.end());
    return *this;
}

// Replaces the number of rows expected, which otherwise is the number listed through added().
StageExpectation& StageExpectation::addedCount(const std::string& table, int count)
{
    m_tables[table].addedCount = count;
    return *this;
}

StageExpectation& StageExpectation::removed(const std::string& table, const std::vector<RowMatch>& rows)
{
    auto& t = m_tables[table];
    t.removed.insert(t.removed.end(), rows.begin(), rows.end());
    return *this;
}

StageExpectation& StageExpectation::changed(const std::string& table, const RowMatch& which, const RowMatch& now)
{
    m_tables[table].changed.push_back({which, now});
    return *this;
}

// Affects only the comparison of rows present in both states, not added or removed ones.
StageExpectation& StageExpectation::ignoreColumns(const std::string& table, const std::vector<std::string>& columns)
{
    auto& t = m_tables[table];
    t.ignored.insert(t.ignored.end(), columns.begin(), columns.end());
    return *this;
}

// A table without an expectation is checked against the empty one, so any change in it is a fault.
// A table absent from before counts as having been empty.
testing::AssertionResult stageDifference(const DbState& before, const DbState& after, const StageExpectation& expected)
{
    std::ostringstream faults;
    static const StageExpectation::Table none;
    for (const auto& [name, tb] : expected.tables())
        if (!after.tables().count(name)) faults << name << ": expected but not watched\n";
    for (const auto& [name, rowsAfter] : after.tables()) {
        const auto bt = before.tables().find(name);
        static const std::map<std::string, DbRow> empty;
        const auto& rowsBefore = bt == before.tables().end() ? empty : bt->second;
        const auto et = expected.tables().find(name);
        const StageExpectation::Table& exp = et == expected.tables().end() ? none : et->second;

        std::vector<DbRow> added, removed;
        std::vector<std::pair<DbRow, DbRow>> changed;
        // Rows are paired by key alone, so a row whose primary key changed counts as removed and
        // added.
        for (const auto& [k, row] : rowsAfter) {
            const auto it = rowsBefore.find(k);
            if (it == rowsBefore.end()) added.push_back(row);
            else if (!differing(it->second, row, exp.ignored).empty()) changed.emplace_back(it->second, row);
        }
        for (const auto& [k, row] : rowsBefore)
            if (!rowsAfter.count(k)) removed.push_back(row);

        // Each table has its own stream because pairRows lists leftovers once its stream holds a
        // fault; an earlier table's fault must not trigger that.
        std::ostringstream tf;
        pairRows(name, "added", added, exp.added, exp.addedCount, tf);
        pairRows(name, "removed", removed, exp.removed, -1, tf);
        std::vector<bool> used(changed.size(), false);
        // Takes the first unclaimed row that fits which, in the order the test gave, without
        // sorting by specificity. The row is claimed even when its new values are wrong, so it is
        // reported once.
        for (const auto& c : exp.changed) {
            bool found = false;
            for (size_t i = 0; i < changed.size() && !found; ++i) {
                if (used[i] || !matches(changed[i].first, c.which)) continue;
                used[i] = found = true;
                // The changed columns must equal those in now: if now names a and b but c changed
                // too, {a,b,c} differs from {a,b} and fails. Naming an unchanged or ignored column
                // fails as well.
                std::set<std::string> want;
                for (const auto& [k, v] : c.now) want.insert(k);
                if (!matches(changed[i].second, c.now) || differing(changed[i].first, changed[i].second, exp.ignored) != want)
                    tf << name << ": " << show(c.which) << " became " << show(changed[i].second) << " (was "
                       << show(changed[i].first) << "), expected " << show(c.now) << '\n';
            }
            if (!found) tf << name << ": no changed row like " << show(c.which) << '\n';
        }
        for (size_t i = 0; i < changed.size(); ++i)
            if (!used[i])
                tf << name << ": changed " << show(changed[i].first) << " -> " << show(changed[i].second) << '\n';
        faults << tf.str();
    }
    if (faults.str().empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the stage changed the database otherwise than expected:\n" << faults.str();
}

// The first reading stays in place, so a further stage needs begin() again.
testing::AssertionResult StageChecker::end(const StageExpectation& expected)
{
    m_after = DbState::read(m_conn, m_extra);
    return stageDifference(m_before, m_after, expected);
}

} // namespace testsupport
