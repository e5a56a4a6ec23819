/*
 * Keeps the shared session record and three replaceable handlers in function-local statics, built
 * on first use. Without a handler, ShowBox runs a real message box, WriteLog writes to stderr and
 * DownloadUpdater returns false.
 */
#include "data/dm_seams.h"

#include <cstdio>

#include <QtCore/QCoreApplication>

namespace dmseam {

namespace {
BoxHandler& boxHandler()
{
    static BoxHandler h;
    return h;
}
LogHandler& logHandler()
{
    static LogHandler h;
    return h;
}
UpdaterHandler& updaterHandler()
{
    static UpdaterHandler h;
    return h;
}
} // namespace

// Returns one process-wide record by reference, so a change made by one caller is seen by the
// others.
Session& MainTable()
{
    static Session s;
    return s;
}

QMessageBox::StandardButton ShowBox(const QString& text, const QString& caption, QMessageBox::StandardButtons buttons)
{
    if (boxHandler()) return boxHandler()(text, caption, buttons);
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Hands back the previous handler so the caller can restore it; an empty handler brings the
// default box back. The other two setters work alike.
BoxHandler SetBoxHandler(BoxHandler handler)
{
    BoxHandler previous = std::move(boxHandler());
    boxHandler() = std::move(handler);
    return previous;
}

QString DialogCaption()
{
    return QCoreApplication::applicationName() + QStringLiteral(" dialog");
}

void WriteLog(const QString& line)
{
    if (logHandler()) {
        logHandler()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

LogHandler SetLogHandler(LogHandler handler)
{
    LogHandler previous = std::move(logHandler());
    logHandler() = std::move(handler);
    return previous;
}

bool DownloadUpdater()
{
    return updaterHandler() ? updaterHandler()() : false;
}

UpdaterHandler SetUpdaterHandler(UpdaterHandler handler)
{
    UpdaterHandler previous = std::move(updaterHandler());
    updaterHandler() = std::move(handler);
    return previous;
}

} // namespace dmseam
