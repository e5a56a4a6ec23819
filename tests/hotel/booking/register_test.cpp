// The bookings register without its window: the list's filters (bound, with
// literal wildcards) and the delete in one transaction.

#include "register_fixture.h"

#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "hotel/booking/foglalasok.h"
#include "platform/ui/dialog_service.h"

namespace hoteltest {
namespace {

using platform::ui::DialogButton;

TEST_F(RegisterTest, AffectedPeriodListsBookingsWithNightsInIt)
{
    // Of the period from the 10th to the 12th this booking touches only the last day, so the end
    // date counts as inside.
    const TBizonylat benn = foglalas(QDate(2024, 3, 12), 2);  // nights 12, 13
    // Its last night is the 9th. The departure day is no night, so a period starting on the 10th
    // leaves the booking out.
    const TBizonylat elotte = foglalas(QDate(2024, 3, 7), 3); // nights 7-9, leaves on the 10th
    hotel::Foglalasok f(dm());
    f.szuro.datum1 = QDate(2024, 3, 10);
    f.szuro.datum2 = QDate(2024, 3, 12);
    f.Frissites();
    EXPECT_EQ(kodok(f), QList<int>{benn.kod});
    // By issue date both are there, newest number first.
    f.szuro.erintettIdoszak = false;
    // Wide enough to hold the issue date of both, whatever day the saves ran on.
    f.szuro.datum1 = QDate(2000, 1, 1);
    f.szuro.datum2 = QDate(2100, 1, 1);
    f.Frissites();
    // The order follows the numbers and not the arrivals: elotte arrives earlier but was saved
    // second, so it has the higher number and comes first.
    EXPECT_EQ(kodok(f), (QList<int>{elotte.kod, benn.kod}));
    // A known column is accepted with true, and the next Frissites lists by it in ascending order.
    EXPECT_TRUE(f.rendezesOszlop(QStringLiteral("bizonylatszam")));
    f.Frissites();
    EXPECT_EQ(kodok(f), (QList<int>{benn.kod, elotte.kod}));
    // Text that is not a column name is turned down with false, so it does not become part of the
    // ordering.
    EXPECT_FALSE(f.rendezesOszlop(QStringLiteral("kod; DROP TABLE partner")));
    // The lines of the current row.
    f.Lista.first();
    // Loads the lines of the row on which Lista stands. The walk in kodok left the list at its
    // end, hence the first() before it.
    f.tetelekFrissitese();
    EXPECT_EQ(f.Tetelek.recordCount(), 2);
    EXPECT_EQ(f.Lista.fieldByName(QStringLiteral("statusz_szoveg")).asString(), QStringLiteral("Szállás ajánlat"));
    EXPECT_EQ(f.Lista.fieldByName(QStringLiteral("szamlaszam")).asString(), QString());
}

TEST_F(RegisterTest, NumberFilterSearchesTheYearsNumberAndSetsItsDates)
{
    // The typed number is padded with zeros to seven digits behind the year and a slash.
    EXPECT_EQ(hotel::foglalasSzamKeresett(2015, QStringLiteral("25")), QStringLiteral("2015/0000025"));
    const TBizonylat b = foglalas(QDate(2015, 6, 1), 1);
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = '2015/0000025' WHERE kod = $1"), {b.kod});
    // Also has its night in 2015, so only the number keeps it out of the filtered list.
    foglalas(QDate(2015, 6, 3), 1);
    hotel::Foglalasok f(dm());
    f.szuro.ev = 2015;
    f.szuro.szam = QStringLiteral("25");
    // The refresh itself writes the first and last day of the year into the filter's dates, which
    // the next two checks read back.
    f.Frissites();
    EXPECT_EQ(f.szuro.datum1, QDate(2015, 1, 1));
    EXPECT_EQ(f.szuro.datum2, QDate(2015, 12, 31));
    EXPECT_EQ(kodok(f), QList<int>{b.kod});
    // Clearing lifts both the number and the dates of 2015, so the other booking appears again.
    f.szuresTorles();
    f.Frissites();
    EXPECT_EQ(kodok(f).size(), 2);
}

TEST_F(RegisterTest, TypedFiltersAreValuesWithLiteralWildcards)
{
    const TBizonylat a = foglalas(QDate(2024, 3, 10), 1);
    // The same night as the first booking, so it takes room 6.
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 1, 601, 6);
    // The doubled quote is SQL's way to write one, so the stored note is O'B%_x.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE raktar_mozgas_fej SET megjegyzes = 'O''B%_x', hivszam = 'R_1' WHERE kod = $1"),
                                  {a.kod});
    // A near miss on purpose: O'Brien and RX1 would also match if the typed % or _ worked as a
    // wildcard.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE raktar_mozgas_fej SET megjegyzes = 'O''Brien', hivszam = 'RX1' WHERE kod = $1"),
                                  {b.kod});
    hotel::Foglalasok f(dm());
    f.szuro.datum1 = f.szuro.datum2 = QDate(2024, 3, 10);
    // One filter setting and the keys it must list, newest number first.
    struct Eset {
        QString megjegyzes, hivszam;
        QList<int> vart;
    };
    // o'b% finds only the note with a real percent sign, and in spite of the letter case. O'B
    // finds both notes. R_ finds R_1 but not RX1. The last text holds a quote and SQL words, is
    // searched as plain text and matches nothing.
    for (const Eset& e : {Eset{QStringLiteral("o'b%"), {}, {a.kod}}, Eset{QStringLiteral("O'B"), {}, {b.kod, a.kod}},
                          Eset{{}, QStringLiteral("R_"), {a.kod}}, Eset{QStringLiteral("x') OR (1=1"), {}, {}}}) {
        f.szuro.megjegyzes = e.megjegyzes;
        f.szuro.hivszam = e.hivszam;
        f.Frissites();
        EXPECT_EQ(kodok(f), e.vart) << e.megjegyzes.toStdString() << " " << e.hivszam.toStdString();
    }
}

