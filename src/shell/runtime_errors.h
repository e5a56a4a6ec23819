#pragma once

// The program's handling of the errors no window caught, and of the
// computer waking from sleep. The connection to the server drops now and
// then; these keep the program usable over it.

#include <exception>

#include <QtCore/QObject>

namespace shell {

// The by-type handler the action boundary asks first (installed by
// InstallErrorHandler). In order, several may apply:
//   a lost connection (SQLSTATE class 08, or the session found broken)
//       only the program log;
//   a stale prepared statement on the server (26000, 0A000)
//       "Hiba a szerverkapcsolatban kommunikációs folyamat közben. (" + m + ")";
//   a dataset in a state the operation cannot run in
//       the data module's queries closed and opened again (those in edit
//       or insert are left as they are) and the user's settings row reloaded;
// true when one of them applied. Otherwise the program log gets the message
// and the boundary shows it as ever.
bool HandleException(std::exception_ptr error);
void InstallErrorHandler();

// After waking: pings the server through the user's settings query and
// connects again when the session is gone; a failure is logged.
void ResumeFromSleep();

// Listens for logind's PrepareForSleep on the system bus (where there is
// one) and runs ResumeFromSleep when the machine wakes.
class ResumeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ResumeWatcher(QObject* parent = nullptr);
    bool listening() const { return m_listening; }

public Q_SLOTS:
    // logind's signal: true before sleeping, false after waking.
    void PrepareForSleep(bool start);

private:
    bool m_listening = false;
};

} // namespace shell
