/*
 * Drives a query's open against a real PostgreSQL database and checks how it recovers when the
 * server session is gone. One database serves the suite, while each test gets its own connection,
 * query and temporary folder. A typical test ends the session from the server side, so the client
 * learns of it only at its next use, and then opens the query. The outcome is read from the data,
 * from the connection's re-established flag and from the messages in the debug file, whose absence
 * means that no reconnect cycle was logged. A replaceable clock and connect step make time limits
 * and failures repeatable.
 */
#include <deque>

#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/temp_folder.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/db_fixture.h"
#include "support/pg_proxy.h"

using platform::db::Connection;
using platform::db::DbError;

namespace {

class ZQueryTest : public ::testing::Test {
protected:
    // The database outlives the single test, so tables made by one test are still there for the
    // next. A new test needs a table name that no other test here creates.
    static void SetUpTestSuite() { s_db = std::make_unique<testsupport::TestDatabase>("zquery", false); }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        ASSERT_TRUE(m_tmp.isValid());
        // Points the temporary folder at a fresh directory, so a debug file found by a test can
        // only come from that test.
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        auto p = dbtest::paramsFor(*s_db);
        p.connectTimeout = 3;
        conn = std::make_unique<Connection>(QStringLiteral("ZConnection"), p);
        conn->connect();
        q = std::make_unique<TZQuery>(conn.get());
        q->setName(QStringLiteral("TesztZQuery"));
        q->sql().setText(QStringLiteral("SELECT 1 AS egy"));
    }

    void TearDown() override
    {
        // The query holds a plain pointer to the connection, so it has to go first.
        q.reset();
        conn.reset();
        qputenv("TMPDIR", m_oldTmp);
    }

    QString tempFolder() const { return m_tmp.path() + QStringLiteral("/Lumaro.TMP-") + QString::number(getuid()); }
    QString debugFile() const { return tempFolder() + QStringLiteral("/ZConnection_debug.txt"); }

    // The messages of the debug file; every line must have the full form.
    QStringList debugMessages() const
    {
        QFile f(debugFile());
        // A file that was never written reads as an empty list, so comparing with an empty list
        // also covers the case where nothing was logged.
        if (!f.open(QIODevice::ReadOnly)) return {};
        static const QRegularExpression form(
            QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d --- TesztZQuery: TZQuery : (.*)$"));
        QStringList out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const auto m = form.match(line);
            // A line of the wrong form marks the test as failed but does not stop it, since the
            // fatal gtest checks cannot be used in a function that returns a value.
            EXPECT_TRUE(m.hasMatch()) << line.toStdString();
            out << m.captured(1);
        }
        return out;
    }

    // Asks the session for its own process id, then ends it over a second connection. The session
    // must therefore be alive on entry. The server call waits up to 5000 ms for the process to
    // finish, so the session is gone on return, while the client side has not yet used the broken
    // link.
    void terminateSession()
    {
        const QString pid = conn->exec(QStringLiteral("SELECT pg_backend_pid()")).asString(0, 0);
        PGconn* other = s_db->connect();
        testsupport::execScalar(other, "SELECT pg_terminate_backend(" + pid.toStdString() + ", 5000)");
        // The second connection is a raw libpq handle, which nothing else here closes.
        PQfinish(other);
    }

    // A clock that answers the given times, then keeps adding `step`.
    void fakeClock(std::deque<qint64> times, qint64 step)
    {
        // The state is shared because the clock function outlives this call and may be copied; all
        // copies then advance the same time. With times 1000 and 21000 and a step of 1 the answers
        // are 1000, 21000, 21001. With no times and a step of 300 they are 300, 600, 900.
        auto state = std::make_shared<std::pair<std::deque<qint64>, qint64>>(std::move(times), 0);
        q->setClock([state, step] {
            if (!state->first.empty()) {
                state->second = state->first.front();
                state->first.pop_front();
            } else {
                state->second += step;
            }
            return state->second;
        });
    }

    inline static std::unique_ptr<testsupport::TestDatabase> s_db;
    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    // Declared before the query, so that it is also destroyed after it if TearDown does not get to
    // run.
    std::unique_ptr<Connection> conn;
    std::unique_ptr<TZQuery> q;
};

