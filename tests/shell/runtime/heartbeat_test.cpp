/*
 * Checks what one heartbeat does in each kind of run: the first after start-up, the normal one,
 * and the quick one while the messages window is open. The interval given to `beat` chooses the
 * kind. The outside world is replaced by hooks and counters of the fixture (`clock`, `fetches`,
 * `labelLimits`, `printed` and others), so a test sets the time or a database row, beats, and
 * reads the counters and the state of `Timer2`.
 */
#include <QtWidgets/QPlainTextEdit>

#include "runtime_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

class Beat : public RuntimeTest {
protected:
    // Takes the day from the server and fixes just the time, so that a stored day can be compared
    // with the server's date whenever the test runs.
    TDateTimeRec today(int h, int m)
    {
        return moment(QDateTime(serverNow().Date, QTime(h, m)));
    }
};

// At 13:59 nothing is fetched, at 14:01 once, and at 14:02 no more. The day is claimed in the
// database, because several workstations share it and a note kept in one program would not hold
// back the others.
TEST_F(Beat, RatesAreFetchedOnceADayAfterTwoByTheFirstWorkstationThatClaimsTheDay)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arfolyam_automatikus_frissites_mnbtol = 1"));
    clock = [&] { return today(13, 59); };
    beat(shell::kFirstRunMs);
    EXPECT_EQ(fetches, 0);
    clock = [&] { return today(14, 1); };
    beat(shell::kNormalRunMs);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(QString::fromStdString(sql("SELECT arfolyam_automatikus_frissites_mnbtol_utolsodatum::date FROM _setup_main")),
              serverNow().Date.toString("yyyy-MM-dd"));
    clock = [&] { return today(14, 2); };
    beat(shell::kNormalRunMs);
    // A second workstation beating later the same day finds the day claimed.
    shell::Heartbeat other(*menu, heartbeat().hooks());
    // Set by hand since `run` is called directly here and not through `beat`. The second heartbeat
    // is a new object with nothing remembered, so the stored date alone can stop it; it shares the
    // hooks, so a fetch of its own would raise the same counter.
    menu->Timer2->setInterval(shell::kNormalRunMs);
    other.run();
    EXPECT_EQ(fetches, 1);
}

// The day counts as used even when the bank does not answer, so a fault there does not bring a new
// attempt and a new log line with each run. The counter is raised before the throw, so it counts
// attempts.
TEST_F(Beat, AFailedFetchIsLoggedAndNotRepeatedThatDay)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arfolyam_automatikus_frissites_mnbtol = 1"));
    clock = [&] { return today(15, 0); };
    heartbeat().hooks().fetchRates = [this] {
        ++fetches;
        throw std::runtime_error("no answer from the bank");
    };
    boxes.expectLog(QStringLiteral("no answer from the bank"));
    beat(shell::kNormalRunMs);
    beat(shell::kNormalRunMs);
    EXPECT_EQ(fetches, 1);
}

TEST_F(Beat, RatesStayAloneWhenTheSwitchIsOff)
{
    // Well after two o'clock, so the time of day cannot be what holds the fetch back.
    clock = [&] { return today(15, 0); };
    beat(shell::kNormalRunMs);
    EXPECT_EQ(fetches, 0);
}

