/*
 * Exercises the invoice watch and the ping, both split into a part that measures and a part that
 * updates the window. ComputeNavWarnings turns database rows into five flags, ApplyNavWarnings
 * takes them over, and Timer5Timer then shows or hides the panels; PingByWmi and ApplyPing divide
 * the ping in the same way. Some tests feed these parts directly, others start the real worker,
 * wait for its result in the event loop and end with Stop().
 */
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include "data/dm_connection.h"
#include "runtime_fixture.h"
#include "shell/rules/db_watch.h"

namespace {

class Watch : public RuntimeTest {
protected:
    // A document created `age` ago (an interval text), marked for sending
    // or not; on the program's session, whose clock is the firm's.
    int document(const std::string& age, int kuldendo = 0)
    {
        // Date and time come from the same subtraction, so an age of 61 minutes taken just after
        // midnight correctly lands on the day before.
        return int(mainConnectionOf(dm())
                       .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, nav_kuldendo, c_date, "
                                            "c_time) SELECT 5, $1, (LOCALTIMESTAMP - $2::interval)::date, "
                                            "(LOCALTIMESTAMP - $2::interval)::time(0) RETURNING kod"),
                             {kuldendo, QString::fromStdString(age)})
                       .asInteger(0, 0));
    }
    // The send time is the present for every row, so the age of a case comes from its document
    // alone.
    void logRow(int fej, const std::string& status, const std::string& warn, const std::string& abort = "")
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO nav_invoices (fej_kod, transaction_id, send_timestamp, "
                                             "invoice_status, warn_error_codes, abort_error_codes) VALUES ($1, 'T', "
                                             "LOCALTIMESTAMP, $2, $3, $4)"),
                              {fej, QString::fromStdString(status), QString::fromStdString(warn),
                               QString::fromStdString(abort)});
    }
    std::array<bool, 5> flags()
    {
        // Nobody raises this stop flag, so the calculation is not cut short.
        std::atomic<bool> stop{false};
        const shell::NavWarnings w = shell::ComputeNavWarnings(mainConnectionOf(dm()).params(), stop, 5);
        EXPECT_TRUE(w.connected);
        return w.flags;
    }
};

TEST_F(Watch, AnUnsentInvoiceIsOverdueFromItsFirstHourUntilItsLogRowComes)
{
    const int young = document("59 minutes", 1);
    // Flag 2 is the overdue one: off at 59 minutes, on at 61.
    EXPECT_FALSE(flags()[2]);
    const int old = document("61 minutes", 1);
    EXPECT_TRUE(flags()[2]);
    logRow(old, "PROCESSING", "");
    // The young document still has no log row, but it is under an hour old and cannot hold the
    // flag up.
    EXPECT_FALSE(flags()[2]);
    (void)young;
    document("32 days", 1);
    EXPECT_FALSE(flags()[2]) << "older than 31 days";
}

