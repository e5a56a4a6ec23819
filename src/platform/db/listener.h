#pragma once

// Waits for the server's notifications on one channel (LISTEN) over a
// connection of its own, driven by the event loop. A lost connection is
// opened again after a second; every (re)connect is reported, so that the
// caller reads what it may have missed meanwhile.

#include <functional>
#include <memory>

#include <QtCore/QString>
#include <QtCore/QTimer>

#include "platform/db/connection.h"

class QSocketNotifier;

namespace platform::db {

class Listener {
public:
    using NotifyHandler = std::function<void(const QString& payload)>;
    using ConnectedHandler = std::function<void()>;

    // `channel` is a name from the program's own code.
    Listener(const ConnectionParams& params, QString channel);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void onNotify(NotifyHandler h) { m_onNotify = std::move(h); }
    void onConnected(ConnectedHandler h) { m_onConnected = std::move(h); }

    // Connects and listens; on failure tries again every second.
    void start();
    void stop();
    bool isListening() const { return m_notifier != nullptr; }
    // The server process of the listening connection (0 when not listening).
    int backendPid() const;

private:
    void connectNow();
    void readSocket();
    void lost();

    Connection m_conn;
    QString m_channel;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    bool m_running = false;
    NotifyHandler m_onNotify;
    ConnectedHandler m_onConnected;
};

} // namespace platform::db
