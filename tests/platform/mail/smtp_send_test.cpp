// The queue's sender against a real SMTP server (STARTTLS, login).

#include <atomic>

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include "data/mail_service.h"
#include "platform/mail/mail_fixture.h"
#include "platform/mail/mail_queue.h"
#include "support/smtp_test_server.h"

namespace {

using namespace mailtest;
using platform::mail::MailQueueWorker;
using platform::mail::sendDueMail;
using platform::mail::sendSmtp;

// Adds a running SMTP server and a connection for the sending side. queue() inserts a message as
// the program does, pass() sends what is due in the test's own thread, and rows() shows what
// became of it.
class SmtpSendTest : public MailFirmTest {
protected:
    void SetUp() override
    {
        MailFirmTest::SetUp();
        ASSERT_NO_THROW(m_server = std::make_unique<testsupport::SmtpTestServer>());
        m_server->start();
        // The sender has its own connection to the queue, apart from the one that the program's
        // mail calls insert through.
        m_conn = std::make_unique<platform::db::Connection>(QStringLiteral("sender"), s_info->params());
        m_conn->connect();
    }
    // Gives the number of rows taken up and not of those sent: a refused or failed row counts too.
    // Log lines are collected in m_log, which grows from pass to pass unless a test clears it.
    int pass(const platform::mail::SmtpSettings& s)
    {
        return sendDueMail(*m_conn, s, sendSmtp, [this](const QString& l) { m_log << l; });
    }
    // Gives the new row's key. Partner 0 keeps events out of these tests.
    int queue(const QString& targy, const QString& cimzett, const QString& csatolmany = {})
    {
        return mailOf(dm()).SendEmail(0, targy, QStringLiteral("<p>Tisztelt Vevőnk!</p>"),
                                      QStringLiteral("Lumaro Kft."), QStringLiteral("szamla@lumaro.hu"), cimzett,
                                      csatolmany, QString());
    }
    // Waits until no row waits any more.
    void waitForQueue(int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // When the time is up it returns without a failure; the caller's own checks then show the
        // rows that were not sent.
        while (t.elapsed() < ms) {
            bool waiting = false;
            for (const auto& r : rows()) waiting = waiting || r.state == 0;
            if (!waiting) return;
            QThread::msleep(50);
        }
    }

