/*
 * Runs transactions, savepoints, conflict retries, connect hooks, kept prepared statements and
 * batches against a live server. Two fixtures make their table anew before each test, and the
 * statements under test go through conn. Results are mostly checked with scalar(), which works
 * from another session and so sees committed rows alone, while a read through conn also sees its
 * own open work. Where the kind of refusal matters, the test compares the SQLSTATE of the DbError.
 */
#include <latch>
#include <optional>
#include <stdexcept>
#include <thread>

#include "db_fixture.h"
#include "platform/db/plan_scopes.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace platform::db;

namespace {

class TransactionTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn->exec(QStringLiteral("DROP TABLE IF EXISTS tx_t"));
        conn->exec(QStringLiteral("CREATE TABLE tx_t (id int PRIMARY KEY, v int)"));
    }
    // Counts committed rows, since scalar() asks from another session; rows of a transaction still
    // open on conn are not in it.
    int rows() { return std::stoi(scalar("SELECT count(*) FROM tx_t")); }
    // Ends the server process behind c from the other session. The 5000 lets the server wait up to
    // five seconds for that process to be gone, so that the next step meets a dead session and not
    // a dying one.
    void terminate(Connection& c)
    {
        const std::string pid = c.exec(QStringLiteral("SELECT pg_backend_pid()")).asString(0, 0).toStdString();
        scalar("SELECT pg_terminate_backend(" + pid + ", 5000)");
    }
};

TEST_F(TransactionTest, CommitOfATransactionWithACaughtFailureThrows)
{
    {
        Transaction tx(*conn);
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 1)"));
        // The caught error leaves the server's transaction in its failed state. PostgreSQL answers
        // a COMMIT there with a rollback and no error, so commit() has to notice it and throw, or
        // the caller would believe the row was stored.
        EXPECT_THROW(conn->exec(QStringLiteral("SELECT 1/0")), DbError);
        try {
            tx.commit();
            ADD_FAILURE() << "the commit reported success";
        } catch (const DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("25P02"));
        }
    }
    // The same again with plain begin() and commit(), without the guard object.
    conn->begin();
    conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 1)"));
    EXPECT_THROW(conn->exec(QStringLiteral("SELECT 1/0")), DbError);
    EXPECT_THROW(conn->commit(), DbError);
    // The commit threw, yet the transaction is over; the caller has nothing left to roll back.
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(rows(), 0);
}

TEST_F(TransactionTest, ATransactionDoesNotSurviveItsSession)
{
    // The data module's after-connect step rolls back; that must not end
    // the lost transaction for its owner.
    conn->addAfterConnect([](Connection& c) { c.rollback(); });
    Transaction tx(*conn);
    conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 1)"));
    const quint64 first = conn->sessionNumber();
    terminate(*conn);
    // The session is replaced while tx is still alive. The new one gets the next number, but the
    // connection remembers that a transaction was open on the old one.
    conn->closeSession();
    conn->connect();
    EXPECT_EQ(conn->sessionNumber(), first + 1);
    EXPECT_TRUE(conn->transactionLost());
    // This stays true although the new session has no transaction on the server. It is what stops
    // the owner's next statement from running, and being stored, on its own.
    EXPECT_TRUE(conn->inTransaction());
    try {
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (2, 2)"));
        ADD_FAILURE() << "the statement ran outside its transaction";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08007"));
    }
    EXPECT_THROW(Savepoint sp(*conn), DbError);
    // Committing a lost transaction throws and ends it in the same call, which frees the
    // connection for further statements.
    EXPECT_THROW(tx.commit(), DbError);
    EXPECT_FALSE(conn->inTransaction());
    conn->exec(QStringLiteral("SELECT 1")); // usable again once the transaction is ended
    EXPECT_EQ(rows(), 0);
}

