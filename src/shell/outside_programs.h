#pragma once

// The outside programs the menu starts: the remote-support tool and pgAdmin.
// Both are installed programs named by the workstation's settings (section
// [Tools] of the machine file: RemoteSupport, PgAdmin; a bare name is looked
// up on the PATH, a path must be an executable file). They are started with
// an argument list, never through a shell (app::services().startProcess).
// Nothing is ever downloaded to stand in for a missing tool.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace shell {

struct TOutsidePrograms {
    QString RemoteSupport = QStringLiteral("anydesk");
    QString PgAdmin = QStringLiteral("pgadmin4");
};

// The settings as they stand in the machine file (defaults where unset).
TOutsidePrograms ReadOutsidePrograms();
// The executable a setting names; empty when there is none.
QString FindOutsideProgram(const QString& setting, const QStringList& extraFolders = {});

// "Távsegítség kérése interneten": starts the remote-support tool; when it
// cannot be started, beeps three times and says so.
void RunRemoteSupport();
// "PgAdmin (helyi adatbázis szerver esetén)": starts pgAdmin for a server on
// this machine; explains itself otherwise.
void RunPgAdmin();

} // namespace shell
