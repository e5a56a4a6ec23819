/*
 * Runs Connection, Result, Transaction, Savepoint and Query against a live PostgreSQL server.
 * Values travel as bound parameters into exec() or execPrepared() and are read back through the
 * typed getters of Result, while failures arrive as DbError. Work under test goes through the
 * fixture's conn; scalar() sees only what has been committed, so the tests use it to judge what
 * other sessions would see. Several tests change the state of that session, such as its time zone,
 * autocommit or prepared statements, and depend on the order of their steps.
 */
#include <functional>
#include <vector>

#include <QtCore/QDate>

#include "db_fixture.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace platform::db;
using platform::Decimal;

namespace {

// Gives the tests here their own suite name; the session and helpers come from the base fixture.
class ConnectionTest : public dbtest::DbTest {};

TEST_F(ConnectionTest, BoundValuesComeBackTyped)
{
    const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    // The length is given because the data holds a zero byte: taken as a C string it would end
    // after "a", one byte instead of five.
    const QByteArray bytes("a\0b'\\", 5);
    // The casts fix the type of each result column, which decides the FieldType seen below. The
    // empty QVariant is sent as NULL.
    const Result r = conn->exec(
        QStringLiteral("SELECT $1::text, $2::int, $3::bigint, $4::numeric(18,4), $5::date, $6::timestamp, "
                       "$7::time, $8::bool, $9::bytea, $10::text, $11::numeric"),
        QVariantList{QStringLiteral("őűŐŰ árvíztűrő"), 42, qlonglong(9000000000LL),
         dbtest::decv("-12345678901234.5678"), QDate(2024, 1, 31), ts,
         QTime(7, 5, 0), true, bytes, QVariant(), dbtest::decv("0.1")});
    // Stops the test here if there is no row, since the reads below all use row 0.
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asString(0, 0), QStringLiteral("őűŐŰ árvíztűrő"));
    EXPECT_EQ(r.columnType(1), FieldType::Integer);
    EXPECT_EQ(r.asInteger(0, 1), 42);
    // Nine billion does not fit in 32 bits, so a narrowed value would show up here.
    EXPECT_EQ(r.asInteger(0, 2), 9000000000LL);
    EXPECT_EQ(r.columnType(3), FieldType::Decimal);
    // All 18 digits of numeric(18,4) are in use, more than a double can be relied on to keep, so a
    // detour through floating point would be noticed.
    EXPECT_EQ(r.asDecimal(0, 3).toString(4), QStringLiteral("-12345678901234.5678"));
    EXPECT_EQ(r.asDate(0, 4), QDate(2024, 1, 31));
    EXPECT_EQ(r.asDateTime(0, 5), ts);
    EXPECT_EQ(r.asTime(0, 6), QTime(7, 5, 0));
    EXPECT_TRUE(r.asBool(0, 7));
    EXPECT_EQ(r.asBytes(0, 8), bytes);
    EXPECT_TRUE(r.isNull(0, 9));
    EXPECT_FALSE(r.value(0, 9).isValid());
    EXPECT_EQ(r.asDecimal(0, 10), dbtest::dec("0.1"));
}

TEST_F(ConnectionTest, TypedGettersReadEveryKindOfColumnAlikeAndNullsAsEmpty)
{
    // Each getter on a column of its own kind and on the other kinds, nulls
    // of every kind included.
    const Result r = conn->exec(QStringLiteral(
        "SELECT 7::int, 2.50::numeric, '12,5'::text, 3.0::numeric, true, 'x'::varchar(3), "
        "NULL::int, NULL::numeric, NULL::text, '-0'::numeric, '9000000000'::text"));
    EXPECT_EQ(r.asString(0, 0), QStringLiteral("7"));
    EXPECT_EQ(r.asDecimal(0, 0), dbtest::dec("7"));
    // Trailing zeros of a numeric are dropped in its text: 2.50 reads as "2.5".
    EXPECT_EQ(r.asString(0, 1), QStringLiteral("2.5"));
    EXPECT_EQ(r.asDecimal(0, 1), dbtest::dec("2.5"));
    // A fraction is refused rather than rounded; 3.0 in column 3 has none left to lose and reads
    // as 3.
    EXPECT_THROW(r.asInteger(0, 1), DbError);
    // Text with a decimal comma is accepted as a number: '12,5' gives 12.5.
    EXPECT_EQ(r.asDecimal(0, 2), dbtest::dec("12.5"));
    EXPECT_THROW(r.asInteger(0, 2), DbError);
    EXPECT_EQ(r.asInteger(0, 3), 3);
    EXPECT_EQ(r.asString(0, 4), QStringLiteral("True"));
    EXPECT_EQ(r.asString(0, 5), QStringLiteral("x"));
    // Columns 6 to 8 are NULL of three types. The getters give a null string or zero and do not
    // throw, so a caller who must tell NULL from a real zero has to ask isNull().
    for (int c = 6; c <= 8; ++c) {
        EXPECT_TRUE(r.asString(0, c).isNull()) << c;
        EXPECT_EQ(r.asInteger(0, c), 0) << c;
        EXPECT_EQ(r.asDecimal(0, c), dbtest::dec("0")) << c;
    }
    EXPECT_EQ(r.asDecimal(0, 9), dbtest::dec("0"));
    EXPECT_EQ(r.asInteger(0, 10), 9000000000LL);
}