TEST_F(Watch, EachWarningCountsItsOwnRowsWithinItsDays)
{
    struct Case {
        const char* age;
        const char* status;
        const char* warn;
        const char* abort;
        std::array<bool, 5> expected;
    };
    // The ages lie on both sides of each limit: flag 0 is on at 6 days and off at 8, flags 1, 3
    // and 4 are on at 2 days and off at 4. A not-unique number sets flag 1 and leaves flag 0 off,
    // although its status is ABORTED as well. The INFO cases put their code in the abort column,
    // the WARN cases in the warn column.
    const Case cases[] = {
        {"6 days", "ABORTED", "SCHEMA_VIOLATION", "", {true, false, false, false, false}},
        {"8 days", "ABORTED", "SCHEMA_VIOLATION", "", {false, false, false, false, false}},
        {"2 days", "ABORTED", "INVOICE_NUMBER_NOT_UNIQUE", "", {false, true, false, false, false}},
        {"4 days", "ABORTED", "INVOICE_NUMBER_NOT_UNIQUE", "", {false, false, false, false, false}},
        {"2 days", "DONE", "WARN", "", {false, false, false, true, false}},
        {"2 days", "DONE", "", "INFO", {false, false, false, false, true}},
        {"4 days", "DONE", "WARN", "INFO", {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Rows of earlier cases would keep their flags up. The documents may stay: they are made
        // with kuldendo 0, so losing their log row does not make them overdue.
        sql("DELETE FROM nav_invoices");
        logRow(document(c.age), c.status, c.warn, c.abort);
        EXPECT_EQ(flags(), c.expected) << c.age << " " << c.status << " " << c.warn << c.abort;
    }
}

TEST_F(Watch, AnUnreachableServerKeepsThePanelsAndIsLogged)
{
    logRow(document("1 day"), "ABORTED", "X");
    // Sets the starting picture by hand, with flags 0 and 4 on and connected true.
    menu->Runtime().ApplyNavWarnings({{true, false, false, false, true}, true});
    menu->Runtime().Timer5Timer();
    EXPECT_FALSE(menu->Panel_net->isHidden());
    EXPECT_FALSE(menu->Panel_nav_valszban_informacio->isHidden());
    EXPECT_TRUE(menu->Panel_notuniq->isHidden());

    platform::db::ConnectionParams down = mainConnectionOf(dm()).params();
    down.port = 1;
    std::atomic<bool> stop{false};
    const shell::NavWarnings w = shell::ComputeNavWarnings(down, stop, 1);
    EXPECT_FALSE(w.connected);
    boxes.expectLog(QStringLiteral("Online számla figyelés"));
    // With connected false the flags are not taken over, so both panels keep their state, and the
    // watch timer is running again for another try.
    menu->Runtime().ApplyNavWarnings(w);
    menu->Runtime().Timer5Timer();
    EXPECT_FALSE(menu->Panel_net->isHidden());
    EXPECT_FALSE(menu->Panel_nav_valszban_informacio->isHidden());
    EXPECT_TRUE(menu->Timer_onlineszamla_hibajel->isActive());
    menu->Runtime().Stop();
}

TEST_F(Watch, TheWorkerHandsItsFlagsToTheMainThread)
{
    logRow(document("1 day"), "ABORTED", "INVOICE_NUMBER_NOT_UNIQUE");
    // Any value other than 300000 would do; it shows that the tick itself sets the interval.
    menu->Timer_onlineszamla_hibajel->setInterval(5000);
    menu->Runtime().TimerOnlineszamlaHibajelTimer();
    EXPECT_EQ(menu->Timer_onlineszamla_hibajel->interval(), 300000);
    // Off while the worker is out, so the timer cannot start a second watch beside it.
    EXPECT_FALSE(menu->Timer_onlineszamla_hibajel->isActive());
    // The wait runs the event loop, which the worker's result needs to reach the main thread.
    // Timer5 becoming active is the sign that it has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->Timer5->isActive(); }, 20000));
    menu->Runtime().Timer5Timer();
    EXPECT_FALSE(menu->Panel_notuniq->isHidden());
    EXPECT_TRUE(menu->Panel_net->isHidden());
    EXPECT_TRUE(menu->Timer_onlineszamla_hibajel->isActive());
    menu->Runtime().Stop();
}

TEST_F(Watch, ClosingTheMainWindowStopsARetryingWatchInSeconds)
{
    // A host that swallows connects: the worker would retry for 30 s.
    platform::db::ConnectionParams down = mainConnectionOf(dm()).params();
    down.port = 1;
    bool handed = false;
    menu->Runtime().jobs().startWatch(down, [&](const shell::NavWarnings&) { handed = true; });
    // Lets the worker get going, so that Stop() meets a running watch.
    QTest::qWait(300);
    QElapsedTimer t;
    t.start();
    menu->Runtime().Stop();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(menu->Runtime().jobs().watchRunning());
    // Runs the event loop once more after the stop, so that a result still queued would be
    // delivered now and set handed.
    QTest::qWait(50);
    EXPECT_FALSE(handed);
}

class Ping : public RuntimeTest {};

TEST_F(Ping, AnOpenPortAnswersInAtLeastOneMillisecondAndAClosedOneDoesNot)
{
    QTcpServer listening;
    // Without a port argument the system picks a free one.
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    const int open = shell::PingByWmi(QStringLiteral("127.0.0.1"), listening.serverPort());
    // A quick local answer must not come out as 0, because ApplyPing shows 0 as no answer.
    EXPECT_GE(open, 1);
    // Read before close(), since a closed server reports port 0.
    const quint16 port = listening.serverPort();
    listening.close();
    EXPECT_LE(shell::PingByWmi(QStringLiteral("127.0.0.1"), port), 0);
}

TEST_F(Ping, TheAnswerColoursThePanelAndSlowOnesAreLogged)
{
    struct Case {
        int ms;
        const char* text;
        QColor colour;
        const char* log;
    };
    // Each limit is tried from both sides: 150 is white and unlogged, 151 and 1000 share a colour,
    // 1001 is red. Zero and negative times both mean no answer. A null log means that no entry is
    // expected.
    const Case cases[] = {
        {0, "nincs\rválasz", QColor(0xFF, 0x00, 0x80), "db.example pingelés eredménye: nincs válasz"},
        {-1, "nincs\rválasz", QColor(0xFF, 0x00, 0x80), "db.example pingelés eredménye: nincs válasz"},
        {150, "150 ms", QColor(Qt::white), nullptr},
        {151, "151 ms", QColor(0x80, 0x80, 0x00), "db.example pingelés eredménye: 151 ms!"},
        {1000, "1000 ms", QColor(0x80, 0x80, 0x00), "db.example pingelés eredménye: 1000 ms!"},
        {1001, "1001 ms", QColor(Qt::red), "db.example pingelés eredménye: 1001 ms!"},
    };
    for (const Case& c : cases) {
        if (c.log) boxes.expectLog(QString::fromUtf8(c.log));
        menu->Runtime().ApplyPing(QStringLiteral("db.example"), c.ms);
        EXPECT_EQ(menu->LabelPing->text(), QString::fromUtf8(c.text)) << c.ms;
        EXPECT_EQ(menu->Panel_ping->property("Colour").value<QColor>(), c.colour) << c.ms;
    }
}

TEST_F(Ping, ThePanelFollowsTheWorkstationSwitchAtEachTick)
{
    IniFunct::MainTable.folyamatos_ping = 0;
    menu->Panel_ping->show();
    menu->Runtime().TimerPingTimer();
    EXPECT_TRUE(menu->Panel_ping->isHidden());
    // The timer goes on while the switch is off, otherwise the later change to 1 would go
    // unnoticed.
    EXPECT_TRUE(menu->TimerPing->isActive());
    IniFunct::MainTable.folyamatos_ping = 1;
    menu->Runtime().TimerPingTimer();
    EXPECT_FALSE(menu->Panel_ping->isHidden());
    EXPECT_FALSE(menu->TimerPing->isActive()) << "off while the worker runs";
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->TimerPing->isActive(); }, 10000));
    // This ending also proves that an answer came, because a failed ping writes a different text.
    EXPECT_TRUE(menu->LabelPing->text().endsWith(QStringLiteral(" ms")));
    menu->Runtime().Stop();
}

} // namespace
