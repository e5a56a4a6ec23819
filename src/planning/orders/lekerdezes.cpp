#include "planning/orders/lekerdezes.h"

#include <QtCore/QVariantList>

#include "data/temp_folder.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

namespace planning::orders {

void megnyit(platform::db::Query& q, const Lekerdezes& l, const QString& fajlNev)
{
    q.close();
    q.sql().setLines(l.lines);
    q.clearParams();
    for (auto it = l.params.begin(); it != l.params.end(); ++it) q.setParam(it.key(), it.value());
    QVariantList values;
    QString text = q.boundSql(&values);
    text += QStringLiteral("\n\n-- parameters\n");
    for (int i = 0; i < values.size(); ++i)
        text += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(values[i]));
    IniFunct::WriteTempText(fajlNev, text.toUtf8(), true);
    q.open();
}

} // namespace planning::orders