TEST_F(ConnectionTest, ColumnsReadByNameAndAMissingNameIsNamedInTheError)
{
    // PostgreSQL folds the unquoted Kod to "kod", so the lookup of "NEV" below is the one that
    // really tests a difference in case.
    const Result r = conn->exec(QStringLiteral("SELECT 7 AS Kod, 'x'::text AS nev, NULL::date AS kelte, "
                                               "2.50::numeric AS ar, DATE '2024-03-01' AS telj, true AS aktiv"));
    // Case-insensitive, and independent of where the column stands.
    EXPECT_EQ(r.asInteger(0, QStringLiteral("kod")), 7);
    EXPECT_EQ(r.asString(0, QStringLiteral("NEV")), QStringLiteral("x"));
    EXPECT_TRUE(r.isNull(0, QStringLiteral("kelte")));
    EXPECT_EQ(r.asDecimal(0, QStringLiteral("ar")), dbtest::dec("2.5"));
    EXPECT_EQ(r.asDate(0, QStringLiteral("telj")), QDate(2024, 3, 1));
    EXPECT_TRUE(r.asBool(0, QStringLiteral("aktiv")));
    // Positions count from zero: kod, nev, kelte and ar take 0 to 3, which leaves 4 for telj.
    EXPECT_EQ(r.requireColumn(QStringLiteral("telj")), 4);

    // Every by-name getter refuses a name the statement does not return,
    // and says which name it was.
    const QString missing = QStringLiteral("partner_kod");
    // The lambdas hold r and missing by reference; both outlive the loop that calls them.
    const std::vector<std::function<void()>> reads = {
        [&] { r.asString(0, missing); },   [&] { r.asInteger(0, missing); },
        [&] { r.asDecimal(0, missing); },  [&] { r.asDate(0, missing); },
        [&] { r.asDateTime(0, missing); }, [&] { r.asTime(0, missing); },
        [&] { r.asBool(0, missing); },     [&] { r.isNull(0, missing); },
        [&] { r.value(0, missing); },      [&] { r.requireColumn(missing); },
    };
    for (size_t i = 0; i < reads.size(); ++i) {
        // Each read has its own try, so one getter that fails to throw does not hide the ones
        // after it.
        try {
            reads[i]();
            ADD_FAILURE() << "read " << i << " did not throw";
        } catch (const DbError& e) {
            EXPECT_THAT(std::string(e.what()), ::testing::HasSubstr("partner_kod")) << "read " << i;
        }
    }
    // columnIndex() is the way to ask whether a column exists: it answers -1 where requireColumn()
    // throws.
    EXPECT_EQ(r.columnIndex(missing), -1);
}

TEST_F(ConnectionTest, DatesAtTheirEdges)
{
    // Columns 0 to 3 must come back exactly, from year 1 to year 9999. Columns 4 to 6 are
    // infinity, a year before Christ and NULL, which must all read as an invalid value.
    const Result r = conn->exec(QStringLiteral(
        "SELECT '0001-01-01'::date, '9999-12-31'::date, '2024-02-29'::date, '1999-10-09'::date, 'infinity'::date, "
        "'2000-01-01 BC'::date, NULL::date"));
    EXPECT_EQ(r.columnType(0), FieldType::Date);
    EXPECT_EQ(r.asDate(0, 0), QDate(1, 1, 1));
    EXPECT_EQ(r.asDate(0, 1), QDate(9999, 12, 31));
    EXPECT_EQ(r.asDate(0, 2), QDate(2024, 2, 29));
    EXPECT_EQ(r.asDate(0, 3), QDate(1999, 10, 9));
    // No date the program can hold: nothing rather than a wrong day.
    for (int c : {4, 5, 6}) EXPECT_FALSE(r.value(0, c).isValid()) << c;
}

