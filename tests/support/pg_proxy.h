#pragma once

// A loopback proxy between a test's connection and the test server, which
// reads the PostgreSQL protocol as it passes and can drop the session at a
// COMMIT: after the server's answer to it has arrived (the answer is never
// passed on: the commit happened, the client cannot know) or before the
// client's COMMIT reaches the server (nothing is committed). It can also
// refuse new sessions, so that the client cannot ask afterwards.
//
// The proxy answers an encryption request itself with "no", as a server
// without TLS does, so the session stays readable (unless passTls).
//
// It can hold every message back a fixed time in each direction, as a far
// network would, and counts the round trips of its sessions: a client that
// sends after it has been given an answer starts one (a session's first
// message starts one too; the goodbye does not, nobody waits for it).

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/db/connection.h"

namespace testsupport {

class PgProxy {
public:
    enum class Drop { None, AfterCommitAnswer, BeforeCommit };

    // Forwards to the test server (serverParams()).
    PgProxy();
    ~PgProxy();
    PgProxy(const PgProxy&) = delete;
    PgProxy& operator=(const PgProxy&) = delete;

    int port() const { return m_port; }
    // Connection parameters of a test database through the proxy.
    platform::db::ConnectionParams params(const std::string& databaseName) const;

    // The next COMMIT of any session through the proxy drops that session.
    void arm(Drop drop) { m_drop = drop; m_fired = false; }
    // Whether the armed drop has happened.
    bool fired() const { return m_fired; }
    // While on, new sessions are closed as soon as they come.
    void refuseNew(bool on) { m_refuse = on; }
    // While on, a new session's encryption request goes to the server, and
    // an encrypted session is passed on as it comes (held back and counted
    // alike; it cannot be read, so no COMMIT is seen in it).
    void passTls(bool on) { m_passTls = on; }
    // Every message waits this long in each direction (0: passed on at once).
    void setDelay(std::chrono::milliseconds eachWay) { m_delayMs = int(eachWay.count()); }
    // Round trips of every session since the proxy began or since reset.
    int roundTrips() const { return m_roundTrips; }
    void resetRoundTrips() { m_roundTrips = 0; }

private:
    void run();

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::string m_targetHost;
    int m_targetPort = 0;
    std::atomic<Drop> m_drop{Drop::None};
    std::atomic<bool> m_fired{false};
    std::atomic<bool> m_refuse{false};
    std::atomic<bool> m_passTls{false};
    std::atomic<int> m_delayMs{0};
    std::atomic<int> m_roundTrips{0};
    std::thread m_thread;
};

} // namespace testsupport
