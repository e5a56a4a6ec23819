#pragma once

// The main routine: settings, the one-instance lock, the printer check, the
// windows around the database connection, the event loop and the stop of a
// local database server. src/app/main.cpp runs it; tests run it in-process.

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

// Fills the parts of the program's services (app::services()) that are
// still unset with the program's own: the print dispatcher as the document
// printer. What a test filled before stays. The main routine calls it first.
void BuildServices();

// Runs the program with `arguments` (without the program itself) under an
// existing QApplication; the program's exit code. Its outside steps (local
// server, printer list, the moment it runs) come from app::services().
int ShellMain(const QStringList& arguments);

} // namespace shell
