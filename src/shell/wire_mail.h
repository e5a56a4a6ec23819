#pragma once

#include <memory>

namespace platform::mail {
class MailQueueWorker;
}

namespace shell {

// Starts the sender of the mail queue when this machine's ini file has a
// [Mail] section (a file others can read is refused with a message); the
// queue's writer wakes it after each insert. Nothing when the machine does
// not send. The sender stops when the object goes.
std::unique_ptr<platform::mail::MailQueueWorker> StartMailSender();

} // namespace shell
