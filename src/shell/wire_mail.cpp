/*
 * Builds the mail queue worker from the machine's ini settings, sets its log callback and the
 * wake-up hook, and only then starts it. The caller owns the worker and gets null when there are
 * no settings.
 */
#include "shell/wire_mail.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include "data/dm_connection_params.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/mail_hooks.h"
#include "platform/mail/mail_queue.h"
#include "platform/ui/dialog_service.h"

namespace shell {

std::unique_ptr<platform::mail::MailQueueWorker> StartMailSender()
{
    QString error;
    const auto settings =
        platform::mail::readMailSettings(IniFunct::UserSettingsDir() + IniFunct::MachineFileName, &error);
    // The error text and the settings are tested separately: an error is logged and shown, and the
    // lack of settings alone ends the start.
    if (!error.isEmpty()) {
        IniFunct::WriteLog(error);
        platform::ui::showMessage(error);
    }
    if (!settings) return nullptr;
    auto worker = std::make_unique<platform::mail::MailQueueWorker>(InfoConnectionParams(), *settings);
    // The log is written on the main thread.
    worker->log = [](const QString& line) {
        // The queued call captures the line by value, because the reference may be gone when the
        // main thread gets to it.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [line] { IniFunct::WriteLog(line); }, Qt::QueuedConnection);
    };
    auto* w = worker.get();
    // The hook keeps a plain pointer, which stays good when the unique_ptr is moved, but the
    // worker must outlive calls to the hook.
    dmmail::hooks().queued = [w] { w->wake(); };
    worker->start();
    return worker;
}

} // namespace shell