TEST_F(TransactionTest, AutocommitOnRollsBackOpenWork)
{
    conn->setAutoCommit(false);
    // With autocommit off, the first statement opens the transaction by itself.
    conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 1)"));
    EXPECT_TRUE(conn->inTransaction());
    // Switching autocommit on discards the open work instead of committing it; a caller who wants
    // to keep it must commit first.
    conn->setAutoCommit(true);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(rows(), 0);
}

TEST_F(TransactionTest, ReadOnlyTransactionRefusesWrites)
{
    Transaction tx(*conn, TransactionAccess::ReadOnly);
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM tx_t")).asInteger(0, 0), 0);
    try {
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 1)"));
        ADD_FAILURE() << "written";
    } catch (const DbError& e) {
        // 25006 is the server's own code for a write in a read-only transaction.
        EXPECT_EQ(e.sqlState(), QStringLiteral("25006"));
    }
}

// A helper that stores one row and answers its key, or 0 when it fails.
int storeRow(Connection& c, int id, QString* error = nullptr)
{
    // trySavepoint() hands back what the callback returns. When the callback throws, it answers
    // the 0 given here and puts the message into `error` if there is one.
    return trySavepoint(c, [&] {
        c.exec(QStringLiteral("INSERT INTO tx_t VALUES ($1, 0)"), {id});
        // The row was inserted with v = 0. Id 13 adds 0 and so divides 100 by zero, after its
        // insert has already succeeded; other ids compute 100 / (0 + 1). A failure therefore has a
        // stored row to undo.
        c.exec(QStringLiteral("UPDATE tx_t SET v = 100 / (v + $1) WHERE id = $2"), {id == 13 ? 0 : 1, id});
        return id;
    }, 0, error);
}

TEST_F(TransactionTest, JoinOrBeginJoinsTheCallersTransactionOrBeginsItsOwn)
{
    {
        auto own = Transaction::joinOrBegin(*conn);
        // No transaction was open, so this one is its own and its commit() is a real one.
        EXPECT_FALSE(own.joined());
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 1)"));
        own.commit();
    }
    EXPECT_EQ(rows(), 1);
    {
        Transaction outer(*conn);
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (2, 2)"));
        {
            auto inner = Transaction::joinOrBegin(*conn);
            EXPECT_TRUE(inner.joined());
            conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (3, 3)"));
            // not committed: only the helper's row goes
        }
        {
            auto inner = Transaction::joinOrBegin(*conn);
            conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (4, 4)"));
            // A joined commit keeps row 4 as part of the outer transaction; whether it is stored
            // still depends on outer.commit().
            inner.commit();
        }
        EXPECT_TRUE(conn->inTransaction()); // the caller ends it
        EXPECT_EQ(rows(), 1);               // nothing visible outside yet
        outer.commit();
    }
    // Row 3 is missing because its joined scope ended without a commit, which undid that row and
    // left row 2 of the caller in place.
    EXPECT_EQ(scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM tx_t"), "1,2,4");
}

TEST_F(TransactionTest, SavepointTryAnswersFailureWithoutPoisoningTheCaller)
{
    Transaction outer(*conn);
    EXPECT_EQ(storeRow(*conn, 5), 5);
    QString error;
    // Without the savepoint, this error would make the server refuse the caller's later statements
    // until a rollback.
    EXPECT_EQ(storeRow(*conn, 13, &error), 0); // division by zero inside
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr("division by zero"));
    EXPECT_EQ(storeRow(*conn, 5), 0); // duplicate key
    EXPECT_EQ(storeRow(*conn, 6), 6);
    outer.commit();
    EXPECT_EQ(scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM tx_t"), "5,6");
    // Alone it runs in a transaction of its own.
    EXPECT_EQ(storeRow(*conn, 13), 0);
    EXPECT_EQ(storeRow(*conn, 7), 7);
    EXPECT_FALSE(conn->inTransaction());
    // Rows 5, 6 and 7. The attempt with 13 left nothing behind, inside the transaction or alone.
    EXPECT_EQ(rows(), 3);
}

