/*
 * Turns a tool's setting into a running process. The first machine file found gives the setting,
 * the setting is resolved to an executable's path, and that path goes to the program's process
 * starter. The menu actions walk this chain anew on each call, so an edited machine file counts
 * from the next click. A step that fails yields an empty text or false, and the action then ends
 * in a message to the user.
 */
#include "shell/outside_programs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/dialog_service.h"

namespace shell {

namespace {

bool start(const QString& program, const QStringList& arguments)
{
    // An unset starter counts as a failed start, so the caller shows its message instead of
    // calling nothing.
    const auto& starter = app::services().startProcess;
    return starter && starter(program, arguments);
}

// The machine file: the user's own first, then the system-wide ones.
QString machineFile()
{
    QStringList candidates{IniFunct::UserSettingsDir() + IniFunct::MachineFileName};
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // Qt lists the user's own folder first, so the loop begins at 1 to add only the system-wide
    // ones.
    for (qsizetype i = 1; i < dirs.size(); ++i)
        candidates << dirs[i] + QStringLiteral("/Lumaro/") + IniFunct::MachineFileName;
    // The first file that exists wins outright: files are not merged, and a key missing there is
    // not looked up in a later one.
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile()) return c;
    return {};
}

} // namespace

TOutsidePrograms ReadOutsidePrograms()
{
    TOutsidePrograms p;
    const QString path = machineFile();
    if (path.isEmpty()) return p;
    platform::ini::IniFile ini(path);
    if (!ini.load()) return p;
    const QString s = QStringLiteral("Tools");
    // The field's initial value serves as the default. Trimming matters because a stray blank
    // would become part of the file name looked up.
    p.RemoteSupport = ini.value(s, QStringLiteral("RemoteSupport"), p.RemoteSupport).trimmed();
    p.PgAdmin = ini.value(s, QStringLiteral("PgAdmin"), p.PgAdmin).trimmed();
    return p;
}

QString FindOutsideProgram(const QString& setting, const QStringList& extraFolders)
{
    if (setting.isEmpty()) return {};
    // A slash makes the setting a path. "tools/pgadmin4" is refused, because a relative path would
    // depend on the working folder.
    if (setting.contains(u'/')) {
        const QFileInfo f(setting);
        return f.isAbsolute() && f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    QString found = QStandardPaths::findExecutable(setting);
    // The extra folders are tried only after the PATH has failed. The emptiness test avoids a
    // second search, since Qt takes an empty list to mean the PATH again.
    if (found.isEmpty() && !extraFolders.isEmpty()) found = QStandardPaths::findExecutable(setting, extraFolders);
    return found;
}

void RunRemoteSupport()
{
    const QString program = FindOutsideProgram(ReadOutsidePrograms().RemoteSupport);
    if (!program.isEmpty() && start(program, {})) return;
    for (int i = 0; i < 3; ++i) QApplication::beep();
    platform::ui::showMessage(QStringLiteral("Az indítás nem sikerült.\rLépjen kapcsolatba a rendszergazdájával!"));
}

void RunPgAdmin()
{
    const QString program = FindOutsideProgram(ReadOutsidePrograms().PgAdmin, {IniFunct::PgBinDir()});
    // A server elsewhere and a program not found get the same explanation; only a failed start has
    // a message of its own.
    if (!IniFunct::IsLocalServerHost(IniFunct::MainTable.Host) || program.isEmpty()) {
        platform::ui::showMessage(
            QStringLiteral("A pgadmin program csak helyi adatbázis szerver telepítése esetén indítható a programból, "
                           "\rmás esetben a pgAdmin a saját honlapjáról (www.pgadmin.org) kézzel telepíthető."));
        return;
    }
    if (!start(program, {})) platform::ui::showMessage(QStringLiteral("A pgadmin program futtatása eredménytelen volt!"));
}

} // namespace shell
