// The conversation window: a message of another workstation shows at once,
// Enter sends, a new showing starts after the newest message, and closing
// says so.

#include <functional>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include "crm/messages/uzenetek.h"
#include "crm/messages/window/ip_messages_form.h"
#include "platform/db/connection.h"
#include "support/firm_fixture.h"

namespace {

class IpMessagesFormTest : public testsupport::FirmTest {
protected:
    IpMessagesFormTest() : FirmTest("ip_messages") {}
};

// Runs the event loop in 20 ms steps until the condition holds or the time is up. The condition is
// asked once more at the end, so a success in the last step counts.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(20);
    return done();
}

} // namespace

TEST_F(IpMessagesFormTest, AnotherWorkstationsMessageShowsAtOnceAndEnterSends)
{
    // Sent before the window exists, so it lies before the window's starting point and must not
    // appear in the history.
    crm::Beszelgetes regi(conn(), QStringLiteral("bela"));
    regi.kuld(QStringLiteral("korábbi"));
    TIp_messagesForm f(dm(), conn(), QStringLiteral("teszt"));
    f.show();
    // The opening line shows that the window has started its conversation. Looking for the missing
    // "korábbi" any earlier would prove nothing, as the history would still be empty.
    ASSERT_TRUE(waitFor([&] { return f.History->toPlainText().contains(QStringLiteral("Kapcsolódás.")); }, 1000));
    EXPECT_FALSE(f.History->toPlainText().contains(QStringLiteral("korábbi")));

    // A separate session plays the other workstation, so the text has to travel through the
    // database to reach the window.
    platform::db::Connection other(QStringLiteral("masik"), conn().params());
    other.connect();
    crm::Beszelgetes(other, QStringLiteral("bela")).kuld(QStringLiteral("szia"));
    EXPECT_TRUE(waitFor([&] { return f.History->toPlainText().contains(QStringLiteral("szia")); }, 1000));
    // The sender's name stands before the text, followed by an opening bracket.
    EXPECT_TRUE(f.History->toPlainText().contains(QStringLiteral("bela (")));

    QTest::keyClicks(f.Input, QStringLiteral("hallo"));
    QTest::keyClick(f.Input, Qt::Key_Return);
    // The input is emptied by the sending itself, ready for the next message.
    EXPECT_TRUE(f.Input->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _messages WHERE userid = 'teszt' AND message = 'hallo'")), 1);
    // One's own message is shown in the history too; the count asks for one appearance and not
    // just for its presence.
    EXPECT_TRUE(waitFor([&] { return f.History->toPlainText().count(QStringLiteral("hallo")) == 1; }, 1000));
    // Closing tells the others the conversation ended, once.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _messages WHERE message = 'Kapcsolat bontás.'")), 0);
    // The count before this was 0, so the single farewell found afterwards was written by the
    // closing, under the window's own user.
    f.close();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _messages WHERE userid = 'teszt' "
                                   "AND message = 'Kapcsolat bontás.'")),
              1);
}