TEST_F(TransactionTest, AReadUnderASavepointFailsOnlyItself)
{
    Result out;
    try {
        readUnderSavepoint(*conn, "SELECT 1", {}, out);
        ADD_FAILURE() << "a savepoint read ran outside a transaction";
    } catch (const DbError& e) {
        // 25P01 means that no transaction is active. Unlike trySavepoint(), this helper does not
        // begin one of its own.
        EXPECT_EQ(e.sqlState(), QStringLiteral("25P01"));
    }
    Transaction outer(*conn);
    conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 10)"));
    {
        // Inside another savepoint: the read's own one neither ends nor undoes it.
        Savepoint inner(*conn);
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (2, 20)"));
        struct Case {
            const char* sql;
            QVariantList params;
            bool ok;
            const char* answer; // the read's first value, or part of its error
        };
        // The first sum is 10 + 20 = 30, so the read sees the caller's uncommitted rows. The last
        // count comes after two failed reads and is still 2: neither failure undid the insert made
        // under the inner savepoint.
        const Case cases[] = {
            {"SELECT sum(v) FROM tx_t WHERE id <= $1", {2}, true, "30"},
            {"SELECT v / $1 FROM tx_t WHERE id = 1", {0}, false, "division by zero"},
            {"SELECT no_such_column FROM tx_t", {}, false, "no_such_column"},
            {"SELECT count(*) FROM tx_t", {}, true, "2"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sql);
            QString error;
            // Cleared so that a row left from the case before cannot pass for this one's answer.
            out = Result();
            EXPECT_EQ(readUnderSavepoint(*conn, c.sql, c.params, out, &error), c.ok);
            if (c.ok) {
                ASSERT_EQ(out.rowCount(), 1);
                EXPECT_EQ(out.asString(0, 0).toStdString(), c.answer);
                EXPECT_TRUE(error.isEmpty());
            } else {
                EXPECT_THAT(error.toStdString(), ::testing::HasSubstr(c.answer));
            }
            EXPECT_TRUE(conn->inTransaction());
        }
        // Writing still works after the failed reads, and the inner savepoint is still there to be
        // released.
        conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (3, 30)"));
        inner.release();
    }
    outer.commit();
    EXPECT_EQ(scalar("SELECT string_agg(id::text || '=' || v, ',' ORDER BY id) FROM tx_t"), "1=10,2=20,3=30");
}

