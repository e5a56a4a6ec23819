#pragma once

// The error report to the maker: one mail with the text over SMTP, STARTTLS
// required, to the maker's mailbox of the machine file.

#include <QtCore/QString>

#include "settings/maker/maker_accounts.h"

namespace settings {

struct ErrorReportOutcome {
    bool ok = false;
    QString status; // "KÉSZ." or the failure box's text
};

ErrorReportOutcome SendErrorReport(const MakerAccounts& accounts, const QString& hibaSzoveg);

QString ErrorReportFailureText();

} // namespace settings