    std::unique_ptr<testsupport::SmtpTestServer> m_server;
    std::unique_ptr<platform::db::Connection> m_conn;
    QStringList m_log;
};

TEST_F(SmtpSendTest, AttachmentsSubjectAndSenderArriveAsQueued)
{
    QByteArray pdf("%PDF-1.4\n");
    // 7 and 256 have no common divisor, so every 256 steps run through all byte values, among them
    // zero, CR, LF and those above 127. An encoding that harms any of them shows in the
    // comparison.
    for (int i = 0; i < 5000; ++i) pdf.append(char(i * 7 % 256));
    const QByteArray xlsx = QByteArray("PK\x03\x04", 4) + QByteArray(3000, '\x9c');
    // Too long for a single encoded word, and full of letters of more than one byte, so it must be
    // split and put together again without damage.
    const QString targy = QStringLiteral("Árvíztűrő tükörfúrógép – ŐŰ számla 2026/1, egy elég hosszú tárgy, amely "
                                         "több kódolt szóba fér csak bele");
    queue(targy, QStringLiteral("vevo@vevo.hu"), file(QStringLiteral("szamla_2016.pdf"), pdf));
    queue(QStringLiteral("Táblázat"), QStringLiteral("konyveles@vevo.hu"), file(QStringLiteral("x.xlsx"), xlsx));
    EXPECT_EQ(pass(m_server->settings()), 2);

    const auto m = m_server->waitFor(2);
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].tls);
    EXPECT_TRUE(m[0].authenticated);
    EXPECT_EQ(m[0].login, testsupport::SmtpTestServer::user);
    EXPECT_EQ(m[0].mailFrom, QStringLiteral("szamla@lumaro.hu"));
    EXPECT_EQ(m[0].rcptTos, QStringList{QStringLiteral("vevo@vevo.hu")});
    // The dot in the name makes the quotes necessary: an unquoted display name may not hold one.
    EXPECT_EQ(m[0].from, QStringLiteral("\"Lumaro Kft.\" <szamla@lumaro.hu>"));
    EXPECT_EQ(m[0].subject, targy);
    EXPECT_EQ(m[0].bodyType, QStringLiteral("text/html"));
    // Trimmed because the mail's text may end with a line break that was not in the queued body.
    EXPECT_EQ(m[0].body.trimmed(), QStringLiteral("<p>Tisztelt Vevőnk!</p>"));
    ASSERT_EQ(m[0].attachments.size(), 1);
    EXPECT_EQ(m[0].attachments[0].fileName, QStringLiteral("szamla_2016.pdf"));
    EXPECT_EQ(m[0].attachments[0].data, pdf);
    ASSERT_EQ(m[1].attachments.size(), 1);
    EXPECT_EQ(m[1].attachments[0].fileName, QStringLiteral("x.xlsx"));
    EXPECT_EQ(m[1].attachments[0].data, xlsx);
    // Every header line of the message is plain ASCII within the line limit.
    const QByteArray head = m[0].raw.left(m[0].raw.indexOf("\r\n\r\n"));
    // Splitting at LF leaves the CR on each line but the last, so it counts toward the 78.
    for (const QByteArray& line : head.split('\n')) {
        EXPECT_LE(line.size(), 78) << line.toStdString();
        // Where char is signed, bytes above 127 are negative and would pass the check below 128;
        // the cast prevents that.
        for (char c : line) EXPECT_GT(static_cast<unsigned char>(c), 0) << line.toStdString();
        for (char c : line) EXPECT_LT(static_cast<unsigned char>(c), 128) << line.toStdString();
    }

    const auto sor = rows();
    ASSERT_EQ(sor.size(), 2u);
    for (const auto& r : sor) {
        EXPECT_EQ(r.state, int(platform::mail::MailState::Sent));
        // 250 is the SMTP reply for a completed action, here the server's acceptance of the
        // message.
        EXPECT_TRUE(r.reply.startsWith(QStringLiteral("250"))) << r.reply.toStdString();
    }
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(SmtpSendTest, AnUnverifiedServerGetsNoLoginUnlessAllowedAndThenEverySendIsLogged)
{
    platform::mail::SmtpSettings s = m_server->settings();
    // The user and the password stay in the settings, so the send would have to log in to a server
    // whose certificate nobody checked.
    s.verifyPeer = false;
    s.caFile.clear();
    queue(QStringLiteral("Ellenőrzés nélkül"), QStringLiteral("vevo@vevo.hu"));
    // The row was taken up, hence 1, although nothing was sent.
    EXPECT_EQ(pass(s), 1);
    // Refused before anything reached the server: no login, no message; the
    // row waits for the settings to be mended, and the log says why.
    EXPECT_EQ(m_server->authAttempts(), 0);
    EXPECT_TRUE(m_server->messages().isEmpty());
    auto sor = rows();
    ASSERT_EQ(sor.size(), 1u);
    EXPECT_EQ(sor[0].state, 0);
    EXPECT_EQ(sor[0].reply, platform::mail::unverifiedLoginRefusal());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].contains(QStringLiteral("VerifyPeer=0"))) << m_log[0].toStdString();
    EXPECT_FALSE(m_log[0].contains(testsupport::SmtpTestServer::password));

    // Allowed on purpose: sent, and the log warns each time.
    s.unverifiedLogin = true;
    // Emptied so that the count below holds the warning of the second pass alone.
    m_log.clear();
    // Nothing new was queued: this is the same row, still waiting after the refusal and now sent.
    EXPECT_EQ(pass(s), 1);
    ASSERT_EQ(m_server->waitFor(1).size(), 1);
    EXPECT_EQ(m_server->authAttempts(), 1);
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].contains(QStringLiteral("UnverifiedLogin=1"))) << m_log[0].toStdString();
    EXPECT_EQ(rows()[0].state, int(platform::mail::MailState::Sent));
}

TEST_F(SmtpSendTest, APasswordWithoutTlsIsRefusedUnlessAllowedAndThenLogged)
{
    platform::mail::SmtpSettings s = m_server->settings();
    // The login stays in the settings, so without STARTTLS the password would cross the network in
    // the clear.
    s.startTls = false;
    queue(QStringLiteral("Titkosítás nélkül"), QStringLiteral("vevo@vevo.hu"));
    EXPECT_EQ(pass(s), 1);
    // Nothing reached the server; the row waits, the log says why and never
    // holds the password.
    EXPECT_EQ(m_server->authAttempts(), 0);
    EXPECT_TRUE(m_server->messages().isEmpty());
    const auto sor = rows();
    ASSERT_EQ(sor.size(), 1u);
    EXPECT_EQ(sor[0].state, 0);
    EXPECT_EQ(sor[0].reply, platform::mail::plainLoginRefusal());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].contains(QStringLiteral("StartTLS=0"))) << m_log[0].toStdString();
    EXPECT_FALSE(m_log[0].contains(testsupport::SmtpTestServer::password));

    // Allowed on purpose (PlainLogin=1): the send goes on with a warning,
    // which names the setting and not the password.
    s.plainLogin = true;
    platform::mail::Message m;
    m.from = QStringLiteral("szamla@lumaro.hu");
    m.to = QStringList{QStringLiteral("vevo@vevo.hu")};
    m.subject = QStringLiteral("x");
    // Calls sendSmtp directly, without the queue, to look at its result. Whether the server takes
    // the message is left open; it only matters that this refusal is gone and the warning is
    // there.
    const platform::mail::SendResult r = sendSmtp(s, m);
    EXPECT_NE(r.reply, platform::mail::plainLoginRefusal());
    EXPECT_TRUE(r.warning.contains(QStringLiteral("PlainLogin=1"))) << r.warning.toStdString();
    EXPECT_FALSE(r.warning.contains(testsupport::SmtpTestServer::password));
}

