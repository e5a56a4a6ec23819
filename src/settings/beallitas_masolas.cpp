#include "settings/beallitas_masolas.h"

#include <algorithm>
#include <map>

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

namespace settings {

using platform::db::quoteIdentifier;

namespace {

// The rows of a user in one of the simple per-user tables: the target's go,
// the source's are inserted again under the target's login name (new keys).
// $1 the target, $2 the source.
void copyUserRows(platform::db::Connection& conn, const QString& table, const QStringList& columns,
                  const QString& cel, const QString& forras)
{
    const QString t = quoteIdentifier(table);
    QStringList into, from;
    for (const QString& c : columns) {
        into << quoteIdentifier(c);
        from << (c == QLatin1String("userid") ? QStringLiteral("$1") : quoteIdentifier(c));
    }
    conn.exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE userid = $1"), {cel});
    conn.exec(QStringLiteral("INSERT INTO ") + t + u'(' + into.join(u',') + QStringLiteral(") SELECT ")
                  + from.join(u',') + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE userid = $2 ORDER BY kod"),
              {cel, forras});
}

// The permissions of the target take the source's value row by row; a row
// the source lacks keeps its value.
void copyPermissions(platform::db::Connection& conn, const QString& table, const QString& keyColumn,
                     const QString& cel, const QString& forras)
{
    const QString t = quoteIdentifier(table);
    const QString k = quoteIdentifier(keyColumn);
    conn.exec(QStringLiteral("UPDATE ") + t + QStringLiteral(" AS c SET engedelyezett = s.engedelyezett FROM ") + t
                  + QStringLiteral(" AS s, munkatars AS cm, munkatars AS sm"
                                   " WHERE cm.userid = $1 AND sm.userid = $2 AND c.munkatars_kod = cm.kod"
                                   " AND s.munkatars_kod = sm.kod AND s.")
                  + k + QStringLiteral(" = c.") + k + QStringLiteral(" AND c.engedelyezett IS DISTINCT FROM s.engedelyezett"),
              {cel, forras});
}

} // namespace

BeallitasMasolas::BeallitasMasolas(platform::db::Connection& conn)
    : m_conn(conn)
{
}

std::vector<std::pair<QString, QString>> BeallitasMasolas::munkatarsak()
{
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT userid, nev FROM munkatars WHERE hasznalatban = 1 AND userid <> '' ORDER BY nev, userid"));
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(r.asString(i, 0), r.asString(i, 1));
    return out;
}

QStringList BeallitasMasolas::tablak()
{
    return {QStringLiteral("_buttons"), QStringLiteral("_grids"), QStringLiteral("_menus"), QStringLiteral("_reports"),
            QStringLiteral("_setup")};
}

QStringList BeallitasMasolas::oszlopok(const QString& tabla)
{
    // The columns as the catalogue has them (the session keeps them), the
    // key left out so that each copy gets a new one.
    const platform::db::TableMeta& meta = m_conn.tableMeta(tabla);
    std::map<int, QString> ordered;
    for (auto it = meta.columns.cbegin(); it != meta.columns.cend(); ++it) ordered.emplace(it.key(), it.value());
    QStringList out;
    for (const auto& [num, name] : ordered)
        if (name != QLatin1String("kod")) out << name;
    return out;
}

bool BeallitasMasolas::masol(const QString& bejelentkezett, const QString& forras, const QString& cel)
{
    if (forras.isEmpty() || cel.isEmpty() || forras == cel) return false;
    // The catalogue is read before the transaction, once per session.
    std::map<QString, QStringList> columns;
    for (const QString& t : tablak()) columns[t] = oszlopok(t);
    QStringList itemColumns = oszlopok(QStringLiteral("_reports_items"));
    itemColumns.removeAll(QStringLiteral("report_kod"));

    platform::db::Transaction tx(m_conn);
    requireSuperuser(m_conn, bejelentkezett);
    for (const QString& t : tablak()) {
        if (t == QLatin1String("_reports")) {
            m_conn.exec(QStringLiteral("DELETE FROM _reports_items WHERE report_kod IN "
                                       "(SELECT kod FROM _reports WHERE userid = $1)"),
                        {cel});
            copyUserRows(m_conn, t, columns[t], cel, forras);
            // Each report's columns go to the target's new report of the same
            // name (one report of a name per user).
            QStringList into{QStringLiteral("report_kod")}, from{QStringLiteral("n.kod")};
            for (const QString& c : itemColumns) {
                into << quoteIdentifier(c);
                from << QStringLiteral("i.") + quoteIdentifier(c);
            }
            m_conn.exec(QStringLiteral("INSERT INTO _reports_items (") + into.join(u',') + QStringLiteral(") SELECT ")
                            + from.join(u',')
                            + QStringLiteral(" FROM _reports s JOIN _reports n ON n.userid = $1 AND n.reportname = "
                                             "s.reportname JOIN _reports_items i ON i.report_kod = s.kod"
                                             " WHERE s.userid = $2 ORDER BY i.kod"),
                        {cel, forras});
        } else {
            copyUserRows(m_conn, t, columns[t], cel, forras);
        }
    }
    copyPermissions(m_conn, QStringLiteral("_mozgasnem_engedely"), QStringLiteral("mozgasnem_kod"), cel, forras);
    copyPermissions(m_conn, QStringLiteral("_raktar_engedely"), QStringLiteral("raktar_kod"), cel, forras);
    tx.commit();
    return true;
}

} // namespace settings
