#pragma once

// The workstation's heartbeat: every 30 s (1 s after the start, 5 s after a
// "call") it signs the workstation's presence, takes the command other
// workstations left for it, fills the message board, claims the day's
// exchange rates and runs the automatic jobs. One run is one call of
// Heartbeat::run(), so that tests drive it with their own clock, rate
// fetcher and printers; the main window's Timer2 calls it.

#include <functional>

#include <QtCore/QString>

#include "data/dm_types.h"

class TDM;

class TMenuForm;

namespace shell {

// What a heartbeat reaches beyond its rules through. Every unset member
// falls back to the program's own behaviour (given after each).
struct HeartbeatHooks {
    // The server's date and time (TDM::GetDateTime).
    std::function<TDateTimeRec()> serverTime;
    // Fetches and stores the day's rates (the central bank's daily import);
    // a throw is logged.
    std::function<void()> fetchRates;
    // Prints pending label requests, at most `limit` labels each; the number
    // of requests printed (the label printing of printing/labels).
    std::function<int(int limit)> printLabelRequests;
    // Prints a document turned from a picking document (the document
    // printer of app::services(), its final copy on paper).
    std::function<void(int kod)> printDocument;
    // Ends the program (QCoreApplication::exit(0)).
    std::function<void()> terminate;
    // Whether the workstation-message window is on screen, and showing it
    // modally (the registry's TIp_messagesForm; unbuilt: the shared notice).
    std::function<bool()> messagesWindowOpen;
    std::function<void()> showMessagesWindow;
    // Wakes this machine's mail sender, so that mail queued on other
    // workstations goes out within a heartbeat (the mail queue's hook).
    std::function<void()> wakeMailSender;
    // Lets the event loop run (QCoreApplication::processEvents).
    std::function<void()> processEvents;
};

// The three states of the heartbeat, by its timer's interval.
inline constexpr int kFirstRunMs = 1000;
inline constexpr int kCallRunMs = 5000;
inline constexpr int kNormalRunMs = 30000;
// At most this many labels of one request are printed by a heartbeat.
inline constexpr int kAutoLabelLimit = 50;

class Heartbeat {
public:
    Heartbeat(TMenuForm& form, HeartbeatHooks hooks = {});

    HeartbeatHooks& hooks() { return m_hooks; }

    // One run of the heartbeat; its state is the interval of the form's
    // Timer2. Whatever fails inside goes to the action boundary, and the
    // heartbeat is always armed again at 30 s.
    void run();

    // The text and colour of the online-invoice sender's age: "< 1 perc"
    // for less than a minute (a clock ahead of the sender's included), else
    // minutes up to 60, hours up to 1440, days above; maroon from 10.
    static QString SenderAgeText(int minutes);
    static bool SenderAgeMaroon(int minutes);

    // The pending picking documents' message of the board's kind-4 item.
    static QString PendingPickingMessage(TDM& dm);

private:
    void steps(int interval);
    void signAndCommands(int interval, const TDateTimeRec& now, bool first);
    void claimRates(const TDateTimeRec& now);
    void convertPickings();
    void finish(bool first);

    TMenuForm& m_form;
    HeartbeatHooks m_hooks;
};

// Opens the program's default for every unset hook.
HeartbeatHooks withDefaults(HeartbeatHooks hooks);

} // namespace shell
