#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QProcess;

// Starts a file and waits for the started process while the windows stay
// responsive. A program file is run with `Parameters` as its arguments
// (split like a command line, never through a shell); any other file is
// handed to the desktop: "open", "edit" and "explore" to xdg-open, "print" to
// lp. "find" and "properties" have no counterpart here and start nothing.
class TShellExec : public QObject {
    Q_OBJECT
public:
    enum TVerb { evEdit, evExplore, evFind, evOpen, evPrint, evProperties };
    // Kept for the callers that set it; windows of started programs are
    // the desktop's business here.
    enum TShowCmd {
        scHide, scShowNormal, scShowMinimized, scShowMaximized, scShowNoActivate, scShow, scMinimize,
        scShowMinNoActive, scShowNA, scRestore, scShowDefault
    };

    explicit TShellExec(QObject* parent = nullptr);

    QString FileName;
    QString Parameters;
    QString Directory;
    TVerb Verb = evOpen;
    TShowCmd ShowCmd = scShowNormal;

    // Starts the file and waits until its process ends, StopWaiting() is
    // called or the application is closing; true when it was started. The
    // exit code is stored only when the process ended by itself. Throws
    // std::runtime_error "Nem indíthat újabb műveletet. Végrehajtás
    // folyamatban." during a wait and "A fájlnév nincs megadva" without a
    // file name.
    bool Execute(int* exitCode = nullptr);
    // Ends a running wait (the process goes on).
    void StopWaiting();
    bool Busy() const { return m_busy; }

    // The verb's text ("open", "print", ...).
    static QString VerbText(TVerb verb);
    // The program and arguments a start would use; false when the verb has
    // nothing to start.
    bool Command(QString& program, QStringList& arguments) const;

private:
    bool m_busy = false;
    bool m_stop = false;
    QPointer<QProcess> m_process;
};
