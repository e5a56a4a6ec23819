// The plans the server runs for statements as this layer sends them, taken
// from the server's own account of each run (auto_explain, sent back to the
// session as a notice), against what it plans for the same text sent bare.
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "db_fixture.h"
#include "platform/db/plan_scopes.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

using platform::db::planDependsOnValues;

namespace {

class PlanTest : public dbtest::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        PGconn* c = s_db->connect();
        testsupport::execScalar(c, "CREATE TABLE nevek (kod serial PRIMARY KEY, nev text NOT NULL)");
        testsupport::execScalar(c, "INSERT INTO nevek (nev) SELECT (ARRAY['Kovács','Nagy','Tóth','Szabó'])[1 + g % 4]"
                                   " || ' ' || g FROM generate_series(1, 100000) g");
        testsupport::execScalar(c, "CREATE INDEX nevek_nev ON nevek (nev text_pattern_ops)");
        testsupport::execScalar(c, "ANALYZE nevek");
        PQfinish(c);
    }

    void SetUp() override
    {
        DbTest::SetUp();
        PQsetNoticeProcessor(conn->handle(), &PlanTest::keep, &m_notices);
        conn->exec(QStringLiteral("LOAD 'auto_explain'"));
        conn->exec(QStringLiteral("SET auto_explain.log_min_duration = 0"));
        conn->exec(QStringLiteral("SET auto_explain.log_level = notice"));
        conn->exec(QStringLiteral("SET client_min_messages = notice"));
    }

    // Settings under which the server plans a count over the table in
    // parallel, for both sessions.
    static constexpr const char* kParallel[] = {"SET parallel_setup_cost = 0", "SET parallel_tuple_cost = 0",
                                                "SET min_parallel_table_scan_size = 0",
                                                "SET max_parallel_workers_per_gather = 2"};

    // The plan the server ran for the last statement.
    std::string lastPlan() const { return m_notices.empty() ? std::string() : m_notices.back(); }

    std::string barePlan(const std::string& sql, const std::vector<std::string>& settings, const char* value)
    {
        PGconn* c = s_db->connect();
        for (const std::string& s : settings) testsupport::execScalar(c, s);
        const std::string explain = "EXPLAIN " + sql;
        const char* values[] = {value};
        PGresult* r = PQexecParams(c, explain.c_str(), value ? 1 : 0, nullptr, value ? values : nullptr, nullptr,
                                   nullptr, 0);
        std::string plan;
        for (int i = 0; i < PQntuples(r); ++i) plan += std::string(PQgetvalue(r, i, 0)) + '\n';
        PQclear(r);
        PQfinish(c);
        return plan;
    }

private:
    static void keep(void* into, const char* message)
    {
        static_cast<std::vector<std::string>*>(into)->push_back(message);
    }
    std::vector<std::string> m_notices;
};