TEST_F(SmtpSendTest, ARefusalFailsForGoodWithItsReply)
{
    // The server turns this recipient down with a 550. It is queued first to show that a refusal
    // does not stop the rest of the pass.
    queue(QStringLiteral("Nem kell"), QStringLiteral("reject@vevo.hu"));
    queue(QStringLiteral("Kell"), QStringLiteral("vevo@vevo.hu"));
    EXPECT_EQ(pass(m_server->settings()), 2);
    const auto sor = rows();
    ASSERT_EQ(sor.size(), 2u);
    EXPECT_EQ(sor[0].state, int(platform::mail::MailState::Failed));
    EXPECT_TRUE(sor[0].reply.startsWith(QStringLiteral("550"))) << sor[0].reply.toStdString();
    EXPECT_TRUE(sor[0].reply.contains(QStringLiteral("reject@vevo.hu")));
    EXPECT_EQ(sor[1].state, int(platform::mail::MailState::Sent));
    // Only the refused message is logged; the one sent normally adds no line.
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].contains(sor[0].reply)) << m_log[0].toStdString();
    EXPECT_EQ(m_server->waitFor(1).size(), 1);
    // A failed row is not tried again.
    EXPECT_EQ(pass(m_server->settings()), 0);
}

TEST_F(SmtpSendTest, AnUnreachableOrRefusingServerIsTriedAgainLater)
{
    queue(QStringLiteral("Később"), QStringLiteral("vevo@vevo.hu"));
    // Kept so that the server can come back on the same port after the stop.
    const int port = m_server->port();
    m_server->stop();
    EXPECT_EQ(pass(m_server->settings()), 1);
    auto sor = rows();
    ASSERT_EQ(sor.size(), 1u);
    EXPECT_EQ(sor[0].state, int(platform::mail::MailState::Waiting));
    EXPECT_EQ(sor[0].tries, 1);
    EXPECT_FALSE(sor[0].reply.isEmpty());

    // A wrong password is the machine's fault, not the message's: it waits,
    // and the password shows nowhere.
    m_server->start(port);
    // Only the password differs, so the server is reached and the failure comes from the login:
    // 535 is the SMTP reply for credentials that were not accepted.
    auto wrong = m_server->settings();
    wrong.password = QStringLiteral("RosszJelszo77");
    EXPECT_EQ(pass(wrong), 1);
    sor = rows();
    EXPECT_EQ(sor[0].state, int(platform::mail::MailState::Waiting));
    // Both kinds of failure count as tries: 1 after the stopped server, 2 after the wrong
    // password.
    EXPECT_EQ(sor[0].tries, 2);
    EXPECT_FALSE(sor[0].reply.contains(wrong.password));
    EXPECT_TRUE(sor[0].reply.startsWith(QStringLiteral("535"))) << sor[0].reply.toStdString();

    EXPECT_EQ(pass(m_server->settings()), 1);
    EXPECT_EQ(rows()[0].state, int(platform::mail::MailState::Sent));
    EXPECT_EQ(m_server->waitFor(1).size(), 1);
    // The last try that fails ends it.
    queue(QStringLiteral("Soha"), QStringLiteral("vevo@vevo.hu"));
    m_server->stop();
    auto egyszer = m_server->settings();
    // With a limit of 1 the first failure is also the last, so the row goes straight to Failed
    // instead of waiting.
    egyszer.maxTries = 1;
    EXPECT_EQ(pass(egyszer), 1);
    EXPECT_EQ(rows()[1].state, int(platform::mail::MailState::Failed));
    // The two earlier failures left their rows waiting and logged nothing; the single line belongs
    // to the message given up for good.
    EXPECT_EQ(m_log.size(), 1);
    for (const QString& l : m_log) EXPECT_FALSE(l.contains(testsupport::SmtpTestServer::password));
}

