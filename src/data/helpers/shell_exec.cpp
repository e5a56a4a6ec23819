/*
 * Opens, edits, explores or prints a file by starting an external program and waiting for it while
 * the event loop keeps running. Execute checks its state, has Command translate the verb into a
 * program with arguments, then polls the process until it ends, StopWaiting is called or the
 * application closes. Stopping ends just the wait; the program runs on.
 */
#include "data/shell_exec.h"

#include <stdexcept>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QThread>

TShellExec::TShellExec(QObject* parent)
    : QObject(parent)
{
}

QString TShellExec::VerbText(TVerb verb)
{
    switch (verb) {
    case evEdit: return QStringLiteral("edit");
    case evExplore: return QStringLiteral("explore");
    case evFind: return QStringLiteral("find");
    case evOpen: return QStringLiteral("open");
    case evPrint: return QStringLiteral("print");
    case evProperties: return QStringLiteral("properties");
    }
    return QStringLiteral("open");
}

bool TShellExec::Command(QString& program, QStringList& arguments) const
{
    const QFileInfo fi(FileName);
    arguments.clear();
    // An executable file is run itself, and this is the one case that uses Parameters. The
    // absolute path keeps it findable when Execute sets another working directory.
    if (Verb == evOpen && fi.isFile() && fi.isExecutable()) {
        program = fi.absoluteFilePath();
        arguments = QProcess::splitCommand(Parameters);
        return true;
    }
    switch (Verb) {
    case evOpen:
    case evEdit:
    case evExplore:
        program = QStringLiteral("xdg-open");
        arguments << FileName;
        return true;
    case evPrint:
        program = QStringLiteral("lp");
        // After "--" a file name such as "-draft.txt" is not taken for an option.
        arguments << QStringLiteral("--") << FileName;
        return true;
    case evFind:
    case evProperties: return false;
    }
    return false;
}

bool TShellExec::Execute(int* exitCode)
{
    if (m_busy) throw std::runtime_error("Nem indíthat újabb műveletet. Végrehajtás folyamatban.");
    if (FileName.isEmpty()) throw std::runtime_error("A fájlnév nincs megadva");
    m_stop = false;
    m_busy = true;
    // Clears the busy flag on every way out, including the early returns and exceptions.
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } idle{m_busy};

    QString program;
    QStringList arguments;
    if (!Command(program, arguments)) return false;
    // On the heap: a wait that is stopped leaves the program running, and
    // its process object goes when the program ends.
    auto* process = new QProcess;
    m_process = process;
    if (!Directory.isEmpty()) process->setWorkingDirectory(Directory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    if (!process->waitForStarted(10000)) {
        delete process;
        return false;
    }
    // Waiting in 50 ms slices with event processing between them keeps windows responsive and lets
    // a handler call StopWaiting.
    while (process->state() != QProcess::NotRunning && !m_stop && !QCoreApplication::closingDown()) {
        if (process->waitForFinished(50)) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (process->state() == QProcess::NotRunning) {
        // After a stopped wait the caller's exitCode is left untouched, although the result is
        // still true.
        if (!m_stop && exitCode) *exitCode = process->exitCode();
        delete process;
    } else {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    m_process = nullptr;
    return true;
}

void TShellExec::StopWaiting()
{
    if (!m_busy) return;
    m_stop = true;
    QThread::msleep(50);
}
