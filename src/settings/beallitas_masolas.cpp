/*
 * Copies one user's personal set-up to another by building an ordered list of SQL statements and
 * then running it in one transaction. utasitasok makes the list without changing any data; masol
 * checks the users and the right, runs the list and logs the copy. Tables with a login name have
 * the target's rows deleted and the source's inserted again, while the two permission tables are
 * updated in place. The order of the statements matters, above all for `_reports` and its items,
 * which are tied together by generated keys.
 */
#include "settings/beallitas_masolas.h"

#include <algorithm>
#include <map>

#include "data/audit_service.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

namespace settings {

using platform::db::quoteIdentifier;


BeallitasMasolas::BeallitasMasolas(platform::db::Connection& conn)
    : m_conn(conn)
{
}

// Users with an empty login name are left out, since the copy finds its rows by `userid` and masol
// refuses an empty one.
std::vector<std::pair<QString, QString>> BeallitasMasolas::munkatarsak()
{
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT userid, nev FROM munkatars WHERE hasznalatban = 1 AND userid <> '' ORDER BY nev, userid"));
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(r.asString(i, 0), r.asString(i, 1));
    return out;
}

// Every table listed here must have `userid` and `kod` columns, because copyUserRows deletes and
// selects by the first and sorts by the second.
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
    // The map sorts the columns by their catalogue number, whatever order the metadata iterates
    // in, so the same table gives the same statement text.
    std::map<int, QString> ordered;
    for (auto it = meta.columns.cbegin(); it != meta.columns.cend(); ++it) ordered.emplace(it.key(), it.value());
    QStringList out;
    for (const auto& [num, name] : ordered)
        if (name != QLatin1String("kod")) out << name;
    return out;
}

std::vector<BeallitasMasolas::Utasitas> BeallitasMasolas::utasitasok(const QString& forras, const QString& cel)
{
    // The catalogue is read once per session.
    std::vector<Utasitas> out;
    const QVariantList users{cel, forras}; // $1 the target, $2 the source
    auto columnsOf = [this](const QString& table, const QString& without) {
        QStringList cols = oszlopok(table);
        cols.removeAll(without);
        return cols;
    };
    // The rows of the target go; the source's are inserted again under the
    // target's login name (new keys).
    auto copyUserRows = [&](const QString& table) {
        // The two lists are filled in the same pass, so each target column faces its own source
        // expression. Only `userid` is replaced, by $1; the rest is copied as it stands.
        const QString t = quoteIdentifier(table);
        QStringList into, from;
        for (const QString& c : oszlopok(table)) {
            into << quoteIdentifier(c);
            from << (c == QLatin1String("userid") ? QStringLiteral("$1") : quoteIdentifier(c));
        }
        // The DELETE must precede the INSERT, or it would remove the fresh copies too. If the
        // source has no rows in the table, the target ends up with none.
        out.push_back({QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE userid = $1"), {cel}});
        out.push_back({QStringLiteral("INSERT INTO ") + t + u'(' + into.join(u',') + QStringLiteral(") SELECT ")
                           + from.join(u',') + QStringLiteral(" FROM ") + t
                           + QStringLiteral(" WHERE userid = $2 ORDER BY kod"),
                       users});
    };
    for (const QString& t : tablak()) {
        if (t != QLatin1String("_reports")) {
            copyUserRows(t);
            continue;
        }
        // The items carry only `report_kod`, so they are found through the target's reports. This
        // has to run before copyUserRows deletes those reports, or the link would be gone.
        out.push_back({QStringLiteral("DELETE FROM _reports_items WHERE report_kod IN "
                                      "(SELECT kod FROM _reports WHERE userid = $1)"),
                       {cel}});
        copyUserRows(t);
        // Each report's columns go to the target's new report of the same
        // name (one report of a name per user).
        QStringList into{QStringLiteral("report_kod")}, from{QStringLiteral("n.kod")};
        for (const QString& c : columnsOf(QStringLiteral("_reports_items"), QStringLiteral("report_kod"))) {
            into << quoteIdentifier(c);
            from << QStringLiteral("i.") + quoteIdentifier(c);
        }
        // Runs after the new reports exist, as it needs their keys. If the source's report 5 was
        // copied as report 90, an item with `report_kod` 5 is matched through the report name and
        // inserted with 90.
        out.push_back({QStringLiteral("INSERT INTO _reports_items (") + into.join(u',') + QStringLiteral(") SELECT ")
                           + from.join(u',')
                           + QStringLiteral(" FROM _reports s JOIN _reports n ON n.userid = $1 AND n.reportname = "
                                            "s.reportname JOIN _reports_items i ON i.report_kod = s.kod"
                                            " WHERE s.userid = $2 ORDER BY i.kod"),
                       users});
    }
    // The permissions of the target take the source's value row by row; a
    // row the source lacks keeps its value.
    const std::pair<const char*, const char*> permissions[] = {{"_mozgasnem_engedely", "mozgasnem_kod"},
                                                               {"_raktar_engedely", "raktar_kod"}};
    for (const auto& [table, key] : permissions) {
        const QString t = quoteIdentifier(QLatin1String(table));
        const QString k = quoteIdentifier(QLatin1String(key));
        // These tables refer to users by `munkatars_kod`, so both login names are first resolved
        // through `munkatars`. IS DISTINCT FROM also handles NULL and leaves rows that already
        // agree untouched.
        out.push_back({QStringLiteral("UPDATE ") + t + QStringLiteral(" AS c SET engedelyezett = s.engedelyezett FROM ")
                           + t
                           + QStringLiteral(" AS s, munkatars AS cm, munkatars AS sm"
                                            " WHERE cm.userid = $1 AND sm.userid = $2 AND c.munkatars_kod = cm.kod"
                                            " AND s.munkatars_kod = sm.kod AND s.")
                           + k + QStringLiteral(" = c.") + k
                           + QStringLiteral(" AND c.engedelyezett IS DISTINCT FROM s.engedelyezett"),
                       users});
    }
    return out;
}

bool BeallitasMasolas::masol(const QString& bejelentkezett, const QString& forras, const QString& cel)
{
    // The test for the same user protects the data: the DELETE for the target would remove the
    // very rows the INSERT is about to read.
    if (forras.isEmpty() || cel.isEmpty() || forras == cel) return false;
    const std::vector<Utasitas> steps = utasitasok(forras, cel);
    platform::db::Transaction tx(m_conn);
    requireSuperuser(m_conn, bejelentkezett);
    for (const Utasitas& u : steps) m_conn.execPrepared(u.sql, u.params);
    // Logged before the commit, so the entry and the copy are stored together.
    AddLogItemInTransaction(m_conn, bejelentkezett, QStringLiteral("BEÁLLÍTÁSOK MÁSOLÁSA"),
                            QStringLiteral("Forrás: %1; cél: %2; táblák: %3")
                                .arg(forras, cel, tablak().join(QStringLiteral(", "))));
    tx.commit();
    return true;
}

} // namespace settings
