/*
 * Turns a collected statement with named values into one the database runs, along two roads:
 * megnyit loads it into a query object and opens that, while futtat numbers the values through
 * pozicios and executes on a connection. Both write the numbered text and its values to a
 * temporary file before running, so the text of a statement that fails can still be read there.
 */
#include "planning/orders/lekerdezes.h"

#include <algorithm>

#include <QtCore/QVariantList>

#include "data/temp_folder.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/db/value.h"

namespace planning::orders {

void megnyit(platform::db::Query& q, const Lekerdezes& l, const QString& fajlNev)
{
    q.close();
    q.sql().setLines(l.lines);
    // Values left from the query's earlier statement would otherwise stay beside the new ones.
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

QString pozicios(const Lekerdezes& l, QVariantList& values)
{
    // The longer names first, so that a name that begins another is not
    // replaced inside it.
    QString text = l.text();
    values.clear();
    QStringList nevek = l.params.keys();
    std::sort(nevek.begin(), nevek.end(), [](const QString& x, const QString& y) { return x.size() > y.size(); });
    // With fajta, kezdet and vege bound, kezdet becomes $1, fajta $2 and vege $3; a name used
    // twice in the text gets the same number in both places.
    for (const QString& n : nevek) {
        values << l.params.value(n);
        text.replace(u':' + n, QStringLiteral("$%1").arg(values.size()));
    }
    return text;
}

platform::db::Result futtat(platform::db::Connection& conn, const Lekerdezes& l, const QString& fajlNev)
{
    QVariantList values;
    const QString text = pozicios(l, values);
    QString mentes = text + QStringLiteral("\n\n-- parameters\n");
    for (int i = 0; i < values.size(); ++i)
        mentes += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(values[i]));
    IniFunct::WriteTempText(fajlNev, mentes.toUtf8(), true);
    return conn.exec(text, values);
}

} // namespace planning::orders
