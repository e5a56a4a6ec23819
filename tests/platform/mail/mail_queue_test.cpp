// What the program's mail calls queue, and what they refuse.

#include <gtest/gtest.h>

#include "platform/mail/mail_fixture.h"
#include "data/message_box.h"
#include "platform/db/db_error.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/mail_service.h"

namespace {

using namespace mailtest;

// Adds nothing to the fixture; the name makes a suite of its own, for which the database and the
// queue are set up once.
class MailQueueTest : public MailFirmTest {};

TEST_F(MailQueueTest, MailKindsGiveTheirResultsAndRows)
{
    const QString pdf = file(QStringLiteral("szamla.pdf"), "%PDF-1.4 szamla");
    // One case of the table: sorok is the number of queue rows expected, and doboz the text of the
    // box, or nullptr when none may come.
    struct Eset {
        const char* nev;
        const char* fajta;
        int eredmeny; // 0: a key is returned
        int sorok;
        const char* doboz;
    };
    // The result speaks of the copy. -3 and -2 are refusals that queue nothing, but -1 still
    // queues the message and only says that there was no copy. With a copy the result is the key
    // of the second row.
    const Eset esetek[] = {
        {"unknown kind", "nincsilyen", -3, 0, "téves automata_levelkapcsolat !"},
        {"kind without template", "proformaszamla", -2, 0,
         "Nincs beállítva a proformaszamla levélfajtához email sablon, ezért a küldés nem lehetséges!"},
        {"template without copy", "szamla", -1, 1, nullptr},
        {"template with a copy address", "szallito", 0, 2, nullptr},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        // SetUp runs once per test and not per case, so the queue and the events are emptied here
        // as well.
        s_info->clear();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM esemeny_naplo"));
        // Contains, because the box for a missing template goes on after this line; the rest is
        // checked after the loop.
        if (e.doboz) m_boxes.expect(QString::fromUtf8(e.doboz), DialogButton::Ok, Match::Contains);
        const int r = mailOf(dm()).SendEmail_Levelfajta(
            504, QString::fromLatin1(e.fajta), QStringLiteral("vevo@vevo.hu"), pdf, QStringLiteral("Számla 1"));
        const auto sor = rows();
        // Fatal on purpose: back() and the indexes below need the rows to be there.
        ASSERT_EQ(int(sor.size()), e.sorok);
        if (e.eredmeny) {
            EXPECT_EQ(r, e.eredmeny);
        } else {
            EXPECT_EQ(r, sor.back().kod);
        }
        if (e.sorok == 0) {
            EXPECT_EQ(events(), QString());
        }
        if (e.sorok == 2) {
            // The copy goes to the template's copy address, without an event.
            EXPECT_EQ(sor[0].to, QStringLiteral("vevo@vevo.hu"));
            EXPECT_EQ(sor[0].subject, QStringLiteral("Szállítólevél"));
            EXPECT_EQ(sor[0].sender, QStringLiteral("Lumaro Raktár <raktar@lumaro.hu>"));
            EXPECT_EQ(sor[1].to, QStringLiteral("konyveles@lumaro.hu"));
            EXPECT_EQ(sor[1].subject, QStringLiteral("Szállítólevél (másolat)"));
            EXPECT_EQ(sor[1].attachment, sor[0].attachment);
            // Two rows but a single event, and it carries the key of the first row, the message to
            // the partner.
            EXPECT_EQ(events(), QStringLiteral("%1:504:[Email] Szállítólevél").arg(sor[0].kod));
        }
    }
    // The where-to text follows the first line.
    ASSERT_GE(m_boxes.shown().size(), 2u);
    // The boxes are kept in the order they came: index 0 belongs to the unknown kind, index 1 to
    // the kind without template.
    EXPECT_TRUE(m_boxes.shown()[1].text.contains(
        QStringLiteral("\rLevélsablont a Törzsek/Email sablon törzs menüpontban tud létrehozni")));
}

TEST_F(MailQueueTest, AttachmentsKeepTheirNameAndWholeExtension)
{
    struct Eset {
        const char* nev;
        const char* fajl; // nullptr: a path that does not exist
        const char* megjelenitett;
        const char* ext;
        const char* fajlnev;
    };
    // szamla_2016.pdf is split into the name szamla_2016 and the extension pdf. A display name
    // replaces only the name; the extension still comes from the file.
    const Eset esetek[] = {
        {"name from the file", "szamla_2016.pdf", "", "pdf", "szamla_2016"},
        {"four-letter extension kept whole", "x.xlsx", "", "xlsx", "x"},
        {"display name given", "a.pdf", "Számla 2026-1", "pdf", "Számla 2026-1"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        s_info->clear();
        // A zero byte and 0xff, which is never valid in UTF-8, show that the content travels as
        // bytes: handled as text it would be cut short or changed.
        const QByteArray tartalom = QByteArray("bytes of ") + e.fajl + QByteArray(1, '\0') + "\xff\x01";
        const QString path = file(QString::fromUtf8(e.fajl), tartalom);
        // Partner 0 means that the message belongs to no partner, which is why no event is
        // expected after the loop.
        const int kod = mailOf(dm()).SendEmail(
            0, QStringLiteral("Tárgy"), QStringLiteral("Szöveg"), QStringLiteral("Lumaro"),
            QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu"), path, QString::fromUtf8(e.megjelenitett));
        const auto sor = rows();
        ASSERT_EQ(sor.size(), 1u);
        EXPECT_EQ(sor[0].kod, kod);
        EXPECT_EQ(sor[0].attachment, tartalom);
        EXPECT_EQ(sor[0].ext, QString::fromLatin1(e.ext));
        EXPECT_EQ(sor[0].fileName, QString::fromUtf8(e.fajlnev));
    }
    // No event without a partner; a missing file queues the message alone,
    // and the event still names the attachment.
    EXPECT_EQ(events(), QString());
    s_info->clear();
    // nincs.pdf is never created, yet the call returns a key and the message is queued.
    const int kod =
        mailOf(dm()).SendEmail(504, QStringLiteral("Tárgy"), QStringLiteral("Szöveg"), QStringLiteral("Lumaro"),
                               QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu"),
                               m_tmp.filePath(QStringLiteral("nincs.pdf")), QStringLiteral("Számla"));
    const auto sor = rows();
    ASSERT_EQ(sor.size(), 1u);
    EXPECT_FALSE(sor[0].hasAttachment);
    EXPECT_EQ(events(), QStringLiteral("%1:504:[Email] Tárgy").arg(kod));
    // The attachment's name is put together from the display name Számla and the extension of the
    // path, giving Számla.pdf although nothing could be read from there.
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM esemeny_naplo")),
              QStringLiteral("címzett: vevo@vevo.hu\rCsatolmány: Számla.pdf\r\rSzöveg"));
}

TEST_F(MailQueueTest, ALongBodyIsQueuedWhole)
{
    // With the tags this is 7007 characters, and as ő takes two bytes in UTF-8, 14007 bytes; a
    // limit counted either way would show as a shorter body.
    const QString body = QStringLiteral("<p>%1</p>").arg(QString(7000, QChar(u'ő')));
    ASSERT_NE(mailOf(dm()).SendEmail(0, QStringLiteral("Hosszú"), body, QStringLiteral("Lumaro"),
                                     QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu"), QString(),
                                     QString()),
              0);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].body, body);
}

