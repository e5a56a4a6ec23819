#pragma once

// The main routine: settings, the one-instance lock, the printer check, the
// windows around the database connection, the event loop and the stop of a
// local database server. src/app/main.cpp runs it; tests run it in-process.

#include <functional>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace shell {

// The lock and local-socket name of one database on one host: a hash of
// "MyMutex_LM2007" + database + host, so that the same database and host
// run once per user session while others run beside it.
QString InstanceKey(const QString& database, const QString& host);
// The lock file of that key in the runtime folder.
QString InstanceLockPath(const QString& key);

// Wires every window and tool the shell knows into the registry (the main
// routine calls it; a second call changes nothing).
void RegisterWindows();

// What tests change of the main routine.
struct TShellSteps {
    // The local database server's start and stop (default: the program's
    // own local server, when the settings name this machine).
    std::function<void()> StartLocalPgServer;
    std::function<void()> StopLocalPgServer;
    // The installed printers (the printer check); empty: ask CUPS.
    std::function<QStringList()> InstalledPrinters;
    // Called once the main window is shown and the loop is about to run
    // (tests drive the program from here).
    std::function<void()> Running;
};
TShellSteps& ShellSteps();

// Runs the program with `arguments` (without the program itself) under an
// existing QApplication; the program's exit code.
int ShellMain(const QStringList& arguments);

} // namespace shell
