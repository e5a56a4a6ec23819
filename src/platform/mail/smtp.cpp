/*
 * Reads the mail settings, turns a message into MIME text and hands it to an SMTP server through
 * libcurl. sendSmtp first settles whether a login is allowed at all, then builds the text in
 * memory, and libcurl pulls it through a read callback while a debug callback collects the
 * server's replies. Those replies, together with libcurl's result code, decide whether a failure
 * is passing or for good, which the caller's retry logic depends on. The header helpers pass plain
 * ASCII through and encode the rest; they rely on buildMime having turned away line breaks
 * beforehand.
 */
#include "platform/mail/smtp.h"

#include <stdexcept>

#include <curl/curl.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include "platform/ini/ini_file.h"

namespace platform::mail {

std::optional<SmtpSettings> readMailSettings(const QString& iniPath, QString* error)
{
    if (error) error->clear();
    ini::IniFile f(iniPath);
    // The machine file holds other settings too: only a file that keeps the
    // mail password must be its owner's alone.
    if (!f.load() || !f.hasSection(QStringLiteral("Mail"))) return std::nullopt;
    const QFile::Permissions p = QFile::permissions(iniPath);
    // Any read or write bit for group or others is enough to refuse: 0640 fails, 0600 passes.
    if (p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)) {
        if (error)
            *error = QStringLiteral("A(z) %1 fájlt más felhasználók is olvashatják, ezért a levelezési beállításait "
                                    "(jelszó) nem olvassuk be. Csak a tulajdonosa olvashassa: chmod 600 %1")
                         .arg(iniPath);
        return std::nullopt;
    }
    auto v = [&f](const char* key, const QString& def = {}) {
        return f.value(QStringLiteral("Mail"), QString::fromLatin1(key), def);
    };
    // Missing, empty or non-numeric text gives the default, so "Port=abc" leaves 587. Ranges are
    // not checked here.
    auto number = [&v](const char* key, int def) {
        bool ok = false;
        const int n = v(key).toInt(&ok);
        return ok ? n : def;
    };
    SmtpSettings s;
    s.host = v("Host").trimmed();
    if (s.host.isEmpty()) {
        if (error) *error = QStringLiteral("A(z) %1 fájl [Mail] szakaszából hiányzik a levelezőszerver (Host).").arg(iniPath);
        return std::nullopt;
    }
    s.port = number("Port", s.port);
    s.user = v("User");
    s.password = v("Password");
    // The switches lean to the strict side: protection goes off only for an exact 0, and a risky
    // login is allowed only by an exact 1. "StartTLS=no" is not a number, falls back to 1 and
    // keeps TLS on.
    s.startTls = number("StartTLS", 1) != 0;
    s.plainLogin = number("PlainLogin", 0) == 1;
    s.caFile = v("CAFile");
    s.verifyPeer = number("VerifyPeer", 1) != 0;
    s.unverifiedLogin = number("UnverifiedLogin", 0) == 1;
    s.timeoutSeconds = number("Timeout", s.timeoutSeconds);
    s.pollSeconds = number("Poll", s.pollSeconds);
    s.retrySeconds = number("Retry", s.retrySeconds);
    s.maxTries = number("MaxTries", s.maxTries);
    return s;
}

QString addressOf(const QString& mailbox)
{
    // Searched from the end, so a "<" inside the display name does no harm: "A <b> <c@d>" gives
    // "c@d".
    const int open = mailbox.lastIndexOf(QLatin1Char('<'));
    const int close = mailbox.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open) return mailbox.mid(open + 1, close - open - 1).trimmed();
    return mailbox.trimmed();
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

