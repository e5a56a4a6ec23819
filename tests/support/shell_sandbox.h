#pragma once

// The program started in-process by a test: its configuration and program
// folders inside the test's own folder, a Lumaro.ini naming the test
// database, and the Qt warnings of the run collected so the test can demand
// that there are none.

#include <functional>
#include <string>

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include "data/ini_funct_settings.h"
#include "platform/ini/ini_file.h"
#include "support/test_database.h"

namespace testsupport {

// The warnings collected since StartCollectingQtWarnings.
inline QStringList& QtWarnings()
{
    static QStringList warnings;
    return warnings;
}

namespace detail {
inline QtMessageHandler& previousQtHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline void collectQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Messages of the offscreen platform itself are not the program's.
    if (type >= QtWarningMsg && !message.startsWith("This plugin does not support") && !message.contains("XDG_RUNTIME_DIR"))
        QtWarnings() << message;
    if (previousQtHandler()) previousQtHandler()(type, context, message);
}
} // namespace detail

inline void StartCollectingQtWarnings()
{
    QtWarnings().clear();
    detail::previousQtHandler() = qInstallMessageHandler(detail::collectQtWarning);
}

inline void StopCollectingQtWarnings() { qInstallMessageHandler(detail::previousQtHandler()); }

// Points the program's folders into `root` and writes Lumaro.ini with the
// connection to `database`; `more` adds its own keys before the file is saved.
inline void PrepareShellFolders(const QString& root, const std::string& database,
                                const std::function<void(platform::ini::IniFile&)>& more = {})
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/etc"));
    IniFunct::SetExeDir(root + "/program");
    IniFunct::MainTable = IniFunct::TMainTable{};
    const auto& s = serverParams();
    platform::ini::IniFile ini(root + "/config/Lumaro/Lumaro.ini");
    ini.setValue("DataBase", "Host", QString::fromStdString(s.host));
    ini.setValue("DataBase", "Port", QString::fromStdString(s.port));
    ini.setValue("DataBase", "Database", QString::fromStdString(database));
    ini.setValue("DataBase", "Protocol", "postgresql-8");
    ini.setValue("DataBase", "User", QString::fromStdString(s.user));
    ini.setValue("DataBase", "Password", QString::fromStdString(s.password));
    if (more) more(ini);
    ini.save(true);
}

} // namespace testsupport
