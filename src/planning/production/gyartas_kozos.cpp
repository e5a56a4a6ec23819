/*
 * Small reads on the main connection, plus the print loop, for the production code to share.
 * Nothing is kept between calls here; the owner's tax number goes through the settings cache
 * instead. The print loop relies on its caller to have committed the documents first.
 */
#include "planning/production/gyartas_kozos.h"

#include <stdexcept>

#include <QtCore/QStringList>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/document_series.h"
#include "data/ini_funct_print.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"

namespace planning::production {

QString tulajdonosAdoszam(TDM& dm)
{
    // The same read as a document's settings: a run's documents share it.
    static const QString sql = QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1");
    return dmcache::firstText(dmcache::settingsRead(mainConnectionOf(dm), sql)).trimmed();
}

QString tetelNev(TDM& dm, int kod)
{
    TTetelInfo info;
    lookupsOf(dm).GetTetelInfo(kod, QString(), QString(), QString(), info);
    return info.nev;
}

QHash<int, platform::Decimal> szabadKeszletek(TDM& dm, const QList<int>& tetelek, int raktarKod)
{
    // An empty list is answered without a query, and the caller gets an empty map.
    QHash<int, platform::Decimal> out;
    if (tetelek.isEmpty()) return out;
    QStringList kodok;
    for (int k : tetelek) kodok << QString::number(k);
    // The codes travel as one array parameter: items 12 and 7 in warehouse 3 are sent as "{12,7}"
    // and 3. With warehouse 0 the first half of the OR holds, so the sum runs over all warehouses.
    const platform::db::Result r = mainConnectionOf(dm).execPrepared(
        QStringLiteral("SELECT tetel_kod, coalesce(sum(szabad), 0) FROM tetel_raktar "
                       "WHERE tetel_kod = ANY($1::int[]) AND ($2::int <= 0 OR raktar_kod = $2::int) GROUP BY tetel_kod"),
        {QStringLiteral("{") + kodok.join(u',') + QStringLiteral("}"), raktarKod});
    for (int i = 0; i < r.rowCount(); ++i) out.insert(int(r.asInteger(i, 0)), r.asDecimal(i, 1));
    return out;
}

void nyomtat(const QList<TBizonylat>& bizonylatok)
{
    for (const TBizonylat& d : bizonylatok) {
        // The try sits inside the loop so that one document's exception does not end the printing
        // of those after it.
        try {
            IniFunct::PrintBizonylat({.kod = d.kod, .role = kinds::printRole(d.bizonylat_fajta)});
        } catch (const std::exception& err) {
            platform::ui::showError(QString::fromUtf8(err.what()));
        }
    }
}

} // namespace planning::production