namespace {

bool isAscii(const QString& s)
{
    // Stricter than its name: control characters other than tab, and DEL (127), also count as not
    // ASCII, so such text goes out encoded.
    for (QChar c : s)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t'))) return false;
    return true;
}

// RFC 2047 encoded words, each holding whole characters and at most 39 bytes
// of text (64 characters with its frame, so that even the first one stays
// within a line of 78 beside its header's name), folded onto new lines.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (int i = 0; i < text.size(); ++i) {
        QString ch = text.mid(i, 1);
        // A surrogate pair is taken as one character, since half of it has no UTF-8 form; `i++`
        // steps over the second half.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) ch = text.mid(i++, 2);
        const QByteArray b = ch.toUtf8();
        // Closes the word before the character that would overflow it: of twenty two-byte letters,
        // nineteen (38 bytes) fill the first word and the twentieth opens the next. 39 bytes give
        // 52 base64 characters, and the frame adds 12.
        if (chunk.size() + b.size() > 39) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += b;
    }
    // Empty text still yields one word, so the result is never empty.
    if (!chunk.isEmpty() || words.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Readers drop the white space between neighbouring encoded words, so the fold adds no gap to
    // the text shown.
    return words.join("\r\n ");
}

QByteArray headerText(const QString& text)
{
    return isAscii(text) ? text.toUtf8() : encodedWords(text);
}

