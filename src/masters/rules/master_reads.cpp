/*
 * Reads the settings, stock figures and names that the reference windows need from outside their
 * own tables, and supplies the SQL of their look-up lists. The functions returning a QStringList
 * touch no database: they hand out one statement cut into lines, for the caller to run. The others
 * run their statement at once on the connection they are given, so they take part in a transaction
 * already open on it. Nothing is kept between calls.
 */
#include "masters/rules/master_reads.h"

#include <QtCore/QVariant>

#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace masters {

QStringList devizaListaSql()
{
    // A currency whose nev is NULL drops out as well, because NULL <> 'HUF' is not true in SQL.
    return {QStringLiteral("select *"), QStringLiteral("  from deviza"), QStringLiteral("  where nev  <> 'HUF'"),
            QStringLiteral("  order by nev")};
}

QStringList megyeListaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from wsh_co_county"), QStringLiteral("  order by cty_name")};
}

QStringList telepulesJogallasListaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from wsh_co_right"), QStringLiteral("  order by rig_name")};
}

QStringList kapcsolhatoRaktarakSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from raktar_nevek"), QStringLiteral("  where (raktar_tipus = 1)"),
            QStringLiteral("      and (kapcsolt_raktar = 0)"), QStringLiteral("  order by Lang_0000040E")};
}

void sztornoMozgasnemekFrissitese(platform::db::Connection& conn)
{
    conn.exec(QStringLiteral("SELECT sztorno_mozgasnem_frissites();"));
}

bool kiemeltMozgasnemKorlatozas(platform::db::Connection& conn)
{
    // The row with the lowest kod decides, and a NULL switch reads as 0.
    const platform::db::Result r = conn.exec(QStringLiteral(
        "SELECT coalesce(kiemelt_mozgasnem_korlatozas, 0) AS korlatozas FROM _setup_main ORDER BY kod LIMIT 1"));
    // Just the value 1 turns the restriction on: 0, 2 or an empty _setup_main gives false.
    return r.rowCount() > 0 && r.asInteger(0, QStringLiteral("korlatozas")) == 1;
}

bool raktarbanVanKeszlet(platform::db::Connection& conn, const QVariant& raktarKod)
{
    // Rows are counted, not summed, so negative stock counts too: two items at 5 and -5 give db =
    // 2 and true, where a sum would give 0.
    const platform::db::Result r = conn.exec(QStringLiteral("select count(tetel_kod) as db"
                                                            "  from tetel_raktar"
                                                            "  where raktar_kod = $1::integer"
                                                            "   and keszlet <> 0"),
                                             {raktarKod});
    return r.rowCount() > 0 && r.asInteger(0, QStringLiteral("db")) != 0;
}

bool telephelyenkentiSorszamozas(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT coalesce(szamla_sorszam_telephelyenkent_elkulonitve, 0) AS szamla, "
                       "coalesce(szallito_sorszam_telephelyenkent_elkulonitve, 0) AS szallito FROM _setup_main "
                       "ORDER BY kod LIMIT 1"));
    // One switch is enough: szamla = 0 with szallito = 1 gives true. An empty _setup_main gives
    // false.
    return r.rowCount() > 0 && (r.asInteger(0, QStringLiteral("szamla")) != 0 || r.asInteger(0, QStringLiteral("szallito")) != 0);
}

QString tetelNev(platform::db::Connection& conn, int kod)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT lang_0000040e AS nev FROM tetel WHERE kod = $1::integer"), {kod});
    return r.rowCount() > 0 ? r.asString(0, QStringLiteral("nev")) : QString();
}

} // namespace masters
