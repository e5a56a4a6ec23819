#pragma once

// SIGTERM, SIGINT and SIGHUP (a desktop logout, a `kill`, Ctrl+C) end the
// program the way closing its window does: the handler only writes the
// signal's number into a pipe, and the event loop, reading the pipe, asks
// the application to leave its event loops. Whatever follows the main loop
// (closing the windows and the connection, stopping the local server) then
// runs as after a close.

#include <atomic>

#include <QtCore/QObject>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
public:
    // Installs the handlers; one object at a time. The previous handlers
    // come back when it goes.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // A signal has come (also before the event loop ran: code that has not
    // entered its loop yet asks this instead).
    bool received() const { return m_received; }

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    std::atomic<bool> m_received{false};
};

} // namespace platform
