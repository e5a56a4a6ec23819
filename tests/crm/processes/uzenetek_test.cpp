// Messages between workstations: each message shown once, also one committed
// out of key order; the signed-in list by the server's moment; commands never
// go to one's own workstation.

#include <functional>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include "crm/messages/uzenetek.h"
#include "platform/db/connection.h"
#include "platform/db/listener.h"
#include "platform/db/transaction.h"
#include "support/firm_fixture.h"

using crm::Beszelgetes;
using crm::Kliens;

namespace {

// Runs on FirmTest's database under the name "uzenetek"; the tests reach it through conn() and
// open further connections from the same parameters.
class UzenetekTest : public testsupport::FirmTest {
protected:
    UzenetekTest() : FirmTest("uzenetek") {}

    // Keeps the texts in the order ujak() returned them, so one comparison checks content, order
    // and number of messages.
    static QStringList texts(const std::vector<crm::Uzenet>& u)
    {
        QStringList out;
        for (const auto& m : u) out << m.message;
        return out;
    }
};

} // namespace

TEST_F(UzenetekTest, AViewShowsWhatCameAfterItOpenedEachOnce)
{
    Beszelgetes a(conn(), QStringLiteral("anna"));
    a.kuld(QStringLiteral("régi"));
    // A second connection with the same parameters plays the other workstation: it has its own
    // database session, so only committed rows pass between the two.
    platform::db::Connection other(QStringLiteral("masik"), conn().params());
    other.connect();
    // The view is built after "régi" was sent, so that message lies before its start; "szia" comes
    // later and is the one it has to report.
    Beszelgetes b(other, QStringLiteral("bela"));
    a.kuld(QStringLiteral("szia"));
    const auto first = b.ujak();
    ASSERT_EQ(texts(first), QStringList{QStringLiteral("szia")});
    EXPECT_EQ(first[0].userid, QStringLiteral("anna"));
    // With nothing sent in between, a second read must be empty: reading a message also marks it
    // as shown for this view.
    EXPECT_TRUE(b.ujak().empty());
    // A long text is cut to the column's size.
    b.kuld(QString(300, QLatin1Char('x')));
    // a has not read until now, so its result can hold earlier messages as well; back() takes the
    // last one, the text of 300 characters.
    EXPECT_EQ(a.ujak().back().message.size(), Beszelgetes::kMaxHossz);
}

TEST_F(UzenetekTest, ALowerKeyCommittedAfterAHigherOneIsShownToo)
{
    platform::db::Connection other(QStringLiteral("masik"), conn().params());
    other.connect();
    Beszelgetes view(conn(), QStringLiteral("anna"));
    {
        // bela's message gets its key first but stays uncommitted while anna's is written on
        // conn(), so the higher key becomes visible before the lower one.
        platform::db::Transaction tx(other);
        Beszelgetes(other, QStringLiteral("bela")).kuld(QStringLiteral("tíz"));
        Beszelgetes(conn(), QStringLiteral("anna")).kuld(QStringLiteral("tizenegy"));
        // The view reads on conn(), which cannot see the row still held in the other connection's
        // open transaction.
        EXPECT_EQ(texts(view.ujak()), QStringList{QStringLiteral("tizenegy")});
        tx.commit();
    }
    // A view that remembered just the highest key it had read would skip "tíz" here, because its
    // key lies below that of "tizenegy".
    EXPECT_EQ(texts(view.ujak()), QStringList{QStringLiteral("tíz")});
    EXPECT_TRUE(view.ujak().empty());
}

