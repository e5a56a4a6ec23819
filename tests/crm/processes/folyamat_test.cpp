// Processes' rules: the duration list, numbering and moving steps under the
// header's lock, the step copy made once, the in-progress filter and the
// refusals that leave nothing written.

#include <functional>
#include <set>
#include <thread>

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include "crm/processes/folyamat.h"
#include "crm/processes/folyamat_profiles.h"
#include "platform/db/transaction.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "support/firm_fixture.h"

using crm::FolyamatFej;
using crm::FolyamatLepes;
using crm::Folyamatok;
using Tabla = crm::Folyamatok::Tabla;

namespace {

// Fixture for the process rules. Blocks and templates are seeded by plain SQL, while steps go
// through Folyamatok, so that their numbering and refusals are what gets tested. parhuzamosan
// plays several workstations saving at once.
class FolyamatTest : public testsupport::FirmTest {
protected:
    FolyamatTest() : FirmTest("folyamat") {}

    // Builds a new object on the same connection for each call, so nothing is remembered between
    // calls except what is in the database.
    Folyamatok f() { return Folyamatok(conn(), QStringLiteral("teszt")); }
    int blokk(const QString& nev, int felelos = 0, int hossz = 0)
    {
        return int(conn()
                       .exec(QStringLiteral("INSERT INTO folyamat_def_blokk (nev, felelos_kod, hossz) "
                                            "VALUES ($1, $2::integer, $3::integer) RETURNING kod"),
                             {nev, felelos, hossz})
                       .asInteger(0, 0));
    }
    int sablon(const QString& nev, int felelos = 0)
    {
        return int(conn()
                       .exec(QStringLiteral("INSERT INTO folyamat_def_fej (nev, felelos_kod) VALUES ($1, $2::integer) "
                                            "RETURNING kod"),
                             {nev, felelos})
                       .asInteger(0, 0));
    }
    // Saves a step with no block set. The index is a position in FolyamatHossz(), and -1 stands
    // for no choice from it.
    int lepes(Tabla t, int fej, int hosszIndex = -1, const QString& leiras = QStringLiteral("x"))
    {
        FolyamatLepes l;
        l.fej_kod = fej;
        l.hossz_index = hosszIndex;
        l.leiras = leiras;
        return f().mentLepes(t, l);
    }
    // Keeps the order in which lepesek returns the steps, so comparing with a list checks the
    // order as well as the numbers.
    std::vector<int> szamok(Tabla t, int fej)
    {
        std::vector<int> out;
        for (const auto& l : f().lepesek(t, fej)) out.push_back(l.blokk_no);
        return out;
    }
    // Runs `work` on `n` threads at once, each with a connection of its own.
    void parhuzamosan(int n, const std::function<void(platform::db::Connection&, int)>& work)
    {
        std::vector<std::thread> ts;
        for (int i = 0; i < n; ++i)
            ts.emplace_back([&, i] {
                // A connection of its own gives each thread its own transactions, without which
                // the locks would have nothing to hold apart.
                platform::db::Connection c(QStringLiteral("szal%1").arg(i), conn().params());
                c.connect();
                work(c, i);
            });
        // Destroying a thread that has not been joined ends the program.
        for (auto& t : ts) t.join();
    }
};

} // namespace

TEST_F(FolyamatTest, EveryDurationChoiceReadsBackAsItself)
{
    const auto& h = crm::FolyamatHossz();
    ASSERT_EQ(h.size(), 39u);
    EXPECT_EQ(h.front().label, QStringLiteral("1 perc"));
    EXPECT_EQ(h.back().label, QStringLiteral("1 hónap"));
    const int s = sablon(QStringLiteral("S"));
    // One step for each choice, added in order, so the step at position i should carry choice i.
    for (int i = 0; i < int(h.size()); ++i) lepes(Tabla::Sablon, s, i);
    const auto l = f().lepesek(Tabla::Sablon, s);
    ASSERT_EQ(l.size(), h.size());
    // The server gives '1 week' back as "7 days": the choice is found by value.
    for (int i = 0; i < int(h.size()); ++i) EXPECT_EQ(l[size_t(i)].hossz_index, i) << h[size_t(i)].label.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT hossz_interval::text FROM folyamat_def WHERE kod = $1::integer"),
                     {l[35].kod}),
              QStringLiteral("7 days"));
    EXPECT_EQ(h[35].label, QStringLiteral("1 hét"));
}