// Follows one run inside another. The normal run takes "call" and opens the window; while that is
// open the timer is set to the short interval, and the run started from within finds "close". It
// clears the command but ends nothing, and when the window closes the outer run puts the normal
// interval back.
TEST_F(Beat, ACallOpensTheMessagesWindowWithOneFiveSecondRunThatIgnoresClose)
{
    beat(shell::kFirstRunMs);
    sql("UPDATE _currentip SET message = 'call'");
    int nested = 0;
    onMessages = [&] {
        // While the window is open the heartbeat comes back in 5 s.
        EXPECT_EQ(menu->Timer2->interval(), shell::kCallRunMs);
        EXPECT_TRUE(menu->Timer2->isActive());
        sql("UPDATE _currentip SET message = 'close'");
        ++nested;
        // The outer run has not returned yet at this point, so `run` has to bear being entered
        // again.
        heartbeat().run();
        EXPECT_EQ(sql("SELECT message FROM _currentip"), "") << "the command was taken and cleared";
    };
    beat(shell::kNormalRunMs);
    EXPECT_EQ(messagesShown, 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(menu->Timer2->interval(), shell::kNormalRunMs);
    EXPECT_TRUE(menu->Timer2->isActive());
}

// A second window must not be opened over the first, and the timer has to stay at its normal
// interval since no new call was begun.
TEST_F(Beat, ACallWhileTheMessagesWindowIsOpenIsIgnored)
{
    beat(shell::kFirstRunMs);
    sql("UPDATE _currentip SET message = 'call'");
    messagesOpen = true;
    beat(shell::kNormalRunMs);
    EXPECT_EQ(messagesShown, 0);
    EXPECT_EQ(menu->Timer2->interval(), shell::kNormalRunMs);
}

// The expected list holds the limit passed with each request: {50} means one request for at most
// 50 labels, an empty list no request at all. The switch is on in the first three cases, so there
// the kind of run decides.
TEST_F(Beat, AutomaticLabelsAreAskedForAtMost50OnlyInNormalRunsWhereSwitchedOn)
{
    struct Case {
        int switchOn;
        int interval;
        std::vector<int> asked;
    };
    for (const Case& c : {Case{1, shell::kNormalRunMs, {50}}, Case{1, shell::kFirstRunMs, {}},
                          Case{1, shell::kCallRunMs, {}}, Case{0, shell::kNormalRunMs, {}}}) {
        labelLimits.clear();
        IniFunct::MainTable.cimke_aut_nyomtatas = c.switchOn;
        beat(c.interval);
        EXPECT_EQ(labelLimits, c.asked) << c.switchOn << " " << c.interval;
    }
}

TEST_F(Beat, TheMailSenderIsWokenByNormalRunsOnly)
{
    beat(shell::kFirstRunMs);
    beat(shell::kCallRunMs);
    EXPECT_EQ(mailWakes, 0);
    beat(shell::kNormalRunMs);
    EXPECT_EQ(mailWakes, 1);
}

// An exception in the middle of a run must not skip its closing steps: the timer has to be started
// again and the `Shape_30mp` mark hidden. Otherwise one jammed printer would stop the heartbeat
// for good.
TEST_F(Beat, AFailureInsideARunIsReportedAndTheHeartbeatGoesOn)
{
    IniFunct::MainTable.cimke_aut_nyomtatas = 1;
    heartbeat().hooks().printLabelRequests = [](int) -> int { throw std::runtime_error("label printer jammed"); };
    boxes.expect(QStringLiteral("label printer jammed [runtime_error]"));
    beat(shell::kNormalRunMs);
    EXPECT_TRUE(menu->Timer2->isActive());
    EXPECT_EQ(menu->Timer2->interval(), shell::kNormalRunMs);
    EXPECT_TRUE(menu->Shape_30mp->isHidden());
}

// One box is announced for two runs; the normal run finds the same equal letters and is expected
// to keep quiet about them.
TEST_F(Beat, EqualInvoiceLettersWarnAtTheFirstRunOnly)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizonylat_betujel_16 = 'A', bizonylat_betujel_18 = 'A'"));
    boxes.expect(QStringLiteral("A belföldi, export és előleg számlatömböknek nem lehet azonos betűjele !\rAzonnal "
                                "korrigálni kell a Minden felhasználóra vonatkozó beállítások \"bizonylatok\" "
                                "lapján!\rNAV beküldési hibát okozhat a probléma!"));
    beat(shell::kFirstRunMs);
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Bizonylat tartomány betűjel egyezés"));
    beat(shell::kNormalRunMs);
}

// The stored version differs from the running one, so the notes go on the board and the stored
// version is brought up to date. The second run then sees no difference, and one item remains.
TEST_F(Beat, ANewProgramVersionPutsItsNotesOnTheBoardOnce)
{
    IniFunct::MainTable.TestedVersion = QStringLiteral("0.1");
    beat(shell::kFirstRunMs);
    beat(shell::kNormalRunMs);
    ASSERT_EQ(menu->InfoItemCount(), 1);
    EXPECT_EQ(menu->InfoItemKindAt(0), 1);
    EXPECT_EQ(menu->InfoItemCaptionAt(0), QStringLiteral("Verzió információ"));
    EXPECT_EQ(IniFunct::MainTable.TestedVersion, ProgramVersionText());
}