TEST(PlanSensitivity, TableOfStatements)
{
    struct Case {
        const char* sql;
        bool sensitive;
    };
    const Case cases[] = {
        {"SELECT kod FROM partner WHERE upper(nev) LIKE upper($1)", true},
        {"SELECT kod FROM partner WHERE nev ilike $1", true},
        {"SELECT kod FROM partner WHERE nev SIMILAR TO $1", true},
        {"SELECT kod FROM partner WHERE nev ~* $1", true},
        {"SELECT kod FROM bizonylat WHERE kelte >= $1 AND kelte <= $2", true},
        {"SELECT kod FROM bizonylat WHERE kelte BETWEEN $1::date AND $2::date", true},
        {"SELECT kod FROM bizonylat WHERE kelte<$1", true},
        {"SELECT * FROM tetel WHERE kod = $1::integer", false},
        {"SELECT * FROM tetel WHERE kod <> $1 AND nev = $2", false},
        {"UPDATE tetel SET ar = $2 WHERE kod = $1 RETURNING ar", false},
        {"INSERT INTO t (a, b) VALUES ($1, $2) RETURNING a", false},
        {"SELECT count(*) FROM partner WHERE nev LIKE 'K%'", false},          // no value to wait for
        {"SELECT kod FROM partner WHERE nev = $1 AND megj = 'a < b'", false}, // inside a string
        {"SELECT kod FROM partner WHERE nev = $1 -- like the others", false},  // inside a comment
        {"SELECT \"a<b\" FROM t WHERE kod = $1", false},                       // a quoted name
        {"SELECT data->>'x' FROM t WHERE kod = $1", false},
        {"SELECT $1::text::date", false},
        {"SELECT kod FROM bizonylat WHERE CAST($1 AS date) <= kelte", true},
        {"SELECT kod FROM partner WHERE upper(nev) LIKE upper(CAST(:nev AS text)) AND kod <> 0", false}, // not bound yet
        {"UPDATE m SET szam = m.szam + 1 WHERE m.fajta = $1 AND m.szam > 0 AND m.szam < 9999999", false},
        {"SELECT kod FROM t WHERE (a = $1 OR b = $2) AND c > 0", false},
        {"SELECT kod FROM t WHERE c > (SELECT max(x) FROM u WHERE y = $1)", true},
        // An operator ends where a comment begins, as the server reads it.
        {"SELECT kod FROM t WHERE b <-- the bound\n $1", true},
        {"SELECT kod FROM t WHERE b =/* not < */ $1", false},
        {"SELECT kod FROM t WHERE nev LIKE $$K%$$ AND kod = $1", false}, // a dollar-quoted pattern
        {"SELECT kod FROM t WHERE d::date >= $1::date", true},
        {"SELECT kod FROM t WHERE nev LIKE E'a\\' < $1' AND kod = $1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(planDependsOnValues(QByteArray(c.sql)), c.sensitive) << c.sql;
}

// The marks the binder and the null inliner see: "$n" as number, ":name"
// as name, in text order; nothing inside strings, quoted names, comments
// (nested too) or dollar quotes, and no name after a "::" cast or inside a
// word.
TEST(ParameterMarks, TableOfTexts)
{
    struct Case {
        const char* sql;
        const char* marks;
    };
    const Case cases[] = {
        {"SELECT $1, $12 FROM t WHERE a = :Kod", "$1 $12 :Kod"},
        {"SELECT 'x $1 :a', 'it''s $2', \"q $3 :b\" FROM t", ""},
        {"SELECT E'\\' $1 :a', $2", "$2"},
        {"SELECT $tag$ $1 :a $tag$, $$ $2 $$, :c", ":c"},
        {"SELECT 1 -- $1 :a\n, /* $2 /* :b */ $3 */ $4", "$4"},
        {"SELECT x::text, :a::int, $1::integer, y ::date", ":a $1"},
        {"SELECT a$1, b:c, 5:d", ""},
        {"SELECT x <-- $1\n, $2", "$2"},
        {"SELECT :név, $9999999", ":név $1000000"},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const platform::db::ParameterMark& m : platform::db::parameterMarks(QByteArray(c.sql)))
            got << (m.number ? QStringLiteral("$%1").arg(m.number) : QStringLiteral(":") + QString::fromUtf8(m.name));
        EXPECT_EQ(got.join(u' ').toStdString(), c.marks) << c.sql;
    }
    // Where a mark is: its first byte and its length, for the rewriters.
    const auto marks = platform::db::parameterMarks("WHERE a = :kod AND b = $10");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].offset, 10);
    EXPECT_EQ(marks[0].length, 4);
    EXPECT_EQ(marks[1].offset, 23);
    EXPECT_EQ(marks[1].length, 3);
}

// After five runs the server may settle on a plan made without the value;
// for a name prefix that plan cannot use the index. A list first opened
// without a filter (every name matches) and then searched by a prefix must
// still find the index.
TEST_F(PlanTest, LikePrefixUsesTheIndexOnTheSeventhRun)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM nevek WHERE nev LIKE $1");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(conn->execPrepared(sql, {QStringLiteral("%")}).asInteger(0, 0), 100000);
    EXPECT_EQ(conn->execPrepared(sql, {QStringLiteral("Kovács 12%")}).asInteger(0, 0),
              std::stoi(scalar("SELECT count(*) FROM nevek WHERE nev LIKE 'Kovács 12%'")));
    const std::string plan = lastPlan();
    EXPECT_NE(plan.find("nevek_nev"), std::string::npos) << plan;
    EXPECT_NE(plan.find("Index Cond: ((nev ~>=~ 'Kovács 12'::text)"), std::string::npos) << plan;
    // The small statements of a save stay kept by the session.
    conn->execPrepared(QStringLiteral("SELECT nev FROM nevek WHERE kod = $1"), {1});
    EXPECT_EQ(conn->preparedCount(), 1);
}