TEST_F(RegisterTest, DeleteRefusesAnInvoicedBookingAndKeepsTheNumber)
{
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 2);
    const int inv = szamlaSor(b.kod);
    hotel::Foglalasok f(dm());
    try {
        f.Torles(b.kod);
        ADD_FAILURE() << "deleted";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("A foglalásból számla készült, nem törölhető!"));
    }
    // The refusal must come before anything is changed: the hotel row is there and the header is
    // not marked as deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1 AND COALESCE(torolve, 0) = 0"), {b.kod}), 1);

    // Without a live invoice: struck out, hotel rows gone, number kept.
    sztorno(inv);
    // Both the marked invoice and its cancelling copy still carry the booking's key as their
    // source. The delete must therefore not take just any invoice row as a reason to refuse.
    f.Torles(b.kod);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 0);
    // The header row stays, with torolve set to 1 and its number unchanged.
    EXPECT_EQ(one(QStringLiteral("SELECT torolve || ' ' || bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {b.kod}),
              QStringLiteral("1 ") + b.bizonylatszam);
    const TBizonylat kov = foglalas(QDate(2024, 4, 1), 1);
    EXPECT_GT(kov.bizonylatszam, b.bizonylatszam);
    // The next booking gets the number right after the deleted one, so a deleted number is not
    // given out again. The last seven characters are the running part.
    EXPECT_EQ(kov.bizonylatszam.right(7).toInt(), b.bizonylatszam.right(7).toInt() + 1);
    // A deleted booking opens as a new one.
    EXPECT_EQ(f.foglalasKod(b.kod), 0);
}

TEST_F(RegisterTest, DeleteIsForTheCreatorOrASuperuserAsTheDatabaseSaysNow)
{
    // The bookings are "admin"'s. Another user is refused on the locked row,
    // and so is an administrator demoted since the login; a superuser as the
    // database holds it deletes.
    const struct {
        const char* nev;
        const char* user;
        // remembered is the superuser flag held in memory since the login, stored is the one in
        // the database. Where they differ, stored decides: bea with true and false is refused.
        bool remembered, stored, allowed;
    } esetek[] = {
        {"another user", "bea", false, false, false},
        {"a demoted superuser", "bea", true, false, false},
        {"a superuser", "bea", true, true, true},
        {"the creator", "admin", false, true, true},
    };
    // One register serves all the cases, so Torles has to look at the user when it is called and
    // not when the register is made.
    hotel::Foglalasok f(dm());
    int nap = 0;
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.nev);
        // Saved while admin is still the current user, which makes admin the creator. The refused
        // bookings stay in the room, so each case moves on three days: 4, 7, 10 and 13 May.
        const TBizonylat b = foglalas(QDate(2024, 5, 1).addDays(nap += 3), 1);
        testsupport::putUser(mainConnectionOf(dm()), QString::fromLatin1(e.user), e.stored);
        IniFunct::MainTable.UserId = QString::fromLatin1(e.user);
        IniFunct::MainTable.UserSuperuser = e.remembered ? 1 : 0;
        if (e.allowed) {
            f.Torles(b.kod);
        } else {
            try {
                f.Torles(b.kod);
                ADD_FAILURE() << "deleted";
            } catch (const platform::UserError& err) {
                EXPECT_EQ(err.text(), hotel::foglalasTorlesJogSzoveg());
            }
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}),
                  e.allowed ? 0 : 1);
        // The current user is shared state. Without this reset the next case's booking would be
        // created by bea.
        IniFunct::MainTable.UserId = QStringLiteral("admin");
        IniFunct::MainTable.UserSuperuser = 1;
    }
    testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("admin"), true);
}

TEST_F(RegisterTest, DeleteFailingMidwayLeavesEverything)
{
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 2);
    // The trigger lets other updates of the header through and fails only the one that sets
    // torolve to 1, so the delete breaks off at the striking out.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "CREATE OR REPLACE FUNCTION test_torolve_tilt() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN IF NEW.torolve = 1 THEN RAISE EXCEPTION 'teszt hiba'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER test_torolve_tilt BEFORE UPDATE ON raktar_mozgas_fej FOR EACH ROW EXECUTE FUNCTION test_torolve_tilt();"));
    hotel::Foglalasok f(dm());
    EXPECT_ANY_THROW(f.Torles(b.kod));
    // The trigger would make every later delete fail, so it is dropped before the checks.
    mainConnectionOf(dm()).execScript(QStringLiteral("DROP TRIGGER test_torolve_tilt ON raktar_mozgas_fej;"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}), 1);
    // One room for two nights makes two rows, and both must have survived the failed delete.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 2);
}

} // namespace
} // namespace hoteltest
