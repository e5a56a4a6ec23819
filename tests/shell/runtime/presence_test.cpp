/*
 * Drives the heartbeat by hand and checks what each run leaves in this workstation's _currentip
 * row. A test picks a clock, calls beat() with the first-run or the normal interval, then reads
 * the row back through SQL or the last sign from IniFunct::MainTable. The interval chooses how the
 * run behaves, and a first run signs the row that later steps rely on. Commands reach the
 * workstation through the row's message column and show up as a termination or a scripted box.
 */
#include "runtime_fixture.h"
#include "data/presence.h"
#include "data/dm_connection.h"

namespace {

class Presence : public RuntimeTest {
protected:
    // The host and address match what SetUp puts in MainTable. The text in columns goes into the
    // SELECT as it is, so expressions such as count(*) work.
    QString row(const char* columns)
    {
        return QString::fromStdString(sql(std::string("SELECT ") + columns +
                                          " FROM _currentip WHERE host = 'pult1' AND ip = '203.0.113.5'"));
    }
};

TEST_F(Presence, TheFirstRunSignsTheWorkstationWithItsConnectionMomentAndLaterRunsKeepIt)
{
    // A minute behind the server, so a stamp taken from the database's own time instead of the
    // hook would not match.
    const QDateTime start = serverNow().DateTime.addSecs(-60);
    clock = [&] { return moment(start); };
    beat(shell::kFirstRunMs);
    EXPECT_EQ(row("count(*)"), "1");
    EXPECT_EQ(row("logged_userid"), "bea");
    EXPECT_EQ(row("to_char(connect_date + connect_time, 'YYYY-MM-DD HH24:MI:SS')"),
              start.toString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(IniFunct::MainTable.LastSign, start);
    EXPECT_EQ(menu->Timer2->interval(), shell::kNormalRunMs);
    EXPECT_TRUE(menu->Timer2->isActive());

    const QDateTime later = start.addSecs(30);
    clock = [&] { return moment(later); };
    beat(shell::kNormalRunMs);
    EXPECT_EQ(row("count(*)"), "1");
    EXPECT_EQ(row("to_char(lastsign_date + lastsign_time, 'YYYY-MM-DD HH24:MI:SS')"),
              later.toString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(row("to_char(connect_date + connect_time, 'YYYY-MM-DD HH24:MI:SS')"),
              start.toString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(IniFunct::MainTable.LastSign, later);
}

TEST_F(Presence, OtherWorkstationsSeeItWhileItBeatsButNot56SecondsAfterItsLastRun)
{
    clock = [&] {
        TDateTimeRec r = serverNow();
        return moment(r.DateTime.addSecs(-56));
    };
    beat(shell::kFirstRunMs);
    EXPECT_TRUE(dmpresence::GetAktivKliens(mainConnectionOf(dm()), false).isEmpty());
    // An empty clock sends the hook back to the server's present time.
    clock = {};
    beat(shell::kNormalRunMs);
    // Seen from another workstation of the same network.
    IniFunct::MainTable.LocalHostName = QStringLiteral("pult2");
    EXPECT_EQ(dmpresence::GetAktivKliens(mainConnectionOf(dm()), true), QStringList{"Név bea"});
}

TEST_F(Presence, WhileARestoreRunsNothingIsSigned)
{
    dmpresence::SignSuppressed = true;
    beat(shell::kFirstRunMs);
    beat(shell::kNormalRunMs);
    EXPECT_EQ(sql("SELECT count(*) FROM _currentip"), "0");
    EXPECT_FALSE(IniFunct::MainTable.LastSign.isValid());
    // Re-armed all the same.
    EXPECT_TRUE(menu->Timer2->isActive());
}

TEST_F(Presence, ASuperusersCloseIsTakenOnce)
{
    beat(shell::kFirstRunMs);
    const auto& t = IniFunct::MainTable;
    ASSERT_EQ(dm().RingingUser(t.PublicIP, t.LocalHostName, t.LocalIP, QStringLiteral("close")), 1);
    beat(shell::kNormalRunMs);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(row("message"), "");
    beat(shell::kNormalRunMs);
    EXPECT_EQ(terminations, 1);
}

TEST_F(Presence, ACommandArrivingWithTheFirstRunIsClearedAndNotActedOn)
{
    beat(shell::kFirstRunMs);
    // An UPDATE needs a row to change, which is why a run signs one first.
    sql("UPDATE _currentip SET message = 'please_close'");
    beat(shell::kFirstRunMs);
    EXPECT_EQ(row("message"), "");
    beat(shell::kNormalRunMs);
    EXPECT_EQ(terminations, 0);
}

TEST_F(Presence, PleaseCloseAsksTheUserToLeaveForAWhile)
{
    beat(shell::kFirstRunMs);
    sql("UPDATE _currentip SET message = 'please_close'");
    // Announced before the run, because the box is answered during it and an unannounced one fails
    // the test.
    boxes.expect(QStringLiteral("Az egyik adminisztrátor jogú felhasználó kérte, hogy egy időre lépjen ki a rendszerből!"));
    beat(shell::kNormalRunMs);
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Átmeneti leállás"));
    EXPECT_EQ(terminations, 0);
}

} // namespace