// A reader that vouches for its ranges (KeepPlans) has its range statements
// kept by the session; every other caller of the same text, and the reader
// once its scope is over, still has it planned with the values.
TEST_F(PlanTest, KeepPlansKeepsRangeStatementsOnlyWhileItLives)
{
    const QString range = QStringLiteral("SELECT count(*) FROM nevek WHERE kod = $1 AND nev >= $2");
    const auto run = [&] { EXPECT_EQ(conn->execPrepared(range, {5, QStringLiteral("A")}).asInteger(0, 0), 1); };
    run();
    EXPECT_EQ(conn->preparedCount(), 0);
    {
        const platform::db::KeepPlans outer;
        {
            const platform::db::KeepPlans inner;
        }
        // An ended inner scope leaves the outer one in force; after five
        // runs the server settles on the kept plan made without the values.
        for (int i = 0; i < 7; ++i) run();
        EXPECT_EQ(conn->preparedCount(), 1);
        EXPECT_NE(lastPlan().find("(nev >= $2)"), std::string::npos) << lastPlan();
    }
    run();
    EXPECT_EQ(lastPlan().find("$2)"), std::string::npos) << lastPlan(); // planned with the values again
    EXPECT_NE(lastPlan().find("'A'"), std::string::npos) << lastPlan();
    EXPECT_EQ(conn->preparedCount(), 1);
}

// Reads sent together under FreshPlans are planned with their values, as
// exec() plans a dataset's read: none is kept by the session, however often
// the same texts come, whether the batch goes in one exchange or (a single
// statement) on its own; without the scope the batch keeps them.
TEST_F(PlanTest, ReadBatchUnderFreshPlansKeepsNothing)
{
    const std::vector<platform::db::BatchStatement> ketto = {
        {QByteArrayLiteral("SELECT count(*) FROM nevek WHERE kod = $1"), {5}},
        {QByteArrayLiteral("SELECT nev FROM nevek WHERE kod = $1"), {6}}};
    const std::vector<platform::db::BatchStatement> egy = {{QByteArrayLiteral("SELECT kod FROM nevek WHERE kod = $1"), {7}}};
    {
        const platform::db::FreshPlans fresh;
        for (int i = 0; i < 7; ++i) {
            const std::vector<platform::db::Result> r = conn->execReadBatch(ketto);
            ASSERT_EQ(r.size(), 2u);
            EXPECT_EQ(r[0].asInteger(0, 0), 1);
            EXPECT_EQ(r[1].asString(0, 0).toStdString(), scalar("SELECT nev FROM nevek WHERE kod = 6"));
            EXPECT_EQ(conn->execReadBatch(egy)[0].asInteger(0, 0), 7);
        }
        EXPECT_EQ(conn->preparedCount(), 0);
        EXPECT_NE(lastPlan().find("= 7"), std::string::npos) << lastPlan(); // planned with the value
    }
    conn->execReadBatch(ketto);
    conn->execReadBatch(egy);
    EXPECT_EQ(conn->preparedCount(), 3);
}

// A whole result is read in one go, so the server may run it in parallel
// exactly where it would for the same statement sent by another client.
TEST_F(PlanTest, WholeResultReadIsPlannedAsTheBareStatement)
{
    for (const char* s : kParallel) conn->exec(QString::fromLatin1(s));
    const std::string sql = "SELECT count(*) FROM nevek WHERE kod > 10";
    const std::string bare = barePlan(sql, {std::begin(kParallel), std::end(kParallel)}, nullptr);
    ASSERT_NE(bare.find("Gather"), std::string::npos) << bare;

    const QString text = QString::fromStdString(sql);
    EXPECT_EQ(conn->exec(text).asInteger(0, 0), 99990);
    EXPECT_NE(lastPlan().find("Workers Planned:"), std::string::npos) << lastPlan();
    for (int i = 0; i < 7; ++i) conn->execPrepared(text);
    EXPECT_NE(lastPlan().find("Workers Planned:"), std::string::npos) << lastPlan();

    platform::db::Query q(conn.get());
    q.sql().setText(QStringLiteral("SELECT kod FROM nevek WHERE nev LIKE :nev"));
    q.setParam(QStringLiteral("nev"), QStringLiteral("Nagy%"));
    q.open();
    EXPECT_EQ(q.recordCount(), 25000);
    const std::string listBare = barePlan("SELECT kod FROM nevek WHERE nev LIKE $1",
                                          {std::begin(kParallel), std::end(kParallel)}, "Nagy%");
    ASSERT_NE(listBare.find("Gather"), std::string::npos) << listBare;
    EXPECT_NE(lastPlan().find("Workers Planned:"), std::string::npos) << lastPlan();
}

} // namespace