TEST_F(TransactionTest, OppositeOrderSavesFinishThroughTheRetryHelper)
{
    conn->exec(QStringLiteral("INSERT INTO tx_t VALUES (1, 0), (2, 0)"));
    Connection other(QStringLiteral("Other"), conn->params());
    other.connect();
    // Makes the deadlock certain: neither side asks for its second row before both hold their
    // first.
    std::latch bothHoldOne(2);
    std::atomic<int> attempts{0}, conflicts{0};
    auto save = [&](Connection& c, int firstId, int secondId) {
        // The latch serves once. A repeated attempt must not arrive again, as its count is already
        // down to zero.
        bool waited = false;
        retryOnConflict(c, [&] {
            ++attempts;
            c.exec(QStringLiteral("UPDATE tx_t SET v = v + 1 WHERE id = $1"), {firstId});
            if (!waited) {
                waited = true;
                bothHoldOne.arrive_and_wait();
            }
            try {
                c.exec(QStringLiteral("UPDATE tx_t SET v = v + 1 WHERE id = $1"), {secondId});
            } catch (const DbError& e) {
                if (isRetryableConflict(e)) ++conflicts;
                // The error has to go on to retryOnConflict(), which can repeat the work only if
                // it sees the conflict.
                throw;
            }
        });
    };
    // An exception leaving the thread's function would end the program, so it is carried over in
    // this pointer and looked at after the join.
    std::exception_ptr failure;
    std::thread t([&] {
        try {
            save(other, 2, 1);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    EXPECT_NO_THROW(save(*conn, 1, 2));
    t.join();
    EXPECT_FALSE(failure);
    // The server breaks a deadlock by failing one of the two, which gives one conflict and 2 + 1 =
    // 3 attempts. The loser's first update was rolled back and then done again, so both rows end
    // at 0 + 1 + 1 = 2.
    EXPECT_EQ(conflicts.load(), 1);
    EXPECT_EQ(attempts.load(), 3);
    EXPECT_EQ(scalar("SELECT string_agg(v::text, ',' ORDER BY id) FROM tx_t"), "2,2");
    Transaction open(*conn);
    // Inside an open transaction the helper refuses to start, as it could not repeat what the
    // caller had done before it.
    EXPECT_THROW(retryOnConflict(*conn, [] {}), DbError);
}

TEST_F(TransactionTest, AfterConnectHooksRunOnEveryConnect)
{
    Connection c(QStringLiteral("Hooked"), conn->params());
    std::vector<quint64> seen;
    // A setting made with SET is gone with its session, so a hook has to run again for each new
    // one. The returned id is what removes the hook later.
    const int id = c.addAfterConnect([&](Connection& cc) {
        seen.push_back(cc.sessionNumber());
        cc.exec(QStringLiteral("SET application_name = 'hooked'"));
    });
    c.connect();
    EXPECT_EQ(c.exec(QStringLiteral("SHOW application_name")).asString(0, 0), QStringLiteral("hooked"));
    c.closeSession();
    c.connect();
    EXPECT_EQ(seen, (std::vector<quint64>{1, 2}));
    c.removeAfterConnect(id);
    c.disconnect();
    c.connect();
    // The third connect ran without the removed hook, so no further number was noted.
    EXPECT_EQ(seen.size(), 2u);
    // A hook that throws makes connect() itself fail.
    c.addAfterConnect([](Connection&) { throw DbError(QStringLiteral("Hooked"), QStringLiteral("no")); });
    c.disconnect();
    EXPECT_THROW(c.connect(), DbError);
}

// Each savepoint has a name of its own: its commands are not kept, only the
// read is, however many reads run.
TEST_F(TransactionTest, SavepointReadsKeepOnlyTheirRead)
{
    Transaction outer(*conn);
    // Taken as the base because the connection may already keep statements; the five reads below
    // share one text and add one to it.
    const int before = conn->preparedCount();
    Result out;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(readUnderSavepoint(*conn, "SELECT $1::int + 1", {i}, out));
        EXPECT_EQ(out.asInteger(0, 0), i + 1);
    }
    EXPECT_EQ(conn->preparedCount(), before + 1);
    outer.commit();
}

TEST_F(TransactionTest, PreparedStatementsStayWithinTheirLimit)
{
    // The number is part of the text, so these are different statements, 20 more than the
    // connection may keep.
    for (int i = 0; i < Connection::preparedLimit() + 20; ++i)
        EXPECT_EQ(conn->execPrepared(QStringLiteral("SELECT %1 + $1::int").arg(i), {1}).asInteger(0, 0), i + 1);
    EXPECT_EQ(conn->preparedCount(), Connection::preparedLimit());
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_prepared_statements"), "0"); // other session
    // The server's own list has the same length, so statements dropped by the connection are
    // dropped in the session too.
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")).asInteger(0, 0),
              Connection::preparedLimit());
    // The first text of the loop runs again, whether or not it is still kept.
    EXPECT_EQ(conn->execPrepared(QStringLiteral("SELECT 0 + $1::int"), {1}).asInteger(0, 0), 1);
}

// A batch: statements sent together, answered in order.
class BatchTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn->exec(QStringLiteral("DROP TABLE IF EXISTS tx_b"));
        conn->exec(QStringLiteral("CREATE TABLE tx_b (kod serial PRIMARY KEY, v int, megj text DEFAULT 'alap')"));
    }
    // The tests read the answer by position: kod is column 0, v is 1 and megj is 2. The cast gives
    // the parameter its type even when the value is null.
    static BatchStatement insert(const QVariant& v)
    {
        return {QByteArrayLiteral("INSERT INTO tx_b (v) VALUES ($1::int) RETURNING kod, v, megj"), {v}};
    }
    // Committed values of v in key order, with "-" for a null; an empty table gives an empty
    // string, not null.
    std::string stored() { return scalar("SELECT coalesce(string_agg(coalesce(v::text, '-'), ',' ORDER BY kod), '') FROM tx_b"); }
    // A writer of tx_b, open on no rows.
    void openWriter(Query& q)
    {
        // LIMIT 0 fetches the columns without reading rows, which is enough for appending.
        q.sql().setText(QStringLiteral("SELECT * FROM tx_b LIMIT 0"));
        q.setUpdateTable(QStringLiteral("tx_b"));
        q.open();
    }
    // Posts a new row of `v`.
    static void postNew(Query& q, int v)
    {
        q.append();
        q.fieldByName(QStringLiteral("v")).setAsInteger(v);
        q.post();
    }
};