TEST_F(UzenetekTest, SignedInMeansWithinAMinuteOfTheServersMoment)
{
    struct Case {
        const char* host;
        int secondsAgo;
        bool listed;
    };
    // 40 seconds lies inside the minute and 61 just past it, so the limit is tested from both
    // sides.
    const Case cases[] = {{"most", 0, true}, {"negyven", 40, true}, {"hatvanegy", 61, false}};
    // The sign-in moment is counted back from the server's localtimestamp and split into date and
    // time there, so the clock of the test machine plays no part, and a moment before midnight
    // gets the previous date.
    for (const Case& c : cases)
        exec(QStringLiteral("INSERT INTO _currentip (ip, host, local_ip, logged_username, lastsign_date, lastsign_time) "
                            "SELECT '10.0.0.1', $1, '', $1, t::date, t::time FROM "
                            "(SELECT localtimestamp - make_interval(secs => $2::integer) AS t) s"),
             {QString::fromLatin1(c.host), c.secondsAgo});
    QStringList hosts;
    for (const Kliens& k : crm::belepettKliensek(conn())) hosts << k.host;
    EXPECT_EQ(hosts, (QStringList{QStringLiteral("most"), QStringLiteral("negyven")}));
}

TEST_F(UzenetekTest, CommandsSkipOnesOwnWorkstation)
{
    Kliens own;
    own.ip = QStringLiteral("10.0.0.1");
    own.host = QStringLiteral("en");
    // The copy keeps the same ip and differs by host alone, so two workstations behind one address
    // must still be told apart.
    Kliens other = own;
    other.host = QStringLiteral("te");
    // Selecting just oneself gives an empty list, not an error.
    EXPECT_TRUE(crm::parancsCimzettek({own}, own).empty());
    const auto to = crm::parancsCimzettek({own, other}, own);
    ASSERT_EQ(to.size(), 1u);
    EXPECT_EQ(to[0].host, QStringLiteral("te"));
}

namespace {

// Runs the event loop until `done` or `ms` milliseconds have passed.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is asked before the first wait, so one already met costs no time. Events have
    // to be processed here because the listener's callbacks are delivered through this thread's
    // event loop.
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Asked once more after the loop, so a condition that came true in the last pass counts even
    // if the time has run out.
    return done();
}

} // namespace

TEST_F(UzenetekTest, AListeningViewShowsANewMessageAtOnceAndCatchesUpAfterALostConnection)
{
    platform::db::Connection b(QStringLiteral("b"), conn().params());
    b.connect();
    Beszelgetes view(b, QStringLiteral("bela"));
    QStringList shown;
    // Whatever ujak() returns is appended, so a message delivered twice would stand twice in
    // `shown` and fail the final comparison.
    const auto read = [&] { shown += texts(view.ujak()); };
    platform::db::Listener listener(conn().params(), QStringLiteral("_messages"));
    int connects = 0;
    // The notification's payload is ignored: it is just the signal to read, and the messages
    // themselves come from the table.
    listener.onNotify([&](const QString&) { read(); });
    // Reading on each connect picks up what was committed while nobody listened. The counter is 1
    // after start() and 2 after the reconnect.
    listener.onConnected([&] {
        ++connects;
        read();
    });
    listener.start();
    ASSERT_TRUE(listener.isListening());
    Beszelgetes a(conn(), QStringLiteral("anna"));
    a.kuld(QStringLiteral("egy"));
    EXPECT_TRUE(waitFor([&] { return shown.size() == 1; }, 1000));

    // The listening connection is killed; a message written meanwhile comes
    // with the catch-up read after the reconnect, once.
    const int pid = listener.backendPid();
    exec(QStringLiteral("SELECT pg_terminate_backend($1::integer)"), {pid});
    // The loss must be noticed before "kettő" is sent; otherwise its notification could still
    // arrive on the old connection and the catch-up read would go untested.
    EXPECT_TRUE(waitFor([&] { return !listener.isListening(); }, 2000));
    a.kuld(QStringLiteral("kettő"));
    // Waiting for the second connect as well as for isListening() makes sure "három" is sent when
    // notifications arrive again.
    EXPECT_TRUE(waitFor([&] { return connects == 2 && listener.isListening(); }, 3000));
    a.kuld(QStringLiteral("három"));
    waitFor([&] { return shown.size() >= 3; }, 1000);
    // A condition that is constantly false waits the full 200 ms, which gives a duplicate time to
    // arrive before the exact comparison.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("egy"), QStringLiteral("kettő"), QStringLiteral("három")}));
}
