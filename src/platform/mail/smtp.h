#pragma once

// One message to a mail server by SMTP (libcurl): the settings of the
// machine's [Mail] section, the MIME text of a message (UTF-8, encoded-word
// subject and names, base64 attachments) and the send with the server's last
// reply kept, so that a queue can tell a refusal for good from a passing one.

#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::mail {

struct SmtpSettings {
    QString host;
    int port = 587;
    QString user;
    QString password; // never logged, never shown
    // STARTTLS is required: a server that does not offer it is not sent to.
    // Off (StartTLS=0) the password would cross the wire in the clear, so the
    // login is refused unless PlainLogin=1 allows it on purpose; each such
    // send carries a warning for the log (SendResult::warning).
    bool startTls = true;
    bool plainLogin = false;
    // Extra CA file (a company's own certificate authority), empty: the system's.
    QString caFile;
    // Off (VerifyPeer=0): the server's certificate and name are not checked.
    // The login is then refused, since anyone in between could read the
    // password, unless UnverifiedLogin=1 allows it on purpose; each such send
    // carries a warning for the log (SendResult::warning).
    bool verifyPeer = true;
    bool unverifiedLogin = false;
    int timeoutSeconds = 30;
    // The queue: seconds between passes, seconds before a passing failure is
    // tried again, and tries before a row fails for good.
    int pollSeconds = 60;
    int retrySeconds = 120;
    int maxTries = 10;
};

// Reads the [Mail] section of the machine's ini file: Host, Port, User,
// Password, StartTLS (1/0), PlainLogin, CAFile, VerifyPeer, UnverifiedLogin, Timeout, Poll, Retry,
// MaxTries. The section holds a password, so a file with it is refused
// (nothing returned, `error` says why in Hungarian) when others than its
// owner may read it, and so is a section without Host. Nothing returned and
// `error` empty when the file or its section is missing: this machine does
// not send.
std::optional<SmtpSettings> readMailSettings(const QString& iniPath, QString* error);

struct Attachment {
    QString fileName;
    QByteArray data;
};

struct Message {
    // "Name <address>" or a bare address.
    QString from;
    QStringList to;
    QString subject;
    QString body;
    bool html = false;
    std::vector<Attachment> attachments;
};

// The address inside "Name <address>" (or the whole text trimmed).
QString addressOf(const QString& mailbox);
// True when a header value would break the message (CR or LF in it).
bool hasLineBreak(const QString& text);

// The message as RFC 5322 text with CRLF line ends. Throws
// std::invalid_argument when a header (sender, recipient, subject or a file
// name) holds CR or LF.
QByteArray buildMime(const Message& message, const QDateTime& date = QDateTime::currentDateTime());

struct SendResult {
    bool ok = false;
    // A failure worth another try later (no connection, a 4xx reply).
    bool transient = false;
    long code = 0;   // the server's last reply code (0: none)
    QString reply;   // the server's last reply line, or libcurl's error text
    // What the log must keep of this send even when it went well (a login
    // over a connection whose server was not verified); empty: nothing.
    QString warning;
};

// The refusal of a login over a connection whose server is not verified.
QString unverifiedLoginRefusal();
// The refusal of a login over a connection without TLS (StartTLS=0).
QString plainLoginRefusal();

// Sends one message. The password never reaches the reply text.
SendResult sendSmtp(const SmtpSettings& settings, const Message& message);

} // namespace platform::mail