TEST_F(BatchTest, StatementsRunInTheirOrderAndAnswerInIt)
{
    Transaction tx(*conn);
    // The UPDATE picks the highest key, which belongs to the third insert if that one ran before
    // it: 3 + 10 = 13.
    const std::vector<Result> r = conn->execPreparedBatch(
        {insert(1), insert(QVariant()), insert(3),
         {QByteArrayLiteral("UPDATE tx_b SET v = v + 10 WHERE kod = (SELECT max(kod) FROM tx_b) RETURNING v"), {}}});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].asInteger(0, 0) + 1, r[1].asInteger(0, 0)); // keys in the order sent
    EXPECT_EQ(r[1].asInteger(0, 0) + 1, r[2].asInteger(0, 0));
    EXPECT_EQ(r[0].asInteger(0, 1), 1);
    EXPECT_TRUE(r[1].isNull(0, 1)); // a null value
    EXPECT_EQ(r[2].asString(0, 2), QStringLiteral("alap"));
    EXPECT_EQ(r[3].asInteger(0, 0), 13); // the update saw the insert before it
    // The session goes on as before.
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM tx_b")).asInteger(0, 0), 3);
    tx.commit();
    EXPECT_EQ(stored(), "1,-,13");
    // An empty batch is allowed and gives an empty answer.
    EXPECT_TRUE(conn->execPreparedBatch({}).empty());
}

TEST_F(BatchTest, AFailedStatementStopsTheRestAndTheTransaction)
{
    {
        Transaction tx(*conn);
        // Takes key 1000 by hand so that the second statement of the batch collides with it, while
        // the serial keys of the others start far below.
        conn->exec(QStringLiteral("INSERT INTO tx_b (kod, v) VALUES (1000, 0)"));
        try {
            conn->execPreparedBatch({insert(1),
                                     {QByteArrayLiteral("INSERT INTO tx_b (kod, v) VALUES ($1::int, 2)"), {1000}},
                                     insert(3)});
            ADD_FAILURE() << "a duplicate key went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
            EXPECT_EQ(e.constraintName(), QStringLiteral("tx_b_pkey"));
        }
        // The transaction failed as after any failed statement.
        EXPECT_THROW(conn->exec(QStringLiteral("SELECT 1")), DbError);
    }
    EXPECT_FALSE(conn->inTransaction());
    // The rollback took the row inserted before the batch as well as the batch's own first row.
    EXPECT_EQ(stored(), "");
    // The connection takes statements and batches again.
    Transaction tx(*conn);
    EXPECT_EQ(conn->execPreparedBatch({insert(5), insert(6)}).size(), 2u);
    tx.commit();
    EXPECT_EQ(stored(), "5,6");
}

