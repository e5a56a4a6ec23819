/*
 * Sends mail through the desktop's xdg-email program. The caller's "name=value" strings are turned
 * into command line options, the program is run with them, and its exit code goes back to the
 * caller.
 */
#include "data/ini_funct_mail.h"

#include <QtCore/QFileInfo>

#include "data/ini_funct_process.h"
#include "data/message_box.h"

namespace IniFunct {

namespace {

QString parameter(const QStringList& parameters, const QString& name, bool* found = nullptr)
{
    // The equals sign is part of the prefix, so "attachment1" does not match "attachment10=...".
    // Case is ignored and the first match wins.
    const QString prefix = name + QLatin1Char('=');
    for (const QString& p : parameters) {
        if (p.startsWith(prefix, Qt::CaseInsensitive)) {
            if (found) *found = true;
            return p.mid(prefix.size());
        }
    }
    if (found) *found = false;
    return {};
}

} // namespace

QStringList XdgEmailArguments(const QStringList& parameters)
{
    // Our texts are UTF-8 whatever the locale says.
    QStringList args{QStringLiteral("--utf8")};
    const QString subject = parameter(parameters, QStringLiteral("subject"));
    const QString body = parameter(parameters, QStringLiteral("body"));
    if (!subject.isEmpty()) args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty()) args << QStringLiteral("--body") << body;
    for (int n = 0;; ++n) {
        bool found = false;
        const QString path = parameter(parameters, QStringLiteral("attachment%1").arg(n), &found);
        // Attachments are numbered from 0 without gaps: with attachment0 and attachment2 given,
        // the search ends at 1 and only the first is sent.
        if (!found) break;
        args << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    }
    const QString to = parameter(parameters, QStringLiteral("to"));
    // After "--to" an address that starts with "-" is never read as an option.
    if (!to.isEmpty()) args << QStringLiteral("--to") << to;
    return args;
}

int SendMapiMail(QObject* /*parent*/, const QStringList& parameters)
{
    const int rc = RunProcess(QStringLiteral("xdg-email"), XdgEmailArguments(parameters), QString(), true);
    // Only -1 brings up the error box; other exit codes are returned without a message.
    if (rc == -1) {
        ShowBox(QStringLiteral("Error while trying to send email"), QStringLiteral("Error"));
        return -1;
    }
    return rc;
}

} // namespace IniFunct