// Between finding a ready picking and turning it, the run lets events through, and another
// workstation may use that gap. The picking must then be passed over without a print, a memo line
// or an error box.
TEST_F(Beat, APickingTurnedElsewhereMeanwhileIsSkippedWithoutAFault)
{
    auto& t = IniFunct::MainTable;
    t.komissio_forditas_automatikusan = 1;
    t.komissiopolckezelesraktar = 1;
    const std::string kod = sql(
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, forras_raktar_kod, rendben) "
        "VALUES (105, '2026/0000009', 1, 1) RETURNING kod");
    const std::string line = sql("INSERT INTO raktar_mozgas (fej_kod, tetel_tipus, mennyiseg) VALUES (" + kod +
                                 ", 1, 2) RETURNING kod");
    sql("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES (" + line + ", 'A-1', 2)");
    int calls = 0;
    heartbeat().hooks().processEvents = [&] {
        // The second look at the event loop comes just before the turn:
        // another workstation has turned it by then.
        if (++calls == 2) sql("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 5 WHERE kod = " + kod);
    };
    beat(shell::kNormalRunMs);
    // Makes sure the gap was really reached; without it the empty results below could also mean
    // that no picking had been found.
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(menu->Memo_komissio_automatikus_forditas->toPlainText().isEmpty());
}

// Two pickings ready on the shelf-managed warehouse are turned into their
// documents by the data module itself: the invoice-bound one is printed,
// the goods receipt (kind 101) is not. Both numbers go to the memo.
TEST_F(Beat, ReadyPickingsAreTurnedAndPrintedUnlessAGoodsReceipt)
{
    auto& t = IniFunct::MainTable;
    t.komissio_forditas_automatikusan = 1;
    t.komissiopolckezelesraktar = 1;
    // Builds a picking that is ready to be turned: header marked as done, one line of quantity 2
    // and the same 2 placed on a shelf. The last argument is a column name, because the
    // invoice-bound picking takes goods from a warehouse (`forras_raktar_kod`) while the receipt
    // brings them into one (`cel_raktar_kod`).
    auto picking = [this](int fajta, const char* szam, const char* raktar) {
        const std::string kod = sql("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, " +
                                    std::string(raktar) + ", rendben, kelte, telj_datum) VALUES (" +
                                    std::to_string(fajta) + ", '" + szam + "', 1, 1, current_date, current_date) "
                                    "RETURNING kod");
        const std::string line = sql("INSERT INTO raktar_mozgas (fej_kod, tetel_tipus, mennyiseg) VALUES (" + kod +
                                     ", 1, 2) RETURNING kod");
        sql("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES (" + line + ", 'A-1', 2)");
        return std::stoi(kod);
    };
    const int szamla = picking(105, "2026/0000011", "forras_raktar_kod");
    const int bevet = picking(101, "2026/0000012", "cel_raktar_kod");
    beat(shell::kNormalRunMs);
    // Turning changes the kind in the same row and keeps its `kod`: 105 becomes 5 and 101 becomes
    // 1. That is why the rows are looked up by the codes returned at the insert.
    EXPECT_EQ(sql("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = " + std::to_string(szamla)), "5");
    EXPECT_EQ(sql("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = " + std::to_string(bevet)), "1");
    EXPECT_EQ(printed, std::vector<int>({szamla}));
    EXPECT_EQ(menu->Memo_komissio_automatikus_forditas->toPlainText(), QStringLiteral("2026/0000011\n2026/0000012"));

    // Turned, they leave the query: the next run does nothing more.
    beat(shell::kNormalRunMs);
    // The list of prints is compared in full, so a second print of the same document would show up
    // as an extra entry.
    EXPECT_EQ(printed, std::vector<int>({szamla}));
}

} // namespace