TEST_F(MailQueueTest, RefusalsQueueNothing)
{
    // Varies only the three fields that end up in headers. The partner is a real one, so a message
    // let through would leave an event as well as a row.
    auto send = [this](const QString& targy, const QString& feladoEmail, const QString& cimzett) {
        return mailOf(dm()).SendEmail(504, targy, QStringLiteral("x"), QStringLiteral("Lumaro"), feladoEmail, cimzett,
                                      QString(), QString());
    };
    // Empty sender: the box, then the silent abort.
    m_boxes.expect(QStringLiteral("Feladó nélkül nem küldhető levél!"));
    // Two blanks count as an empty sender. This refusal leaves by an exception, while the line
    // breaks below give 0.
    EXPECT_THROW(send(QStringLiteral("Tárgy"), QStringLiteral("  "), QStringLiteral("vevo@vevo.hu")),
                 platform::db::SilentAbort);
    // A line break would add headers of the text's own.
    const QString sortores = QStringLiteral("A levél címzettje, tárgya és feladója nem tartalmazhat sortörést!");
    // Each case puts the break in another field and in another form: CRLF in the subject, LF in
    // the recipient, and a lone CR at the very end of the sender.
    const QStringList rossz[] = {
        {QStringLiteral("Tárgy\r\nBcc: mind@x.hu"), QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu")},
        {QStringLiteral("Tárgy"), QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu\nBcc: mind@x.hu")},
        {QStringLiteral("Tárgy"), QStringLiteral("info@lumaro.hu\r"), QStringLiteral("vevo@vevo.hu")},
    };
    for (const QStringList& r : rossz) {
        // One box is expected per refusal, so a case that passes silently is also caught in
        // TearDown.
        m_boxes.expect(sortores);
        EXPECT_EQ(send(r[0], r[1], r[2]), 0);
    }
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(events(), QString());
}

TEST_F(MailQueueTest, OwnerAsSenderNeedsItsContact)
{
    // The hint names the owner from the suite's data, partner 900, so the user knows which record
    // to fill in.
    const QString hol = QStringLiteral("Lumaro Kft. nevű belső, 900 kódú partner kapcsolat adatlapján.");
    m_boxes.expect(QStringLiteral("A feladó nevét meg kell adnia a partnertörzsben a \r") + hol);
    EXPECT_EQ(mailOf(dm()).SendEmail_Tulajdonos(504, QStringLiteral("T"), QStringLiteral("x"),
                                                QStringLiteral("vevo@vevo.hu"), QString(), QString()),
              -1);
    // A contact with a name but an empty address gets past the first check and stops at the
    // second: the name is looked at before the address.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) VALUES (900, 'Iroda', '')"));
    m_boxes.expect(QStringLiteral("A feladó emailcímét meg kell adnia a partnertörzsben a \r") + hol);
    EXPECT_EQ(mailOf(dm()).SendEmail_Tulajdonos(504, QStringLiteral("T"), QStringLiteral("x"),
                                                QStringLiteral("vevo@vevo.hu"), QString(), QString()),
              -1);
    EXPECT_TRUE(rows().empty());
    // No WHERE is needed, since SetUp emptied the table and it holds just the row inserted above.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner_emailtar SET email = 'iroda@lumaro.hu'"));
    const int kod = mailOf(dm()).SendEmail_Tulajdonos(504, QStringLiteral("T"), QStringLiteral("x"),
                                                      QStringLiteral("vevo@vevo.hu"), QString(), QString());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].kod, kod);
    // Name and address both come from the contact; no template takes part in this call.
    EXPECT_EQ(rows()[0].sender, QStringLiteral("Iroda <iroda@lumaro.hu>"));
}

