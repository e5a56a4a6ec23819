#pragma once

// A tiny HTTP server on the loopback for tests of the program's web requests
// (echo pages, proxies). It answers every request by the end of its target
// (so it serves both "GET /checkip.php" and a proxy's
// "GET http://host/checkip.php"), closes the connection and records the
// request lines. It runs on the test's own thread: the program's requests
// wait in an event loop, which serves it too.

#include <functional>
#include <map>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace testsupport {

class FakeHttp {
public:
    struct Page {
        int status = 200;
        QByteArray body;
    };

    FakeHttp()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    // Answer requests whose target ends with `suffix` ("/checkip.php").
    void page(const QString& suffix, int status, const QByteArray& body) { m_pages[suffix] = Page{status, body}; }
    // Answers requests whose target ends with `suffix` with a 302 to `location`.
    void redirect(const QString& suffix, const QString& location) { m_redirects[suffix] = location; }
    const QStringList& requests() const { return m_requests; }
    // The header lines of every request, in order.
    const QList<QByteArray>& heads() const { return m_heads; }
    // Answers every request (its header lines and body) instead of the
    // pages; waits for the whole body the Content-Length names.
    using Handler = std::function<Page(const QByteArray& head, const QByteArray& body)>;
    void handle(Handler h) { m_handler = std::move(h); }

private:
    void serve(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n")) return;
        const qsizetype headEnd = buf.indexOf("\r\n\r\n") + 4;
        const QByteArray head = buf.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray& h : head.split('\n'))
            if (h.toLower().startsWith("content-length:")) length = h.mid(15).trimmed().toLongLong();
        if (buf.size() - headEnd < length) return;
        const QByteArray body = buf.mid(headEnd, length);
        const QString line = QString::fromLatin1(buf.left(buf.indexOf("\r\n")));
        m_buffers.erase(s);
        m_requests << line;
        m_heads << head;
        const QString target = line.section(u' ', 1, 1);
        Page answer{404, "not found"};
        for (const auto& [suffix, p] : m_pages)
            if (target.endsWith(suffix)) answer = p;
        if (m_handler) answer = m_handler(head, body);
        QByteArray location;
        for (const auto& [suffix, to] : m_redirects)
            if (target.endsWith(suffix)) {
                answer = Page{302, QByteArray()};
                location = "Location: " + to.toUtf8() + "\r\n";
            }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: text/html\r\n" + location
            + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
        s->write(out);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QString, Page> m_pages;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_requests;
    QList<QByteArray> m_heads;
    std::map<QString, QString> m_redirects;
    Handler m_handler;
};

} // namespace testsupport
