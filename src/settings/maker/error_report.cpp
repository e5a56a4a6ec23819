/*
 * Mails an error text from the maker's mailbox to that same mailbox over SMTP, and gives up before
 * sending when the address, host or password is missing.
 */
#include "settings/maker/error_report.h"

namespace settings {

QString ErrorReportFailureText() { return QStringLiteral("A KÜLDÉS SIKERTELEN...!"); }

ErrorReportOutcome SendErrorReport(const MakerAccounts& accounts, const QString& hibaSzoveg)
{
    ErrorReportOutcome out;
    if (accounts.errorReportAddress.isEmpty() || accounts.errorReportSmtp.host.isEmpty()) {
        // ok is still false from its default here, so the early returns only have to fill in the
        // status.
        out.status = ErrorReportFailureText();
        return out;
    }
    // The mailbox's password is a setting only: without it nothing is sent.
    if (const QString missing = MissingErrorReportPassword(accounts); !missing.isEmpty()) {
        out.status = missing;
        return out;
    }
    // Works on a copy, so forcing startTls leaves the caller's accounts as they were.
    platform::mail::SmtpSettings smtp = accounts.errorReportSmtp;
    smtp.startTls = true; // never in clear
    platform::mail::Message m;
    m.from = accounts.errorReportAddress;
    m.to = QStringList{accounts.errorReportAddress};
    m.subject = QStringLiteral("Hibaüzenet");
    m.body = hibaSzoveg;
    const platform::mail::SendResult r = platform::mail::sendSmtp(smtp, m);
    out.ok = r.ok;
    out.status = r.ok ? QStringLiteral("KÉSZ.") : ErrorReportFailureText();
    return out;
}

} // namespace settings
