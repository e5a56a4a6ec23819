/*
 * Supplies the reads behind the shelf lists: one function only hands out statement text as a list
 * of lines, while the other three run their query at once on the caller's connection and return
 * the raw result. Values go in as bound parameters. The sort order cannot be a parameter, so it is
 * put into the text from a fixed choice of columns and directions.
 */
#include "planning/shelves/polc_adatok.h"

#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace planning::shelves {

namespace {

// The order of a shelf list: both from fixed texts.
QString polcSorrend(bool mennyisegSzerint, bool novekvo)
{
    return QStringLiteral("%1 %2").arg(mennyisegSzerint ? QStringLiteral("mennyiseg") : QStringLiteral("polc_cim"),
                                       novekvo ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

} // namespace

QStringList raktarPolcSql()
{
    QStringList sql{QStringLiteral("select *"), QStringLiteral("  from raktar_polc"), QStringLiteral("   where kod <> 0")};
    // Seven empty lines follow the three above, so the order clause lands at index 10. A filter
    // written into one of them has to start with "and", because index 2 has already opened the
    // where clause.
    for (int i = 3; i <= 9; ++i) sql << QString();
    sql << QStringLiteral("  order by polc_cim");
    return sql;
}

platform::db::Result tetelPolcok(platform::db::Connection& conn, int tetelKod, int raktarKod, bool mennyisegSzerint,
                                 bool novekvo)
{
    return conn.exec(QStringLiteral("SELECT polc_cim, mennyiseg FROM tetel_raktar_polc WHERE tetel_kod = $1 AND raktar_kod = $2 "
                                    "AND mennyiseg <> 0 ORDER BY %1")
                         .arg(polcSorrend(mennyisegSzerint, novekvo)),
                     {tetelKod, raktarKod});
}

platform::db::Result polcCsomagok(platform::db::Connection& conn, int tetelKod, int raktarKod, const QString& polcCim)
{
    return conn.exec(QStringLiteral("SELECT mennyiseg, letrejott, modosult, lejarat FROM tetel_raktar_polc_csomag "
                                    "WHERE tetel_kod = $1 AND raktar_kod = $2 AND polc_cim = $3 ORDER BY kod"),
                     {tetelKod, raktarKod, polcCim});
}

platform::db::Result mozgasPolcok(platform::db::Connection& conn, int rmKod, bool mennyisegSzerint, bool novekvo)
{
    // The closing kod settles ties, so rows with equal quantity or address keep their entry order.
    return conn.exec(QStringLiteral("SELECT polc_cim, mennyiseg FROM raktar_mozgas_polc WHERE rm_kod = $1 ORDER BY %1, kod")
                         .arg(polcSorrend(mennyisegSzerint, novekvo)),
                     {rmKod});
}

} // namespace planning::shelves
