// The calendar's rules: a range's marked days in one statement, others'
// calendars for superusers only, and a late entry ending the next day.

#include <gtest/gtest.h>

#include "crm/calendar/naptar.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"

using crm::Naptar;

namespace {

// Fixture for the calendar rules; the acting user is "teszt" throughout.
class NaptarTest : public testsupport::FirmTest {
protected:
    NaptarTest() : FirmTest("naptar") {}

    // Writes by plain SQL, so a test can fill another user's calendar without meeting the rule
    // that guards it.
    void entry(const QString& user, const QDate& d)
    {
        exec(QStringLiteral("INSERT INTO naptar (userid, datum, ido1, cim) VALUES ($1, $2::date, '09:00', 'x')"), {user, d});
    }
};

} // namespace

TEST_F(NaptarTest, AMonthsMarkedDaysAreItsEntriesStartDays)
{
    entry(QStringLiteral("teszt"), QDate(2026, 3, 2));
    entry(QStringLiteral("teszt"), QDate(2026, 3, 2));
    entry(QStringLiteral("teszt"), QDate(2026, 3, 31));
    entry(QStringLiteral("teszt"), QDate(2026, 4, 7));
    entry(QStringLiteral("mas"), QDate(2026, 3, 5));
    Naptar n(conn(), QStringLiteral("teszt"));
    // Six whole weeks, 42 days, around March. The two entries of 2 March give one day, 7 April is
    // past the range, and the other user's 5 March is left out.
    const auto d = n.napok(QStringLiteral("teszt"), QDate(2026, 2, 23), QDate(2026, 4, 5));
    EXPECT_EQ(d, (std::set<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 31)}));
    EXPECT_EQ(n.bejegyzesek(QStringLiteral("teszt"), QDate(2026, 3, 2)).size(), 2u);
}

TEST_F(NaptarTest, OthersCalendarsAreForSuperusersOnly)
{
    entry(QStringLiteral("mas"), QDate(2026, 3, 5));
    Naptar n(conn(), QStringLiteral("teszt"));
    EXPECT_THROW(n.napok(QStringLiteral("mas"), QDate(2026, 3, 1), QDate(2026, 3, 31)), platform::UserError);
    EXPECT_THROW(n.bejegyzesek(QStringLiteral("mas"), QDate(2026, 3, 5)), platform::UserError);
    EXPECT_THROW(n.uj(QStringLiteral("mas"), QDate(2026, 3, 5), QTime(10, 0)), platform::UserError);
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser, hasznalatban) VALUES ('Teszt', 'teszt', 1, 1)"));
    // The same object that was refused above now succeeds, so the superuser right is looked up at
    // each call and not kept from construction.
    EXPECT_EQ(n.bejegyzesek(QStringLiteral("mas"), QDate(2026, 3, 5)).size(), 1u);
}

TEST_F(NaptarTest, ANewEntryLastsHalfAnHourIntoTheNextDayIfNeeded)
{
    struct Case {
        QTime most, ido1, ido2;
        int plusDays;
    };
    // Seconds are dropped from the start, 10:00:42 becoming 10:00. 23:50 plus 30 minutes is 00:20,
    // hence one day more.
    const Case cases[] = {{QTime(10, 0, 42), QTime(10, 0), QTime(10, 30), 0},
                          {QTime(23, 29), QTime(23, 29), QTime(23, 59), 0},
                          {QTime(23, 50), QTime(23, 50), QTime(0, 20), 1}};
    Naptar n(conn(), QStringLiteral("teszt"));
    // The last day of the year, so the late entry has to end on 1 January 2027.
    const QDate nap(2026, 12, 31);
    for (const Case& c : cases) {
        const auto b = n.uj(QStringLiteral("teszt"), nap, c.most);
        EXPECT_EQ(b.ido1, c.ido1);
        EXPECT_EQ(b.ido2, c.ido2);
        EXPECT_EQ(b.datum, nap);
        EXPECT_EQ(b.datum2, nap.addDays(c.plusDays));
    }
}
