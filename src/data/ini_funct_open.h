#pragma once

// Opening a file with the desktop's default program for its type and
// waiting for that program (ShellOpen, beside it, only hands the file on).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace IniFunct {

// What OpenAndWait found and did.
struct OpenAndWaitResult {
    enum Outcome {
        NoApplication, // no program is set for the file's type (or its entry is unusable)
        NotStarted,    // the program named by the entry could not be started
        Finished,      // the program was started and has ended
    };
    Outcome outcome = NoApplication;
    int exitCode = 0;
    qint64 elapsedMs = 0;
    QString program;         // the program as the entry names it
    QStringList arguments;   // its arguments, the file's path among them
    // The command as one line, for messages.
    QString commandLine() const;
};
// Opens a local file with the desktop's default program for its type (type
// by name and content, program by `xdg-mime query default`, its desktop
// entry's Exec line as an argument list) and waits until it ends, the
// windows served meanwhile. Many programs hand the file to a running
// instance and return at once: callers judge that by elapsedMs.
OpenAndWaitResult OpenAndWait(const QString& path);
// The arguments of a desktop entry's Exec line for one file: quoting as the
// desktop entry format has it, %f %F %u %U replaced by `path` (appended when
// none is given), other field codes dropped. Empty for an unusable line.
QStringList DesktopExecArguments(const QString& exec, const QString& path);

} // namespace IniFunct
