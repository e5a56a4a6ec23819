#include "settings/maker/maker_accounts.h"

#include "data/ini_funct_settings.h"
#include "platform/ini/ini_file.h"

namespace settings {

MakerAccounts ReadMakerAccounts(const QString& iniPath)
{
    MakerAccounts a;
    // The values the program used before they became settings.
    a.downloadUser = QStringLiteral("tanusitv");
    a.downloadPassword = QStringLiteral("P9r3T5w8E1q2R77m5D");
    a.errorReportSmtp.port = 25;
    a.errorReportSmtp.password = QStringLiteral("58206");
    platform::ini::IniFile ini(iniPath.isEmpty() ? IniFunct::UserSettingsDir() + IniFunct::ConnectionFileName : iniPath);
    if (!ini.load()) return a;
    const QString s = QStringLiteral("Maker");
    a.downloadUser = ini.value(s, QStringLiteral("DownloadUser"), a.downloadUser);
    a.downloadPassword = ini.value(s, QStringLiteral("DownloadPassword"), a.downloadPassword);
    a.errorReportAddress = ini.value(s, QStringLiteral("ErrorReportAddress"));
    a.errorReportSmtp.host = ini.value(s, QStringLiteral("ErrorReportHost"));
    a.errorReportSmtp.port = ini.value(s, QStringLiteral("ErrorReportPort"), QStringLiteral("25")).toInt();
    a.errorReportSmtp.user = ini.value(s, QStringLiteral("ErrorReportUser"), a.errorReportAddress);
    a.errorReportSmtp.password = ini.value(s, QStringLiteral("ErrorReportPassword"), a.errorReportSmtp.password);
    a.errorReportSmtp.caFile = ini.value(s, QStringLiteral("ErrorReportCAFile"));
    a.errorReportSmtp.startTls = true;
    return a;
}

} // namespace settings
