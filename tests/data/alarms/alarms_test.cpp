// Calendar alarms: which come due at a server moment, whose, and the
// acknowledgement written once.

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <gtest/gtest.h>

#include "data/calendar_alarms.h"
#include "data/audit_service.h"
#include "support/firm_fixture.h"

namespace {

// The marking takes its moment as an argument, so these tests do not depend on the real date. The
// seeded alarms lie around this day: the 13th is yesterday, the 15th tomorrow.
const QDate kMa(2026, 12, 14);

// Fills the record by position, with the same date and time in separate and joined form, so that
// the three fields cannot disagree.
TDateTimeRec moment(const QDate& date, const QTime& time)
{
    return {date, time, QDateTime(date, time)};
}

// Entries of the logged user "teszt" (and one of "masik"), keyed by what they
// show.
const QString kEntries = QStringLiteral(R"SQL(
INSERT INTO naptar (kod, userid, datum, cim, hangjelzes_elotte, hangjelzes_elotte_datum, hangjelzes_elotte_ido) VALUES
  (1, 'teszt', '2026-12-13', 'Tegnap este',  1, '2026-12-13', '23:00'),
  (2, 'teszt', '2026-12-14', 'Tíz órakor',   1, '2026-12-14', '10:00'),
  (3, 'masik', '2026-12-13', 'Másé',         1, '2026-12-13', '08:00'),
  (4, 'teszt', '2026-12-13', 'Nincs jelzés', 0, '2026-12-13', '08:00'),
  (5, 'teszt', '2026-12-15', 'Holnap',       1, '2026-12-15', '00:00'),
  (6, 'teszt', '2026-11-02', 'Régen',        1, '2026-11-02', NULL);
INSERT INTO naptar (kod, userid, datum, cim, hangjelzes_elotte, hangjelzes_elotte_datum, hangjelzes_elotte_ido,
                    hangjelzes_elerve, hangjelzes_visszaigazolva, hangjelzes_visszaigazolva_datum,
                    hangjelzes_visszaigazolva_ido) VALUES
  (7, 'teszt', '2026-12-01', 'Nyugtázott', 1, '2026-12-01', '09:00', 1, 1, '2026-12-01', '09:05');
)SQL");

class AlarmsTest : public testsupport::FirmTest {
protected:
    AlarmsTest() : FirmTest("alarms") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(kEntries);
    }

    // Counts marks of all users, so a wrongly marked entry 3 would show up here. Entry 7 is seeded
    // as marked and is therefore in the result from the start.
    QString due()
    {
        return scalar("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM naptar WHERE hangjelzes_elerve = 1");
    }
    // The acknowledgement at the server's moment, as the main window writes it.
    void acknowledge(int kod)
    {
        TDateTimeRec most;
        auditOf(dm()).GetDateTime(most);
        dmalarms::Naptar_hangjelzes_visszaigazolas(conn(), kod, most);
    }
    // Joins the keys in the order the query returns them, so comparisons check the order as well.
    // No pending alarm gives an empty string.
    QString listed(const QString& user)
    {
        QStringList keys;
        for (const dmalarms::TNaptar_hangjelzes& a : dmalarms::Naptar_hangjelzes_lekerdezes(conn(), user))
            keys << QString::number(a.kod);
        return keys.join(u',');
    }
};