TEST_F(FolyamatTest, StepsAreNumberedAfterTheHighestAndMovesSwapWithTheNeighbour)
{
    // The same rules hold for template steps and process steps, so both tables go through the same
    // moves.
    for (Tabla t : {Tabla::Sablon, Tabla::Folyamat}) {
        FolyamatFej fej;
        fej.nev = QStringLiteral("P");
        const int h = t == Tabla::Sablon ? sablon(QStringLiteral("S")) : f().mentFolyamat(fej);
        const int a = lepes(t, h), b = lepes(t, h), c = lepes(t, h);
        EXPECT_EQ(szamok(t, h), (std::vector<int>{1, 2, 3}));
        f().torolLepes(t, b);
        const int d = lepes(t, h);
        // Numbers were 1, 2, 3; deleting 2 leaves 1 and 3, and the new step takes 3 + 1 = 4. The
        // gap is neither filled nor closed up.
        EXPECT_EQ(szamok(t, h), (std::vector<int>{1, 3, 4}));
        // The neighbour is the next step in order, not the next number: across the gap, c goes
        // from 3 to 1 and a from 1 to 3.
        EXPECT_TRUE(f().mozgatLepes(t, c, true)); // 3 up: swaps with 1
        auto l = f().lepesek(t, h);
        EXPECT_EQ(l[0].kod, c);
        EXPECT_EQ(l[1].kod, a);
        EXPECT_FALSE(f().mozgatLepes(t, c, true)); // the first up: nothing
        EXPECT_FALSE(f().mozgatLepes(t, d, false)); // the last down: nothing
        // Moves only exchange numbers, so the gap at 2 is still there.
        EXPECT_EQ(szamok(t, h), (std::vector<int>{1, 3, 4}));
    }
}

TEST_F(FolyamatTest, ANewStepTakesTheFirstBlockByNameWithItsPerson)
{
    // Inserted first although it sorts last, so that picking by insertion order would fail the
    // test.
    blokk(QStringLiteral("Zárás"), 7, 3);
    const int elso = blokk(QStringLiteral("Ajánlat"), 5, 2);
    const auto a = f().alapBlokk();
    EXPECT_EQ(a.kod, elso);
    EXPECT_EQ(a.felelos_kod, 5);
    EXPECT_EQ(a.hossz, 2);
}

TEST_F(FolyamatTest, NoStepWithoutASavedHeaderOrADescription)
{
    struct Case {
        Tabla t;
        int fej;
        QString leiras;
        QString uzenet;
    };
    // Both kinds of header exist, so each case fails for its own reason only. s + 100 is a
    // template that was never saved, and gets the same message as 0.
    const int s = sablon(QStringLiteral("S"));
    FolyamatFej fej;
    fej.nev = QStringLiteral("P");
    const int p = f().mentFolyamat(fej);
    const Case cases[] = {
        {Tabla::Sablon, 0, QStringLiteral("x"), QStringLiteral("Előbb rögzítse a folyamat definíciót!")},
        {Tabla::Folyamat, 0, QStringLiteral("x"), QStringLiteral("Előbb rögzítse a folyamatot!")},
        {Tabla::Folyamat, p, QStringLiteral("  "), QStringLiteral("A leírás mező nem maradhat üresen!")},
        {Tabla::Sablon, s + 100, QStringLiteral("x"), QStringLiteral("Előbb rögzítse a folyamat definíciót!")},
    };
    for (const Case& c : cases) {
        try {
            lepes(c.t, c.fej, -1, c.leiras);
            // Reached only when the save was not refused.
            ADD_FAILURE() << c.uzenet.toStdString();
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), c.uzenet);
        }
    }
    // The two step tables are added up: no refused save may leave a row in either.
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT count(*) FROM folyamat) + (SELECT count(*) FROM folyamat_def)")), 0);
}

