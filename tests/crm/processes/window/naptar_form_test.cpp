// The calendar window offscreen: the shown month's days marked from one
// statement, a new entry on the chosen day, others' calendars for superusers
// only, and a caller's day taken when the window opens.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

#include "crm/calendar/naptar.h"
#include "crm/calendar/window/naptar_form.h"
#include "platform/core/user_error.h"
#include "platform/db/dataset.h"
#include "support/firm_fixture.h"

namespace {

class NaptarForm : public testsupport::FirmTest {
protected:
    NaptarForm() : FirmTest("naptar_form") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // "teszt" is an ordinary user and "bela" a superuser, so the two tests can open the same
        // window with and without the right to other calendars.
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, superuser, hasznalatban) VALUES "
                            "(5, 'Kovács Anna', 'teszt', 0, 1), (6, 'Nagy Béla', 'bela', 1, 1)"));
        // bela gets a _setup row of his own because one of the tests opens the window under his
        // name.
        exec(QStringLiteral("INSERT INTO _setup (userid) VALUES ('bela')"));
    }
    // Writes directly to the table, past the window, so a test can also prepare another user's
    // calendar.
    void entry(const QString& user, const QDate& d, const QString& cim)
    {
        exec(QStringLiteral("INSERT INTO naptar (userid, datum, ido1, cim) VALUES ($1, $2::date, '09:00', $3)"), {user, d, cim});
    }
};

} // namespace

TEST_F(NaptarForm, TheMonthsDaysAreMarkedAndANewEntryIsSavedOnTheChosenDay)
{
    const QDate today = QDate::currentDate();
    // Picks another day within the same month, so that it is on the shown page: from the 16th on
    // three days back (16 becomes 13), before that three days ahead (15 becomes 18).
    const QDate other = today.day() > 15 ? today.addDays(-3) : today.addDays(3);
    entry(QStringLiteral("teszt"), other, QStringLiteral("Megbeszélés"));
    // An entry of another user on today's date, to show that neither the marks nor the day's list
    // mix the users.
    entry(QStringLiteral("bela"), today, QStringLiteral("Béla dolga"));
    TNaptarForm f(dm(), QStringLiteral("teszt"), nullptr, &conn());
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.selectedDate(), today);
    EXPECT_FALSE(f.FelhasznaloCombo->isEnabled()); // not a superuser
    EXPECT_EQ(f.chosenUser(), QStringLiteral("teszt"));
    // One statement marks the shown range.
    EXPECT_EQ(f.markReads(), 1);
    // The day with teszt's entry is bold on red. dateTextFormat() returns what the window set for
    // that day.
    EXPECT_EQ(f.Calendar->dateTextFormat(other).fontWeight(), QFont::Bold);
    EXPECT_EQ(f.Calendar->dateTextFormat(other).background().color(), QColor(255, 0, 0));
    EXPECT_NE(f.Calendar->dateTextFormat(today).fontWeight(), QFont::Bold); // Béla's entry is his own
    // The list starts on today, where teszt has nothing; bela's entry of that day is left out.
    EXPECT_EQ(f.editor().query().recordCount(), 0);

    f.NapValasztas(other);
    EXPECT_EQ(f.editor().query().recordCount(), 1);
    f.Ujtetel->trigger();
    // The new row takes the day chosen in the calendar and not today's date.
    EXPECT_EQ(f.editor().query().fieldByName(QStringLiteral("datum")).asDate(), other);
    EXPECT_EQ(f.HangDatumEdit->isVisible(), false);
    QTest::keyClicks(f.CimEdit, QStringLiteral("Telefon"));
    f.Rogzites->trigger();
    // Two entries: "Megbeszélés" prepared above and "Telefon" just saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM naptar WHERE userid = 'teszt' AND datum = $1::date"), {other}),
              QStringLiteral("2"));
    f.reject();
}

TEST_F(NaptarForm, OthersCalendarsAreForSuperusersAndACallersDayIsTaken)
{
    const QDate nap(2026, 5, 20);
    entry(QStringLiteral("teszt"), nap, QStringLiteral("Kovács dolga"));
    TNaptarForm f(dm(), QStringLiteral("bela"), nullptr, &conn());
    // The caller passes its day as a property before show(), because the window takes it over
    // while opening; a day in another month also shows that it does not simply start on today.
    f.setProperty("SelectedDate", nap);
    f.setProperty("SelectedKod", 99);
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.selectedDate(), nap);
    EXPECT_TRUE(f.FelhasznaloCombo->isEnabled());
    // A superuser starts with his own calendar too, and bela has nothing on that day.
    EXPECT_EQ(f.editor().query().recordCount(), 0);
    // The entries carry the userid as their data, so the user is found by it and not by the name
    // shown.
    const int kovacs = f.FelhasznaloCombo->findData(QStringLiteral("teszt"));
    ASSERT_GE(kovacs, 0);
    f.FelhasznaloCombo->setCurrentIndex(kovacs);
    // setCurrentIndex() does not emit activated(), so it is sent by hand to make the window change
    // the user and read again.
    emit f.FelhasznaloCombo->activated(kovacs);
    EXPECT_EQ(f.editor().query().recordCount(), 1);
    f.reject();
    // The 99 given at the opening must not survive the closing without a choice, or the caller
    // would take it for the chosen entry.
    EXPECT_EQ(f.property("SelectedKod").toInt(), 0);

    // A user who is not a superuser reading another's calendar is refused.
    crm::Naptar n(conn(), QStringLiteral("teszt"));
    // The rule is held by the calendar class as well as by the disabled combo, so code that goes
    // round the window is refused with a UserError too.
    EXPECT_THROW(n.requireAccess(QStringLiteral("bela")), platform::UserError);
}