TEST_F(ConnectionTest, SessionsNeverCompilePlans)
{
    // A session that once loads the plan compiler makes each parallel worker
    // load it too; the program's sessions start with it switched off.
    EXPECT_EQ(conn->exec(QStringLiteral("SHOW jit")).asString(0, 0), QStringLiteral("off"));
}

TEST_F(ConnectionTest, TimestampsKeepTheirWallTime)
{
    // The session's zone differs from the workstation's on purpose.
    conn->exec(QStringLiteral("SET TIME ZONE 'Asia/Tokyo'"));
    // In this session the server renders the instant as 19:00 at +09, so the offset must be
    // honoured to get back to 10:00 UTC.
    const Result r = conn->exec(QStringLiteral("SELECT '2024-07-01 10:00:00+00'::timestamptz"));
    EXPECT_EQ(r.asDateTime(0, 0).toUTC(), QDateTime(QDate(2024, 7, 1), QTime(10, 0), QTimeZone(0)));
    const QDateTime local(QDate(2024, 1, 15), QTime(8, 0));
    // The second parameter has no cast, so its type depends on how the value is bound. Were it
    // sent as an instant, the Tokyo zone could shift its hour.
    const Result back = conn->exec(QStringLiteral("SELECT $1::timestamp, $2"), {local, local});
    for (int c = 0; c < 2; ++c) {
        // the wall time stays as typed
        EXPECT_EQ(back.asDateTime(0, c).date(), local.date());
        EXPECT_EQ(back.asDateTime(0, c).time(), local.time());
    }
}

