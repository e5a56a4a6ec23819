#pragma once

// Stand-ins the data module's helpers use until the settings record, the
// program log, the box function and the updater download are wired in by
// the start-up code. Each is one small function so that swapping it for the
// real one touches only its definition in dm_seams.cpp.

#include <functional>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtWidgets/QMessageBox>

namespace dmseam {

// The fields of the settings record the helpers read and write.
struct Session {
    QString UserId;
    QString UserNev;
    int UserSuperuser = 0;
    QString PublicIP;
    QString LocalHostName;
    QString LocalIP;
    bool PingBeforeOpen = false;
    QDateTime LastSign;
    QString LastVersion;
    int RequiredVersion = 0;
    QDateTime LastVersionDate;
    QDateTime NextVersionDate;
};

Session& MainTable();

using BoxHandler = std::function<QMessageBox::StandardButton(
    const QString& text, const QString& caption, QMessageBox::StandardButtons buttons)>;
QMessageBox::StandardButton ShowBox(const QString& text, const QString& caption,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
BoxHandler SetBoxHandler(BoxHandler handler);
QString DialogCaption();

// One line of the program log.
void WriteLog(const QString& line);
using LogHandler = std::function<void(const QString&)>;
LogHandler SetLogHandler(LogHandler handler);

// Starts the updater download; false when it could not be started.
using UpdaterHandler = std::function<bool()>;
bool DownloadUpdater();
UpdaterHandler SetUpdaterHandler(UpdaterHandler handler);

} // namespace dmseam
