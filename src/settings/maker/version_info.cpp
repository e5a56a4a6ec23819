#include "settings/maker/version_info.h"

#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialog_service.h"

namespace settings {

std::vector<VersionRow> ReadVersions(platform::db::Connection& info)
{
    const platform::db::Result r = info.exec(QStringLiteral(
        "SELECT * FROM lm_2007_verzio WHERE last_version <= (SELECT last_version FROM lm_2007_info) ORDER BY kod DESC"));
    std::vector<VersionRow> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("last_version")),
                       r.asDate(i, QStringLiteral("datum")), r.asString(i, QStringLiteral("last_version_text"))});
    return out;
}

bool IsTestedVersion(const VersionRow& row, const QString& testedVersion)
{
    return !testedVersion.isEmpty() && row.last_version == testedVersion;
}

QString UpdateQuestion()
{
    return QStringLiteral("A program interneten keresztül közvetlenül frissíthető!\rA frissítés során a Velkoran "
                          "Rendszer 2020 az adatok megtartása mellett kerül lecserélésre.");
}

QString UpdateCaption() { return QStringLiteral("Frissítés letöltés"); }

QString UpdateAuditText(const QString& login, const QString& publicIp, const QString& localIp, const QString& version)
{
    return QStringLiteral("UserID: ") + login + QStringLiteral(" CurrentIP: ") + publicIp
           + QStringLiteral(" CurrentLocalIP: ") + localIp + QStringLiteral(" Frissítés előtti verzió: V") + version;
}

bool StartProgramUpdate(TDM& dm, const std::function<bool()>& downloadUpdater)
{
    const auto answer = platform::ui::askQuestion(UpdateQuestion(), UpdateCaption(),
                                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                                      | platform::ui::DialogButton::No,
                                                  platform::ui::DialogButton::No);
    if (answer != platform::ui::DialogButton::Yes) return false;
    dm.AddLogItem(QStringLiteral("FRISSÍTÉS"),
                  UpdateAuditText(IniFunct::MainTable.UserId, IniFunct::MainTable.PublicIP,
                                  IniFunct::MainTable.LocalIP, IniFunct::GetExeVersion()));
    return downloadUpdater && downloadUpdater();
}

} // namespace settings
