// The answer to COMMIT lost on the way: the transaction asks the server what
// became of it instead of guessing. A proxy between the connection and the
// server drops the session right after the server's answer to COMMIT (the
// commit happened) or right before the COMMIT reaches the server (it did
// not), and may refuse the reconnect so that nobody can be asked.

#include "db_fixture.h"
#include "platform/db/transaction.h"
#include "support/pg_proxy.h"

using namespace platform::db;
using testsupport::PgProxy;

namespace {

class LostCommitTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn->exec(QStringLiteral("DROP TABLE IF EXISTS lost_t"));
        conn->exec(QStringLiteral("CREATE TABLE lost_t (id int PRIMARY KEY)"));
        proxied = std::make_unique<Connection>(QStringLiteral("ZConnection"), proxy.params(s_db->name()));
        proxied->connect();
    }
    int rows() { return std::stoi(scalar("SELECT count(*) FROM lost_t")); }
    // One transaction of one row through the proxy, its commit dropped as armed.
    void write(int id, PgProxy::Drop drop)
    {
        Transaction tx(*proxied);
        proxied->exec(QStringLiteral("INSERT INTO lost_t VALUES ($1::integer)"), {id});
        proxy.arm(drop);
        tx.commit();
    }

    PgProxy proxy;
    std::unique_ptr<Connection> proxied;
};

TEST_F(LostCommitTest, ACommitWhoseAnswerWasLostIsLearntFromTheServer)
{
    const quint64 session = proxied->sessionNumber();
    EXPECT_NO_THROW(write(1, PgProxy::Drop::AfterCommitAnswer));
    EXPECT_TRUE(proxy.fired());
    EXPECT_EQ(rows(), 1);
    // The connection asked on a new session, which goes on serving.
    EXPECT_GT(proxied->sessionNumber(), session);
    EXPECT_FALSE(proxied->inTransaction());
    EXPECT_NO_THROW(write(2, PgProxy::Drop::None));
    EXPECT_EQ(rows(), 2);
}

TEST_F(LostCommitTest, ACommitThatNeverReachedTheServerFailsAsBefore)
{
    try {
        write(1, PgProxy::Drop::BeforeCommit);
        ADD_FAILURE() << "the commit reported success";
    } catch (const CommitUncertain&) {
        ADD_FAILURE() << "the server could have been asked";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.sqlState().startsWith(QStringLiteral("08"))) << e.sqlState().toStdString();
    }
    EXPECT_TRUE(proxy.fired());
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(proxied->inTransaction());
}

TEST_F(LostCommitTest, NoAnswerIsUncertainUntilTheServerIsAskedAgain)
{
    struct Case {
        PgProxy::Drop drop;
        CommitOutcome later;
        int rows;
    };
    int id = 0;
    for (const Case c : {Case{PgProxy::Drop::AfterCommitAnswer, CommitOutcome::Committed, 1},
                         Case{PgProxy::Drop::BeforeCommit, CommitOutcome::Aborted, 1}}) {
        PendingCommit pending;
        proxy.refuseNew(true);
        try {
            write(++id, c.drop);
            ADD_FAILURE() << "the commit reported success";
        } catch (const CommitUncertain& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("08007"));
            EXPECT_TRUE(e.message().startsWith(CommitUncertain::text()));
            pending.remember(e);
        }
        ASSERT_TRUE(pending.pending());
        // Still nobody to ask: it stays pending.
        EXPECT_EQ(pending.resolve(*proxied), CommitOutcome::Unknown);
        EXPECT_TRUE(pending.pending());
        proxy.refuseNew(false);
        EXPECT_EQ(pending.resolve(*proxied), c.later);
        EXPECT_FALSE(pending.pending());
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(LostCommitTest, ATransactionLearnsItsIdInTheRoundTripOfItsBegin)
{
    Transaction tx(*conn);
    const quint64 id = conn->transactionId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT pg_current_xact_id()::text")).asString(0, 0), QString::number(id));
    tx.commit();
    EXPECT_EQ(askCommitOutcome(*conn, id), CommitOutcome::Committed);
    // A read-only one takes no id.
    Transaction ro(*conn, TransactionAccess::ReadOnly);
    EXPECT_EQ(conn->transactionId(), 0u);
}

} // namespace
