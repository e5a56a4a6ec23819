/*
 * Puts the test in charge of the heartbeat: SetUp logs a user in, gives the workstation its
 * identity and replaces the heartbeat's hooks with ones that count or record into the fixture's
 * fields. A test sets fields such as clock or messagesOpen, calls beat() for one direct run and
 * then reads the counters.
 */
#pragma once

// A logged-in workstation with its main window and a heartbeat whose clock,
// rate fetcher, printers and windows are the test's.

#include <vector>

#include <QtCore/QTimer>

#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/presence_sign.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "shell/heartbeat.h"
#include "shell/menu_runtime.h"
#include "shell/shell_fixture.h"

class RuntimeTest : public ShellTest {
protected:
    explicit RuntimeTest(const char* hint = "runtime") : ShellTest(hint) {}

    void SetUp() override
    {
        // This flag is global and outlives the fixture, so it is reset here and in TearDown; left
        // on, it would keep later tests from signing.
        dmpresence::SignSuppressed = false;
        addUser("bea", "b1", 1);
        ASSERT_TRUE(logIn("bea", "b1"));
        auto& t = IniFunct::MainTable;
        t.PublicIP = QStringLiteral("203.0.113.5");
        t.LocalHostName = QStringLiteral("pult1");
        t.LocalIP = QStringLiteral("192.168.1.10");
        t.TestedVersion = ProgramVersionText();
        // The owner row and the global settings, as the start opens them.
        dm().StartupSteps.OpenSharedQueries();
        // Three different letters: equal ones warn at the first run.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizonylat_betujel_5 = 'A', bizonylat_betujel_16 = 'E', "
                                                        "bizonylat_betujel_18 = 'X'"));
        shell::HeartbeatHooks& h = heartbeat().hooks();
        // The clock is looked up at each call, so a test may change or empty it between two runs.
        h.serverTime = [this] { return clock ? clock() : serverNow(); };
        h.fetchRates = [this] { ++fetches; };
        h.printLabelRequests = [this](int limit) {
            labelLimits.push_back(limit);
            return 0;
        };
        h.printDocument = [this](int kod) { printed.push_back(kod); };
        h.terminate = [this] { ++terminations; };
        h.messagesWindowOpen = [this] { return messagesOpen; };
        h.showMessagesWindow = [this] {
            ++messagesShown;
            if (onMessages) onMessages();
        };
        h.wakeMailSender = [this] { ++mailWakes; };
        h.processEvents = [] {};
    }

    void TearDown() override { dmpresence::SignSuppressed = false; }

    shell::Heartbeat& heartbeat() { return menu->HeartbeatJob(); }

    // One heartbeat run in the state of `interval`.
    void beat(int interval)
    {
        // The heartbeat takes its state from the timer's interval, so this is set before the run.
        menu->Timer2->setInterval(interval);
        heartbeat().run();
    }

    TDateTimeRec serverNow()
    {
        TDateTimeRec r;
        auditOf(dm()).GetDateTime(r);
        return r;
    }
    // All three fields come from one value and cannot disagree.
    static TDateTimeRec moment(const QDateTime& at)
    {
        return {at.date(), at.time(), at};
    }

    std::function<TDateTimeRec()> clock;
    int fetches = 0;
    std::vector<int> labelLimits;
    std::vector<int> printed;
    int terminations = 0;
    int mailWakes = 0;
    bool messagesOpen = false;
    int messagesShown = 0;
    // Called inside the showMessagesWindow hook, after messagesShown has gone up.
    std::function<void()> onMessages;
};