TEST_F(SmtpSendTest, TheWorkerSendsAfterEachInsert)
{
    auto s = m_server->settings();
    s.pollSeconds = 3600; // only the insert's wake can make it send
    // The worker gets the connection parameters and not m_conn, which stays with the test.
    MailQueueWorker worker(s_info->params(), s);
    worker.start();
    // The first pass runs at start; wait for it so the wake below is the one that sends.
    QElapsedTimer t;
    // The wait is limited to ten seconds, so a worker that never makes a pass cannot hang the
    // test.
    t.start();
    while (worker.passes() < 1 && t.elapsed() < 10000) QThread::msleep(20);
    // Set only after the first pass, and it refers to the local worker, so it is dropped again
    // before the worker is stopped and destroyed.
    dmmail::hooks().queued = [&worker] { worker.wake(); };
    queue(QStringLiteral("Azonnal"), QStringLiteral("vevo@vevo.hu"));
    const auto m = m_server->waitFor(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].subject, QStringLiteral("Azonnal"));
    dmmail::hooks() = {};
    worker.stop();
}

TEST_F(SmtpSendTest, TwoWorkersSendEachRowOnce)
{
    // Enough rows for both workers to be busy at the same time and to compete for the same ones.
    const int n = 12;
    for (int i = 0; i < n; ++i) queue(QStringLiteral("Levél %1").arg(i), QStringLiteral("vevo%1@vevo.hu").arg(i));
    MailQueueWorker a(s_info->params(), m_server->settings());
    MailQueueWorker b(s_info->params(), m_server->settings());
    a.start();
    b.start();
    // Both must keep running until no row is waiting; stopped earlier, they could leave rows
    // unsent.
    waitForQueue();
    a.stop();
    b.stop();
    const auto m = m_server->waitFor(n);
    ASSERT_EQ(m.size(), n);
    QStringList targyak;
    for (const auto& x : m) targyak << x.subject;
    targyak.sort();
    // removeDuplicates gives the number of entries it removed. Twelve messages with none removed
    // means twelve different subjects, so no row went out twice and none was left out.
    EXPECT_EQ(targyak.removeDuplicates(), 0);
    for (const auto& r : rows()) {
        EXPECT_EQ(r.state, int(platform::mail::MailState::Sent));
        // One try per row also shows that the second worker did not take up a row the first one
        // already had.
        EXPECT_EQ(r.tries, 1);
    }
}

} // namespace

TEST_F(SmtpSendTest, EveryAttemptLeavesALogRowWithItsOutcome)
{
    const int kod = queue(QStringLiteral("Naplózva"), QStringLiteral("vevo@vevo.hu"));
    ASSERT_GT(kod, 0);
    const int port = m_server->port();
    m_server->stop();
    // Two attempts on one row: the first fails at the stopped server, the second succeeds after
    // the restart, and each must leave its own log row.
    EXPECT_EQ(pass(m_server->settings()), 1);
    m_server->start(port);
    auto most = m_server->settings();
    EXPECT_EQ(pass(most), 1);
    // Ordered by the log's key, so row 0 is the failed attempt and row 1 the successful one. The
    // last column tells whether the mail points to that log row as its latest.
    const auto r = s_info->connection().exec(
        QStringLiteral("SELECT l.mail_id, l.send_status, l.sended IS NOT NULL, m.last_send_log_id = l.kod "
                       "FROM sending_mail_log l JOIN sending_mail m ON m.kod = l.mail_id ORDER BY l.kod"));
    ASSERT_EQ(r.rowCount(), 2);
    const int mail = rows()[0].kod;
    EXPECT_EQ(r.asInteger(0, 0), mail);
    // The text of the failure is not fixed; it only has to be there and differ from the word for
    // success.
    EXPECT_NE(r.asString(0, 1), QStringLiteral("sended"));
    EXPECT_FALSE(r.asString(0, 1).isEmpty());
    // The time is filled in for the failed attempt too, so a value in sended does not by itself
    // mean that the mail went out.
    EXPECT_TRUE(r.asBool(0, 2));
    // last_send_log_id has moved on to the second attempt, so it matches row 1 and no longer row
    // 0.
    EXPECT_FALSE(r.asBool(0, 3));
    EXPECT_EQ(r.asString(1, 1), QStringLiteral("sended"));
    EXPECT_TRUE(r.asBool(1, 3));
}
