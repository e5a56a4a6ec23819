#include "planning/production/gyartas_kozos.h"

#include <stdexcept>

#include "data/dm.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/ini_funct_print.h"
#include "platform/ui/dialog_service.h"

namespace planning::production {

QString tulajdonosAdoszam(TDM& dm)
{
    QString adoszam;
    dm.GetSQLResult(QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    return adoszam.trimmed();
}

QString tetelNev(TDM& dm, int kod)
{
    TTetelInfo info;
    dm.GetTetelInfo(kod, QString(), QString(), QString(), info);
    return info.nev;
}

void nyomtat(const QList<TBizonylat>& bizonylatok)
{
    for (const TBizonylat& d : bizonylatok) {
        try {
            IniFunct::PrintBizonylat({.kod = d.kod, .role = kinds::printRole(d.bizonylat_fajta)});
        } catch (const std::exception& err) {
            platform::ui::showError(QString::fromUtf8(err.what()));
        }
    }
}

} // namespace planning::production