TEST_F(MailQueueTest, UnreachableStandInTellsAndQueuesNothing)
{
    // A changed copy of the parameters; the short timeout keeps the test from hanging on a port
    // where nothing is expected to answer.
    auto bad = s_info->params();
    bad.port = 1;
    bad.connectTimeout = 1;
    // An open connection would still reach the queue, so it is closed and the next mail call has
    // to connect with the bad parameters.
    infoConnectionOf(dm()).disconnect();
    SetInfoConnectionParams(dm(), bad);
    int wakes = 0;
    // Counts by reference to a local variable; TearDown drops the hook before the next test.
    dmmail::hooks().queued = [&wakes] { ++wakes; };
    // The driver's text of the unreachable server is not shown.
    m_boxes.expect({QStringLiteral("Ez emailküldés nem sikerült, internet kapcsolat hiba miatt!\rcímzett:vevo@vevo.hu; "
                                   "tárgy:Tárgy"),
                    DialogButton::Ok, Match::Exact, IniFunct::DialogCaption()});
    EXPECT_EQ(mailOf(dm()).SendEmail(504, QStringLiteral("Tárgy"), QStringLiteral("x"), QStringLiteral("Lumaro"),
                                     QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu"), QString(),
                                     QString()),
              0);
    EXPECT_EQ(events(), QString());
    // The hook is called for a queued message only, so a failed insert must not wake the sender.
    EXPECT_EQ(wakes, 0);
    // Back again: the next message is queued and wakes the sender once.
    SetInfoConnectionParams(dm(), s_info->params());
    // The parameters are set per suite and not per test, so putting them back above also matters
    // to the tests that run after this one.
    EXPECT_NE(mailOf(dm()).SendEmail(504, QStringLiteral("Tárgy"), QStringLiteral("x"), QStringLiteral("Lumaro"),
                                     QStringLiteral("info@lumaro.hu"), QStringLiteral("vevo@vevo.hu"), QString(),
                                     QString()),
              0);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(wakes, 1);
}

} // namespace
