#pragma once

// The sender of the mail queue (table sending_mail): a worker thread with
// its own database connection claims waiting rows one at a time
// (FOR UPDATE SKIP LOCKED, so that two workers never send one row twice),
// sends each by SMTP and marks it sent or failed with the server's reply. A
// passing failure (no connection, a 4xx reply) waits and is tried again; a
// refusal (5xx) or the last try fails the row for good.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QtCore/QString>

#include "platform/db/connection.h"
#include "platform/mail/smtp.h"

namespace platform::mail {

// The states of a queue row (sending_mail.send_state).
enum class MailState { Waiting = 0, Sent = 1, Failed = 2 };

using SendFunction = std::function<SendResult(const SmtpSettings&, const Message&)>;
using LogFunction = std::function<void(const QString& line)>;

// One pass on `conn`: every waiting row that is due, each once, claimed and
// finished in a transaction of its own, with one sending_mail_log row per
// attempt ("sended" or the server's reply). The number of rows handled.
int sendDueMail(db::Connection& conn, const SmtpSettings& settings, const SendFunction& send,
                const LogFunction& log);

class MailQueueWorker {
public:
    MailQueueWorker(const db::ConnectionParams& params, const SmtpSettings& settings);
    ~MailQueueWorker();
    MailQueueWorker(const MailQueueWorker&) = delete;
    MailQueueWorker& operator=(const MailQueueWorker&) = delete;

    // Set before start(): where failures are written (never the password),
    // and the sender (tests).
    LogFunction log;
    SendFunction send = sendSmtp;

    void start();
    // Asks for a pass now (after an insert); returns at once.
    void wake();
    // Ends the thread after the row being sent.
    void stop();
    // Passes done so far.
    int passes() const;

private:
    void run();

    db::ConnectionParams m_params;
    SmtpSettings m_settings;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    bool m_woken = false;
    int m_passes = 0;
};

} // namespace platform::mail
