#pragma once

// The main window's periodic work after login: the start-up job (Timer1),
// the heartbeat (Timer2), the blinking board title (Timer3), the ping
// (TimerPing), the online-invoice watch (Timer_onlineszamla_hibajel, then
// Timer5 applies it), one customer's hand-over lists
// (Timer_dunel_atadasijegy).

#include <functional>
#include <memory>

#include <QtCore/QObject>
#include <QtCore/QString>

#include "shell/rules/db_watch.h"
#include "shell/heartbeat.h"

class TMenuForm;
class TTeendokForm;

namespace shell {

// What the start-up job reaches beyond its rules through (unset: the
// program's own).
struct StartupHooks {
    // Starts the online-invoice sender detached (app::services().startProcess,
    // else QProcess::startDetached); false when it could not start.
    std::function<bool(const QString& program)> startSender;
    // How many processes of that program run (IniFunct::CountRunningProcesses).
    std::function<int(const QString& program)> runningCount;
    // Shows the start-up hints modally when there are any (TTeendokForm).
    std::function<void(TTeendokForm& form)> showHints;
};

class MenuRuntime : public QObject {
public:
    explicit MenuRuntime(TMenuForm& form);
    ~MenuRuntime() override;

    Heartbeat& heartbeat() { return m_heartbeat; }
    BackgroundJobs& jobs() { return *m_jobs; }
    StartupHooks& startupHooks() { return m_startup; }

    // Timer1, once after a successful login.
    void Timer1Timer();
    // The online-invoice sender's start (part of Timer1).
    void StartOnlineSender();
    // The database host and port the ping measures (the connection
    // settings of the data module).
    void TimerPingTimer();
    // The ping's result on the main thread.
    void ApplyPing(const QString& host, int ms);
    void TimerOnlineszamlaHibajelTimer();
    // The watch's result on the main thread: Timer5 applies it.
    void ApplyNavWarnings(const NavWarnings& w);
    void Timer5Timer();
    void TimerDunelTimer();
    // Stops the timers and both workers (closing the main window).
    void Stop();

    // The last warnings handed over by the watch.
    const NavWarnings& navWarnings() const { return m_nav; }

private:
    TMenuForm& m_form;
    Heartbeat m_heartbeat;
    StartupHooks m_startup;
    BackgroundJobs* m_jobs = nullptr;
    NavWarnings m_nav;
    std::unique_ptr<TTeendokForm> m_hints;
};

// The autostart entry of the online-invoice sender for this database.
QString SenderAutostartName(const QString& host, const QString& database);
// The entry's name as the autostart folder keeps it: a plain file name
// ("Online Szamla kuldo LM2007 _host_db_").
QString AutostartKey(const QString& name);

} // namespace shell
