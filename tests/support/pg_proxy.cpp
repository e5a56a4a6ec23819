/*
 * Relays PostgreSQL sessions between loopback clients and the test server, and can delay, refuse
 * or cut them at a chosen point of a commit. One background thread owns the sessions and polls
 * their sockets: bytes read from one side are cut into whole protocol messages, inspected, then
 * sent on at once or queued until due. The delay, refusal and drop settings are consulted as
 * traffic passes, so they also affect sessions already open. An encrypted session is relayed as
 * raw chunks, so commits in it go unnoticed. A byte in the wake pipe ends the thread.
 */
#include "support/pg_proxy.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/db_params.h"
#include "support/test_database.h"

namespace testsupport {

namespace {

// Reads a big-endian length or code; the copy allows any alignment. Bytes 00 00 00 0B give 11.
quint32 be32(const char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

// Every message goes on as it comes, as over a link that only delays: the
// proxy writes the messages of one answer one by one, which Nagle's rule
// would otherwise hold back until the other side acknowledged the first
// (a delayed acknowledgement, some 40 ms, per round trip on the loopback).
void noDelay(int fd)
{
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool sendAll(int fd, const char* data, size_t n)
{
    // send may take only part of the data, so the rest is offered again; MSG_NOSIGNAL turns a
    // vanished peer into a false result instead of a SIGPIPE that would end the test program.
    while (n > 0) {
        const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        data += k;
        n -= size_t(k);
    }
    return true;
}

// Tries the resolved addresses in turn and returns the first socket that connects, which the
// caller must close; -1 when the name does not resolve or no address answers.
int connectTo(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd >= 0) noDelay(fd);
    return fd;
}

// One session: the client's socket, the server's, and what each side has
// sent that is not a whole message yet.
struct Session {
    int client = -1;
    int server = -1;
    std::string fromClient, fromServer;
    bool startup = true;  // the client's messages have no type byte yet
    bool answered = true; // the client has been given an answer since it last sent
    bool raw = false;     // encrypted: passed on as it comes, unread
    bool open() const { return client >= 0; }
    void close()
    {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
        client = server = -1;
    }
};

// A message on its way, held back until its time.
struct Held {
    // Fixed when the message is read, so a later change of the delay does not move it.
    std::chrono::steady_clock::time_point due;
    // Shared, so the session object outlives its removal from the list while messages still wait
    // for it.
    std::shared_ptr<Session> session;
    bool toServer;
    std::string data;
};

// Only a bare COMMIT counts: "commit;\n" is trimmed to six letters and matches, while "COMMIT
// WORK" or a leading space fails the length test.
bool isCommitQuery(const std::string& payload)
{
    // "COMMIT" with its terminating zero, in any case, maybe with a semicolon.
    std::string q(payload.c_str());
    while (!q.empty() && (q.back() == ';' || q.back() == ' ' || q.back() == '\n')) q.pop_back();
    if (q.size() != 6) return false;
    for (char& c : q) c = char(std::toupper(static_cast<unsigned char>(c)));
    return q == "COMMIT";
}

} // namespace

PgProxy::PgProxy()
{
    const auto& s = serverParams();
    m_targetHost = s.host;
    m_targetPort = std::stoi(s.port);
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    a.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0)
        throw std::runtime_error("the proxy cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    if (::pipe(m_wake) != 0) throw std::runtime_error("the proxy cannot make its pipe");
    // Started last, since run() uses the listener, the pipe and the target set above.
    m_thread = std::thread([this] { run(); });
}

PgProxy::~PgProxy()
{
    const char c = 'q';
    if (::write(m_wake[1], &c, 1) != 1) {
    }
    // The thread still polls these descriptors until it ends, so they are closed only after the
    // join.
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

// The usual parameters for the database with only the address and the connect timeout replaced, so
// a client needs no other change to go through the proxy.
platform::db::ConnectionParams PgProxy::params(const std::string& databaseName) const
{
    platform::db::ConnectionParams p = connectionParams(databaseName);
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_port;
    p.connectTimeout = 2;
    return p;
}

void PgProxy::run()
{
    using Clock = std::chrono::steady_clock;
    std::vector<std::shared_ptr<Session>> sessions;
    std::deque<Held> held; // in the order of their times: every message waits alike
    // Delivering to the client marks the session as answered, which lets its next message count as
    // a new round trip. A failed send closes both sides.
    const auto deliver = [](Session& s, bool toServer, const std::string& data) {
        if (!s.open()) return;
        if (!sendAll(toServer ? s.server : s.client, data.data(), data.size())) {
            s.close();
            return;
        }
        if (!toServer) s.answered = true;
    };
    const auto hold = [&](const std::shared_ptr<Session>& s, bool toServer, const std::string& data) {
        const int delay = m_delayMs;
        // Even without a delay a message queues behind those already waiting, otherwise it would
        // overtake them.
        if (delay == 0 && held.empty()) return deliver(*s, toServer, data);
        held.push_back({Clock::now() + std::chrono::milliseconds(delay), s, toServer, data});
    };
    for (;;) {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const auto& s : sessions) {
            fds.push_back({s->client, POLLIN, 0});
            fds.push_back({s->server, POLLIN, 0});
        }
        // With nothing held, poll waits for a socket event without limit. Otherwise it wakes for
        // the oldest message; rounding up turns 0.4 ms left into 1, where rounding down would give
        // 0 and spin until it is due.
        int wait = -1;
        if (!held.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(held.front().due - Clock::now()).count();
            wait = int(std::max<long long>(0, left));
        }
        if (::poll(fds.data(), fds.size(), wait) < 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c >= 0) {
                noDelay(c);
                // A refused client is accepted and then closed at once, just as when the server
                // cannot be reached: it sees a lost connection, not a rejected connect.
                const int srv = m_refuse ? -1 : connectTo(m_targetHost, m_targetPort);
                if (srv < 0) {
                    ::close(c);
                } else {
                    auto s = std::make_shared<Session>();
                    s->client = c;
                    s->server = srv;
                    sessions.push_back(std::move(s));
                }
            }
        }
        for (size_t i = 0; i < sessions.size(); ++i) {
            const std::shared_ptr<Session>& sp = sessions[i];
            Session& s = *sp;
            const pollfd& pc = fds[2 + 2 * i];
            const pollfd& ps = fds[3 + 2 * i];
            char buf[65536];
            if (s.open() && pc.revents) {
                const ssize_t n = ::recv(s.client, buf, sizeof buf, 0);
                if (n <= 0) {
                    s.close();
                } else {
                    if (s.raw) {
                        // Several sends before an answer are one round trip: only the first after
                        // an answer counts.
                        if (s.answered) {
                            ++m_roundTrips;
                            s.answered = false;
                        }
                        hold(sp, true, std::string(buf, size_t(n)));
                    } else {
                        s.fromClient.append(buf, size_t(n));
                    }
                    // Whole messages only: a COMMIT must be seen before it is sent on.
                    while (!s.raw) {
                        const size_t head = s.startup ? 0 : 1;
                        if (s.fromClient.size() < head + 4) break;
                        // The length counts itself but not the type byte. A query "COMMIT" has 4 +
                        // 7 = 11, so the message is complete at 12 bytes.
                        const size_t len = be32(s.fromClient.data() + head);
                        if (s.fromClient.size() < head + len) break;
                        const std::string msg = s.fromClient.substr(0, head + len);
                        s.fromClient.erase(0, head + len);
                        // 'X' ends the session and gets no answer, so it is no round trip.
                        if (s.answered && (s.startup || msg[0] != 'X')) {
                            ++m_roundTrips;
                            s.answered = false;
                        }
                        if (s.startup) {
                            const quint32 code = len >= 8 ? be32(msg.data() + 4) : 0;
                            if (len == 8 && code == 80877103u && m_passTls) {
                                // The server answers; what follows is passed on unread.
                                s.raw = true;
                                hold(sp, true, msg);
                                break;
                            }
                            if (len == 8 && (code == 80877103u || code == 80877104u)) {
                                // No TLS, no GSS encryption: the client goes on in clear.
                                hold(sp, false, "N");
                                // The server never sees this request, and startup stays true
                                // because the client's next message again has no type byte.
                                continue;
                            }
                            s.startup = false;
                        } else if (msg[0] == 'Q' && isCommitQuery(msg.substr(5)) && m_drop == Drop::BeforeCommit) {
                            // Cleared so that only one commit is hit. The COMMIT is not sent on,
                            // so the server loses the session with the transaction still open and
                            // rolls it back.
                            m_drop = Drop::None;
                            s.close();
                            m_fired = true;
                            break;
                        }
                        hold(sp, true, msg);
                    }
                }
            }
            if (s.open() && ps.revents) {
                const ssize_t n = ::recv(s.server, buf, sizeof buf, 0);
                if (n <= 0) {
                    s.close();
                } else {
                    if (s.raw) hold(sp, false, std::string(buf, size_t(n)));
                    else s.fromServer.append(buf, size_t(n));
                    while (!s.raw) {
                        if (s.fromServer.size() < 5) break;
                        const size_t len = be32(s.fromServer.data() + 1);
                        if (s.fromServer.size() < 1 + len) break;
                        const std::string msg = s.fromServer.substr(0, 1 + len);
                        s.fromServer.erase(0, 1 + len);
                        // CommandComplete "COMMIT": the transaction is stored.
                        if (msg[0] == 'C' && std::strcmp(msg.c_str() + 5, "COMMIT") == 0
                            && m_drop == Drop::AfterCommitAnswer) {
                            // The server has committed but the client never gets the answer, so it
                            // cannot tell whether its data was stored. This matches the answer's
                            // tag, however the COMMIT was sent.
                            m_drop = Drop::None;
                            s.close();
                            m_fired = true;
                            break;
                        }
                        hold(sp, false, msg);
                    }
                }
            }
        }
        // What is due goes on, in order; what belongs to a closed session is dropped.
        while (!held.empty() && held.front().due <= Clock::now()) {
            const Held h = std::move(held.front());
            // Popped before delivery, and h keeps the session alive meanwhile.
            held.pop_front();
            deliver(*h.session, h.toServer, h.data);
        }
        // Removed only here, after the loops that index the list.
        std::erase_if(sessions, [](const auto& s) { return !s->open(); });
    }
    for (auto& s : sessions) s->close();
}

} // namespace testsupport
