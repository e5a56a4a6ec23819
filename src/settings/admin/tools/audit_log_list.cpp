#include "settings/admin/tools/audit_log_list.h"

#include "data/dm.h"
#include "data/ini_funct_text.h"
#include "platform/db/sql_text.h"

namespace settings {

AuditLogQuery BuildAuditLogQuery(TDM& dm, const AuditLogFilter& filter)
{
    AuditLogQuery q;
    q.lines = QStringList{QStringLiteral("select _masterlog.*"),
                          QStringLiteral("  from _masterlog"),
                          QString(),
                          QStringLiteral("  where (datum >= $1)"),
                          QStringLiteral("   and  (datum <= $2)"),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QStringLiteral("  order by datum, ido")};
    q.params << filter.from << filter.to;
    if (filter.munkatarsKod != 0) {
        TMunkatarsInfo info;
        dm.GetMunkatarsInfo(filter.munkatarsKod, info);
        q.params << info.UserId;
        q.lines[7] = QStringLiteral("   and  (felhasznalo = $%1)").arg(q.params.size());
    }
    if (!filter.text.isEmpty()) {
        q.params << platform::db::likePattern(filter.text) + QLatin1Char('%');
        const int n = int(q.params.size());
        q.lines[8] = QStringLiteral("   and ( (leiras LIKE $%1) or (muvelet LIKE $%1) )").arg(n);
    }
    return q;
}

QString AuditLogFilterLine(const AuditLogFilter& filter, const QString& userName)
{
    const QString mask = QStringLiteral("yyyy.MM.dd.");
    QString line = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Időszak: ") + filter.from.toString(mask)
                                                               + QStringLiteral(" - ") + filter.to.toString(mask));
    line = IniFunct::AddFilterLabelText(line, QStringLiteral("Ügyintéző: ") + userName);
    if (!filter.text.isEmpty())
        line = IniFunct::AddFilterLabelText(line, QStringLiteral("Szöveges szűrő: ") + filter.text);
    return line;
}

} // namespace settings
