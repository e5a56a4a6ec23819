/*
 * Runs a Python SMTP server as a child process and reads back what it received from files in a
 * temporary folder. The constructor makes the folder, the key and the certificate; start()
 * launches the child and learns its port from the first line it prints, so port() and settings()
 * are of use only after it. Mail does not come back over the process channel: messages() and
 * authAttempts() read the output folder afresh at each call, so they still work after stop().
 */
#pragma once

// The mail tests' SMTP server (tests/support/smtp_server.py, aiosmtpd) on a
// free loopback port, with STARTTLS required under a throwaway self-signed
// certificate made for the run, and a login required. Header-only.

#include <stdexcept>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include "platform/mail/smtp.h"

namespace testsupport {

struct ReceivedAttachment {
    QString fileName;
    QByteArray data;
};

// A message as a mail reader (Python's email package) read it.
struct ReceivedMail {
    QString mailFrom;
    QStringList rcptTos;
    QString from;
    QString subject;
    QString body;
    QString bodyType;
    QList<ReceivedAttachment> attachments;
    bool tls = false;
    bool authenticated = false;
    QString login;
    // Stays empty when the .eml file beside the message's JSON cannot be opened.
    QByteArray raw;
};

class SmtpTestServer {
public:
    static inline const QString user = QStringLiteral("kuldo");
    // The spaces and quotes reach the child unchanged, since QProcess passes its arguments as a
    // list and no shell splits them.
    static inline const QString password = QStringLiteral("Titok \"jel\" 42");

    SmtpTestServer()
    {
        if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
        QDir().mkpath(outDir());
        QProcess ssl;
        ssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile(), QStringLiteral("-out"), certFile(),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        // waitForFinished also returns false when openssl could not be started, so a missing
        // program throws here too.
        if (!ssl.waitForFinished(60000) || ssl.exitCode() != 0) throw std::runtime_error("openssl failed");
    }
    // The body runs before the members are destroyed, so the child has been stopped before m_dir
    // removes the folder it writes to.
    ~SmtpTestServer() { stop(); }

    // Starts listening; on a given port (0: a free one) so that a test can
    // bring the server back where its senders look for it.
    void start(int port = 0)
    {
        // A child still running is ended first, so one object has at most one server. stop()
        // leaves m_port as it was, so start(port()) asks for the port used before.
        stop();
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
        m_proc = std::make_unique<QProcess>();
        // Only standard error goes on to the test's own; standard output stays readable here,
        // because the port line comes on it.
        m_proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc->start(python, {QStringLiteral(LUMARO_SOURCE_DIR "/tests/support/smtp_server.py"), QStringLiteral("--out"),
                               outDir(), QStringLiteral("--cert"), certFile(), QStringLiteral("--key"), keyFile(),
                               QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                               QStringLiteral("--port"), QString::number(port)});
        if (!m_proc->waitForStarted(10000)) throw std::runtime_error("the SMTP server did not start");
        QElapsedTimer t;
        t.start();
        while (!m_proc->canReadLine() && t.elapsed() < 20000) m_proc->waitForReadyRead(200);
        // If no line came in time, or it holds no number, toInt() gives 0 and the check below
        // throws.
        m_port = m_proc->readLine().trimmed().toInt();
        if (m_port <= 0) throw std::runtime_error("the SMTP server gave no port");
    }
    void stop()
    {
        if (!m_proc) return;
        // The child sees the end of its standard input and has ten seconds to finish by itself
        // before it is killed.
        m_proc->closeWriteChannel();
        if (!m_proc->waitForFinished(10000)) {
            m_proc->kill();
            m_proc->waitForFinished(5000);
        }
        m_proc.reset();
    }
    int port() const { return m_port; }

    // Settings that reach this server and trust its certificate.
    platform::mail::SmtpSettings settings() const
    {
        platform::mail::SmtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        // Copied at the time of the call: 0 before the first start(), and out of date once the
        // server is started again on another port.
        s.port = m_port;
        s.user = user;
        s.password = password;
        // The certificate is self-signed, so it is itself the authority to check against.
        s.caFile = certFile();
        s.timeoutSeconds = 10;
        s.pollSeconds = 1;
        s.retrySeconds = 0;
        return s;
    }

    // The messages received so far, in order of arrival.
    QList<ReceivedMail> messages() const
    {
        QList<ReceivedMail> out;
        // Files are numbered from 1 and the first missing number ends the list: with 1.json,
        // 2.json and 4.json present, two messages are returned.
        for (int n = 1;; ++n) {
            QFile f(outDir() + QStringLiteral("/%1.json").arg(n));
            if (!f.open(QIODevice::ReadOnly)) break;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            ReceivedMail m;
            m.mailFrom = o[QStringLiteral("mail_from")].toString();
            for (const auto& r : o[QStringLiteral("rcpt_tos")].toArray()) m.rcptTos << r.toString();
            m.from = o[QStringLiteral("from")].toString();
            m.subject = o[QStringLiteral("subject")].toString();
            m.body = o[QStringLiteral("body")].toString();
            m.bodyType = o[QStringLiteral("body_type")].toString();
            m.tls = o[QStringLiteral("tls")].toBool();
            m.authenticated = o[QStringLiteral("authenticated")].toBool();
            m.login = o[QStringLiteral("login")].toString();
            for (const auto& a : o[QStringLiteral("attachments")].toArray()) {
                // The path is opened just as the JSON gives it, without outDir() put in front.
                QFile d(a.toObject()[QStringLiteral("file")].toString());
                d.open(QIODevice::ReadOnly);
                m.attachments << ReceivedAttachment{a.toObject()[QStringLiteral("filename")].toString(), d.readAll()};
            }
            QFile raw(outDir() + QStringLiteral("/%1.eml").arg(n));
            if (raw.open(QIODevice::ReadOnly)) m.raw = raw.readAll();
            out << m;
        }
        return out;
    }
    // Waits until `count` messages arrived (or the time runs out).
    QList<ReceivedMail> waitFor(int count, int ms = 20000) const
    {
        QElapsedTimer t;
        t.start();
        QList<ReceivedMail> m = messages();
        // Rereads the whole folder every 50 ms. When time runs out the shorter list is returned
        // without an error, so the caller must check its size. The calling thread handles no
        // events while it sleeps, so a sender that needs that thread's event loop makes no
        // progress here.
        while (m.size() < count && t.elapsed() < ms) {
            QThread::msleep(50);
            m = messages();
        }
        return m;
    }

    // How many logins (AUTH) clients attempted so far.
    int authAttempts() const
    {
        QFile f(outDir() + QStringLiteral("/auth.log"));
        // One line in the log is one attempt; a log that does not exist yet counts as 0.
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

    QString certFile() const { return m_dir.path() + QStringLiteral("/cert.pem"); }

private:
    QString keyFile() const { return m_dir.path() + QStringLiteral("/key.pem"); }
    QString outDir() const { return m_dir.path() + QStringLiteral("/out"); }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_proc;
    int m_port = 0;
};

} // namespace testsupport