TEST_F(BatchTest, InAutocommitEachStatementStandsAlone)
{
    // Key 1000 holds v = 0 and sorts behind the serial key of the first insert, hence "1,0" at the
    // end.
    conn->exec(QStringLiteral("INSERT INTO tx_b (kod, v) VALUES (1000, 0)"));
    EXPECT_THROW(conn->execPreparedBatch(
                     {insert(1), {QByteArrayLiteral("INSERT INTO tx_b (kod, v) VALUES ($1::int, 2)"), {1000}}, insert(3)}),
                 DbError);
    // The first was stored on its own; the one after the failure never ran.
    EXPECT_EQ(stored(), "1,0");
}

TEST_F(BatchTest, ReadsGoTogetherAlsoOutsideATransaction)
{
    conn->exec(QStringLiteral("INSERT INTO tx_b (v) VALUES (4), (5)"));
    const std::vector<Result> r = conn->execReadBatch(
        {{QByteArrayLiteral("SELECT count(*) FROM tx_b"), {}},
         {QByteArrayLiteral("SELECT v FROM tx_b WHERE v > $1::int ORDER BY v"), {3}},
         {QByteArrayLiteral("SELECT megj FROM tx_b WHERE v = $1::int"), {99}}});
    // The third read finds no row, yet it keeps its place with an empty result.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].asInteger(0, 0), 2);
    ASSERT_EQ(r[1].rowCount(), 2);
    EXPECT_EQ(r[1].asInteger(1, 0), 5);
    EXPECT_EQ(r[2].rowCount(), 0);
    EXPECT_FALSE(conn->inTransaction());
    // A failed read throws as it would alone; the session goes on.
    EXPECT_THROW(conn->execReadBatch({{QByteArrayLiteral("SELECT 1"), {}}, {QByteArrayLiteral("SELECT nincs FROM tx_b"), {}}}),
                 DbError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM tx_b")).asInteger(0, 0), 2);
}

TEST_F(BatchTest, InAutocommitQueriesGoInOneExchange)
{
    // Sent together, the queries share the one transaction of their exchange.
    const BatchStatement xid{QByteArrayLiteral("SELECT pg_current_xact_id()::text, $1::int"), {1}};
    // pg_current_xact_id() names the transaction a statement runs in, so equal answers prove that
    // both ran in the same one.
    std::vector<Result> r = conn->execReadBatch({xid, {QByteArrayLiteral("SELECT pg_current_xact_id()::text"), {}}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].asString(0, 0), r[1].asString(0, 0));
    EXPECT_EQ(r[0].asInteger(0, 1), 1);
    EXPECT_FALSE(conn->inTransaction());
    // A failing query throws its error; the session takes statements again.
    try {
        conn->execReadBatch({xid, {QByteArrayLiteral("SELECT 1 / $1::int"), {0}}, xid});
        ADD_FAILURE() << "a division by zero went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012"));
    }
    EXPECT_FALSE(conn->inTransaction());
    r = conn->execReadBatch({xid, {QByteArrayLiteral("SELECT count(*) FROM tx_b"), {}}});
    EXPECT_EQ(r[1].asInteger(0, 0), 0);
    // A kept query whose table changed its columns meanwhile is read anew.
    const std::vector<BatchStatement> all = {xid, {QByteArrayLiteral("SELECT * FROM tx_b"), {}}};
    EXPECT_EQ(conn->execReadBatch(all)[1].columnCount(), 3);
    conn->exec(QStringLiteral("ALTER TABLE tx_b ADD COLUMN uj int"));
    // PostgreSQL refuses to run a kept statement whose result columns have changed. The batch must
    // get past that and deliver the fourth column.
    EXPECT_EQ(conn->execReadBatch(all)[1].columnCount(), 4);
    // A WITH that only reads goes along; with a write among them, also one
    // hidden in a WITH, each statement stands alone again.
    r = conn->execReadBatch(
        {xid, {QByteArrayLiteral("WITH a AS (SELECT pg_current_xact_id()::text AS x) SELECT x FROM a"), {}}});
    EXPECT_EQ(r[0].asString(0, 0), r[1].asString(0, 0));
    r = conn->execReadBatch({xid, {QByteArrayLiteral("SELECT pg_current_xact_id()::text"), {}}, insert(1)});
    // Different ids: the insert in the batch makes even the two reads run in transactions of their
    // own.
    EXPECT_NE(r[0].asString(0, 0), r[1].asString(0, 0));
    // This statement opens with WITH and ends in a SELECT, so its first word does not show that it
    // writes.
    r = conn->execReadBatch({xid, {QByteArrayLiteral("WITH a AS (INSERT INTO tx_b (v) VALUES (2) RETURNING kod)"
                                                     " SELECT pg_current_xact_id()::text FROM a"),
                                   {}}});
    EXPECT_NE(r[0].asString(0, 0), r[1].asString(0, 0));
}

