/*
 * Keeps one connection in LISTEN and turns activity on its socket into callbacks. connectNow()
 * either sets up the socket notifier or arms the single-shot timer that calls it again.
 * readSocket() hands out the payloads and passes a broken connection to lost(), which arms the
 * same timer while the listener runs.
 */
#include "platform/db/listener.h"

#include <libpq-fe.h>

#include <QtCore/QSocketNotifier>

#include "platform/db/sql_text.h"

namespace platform::db {

Listener::Listener(const ConnectionParams& params, QString channel)
    : m_conn(QStringLiteral("listener"), params)
    , m_channel(std::move(channel))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(1000);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { connectNow(); });
}

Listener::~Listener() { stop(); }

void Listener::start()
{
    m_running = true;
    connectNow();
}

void Listener::stop()
{
    m_running = false;
    m_retry.stop();
    // The notifier watches the connection's socket, so it goes before the connection closes.
    m_notifier.reset();
    if (m_conn.isConnected()) m_conn.disconnect();
}

int Listener::backendPid() const { return isListening() ? m_conn.backendPid() : 0; }

void Listener::connectNow()
{
    if (!m_running) return;
    try {
        if (m_conn.isConnected()) m_conn.disconnect();
        m_conn.connect();
        m_conn.exec(QStringLiteral("LISTEN ") + quoteIdentifier(m_channel));
    } catch (const std::exception&) {
        // The connect may have worked and only LISTEN failed; each retry starts from a closed
        // connection.
        if (m_conn.isConnected()) m_conn.disconnect();
        m_retry.start();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(PQsocket(m_conn.handle()), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readSocket(); });
    // Reported once LISTEN is in force, so that what the handler reads and the later notifications
    // leave no gap.
    if (m_onConnected) m_onConnected();
}

void Listener::readSocket()
{
    PGconn* c = m_conn.handle();
    if (PQconsumeInput(c) == 0 || PQstatus(c) != CONNECTION_OK) {
        lost();
        return;
    }
    // One activation can stand for several notifications, so the queue is emptied. The payload is
    // copied before libpq's block is freed.
    while (PGnotify* n = PQnotifies(c)) {
        const QString payload = QString::fromUtf8(n->extra);
        PQfreemem(n);
        if (m_onNotify) m_onNotify(payload);
    }
}

void Listener::lost()
{
    m_notifier.reset();
    if (m_conn.isConnected()) m_conn.disconnect();
    if (m_running) m_retry.start();
}

} // namespace platform::db
