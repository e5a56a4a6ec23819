/*
 * Fills a MakerAccounts in two layers: defaults set in the code first, then the values of the ini
 * section over them. The two Missing functions look at the loaded passwords afterwards and put the
 * path kept in iniPath into their message, so they expect accounts that came from
 * ReadMakerAccounts.
 */
#include "settings/maker/maker_accounts.h"

#include "data/ini_funct_settings.h"
#include "platform/ini/ini_file.h"

namespace settings {

namespace {
const QString kSection = QStringLiteral("Maker");
} // namespace

MakerAccounts ReadMakerAccounts(const QString& iniPath)
{
    MakerAccounts a;
    a.iniPath = iniPath.isEmpty() ? IniFunct::UserSettingsDir() + IniFunct::ConnectionFileName : iniPath;
    a.downloadUser = QStringLiteral("tanusitv");
    a.errorReportSmtp.port = 25;
    a.errorReportSmtp.startTls = true;
    platform::ini::IniFile ini(a.iniPath);
    // A file that cannot be loaded leaves the defaults, port 25 and STARTTLS among them, but no
    // password, which the Missing functions then report.
    if (!ini.load()) return a;
    const QString& s = kSection;
    // The passwords have no value in the program: the file's, or none.
    a.downloadUser = ini.value(s, QStringLiteral("DownloadUser"), a.downloadUser);
    a.downloadPassword = ini.value(s, QStringLiteral("DownloadPassword"));
    a.errorReportAddress = ini.value(s, QStringLiteral("ErrorReportAddress"));
    a.errorReportSmtp.host = ini.value(s, QStringLiteral("ErrorReportHost"));
    a.errorReportSmtp.port = ini.value(s, QStringLiteral("ErrorReportPort"), QStringLiteral("25")).toInt();
    // The SMTP user falls back to the mailbox address, so the address has to be read before this
    // line.
    a.errorReportSmtp.user = ini.value(s, QStringLiteral("ErrorReportUser"), a.errorReportAddress);
    a.errorReportSmtp.password = ini.value(s, QStringLiteral("ErrorReportPassword"));
    a.errorReportSmtp.caFile = ini.value(s, QStringLiteral("ErrorReportCAFile"));
    return a;
}

QString MissingDownloadPassword(const MakerAccounts& accounts)
{
    if (!accounts.downloadPassword.isEmpty()) return {};
    return IniFunct::MissingSettingMessageIn(accounts.iniPath, kSection, QStringLiteral("DownloadPassword"));
}

QString MissingErrorReportPassword(const MakerAccounts& accounts)
{
    if (!accounts.errorReportSmtp.password.isEmpty()) return {};
    return IniFunct::MissingSettingMessageIn(accounts.iniPath, kSection, QStringLiteral("ErrorReportPassword"));
}

} // namespace settings
