/*
 * Answers the label windows' small questions with one-value queries on the main connection, and
 * supplies the register's query as text lines without running it.
 */
#include "printing/labels/cimke_adatok.h"

#include "data/dm_connection.h"
#include "data/sql_helpers.h"

namespace printing::labels {

int ElsoCimkeKod(TDM& dm)
{
    QString kod;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT kod FROM _cimke_fej ORDER BY kod LIMIT 1"), kod);
    return kod.toInt();
}

QString CimkeNev(TDM& dm, int kod)
{
    QString nev;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT name FROM _cimke_fej WHERE kod = $1"), nev, {kod});
    return nev;
}

QString TetelNevsor(TDM& dm, int sor)
{
    // The row number becomes part of a column name, so only 2 to 4 may reach the query.
    if (sor < 2 || sor > 4) return {};
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT COALESCE(tetel_nevsor%1, '') FROM _setup_main LIMIT 1").arg(sor), v);
    return v;
}

QStringList CimkeRegiszterSql()
{
    // Padded to eleven lines so that index 10, the order line, exists.
    QStringList sql = {QStringLiteral("select *"), QStringLiteral("  from _cimke_fej")};
    while (sql.size() < 11) sql << QString();
    return sql;
}

} // namespace printing::labels