TEST_F(BatchTest, AReadBatchHandsOverEachAnswerAsItComes)
{
    conn->exec(QStringLiteral("INSERT INTO tx_b (v) VALUES (4), (5)"));
    const BatchStatement count{QByteArrayLiteral("SELECT count(*) FROM tx_b WHERE v > $1::int"), {0}};
    const BatchStatement values{QByteArrayLiteral("SELECT v FROM tx_b ORDER BY v"), {}};
    const BatchStatement fails{QByteArrayLiteral("SELECT 1 / $1::int"), {0}};
    const BatchStatement wide{QByteArrayLiteral("SELECT * FROM tx_b ORDER BY kod"), {}};
    // The cases share one table and run in this order. The fourth stores a row with v = 6 and the
    // last adds a column, which the checks after the loop rely on.
    const struct {
        const char* what;
        std::vector<BatchStatement> batch;
        bool fresh;               // under FreshPlans
        const char* before;       // a statement run before the batch
        std::vector<size_t> told; // the statements handed over, in order
        bool throws;
    } cases[] = {
        {"reads kept prepared", {count, values, count}, false, nullptr, {0, 1, 2}, false},
        {"reads planned with their values", {count, values}, true, nullptr, {0, 1}, false},
        {"a failing read", {count, fails, values}, false, nullptr, {0}, true},
        {"a write among them, one by one", {count, insert(6), values}, false, nullptr, {0, 1, 2}, false},
        {"a kept read whose table changed", {count, wide}, false, "ALTER TABLE tx_b ADD COLUMN uj int", {0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) {
            // This first run leaves the reads kept with the old columns. It passes no progress, so
            // it adds nothing to the events compared below.
            conn->execReadBatch(c.batch);
            conn->exec(QString::fromLatin1(c.before));
        }
        std::vector<std::string> events;
        std::vector<Result> handed(c.batch.size());
        ReadBatchProgress progress;
        progress.sent = [&] { events.push_back("sent"); };
        progress.arrived = [&](size_t i, const Result& r) {
            events.push_back(std::to_string(i));
            handed[i] = r;
        };
        // Stays empty when the batch throws, and the comparison with `handed` then has nothing to
        // go through.
        std::vector<Result> r;
        bool threw = false;
        try {
            // The optional lets a case choose the scope at run time; it ends with the try block,
            // before the checks.
            std::optional<FreshPlans> plans;
            if (c.fresh) plans.emplace();
            r = conn->execReadBatch(c.batch, progress);
        } catch (const DbError&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        // "sent" must come once and ahead of the answers, also when statements go one by one or a
        // read is repeated. In the failing case index 0 is handed over and nothing after it.
        std::vector<std::string> expected{"sent"};
        for (size_t i : c.told) expected.push_back(std::to_string(i));
        EXPECT_EQ(events, expected);
        // What was handed over is what the batch returns.
        for (size_t i = 0; i < r.size(); ++i) {
            ASSERT_EQ(handed[i].rowCount(), r[i].rowCount()) << i;
            ASSERT_EQ(handed[i].columnCount(), r[i].columnCount()) << i;
            for (int row = 0; row < r[i].rowCount(); ++row)
                for (int col = 0; col < r[i].columnCount(); ++col)
                    EXPECT_EQ(handed[i].asString(row, col), r[i].asString(row, col)) << i;
        }
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(conn->exec(QStringLiteral("SELECT 1")).asInteger(0, 0), 1);
    }
    // A handler that fails: its failure comes out once the answers are all
    // read, and the session goes on.
    ReadBatchProgress failing;
    failing.arrived = [](size_t i, const Result&) {
        if (i == 0) throw std::runtime_error("the caller's own failure");
    };
    // The handler's exception comes out with its own type, not wrapped in a DbError.
    EXPECT_THROW(conn->execReadBatch({count, values, count}, failing), std::runtime_error);
    EXPECT_FALSE(conn->inTransaction());
    // The batches' answers themselves.
    std::vector<Result> r = conn->execReadBatch({count, values});
    // Values 4 and 5 from the start and 6 from the batch with a write make three.
    EXPECT_EQ(r[0].asInteger(0, 0), 3);
    EXPECT_EQ(r[1].asInteger(2, 0), 6);
}

TEST_F(BatchTest, AQueryCollectsItsInsertsForABatch)
{
    Query q(conn.get());
    openWriter(q);
    Transaction tx(*conn);
    std::vector<BatchStatement> batch;
    // From here post() puts its INSERT into the caller's vector instead of sending it. The query
    // holds a pointer, so the vector must live until the batch is taken off again.
    q.setInsertBatch(&batch);
    for (int v : {7, 8}) postNew(q, v);
    q.setInsertBatch(nullptr);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM tx_b")).asInteger(0, 0), 0); // nothing sent yet
    const std::vector<Result> r = conn->execPreparedBatch(batch);
    ASSERT_EQ(r.size(), 2u);
    // The collected inserts ask the whole row back, so the server's default for megj is in the
    // answer.
    EXPECT_EQ(r[1].asString(0, r[1].columnIndex(QStringLiteral("megj"))), QStringLiteral("alap"));
    EXPECT_GT(r[1].asInteger(0, r[1].columnIndex(QStringLiteral("kod"))), 0);
    // Without a batch the next insert goes at once and keeps the server's values.
    postNew(q, 9);
    EXPECT_EQ(q.fieldByName(QStringLiteral("megj")).asString(), QStringLiteral("alap"));
    tx.commit();
    EXPECT_EQ(stored(), "7,8,9");
}

// A batch asking back keys only gets each row's key and nothing else; the
// same query's inserts sent at once still take the whole row back.
TEST_F(BatchTest, ABatchOfKeysAsksBackTheKeyOnly)
{
    Query q(conn.get());
    openWriter(q);
    Transaction tx(*conn);
    std::vector<BatchStatement> batch;
    // Both kinds of answer go into one batch: the row with 7 asks for its key alone, the row with
    // 8 for everything. The choice holds for the posts made after it.
    for (const auto answer : {Query::BatchAnswer::Keys, Query::BatchAnswer::Row}) {
        q.setInsertBatch(&batch, answer);
        postNew(q, answer == Query::BatchAnswer::Keys ? 7 : 8);
    }
    q.setInsertBatch(nullptr);
    const std::vector<Result> r = conn->execPreparedBatch(batch);
    ASSERT_EQ(r.size(), 2u);
    // A single column, the key, shows that nothing else was asked back.
    ASSERT_EQ(r[0].columnCount(), 1);
    EXPECT_GT(r[0].asInteger(0, r[0].columnIndex(QStringLiteral("kod"))), 0);
    EXPECT_EQ(r[1].asString(0, r[1].columnIndex(QStringLiteral("megj"))), QStringLiteral("alap"));
    postNew(q, 9);
    EXPECT_EQ(q.fieldByName(QStringLiteral("megj")).asString(), QStringLiteral("alap"));
    tx.commit();
    EXPECT_EQ(stored(), "7,8,9");
}

} // namespace
