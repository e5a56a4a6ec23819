#pragma once

// The maker's accounts the tools use, from section [Maker] of the machine's
// connection file: the download server's basic-auth account and the
// error-report mailbox with its SMTP server. Read only, never written. The
// passwords live in that file alone: the program holds none, and a missing
// one is named by the "Hiányzó beállítás" message before anything is sent.

#include <QtCore/QString>

#include "platform/mail/smtp.h"

namespace settings {

struct MakerAccounts {
    QString iniPath; // the file the values came from
    QString downloadUser;
    QString downloadPassword;
    platform::mail::SmtpSettings errorReportSmtp; // STARTTLS always required
    QString errorReportAddress;                   // sender, reply-to and recipient
};

// The file's values over the defaults; `iniPath` empty: the machine's file.
MakerAccounts ReadMakerAccounts(const QString& iniPath = {});

// The "Hiányzó beállítás" message naming the file, section and key when that
// password is not given; empty when it is.
QString MissingDownloadPassword(const MakerAccounts& accounts);
QString MissingErrorReportPassword(const MakerAccounts& accounts);

} // namespace settings