TEST_F(ZQueryTest, DefaultsAndTempFolder)
{
    EXPECT_FALSE(q->Debug());
    EXPECT_TRUE(q->PingServerBeforeOpen());
    EXPECT_EQ(q->PingServerTimeout(), 30);
    EXPECT_EQ(IniFunct::GetTempDir(), tempFolder() + u'/');
    EXPECT_TRUE(QDir(tempFolder()).exists());
}

TEST_F(ZQueryTest, LiveServerOpensWithoutReconnect)
{
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("egy")).asInteger(), 1);
    EXPECT_FALSE(QFile::exists(debugFile()));
    EXPECT_FALSE(conn->isReestablished());
}

TEST_F(ZQueryTest, TerminatedSessionIsReestablished)
{
    // Opened before the session ends, to show that a reconnect made for one query leaves another
    // one's records alone.
    TZReadOnlyQuery other(conn.get());
    other.sql().setText(QStringLiteral("SELECT 2"));
    other.open();
    bool handlerSawNoLog = false;
    // The handler does two checks at once: the log must not exist yet, so the reconnect comes
    // after it, and the SQL it changes must be what is read, giving 3 instead of 1. The cast holds
    // because the handler is attached to a TZQuery.
    q->events().beforeOpen = [&](platform::db::Dataset& ds) {
        handlerSawNoLog = !QFile::exists(debugFile());
        static_cast<TZQuery&>(ds).sql().setLine(0, QStringLiteral("SELECT 3 AS egy"));
    };
    terminateSession();
    q->open();
    EXPECT_TRUE(handlerSawNoLog); // the inherited step runs before the read
    EXPECT_EQ(q->fieldByName(QStringLiteral("egy")).asInteger(), 3);
    EXPECT_EQ(debugMessages(), (QStringList{QStringLiteral("Reconnect cycle starting now."),
                                            QStringLiteral("The reconnection process was successful.")}));
    EXPECT_TRUE(conn->isReestablished());
    EXPECT_TRUE(other.isActive()); // records are held on the client and survive
    EXPECT_EQ(other.field(0).asInteger(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ZQueryTest, AReconnectDoesNotLetAHalfSavedDocumentThrough)
{
    conn->exec(QStringLiteral("CREATE TABLE doc_t (id int PRIMARY KEY)"));
    platform::db::Transaction tx(*conn);
    conn->exec(QStringLiteral("INSERT INTO doc_t VALUES (1)"));
    terminateSession();
    EXPECT_THROW(q->open(), DbError); // reconnects, but the transaction is gone
    EXPECT_TRUE(conn->isReestablished());
    // The connection already has a working new session here, yet it must refuse the statement
    // while the old transaction object is open. Otherwise row 2 would be stored alone, without row
    // 1, which was lost with the old session.
    EXPECT_THROW(conn->exec(QStringLiteral("INSERT INTO doc_t VALUES (2)")), DbError);
    try {
        tx.commit();
        ADD_FAILURE() << "the commit reported success";
    } catch (const DbError& e) {
        // In the SQL standard this state means that the outcome of the transaction is unknown.
        EXPECT_EQ(e.sqlState(), QStringLiteral("08007"));
    }
    // Statements work again after the failed commit, and the count of 0 shows that neither row was
    // kept.
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM doc_t")).asInteger(0, 0), 0);
}

TEST_F(ZQueryTest, AnOpenOnALiveSessionIsItsReadAlone)
{
    // Counted by a proxy between the connection and the server: no ping or
    // other question goes before the read, in a transaction or outside one.
    testsupport::PgProxy proxy;
    conn->closeSession();
    auto p = conn->params();
    // Kept so that the connection can be pointed back at the server before the proxy goes away.
    const auto direct = p;
    p = proxy.params(s_db->name());
    conn->setParams(p);
    conn->connect();
    q->open();
    // Counts a close and a reopen together. The counter is reset inside, so whatever the connect,
    // the first open or the start of a transaction sent earlier is left out.
    const auto roundTrips = [&] {
        proxy.resetRoundTrips();
        q->close();
        q->open();
        return proxy.roundTrips();
    };
    EXPECT_EQ(roundTrips(), 1);
    EXPECT_EQ(roundTrips(), 1);
    {
        platform::db::Transaction tx(*conn);
        EXPECT_EQ(roundTrips(), 1);
        tx.commit();
    }
    EXPECT_FALSE(QFile::exists(debugFile()));
    // The proxy is local to this test and is destroyed before TearDown runs, so the session
    // through it is closed here first.
    conn->closeSession();
    conn->setParams(direct);
}

TEST_F(ZQueryTest, ASessionLostAfterTheTransactionsPingFailsTheTransactionAndTheNextOpenReconnects)
{
    conn->exec(QStringLiteral("CREATE TABLE later_t (id int PRIMARY KEY)"));
    {
        platform::db::Transaction tx(*conn);
        // This open succeeds inside the transaction, so the loss comes after the transaction has
        // already used the session.
        q->open();
        conn->exec(QStringLiteral("INSERT INTO later_t VALUES (1)"));
        terminateSession();
        // Closing first makes the next open read from the server again.
        q->close();
        EXPECT_THROW(q->open(), DbError); // the read finds the session, and the transaction, gone
        // The commit must fail too, or the caller would believe that the inserted row was stored.
        EXPECT_THROW(tx.commit(), DbError);
    }
    q->close();
    q->open(); // outside the transaction: connects again
    EXPECT_TRUE(conn->isReestablished());
    EXPECT_EQ(q->fieldByName(QStringLiteral("egy")).asInteger(), 1);
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT count(*) FROM later_t")).asInteger(0, 0), 0);
}

TEST_F(ZQueryTest, AReconnectKeepsDatasetsAndTheirEditBuffers)
{
    conn->exec(QStringLiteral("CREATE TABLE edit_t (id int PRIMARY KEY, nev text)"));
    conn->exec(QStringLiteral("INSERT INTO edit_t VALUES (1, 'régi')"));
    TZQuery editing(conn.get());
    editing.sql().setText(QStringLiteral("SELECT id, nev FROM edit_t"));
    editing.setUpdateTable(QStringLiteral("edit_t"));
    editing.open();
    editing.edit();
    editing.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("új"));
    // The session ends while the changed value exists only in the client's edit buffer.
    terminateSession();
    q->open();
    ASSERT_TRUE(conn->isReestablished());
    EXPECT_EQ(editing.state(), platform::db::DatasetState::Edit);
    EXPECT_EQ(editing.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("új"));
    // The row was read on the old session and is written on the new one, so the update must not
    // depend on anything the old session held.
    editing.post();
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT nev FROM edit_t")).asString(0, 0), QStringLiteral("új"));
    conn->disconnect(); // only an explicit disconnect closes them
    EXPECT_FALSE(editing.isActive());
}

TEST_F(ZQueryTest, UnreachableServerGivesPingServerError)
{
    terminateSession();
    auto p = conn->params();
    // The live session was ended first, because new parameters matter only once a connect is
    // tried.
    p.port = 1; // nothing listens there
    conn->setParams(p);
    q->setPingServerTimeout(2);
    // Each reading moves time on by 300, so the limit runs out without real waiting.
    fakeClock({}, 300);
    std::vector<Qt::CursorShape> cursors;
    // Notes the cursor at each attempt and then connects for real. Without an override cursor it
    // notes an arrow, which makes the later check for wait cursors fail.
    q->setConnectAttempt([&](Connection& c) {
        cursors.push_back(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor);
        c.connect();
    });
    try {
        q->open();
        FAIL() << "opened";
    } catch (const EPingServerError& e) {
        EXPECT_STREQ(e.what(), "PingServer error!");
    }
    const QStringList msgs = debugMessages();
    ASSERT_GE(msgs.size(), 4);
    EXPECT_EQ(msgs.front(), QStringLiteral("Reconnect cycle starting now."));
    EXPECT_EQ(msgs.back(), QStringLiteral("PingServer error!"));
    // The first and last messages frame the cycle, and each one between them stands for a failed
    // attempt. Five messages would mean three attempts and three noted cursors. The exact number
    // is left open, since it depends on how often the clock is read.
    EXPECT_EQ(msgs.count(QStringLiteral("* reconnect: Unsuccessful")), msgs.size() - 2);
    EXPECT_EQ(int(cursors.size()), msgs.size() - 2);
    EXPECT_THAT(cursors, ::testing::Each(Qt::WaitCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(q->isActive());
    EXPECT_FALSE(conn->isConnected());
    EXPECT_FALSE(conn->isReestablished());
}

TEST_F(ZQueryTest, ZeroTimeoutMakesNoConnectAttempt)
{
    terminateSession();
    q->setPingServerTimeout(0);
    int attempts = 0;
    q->setConnectAttempt([&](Connection& c) { ++attempts; c.connect(); });
    EXPECT_THROW(q->open(), EPingServerError);
    // With no time allowed the cycle is still logged as started and failed, but the connect step
    // is not called even once.
    EXPECT_EQ(attempts, 0);
    EXPECT_FALSE(conn->isConnected());
    EXPECT_EQ(debugMessages(), (QStringList{QStringLiteral("Reconnect cycle starting now."), QStringLiteral("PingServer error!")}));
}

TEST_F(ZQueryTest, WithoutPingTheAccessLayerErrorArrives)
{
    q->setPingServerBeforeOpen(false);
    terminateSession();
    try {
        q->open();
        FAIL() << "opened";
    } catch (const EPingServerError&) {
        FAIL() << "pinged";
    } catch (const DbError& e) {
        EXPECT_EQ(e.connectionName(), QStringLiteral("ZConnection"));
    }
    EXPECT_FALSE(QFile::exists(debugFile()));

    // The read-only query never pings, whatever the session's state.
    TZReadOnlyQuery ro(conn.get());
    ro.sql().setText(QStringLiteral("SELECT 1"));
    // The connection is still broken from above, so this open meets the same lost session and must
    // report it without starting a reconnect.
    EXPECT_THROW(ro.open(), DbError);
    EXPECT_FALSE(QFile::exists(debugFile()));
}

TEST_F(ZQueryTest, AnExplicitCheckCountsASlowPingAsFailedOnlyPastTwentySeconds)
{
    struct Case {
        qint64 pingMs;
        QStringList messages;
    };
    const Case cases[] = {
        {20000, {}},
        {20001, {QStringLiteral("Ping timeout (>20sec)"), QStringLiteral("Reconnect cycle starting now."),
                 QStringLiteral("The reconnection process was successful.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pingMs);
        // Both cases share one file name, so the messages of an earlier case must not be counted
        // in the next.
        QFile::remove(debugFile());
        // The two queued readings mark the start and end of the ping. From 1000 to 21000 is 20000
        // ms, which still passes; from 1000 to 21001 is 20001 ms, which counts as failed although
        // the session is alive.
        fakeClock({1000, 1000 + c.pingMs}, 1);
        q->PingServerAndReconnect();
        q->close();
        q->open();
        EXPECT_TRUE(q->isActive());
        EXPECT_EQ(debugMessages(), c.messages);
    }
}

TEST_F(ZQueryTest, ARefreshAfterALostSessionReadsAgainOnANewOne)
{
    q->open();
    terminateSession();
    q->refresh();
    EXPECT_EQ(q->fieldByName(QStringLiteral("egy")).asInteger(), 1);
    EXPECT_TRUE(conn->isReestablished());
}

TEST_F(ZQueryTest, UnconnectedConnectionIsConnectedByTheOpen)
{
    conn->disconnect();
    q->open();
    EXPECT_TRUE(q->isActive());
    // A connection closed on purpose goes through the same cycle, with the same messages, as one
    // that was lost.
    EXPECT_EQ(debugMessages(), (QStringList{QStringLiteral("Reconnect cycle starting now."),
                                            QStringLiteral("The reconnection process was successful.")}));
}

TEST_F(ZQueryTest, UnwritableDebugFolderChangesNothing)
{
    // The temporary folder lies under a plain file: neither folder nor file can be made.
    QFile blocker(m_tmp.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TMPDIR", (blocker.fileName() + QStringLiteral("/tmp")).toUtf8());
    terminateSession();
    // Writing the log is secondary: failing to do so must stop neither the reconnect nor the read.
    q->open();
    EXPECT_TRUE(q->isActive());
    EXPECT_TRUE(conn->isReestablished());
}

TEST_F(ZQueryTest, OtherFailuresOfTheConnectReachTheCallerWithTheCursorRestored)
{
    terminateSession();
    // This is not a database error, so the cycle must not take it for an unsuccessful attempt and
    // try again.
    q->setConnectAttempt([](Connection&) { throw std::logic_error("unexpected"); });
    EXPECT_THROW(q->open(), std::logic_error);
    // The exception leaves in the middle of the cycle, so the wait cursor has to be taken back on
    // that path as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
