#pragma once

// The maker's accounts the tools use, from section [Maker] of the machine's
// connection file: the download server's basic-auth account and the
// error-report mailbox with its SMTP server. Read only, never written; a key
// missing from the file takes the value the program always used.

#include <QtCore/QString>

#include "platform/mail/smtp.h"

namespace settings {

struct MakerAccounts {
    QString downloadUser;
    QString downloadPassword;
    platform::mail::SmtpSettings errorReportSmtp; // STARTTLS always required
    QString errorReportAddress;                   // sender, reply-to and recipient
};

// The file's values over the defaults; `iniPath` empty: the machine's file.
MakerAccounts ReadMakerAccounts(const QString& iniPath = {});

} // namespace settings
