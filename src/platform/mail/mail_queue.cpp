/*
 * Works through the sending_mail table: one function makes a single pass over the due rows, and a
 * worker thread repeats that pass on a connection of its own. Each row is claimed, sent, logged
 * and given its new state inside one transaction, so its row lock lasts for the whole SMTP talk.
 * The thread sleeps on a condition variable until the poll interval ends, a wake arrives or a stop
 * is asked for; the mutex guards the two flags and the pass counter shared with the callers. An
 * exception ends the pass, and the loop then drops the connection and opens it again at its next
 * turn.
 */
#include "platform/mail/mail_queue.h"

#include <chrono>

#include "platform/db/db_error.h"
#include "platform/db/result.h"

namespace platform::mail {

namespace {

// A body from an e-mail template is HTML; a typed one is plain text.
bool looksLikeHtml(const QString& body)
{
    // A closing tag, "<br" or a leading "<" decides for HTML, so "a < b" stays plain text while
    // "<p>Hello" does not.
    return body.contains(QLatin1String("</"), Qt::CaseInsensitive) || body.contains(QLatin1String("<br"), Qt::CaseInsensitive)
           || body.trimmed().startsWith(QLatin1Char('<'));
}

// A failed attempt's status: the server's reply, or a plain word when it
// gave none.
QString attemptStatus(const QString& reply)
{
    const QString t = reply.trimmed();
    return t.isEmpty() ? QStringLiteral("hiba") : t;
}

} // namespace

int sendDueMail(db::Connection& conn, const SmtpSettings& settings, const SendFunction& send, const LogFunction& log)
{
    int handled = 0;
    // Upward by key: a row that failed for a while is not tried again in
    // the same pass, however soon it is due.
    qlonglong after = 0;
    for (;;) {
        conn.begin();
        try {
            // The lock taken here holds until commit or rollback; another worker skips the row
            // meanwhile instead of waiting for it. `after` restricts each query to keys above the
            // last one handled.
            const db::Result r = conn.exec(QStringLiteral(
                "SELECT kod, subject, body, sender_addr, to_addr, attached_bin, attached_ext, attached_filename, "
                "send_tries FROM sending_mail WHERE send_state = 0 AND next_try <= now() AND kod > $1::integer "
                "ORDER BY kod LIMIT 1 FOR UPDATE SKIP LOCKED"),
                {after});
            if (r.rowCount() == 0) {
                conn.commit();
                return handled;
            }
            const qlonglong kod = r.asInteger(0, QStringLiteral("kod"));
            // Moved on before the send, so whatever becomes of this row, the next query starts
            // above it.
            after = kod;
            Message m;
            m.subject = r.asString(0, QStringLiteral("subject"));
            m.body = r.asString(0, QStringLiteral("body"));
            m.html = looksLikeHtml(m.body);
            m.from = r.asString(0, QStringLiteral("sender_addr"));
            m.to << r.asString(0, QStringLiteral("to_addr"));
            // NULL means no attachment; a value of zero bytes still makes one.
            const int attached = r.requireColumn(QStringLiteral("attached_bin"));
            if (!r.isNull(0, attached)) {
                QString name = r.asString(0, QStringLiteral("attached_filename")).trimmed();
                if (name.isEmpty()) name = QStringLiteral("melleklet");
                const QString ext = r.asString(0, QStringLiteral("attached_ext")).trimmed();
                m.attachments.push_back({ext.isEmpty() ? name : name + QLatin1Char('.') + ext, r.asBytes(0, attached)});
            }
            // Counts the attempt about to be made; all three outcomes below store it.
            const int tries = int(r.asInteger(0, QStringLiteral("send_tries"))) + 1;
            const SendResult s = send(settings, m);
            if (!s.warning.isEmpty() && log) log(QStringLiteral("A(z) %1. levél: %2").arg(kod).arg(s.warning));
            // Every attempt leaves its row, with the state change in one
            // transaction: the event log reads the latest back.
            const db::Result logged = conn.exec(
                QStringLiteral("INSERT INTO sending_mail_log (mail_id, send_status, sended, reply) "
                               "VALUES ($1::integer, $2, now(), $3) RETURNING kod"),
                {kod, s.ok ? QStringLiteral("sended") : attemptStatus(s.reply), s.reply});
            conn.exec(QStringLiteral("UPDATE sending_mail SET last_send_log_id = $2::integer WHERE kod = $1::integer"),
                      {kod, logged.asInteger(0, 0)});
            if (s.ok) {
                conn.exec(QStringLiteral("UPDATE sending_mail SET send_state = 1, send_tries = $2::integer, "
                                         "send_reply = $3, sent_at = now() WHERE kod = $1::integer"),
                          {kod, tries, s.reply});
            } else if (s.transient && tries < settings.maxTries) {
                // The wait grows with the tries: with retrySeconds 120 the first failure waits 120
                // seconds and the third 360. now() is PostgreSQL's transaction start, so the wait
                // runs from the claim, not from the end of the send.
                conn.exec(QStringLiteral("UPDATE sending_mail SET send_tries = $2::integer, send_reply = $3, "
                                         "next_try = now() + make_interval(secs => $4::integer) WHERE kod = $1::integer"),
                          {kod, tries, s.reply, std::max(0, settings.retrySeconds) * tries});
            } else {
                // Reached by a refusal for good at any try, or by a passing failure once tries has
                // come to maxTries.
                conn.exec(QStringLiteral("UPDATE sending_mail SET send_state = 2, send_tries = $2::integer, "
                                         "send_reply = $3 WHERE kod = $1::integer"),
                          {kod, tries, s.reply});
                if (log)
                    log(QStringLiteral("A(z) %1. levél (%2) nem küldhető el: %3")
                            .arg(kod)
                            .arg(addressOf(m.to.value(0)), s.reply));
            }
            conn.commit();
            ++handled;
        } catch (...) {
            // A rollback that fails too is swallowed, so that the caller gets the first exception,
            // which tells the cause.
            if (conn.inTransaction()) {
                try {
                    conn.rollback();
                } catch (...) {
                }
            }
            throw;
        }
    }
}

MailQueueWorker::MailQueueWorker(const db::ConnectionParams& params, const SmtpSettings& settings)
    : m_params(params), m_settings(settings)
{
}

MailQueueWorker::~MailQueueWorker() { stop(); }

void MailQueueWorker::start()
{
    if (m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
        // Set as if woken, so the first pass runs at once instead of after a full poll interval.
        m_woken = true;
    }
    m_thread = std::thread([this] { run(); });
}

void MailQueueWorker::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_cv.notify_all();
}

void MailQueueWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    // run() looks at m_stop only between passes, so the join lasts until the current pass has
    // ended. A second call finds nothing to join and returns.
    if (m_thread.joinable()) m_thread.join();
}

int MailQueueWorker::passes() const
{
    std::lock_guard lock(m_mutex);
    return m_passes;
}

void MailQueueWorker::run()
{
    db::Connection conn(QStringLiteral("mail_queue"), m_params);
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // The predicate is tested under the lock before sleeping, so a wake during the last
            // pass starts the next one at once. The lower bound of 1 keeps a zero or negative
            // setting from turning this into a busy loop.
            m_cv.wait_for(lock, std::chrono::seconds(std::max(1, m_settings.pollSeconds)),
                          [this] { return m_stop || m_woken; });
            if (m_stop) return;
            // Cleared before the pass: a row inserted while it runs sets the flag again and gets
            // another pass.
            m_woken = false;
        }
        try {
            if (!conn.isConnected()) conn.connect();
            sendDueMail(conn, m_settings, send, log);
        } catch (const std::exception& e) {
            if (log) log(QStringLiteral("A levelek küldése megszakadt: %1").arg(QString::fromUtf8(e.what())));
            // Makes the next turn connect afresh rather than go on with a session in an unknown
            // state.
            conn.disconnect();
        }
        std::lock_guard lock(m_mutex);
        // Failed passes count as well.
        ++m_passes;
    }
}

} // namespace platform::mail