QByteArray mailboxHeader(const QString& mailbox)
{
    const QString address = addressOf(mailbox);
    const int open = mailbox.lastIndexOf(QLatin1Char('<'));
    // A "<" at position 0 has no name before it, so the bare address is written.
    const QString name = open > 0 ? mailbox.left(open).trimmed() : QString();
    if (name.isEmpty()) return address.toUtf8();
    if (!isAscii(name)) return encodedWords(name) + "\r\n <" + address.toUtf8() + ">";
    QString quoted = name;
    // Backslashes first: the other way round, the ones put before the quotes would be doubled
    // themselves. The name A "B" becomes "A \"B\"".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return "\"" + quoted.toUtf8() + "\" <" + address.toUtf8() + ">";
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    // 76 characters are the longest line MIME allows for base64 and stand for 57 bytes. The last
    // line gets its CRLF too, so a boundary can follow directly; empty data gives no line at all.
    for (int i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

// The date header in English names whatever the process locale.
QByteArray rfcDate(const QDateTime& date)
{
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Minutes east of UTC. The sign is written apart from the digits, so -210 comes out as -0330.
    const int offset = date.offsetFromUtc() / 60;
    const QDate d = date.date();
    const QTime t = date.time();
    // `date` must be valid: Qt counts weekdays (Monday is 1) and months from 1, but returns 0 for
    // an invalid date, which has no place in the tables.
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(t.toString(QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// A file name as a MIME parameter: plain when it is simple ASCII, otherwise
// RFC 2231's UTF-8 form.
QByteArray fileParameter(const char* name, const QString& fileName)
{
    if (isAscii(fileName) && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
        return QByteArray(name) + "=\"" + fileName.toUtf8() + "\"";
    // The characters listed stay as they are beside letters and digits; all others become percent
    // codes of their UTF-8 bytes, so "é.pdf" gives %C3%A9.pdf.
    return QByteArray(name) + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

} // namespace

QByteArray buildMime(const Message& m, const QDateTime& date)
{
    auto check = [](const QString& value, const char* what) {
        if (hasLineBreak(value)) throw std::invalid_argument(std::string("line break in the ") + what);
    };
    // All header values are checked before any text is built: a CR or LF in one of them would end
    // its header and let the rest pass for further headers or body.
    check(m.from, "sender");
    for (const QString& t : m.to) check(t, "recipient");
    check(m.subject, "subject");
    for (const Attachment& a : m.attachments) check(a.fileName, "attachment name");

    // Both parts and attachments are base64, whose alphabet has no "_", so this text cannot turn
    // up inside them. Because of the "=" it has to be quoted in the Content-Type header.
    const QByteArray boundary = "=_lumaro_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    out += "Date: " + rfcDate(date) + "\r\n";
    out += "From: " + mailboxHeader(m.from) + "\r\n";
    QList<QByteArray> to;
    for (const QString& t : m.to) to << mailboxHeader(t);
    out += "To: " + to.join(",\r\n ") + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    // Everything after the first "@"; an address without one gives an empty string, and localhost
    // stands in.
    const QString domain = addressOf(m.from).section(QLatin1Char('@'), 1);
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@"
           + (domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8()) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The multipart frame is used even without attachments, so there is one layout for all
    // messages. The empty line at the end closes the message headers.
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += QByteArray("Content-Type: ") + (m.html ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    // Base64 keeps the body within ASCII and short lines whatever characters or line ends it
    // holds.
    out += base64Lines(m.body.toUtf8());
    for (const Attachment& a : m.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream;\r\n " + fileParameter("name", a.fileName) + "\r\n";
        out += "Content-Disposition: attachment;\r\n " + fileParameter("filename", a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(a.data);
    }
    // The two dashes after the boundary mark the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

namespace {

// The message text and how far libcurl has read it; it must outlive the transfer.
struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// Hands out the next piece, at most size * count bytes, and returns 0 at the end, which libcurl
// takes as the end of the message. With a buffer of 65536, a text of 100000 bytes goes as 65536,
// then 34464, then 0.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data.size() - u->pos);
    if (n <= 0) return 0;
    memcpy(buffer, u->data.constData() + u->pos, size_t(n));
    u->pos += n;
    return size_t(n);
}

// The server's replies only (what the client sends, its login included, is
// never looked at): the last line, and the last refusal.
struct Replies {
    QString last;
    QString lastError;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // CURLINFO_HEADER_IN carries what the server says in the SMTP dialogue; the other types
    // include the client's own commands, and with them the login.
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* r = static_cast<Replies*>(user);
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        r->last = line;
        // A reply counts as a refusal when it starts with 4 or 5 and another digit, such as "451
        // ..." or "550 ...". A later refusal overwrites an earlier one, while a later good reply
        // changes only `last`.
        if (line.size() >= 3 && (line[0] == QLatin1Char('4') || line[0] == QLatin1Char('5')) && line[1].isDigit())
            r->lastError = line;
    }
    return 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

QString unverifiedLoginRefusal()
{
    return QStringLiteral("A levelezőszerver tanúsítványának ellenőrzése ki van kapcsolva (VerifyPeer=0), ezért a "
                          "program nem küldi el neki a jelszót. Kapcsolja be az ellenőrzést (VerifyPeer=1, szükség "
                          "esetén CAFile), vagy engedélyezze kifejezetten: UnverifiedLogin=1.");
}

QString plainLoginRefusal()
{
    return QStringLiteral("A levelezőszerverrel titkosítás nélkül (StartTLS=0) folyna a beszélgetés, ezért a program "
                          "nem küldi el neki a jelszót. Kapcsolja be a titkosítást (StartTLS=1), vagy engedélyezze "
                          "kifejezetten: PlainLogin=1.");
}

SendResult sendSmtp(const SmtpSettings& s, const Message& m)
{
    // A function-local static is built once even when several threads arrive together, and before
    // the first curl_easy_init below.
    static CurlGlobal global;
    SendResult result;
    // Without TLS the password crosses the wire as it stands: only when the
    // settings say so on purpose, and never quietly.
    if (!s.startTls && !s.user.isEmpty()) {
        if (!s.plainLogin) {
            // Also set as the warning, because the queue logs a warning after every attempt but a
            // passing failure's reply only when the tries run out.
            result.reply = plainLoginRefusal();
            result.warning = result.reply;
            result.transient = true;
            return result;
        }
        result.warning = QStringLiteral("Figyelmeztetés: a(z) %1 levelezőszervernek a program titkosítás nélkül "
                                        "(StartTLS=0) küldi el a jelszót (PlainLogin=1).")
                             .arg(s.host);
    }
    // Without the server's certificate checked, whoever answers gets the
    // password: only when the settings say so on purpose, and never quietly.
    if (!s.verifyPeer && !s.user.isEmpty()) {
        // Independent of the check above: with both StartTLS=0 and VerifyPeer=0 a login needs both
        // permissions.
        if (!s.unverifiedLogin) {
            result.reply = unverifiedLoginRefusal();
            result.warning = result.reply;
            // The settings, not the message: the row waits for them.
            result.transient = true;
            return result;
        }
        const QString warning = QStringLiteral("Figyelmeztetés: a(z) %1 levelezőszerver tanúsítványát a program "
                                               "nem ellenőrzi (VerifyPeer=0), mégis elküldi neki a jelszót "
                                               "(UnverifiedLogin=1).")
                                    .arg(s.host);
        // Keeps the warning about the missing TLS when both apply, so the log names both.
        result.warning = result.warning.isEmpty() ? warning : result.warning + QLatin1Char(' ') + warning;
    }
    Upload upload;
    try {
        upload.data = buildMime(m);
    } catch (const std::invalid_argument&) {
        // `transient` stays false, since the same text would fail at each try; the queue gives the
        // row up at once. No curl handle exists yet, so there is nothing to free.
        result.reply = QStringLiteral("A levél fejlécében sortörés van, nem küldhető.");
        return result;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        result.transient = true;
        result.reply = QStringLiteral("libcurl nem indítható");
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Replies replies;
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(s.host).arg(s.port).toUtf8();
    const QByteArray user = s.user.toUtf8(), password = s.password.toUtf8(), caFile = s.caFile.toUtf8();
    const QByteArray from = "<" + addressOf(m.from).toUtf8() + ">";
    curl_slist* rcpt = nullptr;
    // libcurl does not copy this list: it must stay alive until the transfer is over. The append
    // returns the list's head, hence the assignment.
    for (const QString& t : m.to) rcpt = curl_slist_append(rcpt, ("<" + addressOf(t).toUtf8() + ">").constData());
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Keeps libcurl from using signals for its timeouts, which would not suit a process that sends
    // from a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Without a user no login is tried, even if a password is set.
    if (!s.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    if (!s.caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, s.verifyPeer ? 1L : 0L);
    // 2 demands that the certificate bear the host's name; the certificate chain is the business
    // of the option above.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, s.verifyPeer ? 2L : 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::max(1, s.timeoutSeconds)));
    // The whole transfer gets four times the connect limit: 120 seconds for the default 30. The
    // lower bound matters because libcurl reads 0 as no limit here.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(std::max(1, s.timeoutSeconds) * 4));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // Needed for more than tracing: libcurl calls the debug function, and so fills `replies`, only
    // in verbose mode.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &replies);
    const CURLcode rc = curl_easy_perform(c);
    // Read before the clean-up, whose QUIT has a reply of its own.
    const Replies got = replies;
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(c);

    if (rc == CURLE_OK) {
        result.ok = true;
        result.reply = got.last;
        // The first three characters are the SMTP code, so "250 OK" gives 250; text that is not a
        // number gives 0.
        result.code = got.last.left(3).toLong();
        return result;
    }
    // The transfer failed after a refusal: 451 is worth another try and 550 is not, but a 535 that
    // libcurl reports as CURLE_LOGIN_DENIED is.
    if (!got.lastError.isEmpty()) {
        result.reply = got.lastError;
        result.code = got.lastError.left(3).toLong();
        // A refused login is the machine's settings, not the message: the
        // row waits for them to be mended.
        result.transient = result.code < 500 || rc == CURLE_LOGIN_DENIED;
    } else {
        // No refusal was seen, as when the connection, the TLS handshake or the time limit fails.
        // The buffer usually says more than the general text for the code, which serves when it is
        // empty; `code` stays 0.
        result.reply = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
        result.transient = true;
    }
    return result;
}

} // namespace platform::mail