TEST_F(FolyamatTest, StepWritesNeedTheMasterRightsAndAreAudited)
{
    const int s = sablon(QStringLiteral("S"));
    const int k = lepes(Tabla::Sablon, s);
    // The audit entry of a template step is looked up under FOLYAMAT_DEF_BLOKK, although its row
    // is in folyamat_def.
    EXPECT_EQ(audit(QStringLiteral("FOLYAMAT_DEF_BLOKK")).size(), 1);
    // With both rights at 0, adding and deleting are each refused.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_folyamat_def_i = 0, torzs_jog_folyamat_def_d = 0"));
    EXPECT_THROW(lepes(Tabla::Sablon, s), platform::UserError);
    EXPECT_THROW(f().torolLepes(Tabla::Sablon, k), platform::UserError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat_def")), 1);
    // Still the one entry of the first save: refused writes leave no audit entry.
    EXPECT_EQ(audit(QStringLiteral("FOLYAMAT_DEF_BLOKK")).size(), 1);
}

TEST_F(FolyamatTest, TwoWorkstationsAddingAtOnceGetDistinctNumbers)
{
    const int s = sablon(QStringLiteral("S"));
    parhuzamosan(4, [&](platform::db::Connection& c, int) {
        Folyamatok mine(c, QStringLiteral("teszt"));
        FolyamatLepes l;
        l.fej_kod = s;
        // The same unsaved step is passed each time and each call adds a row: 4 threads with 10
        // each give 40.
        for (int i = 0; i < 10; ++i) mine.mentLepes(Tabla::Sablon, l);
    });
    const auto n = szamok(Tabla::Sablon, s);
    ASSERT_EQ(n.size(), 40u);
    EXPECT_EQ(std::set<int>(n.begin(), n.end()).size(), 40u);
    // Forty different numbers counted from 1 with 40 as the last leave no room for a gap.
    EXPECT_EQ(n.back(), 40);
}

TEST_F(FolyamatTest, MovesUpAndDownAtOnceLeaveAPermutation)
{
    const int s = sablon(QStringLiteral("S"));
    std::vector<int> kodok;
    for (int i = 0; i < 6; ++i) kodok.push_back(lepes(Tabla::Sablon, s));
    parhuzamosan(4, [&](platform::db::Connection& c, int i) {
        Folyamatok mine(c, QStringLiteral("teszt"));
        // Thread i in round k takes step (i + k) % 6 and moves it up when i + k is even. Thread 0
        // thus starts by moving step 0 up while thread 1 moves step 1 down, so swaps of
        // neighbouring steps overlap.
        for (int k = 0; k < 20; ++k) mine.mozgatLepes(Tabla::Sablon, kodok[size_t((i + k) % 6)], (i + k) % 2 == 0);
    });
    auto n = szamok(Tabla::Sablon, s);
    // Which step ends up where depends on timing, so only the numbers are checked: a lost or
    // half-done swap would show as a duplicate or a gap.
    EXPECT_EQ(n, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(FolyamatTest, TheTemplatesStepsAreCopiedOnceEvenWhenTwoSaveAtOnce)
{
    const int blk = blokk(QStringLiteral("B"));
    const int s = sablon(QStringLiteral("Sablon"), 9);
    for (int i = 0; i < 3; ++i) {
        FolyamatLepes l;
        l.fej_kod = s;
        l.blokk_kod = blk;
        l.hossz_index = i;
        // The description is left unset: a template step is accepted without one, while a process
        // step with a blank one is refused.
        f().mentLepes(Tabla::Sablon, l);
    }
    // inditas only fills in a header from the template and the given moment; it gets its kod from
    // mentFolyamat below.
    FolyamatFej fej = f().inditas(s, QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30)));
    EXPECT_EQ(fej.nev, QStringLiteral("Sablon"));
    EXPECT_EQ(fej.felelos_kod, 9);
    EXPECT_EQ(fej.datum, QDate(2026, 3, 1));
    // Saved first without its template: nothing copied.
    fej.folyamat_def_kod = 0;
    fej.kod = f().mentFolyamat(fej);
    EXPECT_TRUE(f().lepesek(Tabla::Folyamat, fej.kod).empty());
    // Two workstations save it with the template at once: one copy.
    fej.folyamat_def_kod = s;
    // All four threads save the same existing process, as fej.kod is already set.
    parhuzamosan(4, [&](platform::db::Connection& c, int) { Folyamatok(c, QStringLiteral("teszt")).mentFolyamat(fej); });
    const auto l = f().lepesek(Tabla::Folyamat, fej.kod);
    // Three steps and not twelve: one thread made the copy and the others added nothing.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2].hossz_index, 2);
    EXPECT_TRUE(l[0].leiras.isEmpty());
    // Edited again after the template changed: nothing more.
    lepes(Tabla::Sablon, s);
    // The template now has four steps, but a process that already has steps is not filled again.
    f().mentFolyamat(fej);
    EXPECT_EQ(f().lepesek(Tabla::Folyamat, fej.kod).size(), 3u);
    // Deleting the process takes its steps along.
    f().torolFolyamat(fej.kod);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat")), 0);
}

TEST_F(FolyamatTest, InProgressFromItsStartToItsPlannedEndAndNeverWithoutSteps)
{
    // The default locale belongs to the whole program, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    FolyamatFej fej;
    fej.nev = QStringLiteral("Fut");
    fej.datum = QDate(2026, 3, 1);
    fej.ido = QTime(23, 0);
    const int p = f().mentFolyamat(fej);
    fej.nev = QStringLiteral("Üres");
    // A second process with the same start but no steps. It must stay off every list below.
    f().mentFolyamat(fej);
    lepes(Tabla::Folyamat, p, 12); // 1 óra
    lepes(Tabla::Folyamat, p, 13); // 1 óra 30 perc
    struct Case {
        QDateTime t;
        bool listed;
    };
    // The steps add up to 2 hours 30 minutes, so a start at 23:00 gives a planned end at 01:30 the
    // next day. Both ends count as in progress; one second outside either does not.
    const Case cases[] = {{QDateTime(QDate(2026, 3, 1), QTime(22, 59, 59)), false},
                          {QDateTime(QDate(2026, 3, 1), QTime(23, 0)), true},
                          {QDateTime(QDate(2026, 3, 2), QTime(1, 30)), true},
                          {QDateTime(QDate(2026, 3, 2), QTime(1, 30, 1)), false}};
    for (const Case& c : cases) {
        crm::FolyamatSzuro sz;
        sz.folyamatban = c.t;
        const auto l = f().folyamatok(sz);
        // A size of 1 also shows that the process without steps is left out at a moment when the
        // other one is listed.
        EXPECT_EQ(l.size(), c.listed ? 1u : 0u) << c.t.toString(Qt::ISODate).toStdString();
        if (!l.empty()) {
            EXPECT_EQ(l[0].kod, p);
        }
    }
    crm::FolyamatSzuro minden;
    minden.nev = QStringLiteral("%");
    EXPECT_TRUE(f().folyamatok(minden).empty()); // a literal %, no wildcard
    QLocale::setDefault(before);
}

TEST_F(FolyamatTest, AUsedBlockIsNotDeleted)
{
    const int used = blokk(QStringLiteral("Használt"));
    const int free = blokk(QStringLiteral("Szabad"));
    const int s = sablon(QStringLiteral("S"));
    FolyamatLepes l;
    l.fej_kod = s;
    l.blokk_kod = used;
    f().mentLepes(Tabla::Sablon, l);
    try {
        f().torolBlokk(used);
        ADD_FAILURE();
    } catch (const platform::UserError& e) {
        // The caption is checked to tell this refusal from other user errors.
        EXPECT_EQ(e.caption(), QStringLiteral("Törlés hiba"));
    }
    f().torolBlokk(free);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat_def_blokk")), 1);
    // The database holds it too.
    EXPECT_ANY_THROW(exec(QStringLiteral("DELETE FROM folyamat_def_blokk WHERE kod = $1::integer"), {used}));
}

TEST_F(FolyamatTest, TheServersIntervalTextIsMatchedToItsChoiceByValue)
{
    const auto& h = crm::FolyamatHossz();
    // Each choice's value makes a round trip through the server, which may write it differently,
    // and has to lead back to its own index.
    for (int i = 0; i < int(h.size()); ++i)
        EXPECT_EQ(crm::folyamatHosszIndexText(scalar(QStringLiteral("SELECT $1::interval::text"), {h[size_t(i)].value})), i)
            << h[size_t(i)].label.toStdString();
    struct Case {
        const char* text;
        int index;
    };
    // "1 week" finds choice 35 just as the server's own "7 days" does. A valid interval that is no
    // choice, such as "1 day 02:00:00", gives -1 like empty or unreadable text.
    for (const Case& c : {Case{"1 week", 35}, Case{"1 mon", 38}, Case{"00:05:00", 1}, Case{"", -1}, Case{"1 day 02:00:00", -1},
                          Case{"nonsense", -1}, Case{"3 days", 31}})
        EXPECT_EQ(crm::folyamatHosszIndexText(QString::fromLatin1(c.text)), c.index) << c.text;
}

TEST_F(FolyamatTest, TheStepCopyAfterAWriteRunsOnceUnderTheProcessLock)
{
    const int blk = blokk(QStringLiteral("B"));
    const int s = sablon(QStringLiteral("Sablon"));
    // Header and steps are written by plain SQL, so that nothing but masolSablonLepesek can have
    // copied the steps.
    exec(QStringLiteral("INSERT INTO folyamat_def (fej_kod, blokk_no, blokk_kod, hossz_interval) VALUES ($1, 1, $2, '1 hour'), "
                        "($1, 2, $2, '2 hours')"),
         {s, blk});
    const int p = int(conn().exec(QStringLiteral("INSERT INTO folyamat_fej (nev) VALUES ('P') RETURNING kod")).asInteger(0, 0));
    crm::masolSablonLepesek(conn(), p, 0); // no template: nothing
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat")), 0);
    parhuzamosan(4, [&](platform::db::Connection& c, int) {
        // The copy runs in the caller's transaction. The process lock lasts until commit, so the
        // next thread gets to look only when the first copy is already visible.
        platform::db::Transaction tx(c);
        crm::masolSablonLepesek(c, p, s);
        tx.commit();
    });
    // Two steps and not eight, although four threads asked for the copy.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat WHERE fej_kod = $1"), {p}), 2);
    // Only the name is set on this process; the two empty parts keep their separators.
    EXPECT_EQ(crm::folyamatSor(conn(), p), QStringLiteral("P /  / "));
    EXPECT_EQ(crm::folyamatSor(conn(), 0), QString());
}