TEST_F(ConnectionTest, ServerErrorKeepsStateDetailAndConstraint)
{
    // The constraint is named explicitly so that the test can look for that name in the error.
    conn->exec(QStringLiteral("CREATE TABLE ck (id int PRIMARY KEY, qty numeric CONSTRAINT ck_qty_ch1 CHECK (qty >= 0))"));
    try {
        conn->exec(QStringLiteral("INSERT INTO ck VALUES ($1, $2)"), {1, -5});
        FAIL() << "no error";
    } catch (const DbError& e) {
        // 23514 is the SQLSTATE for a failed CHECK: -5 breaks qty >= 0.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23514"));
        EXPECT_EQ(e.constraintName(), QStringLiteral("ck_qty_ch1"));
        EXPECT_EQ(e.connectionName(), QStringLiteral("ZConnection"));
        EXPECT_FALSE(e.detail().isEmpty());
        // The message opens with the connection's name, so a log line shows which connection
        // failed.
        EXPECT_THAT(std::string(e.what()), ::testing::StartsWith("ZConnection: "));
    }
    try {
        conn->exec(QStringLiteral("SELECT * FROM no_such_table"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42P01"));
    }
}

TEST_F(ConnectionTest, BoundTextIsNeverRunAsSql)
{
    conn->exec(QStringLiteral("CREATE TABLE victim (t text)"));
    // The quote would end a literal if the text were pasted into the statement; as a bound value
    // it must be stored character for character.
    const QString evil = QStringLiteral("x'); DROP TABLE victim; --");
    conn->exec(QStringLiteral("INSERT INTO victim VALUES ($1)"), {evil});
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT t FROM victim")).asString(0, 0), evil);
    // Two statements in one text are refused when parameters are used.
    EXPECT_THROW(conn->exec(QStringLiteral("SELECT 1; DROP TABLE victim")), DbError);
    // The count succeeds only if the table still exists, and 1 shows that the insert ran once.
    EXPECT_EQ(scalar("SELECT count(*) FROM victim"), "1");
}

// One way to spoil a working set of parameters; what labels the case in the test output.
struct BadParams {
    const char* what;
    std::function<void(ConnectionParams&)> change;
};

TEST_F(ConnectionTest, ImpossibleConnectGivesClearErrorNamingTheConnection)
{
    const BadParams cases[] = {
        {"unknown host", [](ConnectionParams& p) { p.host = QStringLiteral("no-such-host.invalid"); }},
        {"closed port", [](ConnectionParams& p) { p.port = 1; }},
        {"wrong password", [](ConnectionParams& p) { p.password = QStringLiteral("wrong-secret-pw"); }},
        {"unknown database", [](ConnectionParams& p) { p.database = QStringLiteral("no_such_db"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the working parameters, so exactly one thing is
        // wrong at a time.
        ConnectionParams p = conn->params();
        c.change(p);
        Connection bad(QStringLiteral("InfoConnection"), p);
        try {
            bad.connect();
            ADD_FAILURE() << "connected";
        } catch (const DbError& e) {
            const std::string what = e.what();
            EXPECT_THAT(what, ::testing::HasSubstr("InfoConnection"));
            EXPECT_THAT(what, ::testing::HasSubstr(p.host.toStdString()));
            // The password must not leak into the message, whichever field was the faulty one.
            EXPECT_THAT(what, ::testing::Not(::testing::HasSubstr(p.password.toStdString())));
            // All four causes carry the same state, so code that needs to tell them apart cannot
            // do it by sqlState().
            EXPECT_EQ(e.sqlState(), QStringLiteral("08001"));
        }
        EXPECT_FALSE(bad.isConnected());
        // After a failed connect, exec() throws; it does not try to connect by itself.
        EXPECT_THROW(bad.exec(QStringLiteral("SELECT 1")), DbError);
    }
}

TEST_F(ConnectionTest, PingNoticesATerminatedSession)
{
    EXPECT_TRUE(conn->ping());
    // The process id must be read while the session lives, because it is what scalar() uses to end
    // it from outside.
    const std::string pid = conn->exec(QStringLiteral("SELECT pg_backend_pid()")).asString(0, 0).toStdString();
    scalar("SELECT pg_terminate_backend(" + pid + ", 5000)"); // waits until it is gone
    // ping() goes to the server and so notices the loss, while isConnected() below reports only
    // the client's own view.
    EXPECT_FALSE(conn->ping());
    EXPECT_TRUE(conn->isConnected()); // the client still believes it until disconnect
    conn->disconnect();
    EXPECT_FALSE(conn->ping());
    conn->connect();
    EXPECT_TRUE(conn->ping());
    // Connecting again does not set this flag by itself. Only markReestablished() does here, and
    // the flag then outlasts a disconnect.
    EXPECT_FALSE(conn->isReestablished());
    conn->markReestablished();
    conn->disconnect();
    EXPECT_TRUE(conn->isReestablished());
}

TEST_F(ConnectionTest, TransactionRollsBackUnlessCommitted)
{
    conn->exec(QStringLiteral("CREATE TABLE tx (n int)"));
    {
        // No commit() follows in this block, so leaving it rolls back the insert of 1. The refused
        // nested transaction must not disturb the outer one.
        Transaction tx(*conn);
        conn->exec(QStringLiteral("INSERT INTO tx VALUES (1)"));
        EXPECT_THROW({ Transaction nested(*conn); }, DbError); // no nesting
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM tx"), "0");
    {
        Transaction tx(*conn);
        conn->exec(QStringLiteral("INSERT INTO tx VALUES (2)"));
        {
            // In PostgreSQL an error aborts the whole transaction, and further commands are
            // refused until a rollback. The savepoint limits that to this block; without it the
            // insert of 3 would fail.
            Savepoint sp(*conn);
            EXPECT_THROW(conn->exec(QStringLiteral("INSERT INTO tx VALUES ('x')")), DbError);
        } // rolled back to the savepoint: the transaction goes on
        {
            Savepoint sp(*conn);
            conn->exec(QStringLiteral("INSERT INTO tx VALUES (3)"));
            // Releasing keeps the row 3 as part of the outer transaction; it still becomes
            // permanent only with the commit below.
            sp.release();
        }
        EXPECT_EQ(scalar("SELECT count(*) FROM tx"), "0"); // not visible before commit
        tx.commit();
    }
    // 1 went with the first rollback and 'x' was never stored, which leaves 2 and 3.
    EXPECT_EQ(scalar("SELECT string_agg(n::text, ',' ORDER BY n) FROM tx"), "2,3");
}

TEST_F(ConnectionTest, AutocommitOffKeepsWorkUntilCommit)
{
    // Created while autocommit is still on, so the table is committed and scalar() can find it.
    conn->exec(QStringLiteral("CREATE TABLE ac (n int)"));
    conn->setAutoCommit(false);
    // Set before the first statement, because the insert below opens the transaction and the level
    // must already be in force then.
    conn->setIsolationLevel(IsolationLevel::Serializable);
    conn->exec(QStringLiteral("INSERT INTO ac VALUES (1)"));
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_EQ(conn->exec(QStringLiteral("SHOW transaction_isolation")).asString(0, 0), QStringLiteral("serializable"));
    // The row exists only inside the open transaction, so the count from outside is still 0.
    EXPECT_EQ(scalar("SELECT count(*) FROM ac"), "0");
    conn->commit();
    EXPECT_EQ(scalar("SELECT count(*) FROM ac"), "1");
    // After the commit the next statement opens a new transaction by itself, so the rollback takes
    // away 2 and leaves 1.
    conn->exec(QStringLiteral("INSERT INTO ac VALUES (2)"));
    conn->rollback();
    // Both settings are changed back between transactions; the insert of 3 then commits on its
    // own.
    conn->setAutoCommit(true);
    conn->setIsolationLevel(IsolationLevel::ReadCommitted);
    conn->exec(QStringLiteral("INSERT INTO ac VALUES (3)"));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(scalar("SELECT string_agg(n::text, ',' ORDER BY n) FROM ac"), "1,3");
}

// A text exec() meets again is kept prepared from then on; a command or a
// text met once is not. A kept statement whose table meanwhile changed its
// columns (another workstation updated the database) still answers outside
// a transaction, with the new columns.
TEST_F(ConnectionTest, TextsRunAgainAreKeptAndFollowAChangedTable)
{
    conn->exec(QStringLiteral("CREATE TABLE kept_t (a int)"));
    conn->exec(QStringLiteral("INSERT INTO kept_t VALUES (1)"));
    // Later counts are compared with this one, so statements the session already holds do not
    // matter.
    const int before = conn->preparedCount();
    const QString read = QStringLiteral("SELECT * FROM kept_t WHERE a = $1::int");
    EXPECT_EQ(conn->exec(read, {1}).rowCount(), 1);
    EXPECT_EQ(conn->preparedCount(), before); // met once: unnamed
    // Run twice on purpose: the second meeting is what would make a query text kept.
    for (int i = 0; i < 2; ++i) conn->exec(QStringLiteral("SET search_path TO public"));
    EXPECT_EQ(conn->preparedCount(), before); // commands are never kept
    // The second meeting of this text, hence one more kept statement than before.
    EXPECT_EQ(conn->exec(read, {1}).columnCount(), 1);
    EXPECT_EQ(conn->preparedCount(), before + 1);
    // SELECT * now yields two columns. PostgreSQL refuses to run a prepared statement whose result
    // columns have changed, so the next exec() must recover from that within one call.
    conn->exec(QStringLiteral("ALTER TABLE kept_t ADD COLUMN b int DEFAULT 7"));
    const Result r = conn->exec(read, {1});
    ASSERT_EQ(r.columnCount(), 2);
    EXPECT_EQ(r.asInteger(0, 1), 7);
    // The recovery must not leave a transaction open behind it.
    EXPECT_FALSE(conn->inTransaction());
    // Kept again from its text, it serves the new shape from now on.
    EXPECT_EQ(conn->exec(read, {1}).columnCount(), 2);
    EXPECT_EQ(conn->exec(read, {1}).columnCount(), 2);
    // A dataset's own reads are planned with their values every time: its
    // table may grow from nothing under one session.
    const int kept = conn->preparedCount();
    Query q(conn.get());
    q.sql().setText(QStringLiteral("SELECT * FROM kept_t WHERE a = :a"));
    // Three rounds, one more than exec() needs to keep a text, yet the count must not move.
    for (int i = 0; i < 3; ++i) {
        // Closing comes before the new parameter and open(), and is harmless in the first round,
        // when nothing is open yet.
        q.close();
        q.setParam(QStringLiteral("a"), 1);
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
    }
    EXPECT_EQ(conn->preparedCount(), kept);
    // Unless it asks to keep its plan (a small code table, a writer's
    // "limit 0"): then it is kept like any text met again.
    q.setKeepPlan(true);
    for (int i = 0; i < 3; ++i) {
        q.close();
        q.setParam(QStringLiteral("a"), 1);
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
    }
    // Three openings of one text add a single statement; it is distinct from the $1::int text
    // counted earlier.
    EXPECT_EQ(conn->preparedCount(), kept + 1);
}

TEST_F(ConnectionTest, PreparedStatementsAreReusedAndSurviveReconnect)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(conn->execPrepared(QStringLiteral("SELECT $1::int + 1"), {i}).asInteger(0, 0), i + 1);
    // Prepared statements belong to the server session and vanish with it. The same text must
    // therefore be prepared afresh after connect(); reusing the old name would be an error.
    conn->disconnect();
    conn->connect();
    EXPECT_EQ(conn->execPrepared(QStringLiteral("SELECT $1::int + 1"), {5}).asInteger(0, 0), 6);
}

} // namespace