TEST_F(AlarmsTest, AlarmsComeDueByTheServerMomentForTheLoggedUserOnly)
{
    struct Step {
        QDate date;
        QTime time;
        const char* due; // every entry marked due after this beat
    };
    // The beats run over the same rows and marks stay, so each expected list builds on the one
    // before and the order of steps matters. At 22:59:59 entry 1 (23:00) is a second short, while
    // entry 6, from November, is already due. Entry 2 comes in at exactly 10:00:00, so the limit
    // is inclusive. Entry 5, at midnight of the 15th, is still out at 23:59:59.
    const Step steps[] = {
        {kMa.addDays(-1), QTime(22, 59, 59), "6,7"},
        // Yesterday's 23:00 at today's first beat, whatever the hour; an
        // earlier day's alarm without a time too.
        {kMa, QTime(0, 0, 5), "1,6,7"},
        {kMa, QTime(9, 59, 59), "1,6,7"},
        {kMa, QTime(10, 0, 0), "1,2,6,7"},
        {kMa, QTime(23, 59, 59), "1,2,6,7"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(dmalarms::Naptar_hangjelzes_elerve(conn(), moment(s.date, s.time)));
        EXPECT_EQ(due(), s.due) << s.time.toString().toStdString();
    }
    // Another user's alarm waits for that user's own workstation.
    EXPECT_EQ(scalar("SELECT hangjelzes_elerve FROM naptar WHERE kod = 3"), "0");

    const std::vector<dmalarms::TNaptar_hangjelzes> list = dmalarms::Naptar_hangjelzes_lekerdezes(conn(), "teszt");
    // Entries 1, 2 and 6 remain: 7 is marked too, but already acknowledged. The assertion stops
    // the test before a shorter list could be indexed.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kod, 1);
    EXPECT_EQ(list[0].datum, kMa.addDays(-1));
    EXPECT_EQ(list[0].cim, "Tegnap este");
    EXPECT_EQ(list[1].cim, "Tíz órakor");
    // Entry 3 is long past, but it was never marked, and only marked entries are listed.
    EXPECT_EQ(listed("masik"), "");
}

TEST_F(AlarmsTest, AnAcknowledgementIsWrittenOnceAndKeepsItsFirstMoment)
{
    ASSERT_TRUE(dmalarms::Naptar_hangjelzes_elerve(conn(), moment(kMa, QTime(12, 0))));
    EXPECT_EQ(listed("teszt"), "1,2,6");
    TDateTimeRec server;
    // Read before acknowledging, so it is a lower bound for the stored time.
    auditOf(dm()).GetDateTime(server);

    acknowledge(2);
    EXPECT_EQ(listed("teszt"), "1,6");
    EXPECT_EQ(scalar("SELECT hangjelzes_visszaigazolva_datum FROM naptar WHERE kod = 2"),
              server.Date.toString(Qt::ISODate));
    const QTime first = QTime::fromString(scalar("SELECT hangjelzes_visszaigazolva_ido FROM naptar WHERE kod = 2"),
                                          Qt::ISODate);
    EXPECT_GE(first, server.Time);

    // A second workstation acknowledging later changes nothing.
    exec("UPDATE naptar SET hangjelzes_visszaigazolva_ido = '01:02:03' WHERE kod = 2");
    // The time was replaced by hand first: a second write would overwrite 01:02:03, whereas two
    // real moments might fall in the same second and hide it.
    acknowledge(2);
    EXPECT_EQ(scalar("SELECT hangjelzes_visszaigazolva_ido FROM naptar WHERE kod = 2"), "01:02:03");
    acknowledge(7);
    EXPECT_EQ(scalar("SELECT hangjelzes_visszaigazolva_datum || ' ' || hangjelzes_visszaigazolva_ido "
                     "FROM naptar WHERE kod = 7"),
              "2026-12-01 09:05:00");

    // Acknowledged, it does not come due again.
    ASSERT_TRUE(dmalarms::Naptar_hangjelzes_elerve(conn(), moment(kMa, QTime(13, 0))));
    EXPECT_EQ(listed("teszt"), "1,6");
}

TEST_F(AlarmsTest, AFailingMarkIsLoggedAndTheNextBeatTriesAgain)
{
    exec("ALTER TABLE naptar RENAME TO naptar_athelyezve");
    // The expected log entry has to be registered before the call that causes it.
    dialogs->expectLog("A naptár emlékeztetőinek jelzése nem sikerült");
    EXPECT_FALSE(dmalarms::Naptar_hangjelzes_elerve(conn(), moment(kMa, QTime(12, 0))));
    exec("ALTER TABLE naptar_athelyezve RENAME TO naptar");
    // The same moment succeeds once the table is back, and the failed beat has cost no alarm.
    EXPECT_TRUE(dmalarms::Naptar_hangjelzes_elerve(conn(), moment(kMa, QTime(12, 0))));
    EXPECT_EQ(due(), "1,2,6,7");
}

} // namespace
