#include "items/rules/item_reads.h"

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "data/windows/rules/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace items {

QStringList termekdijTipusSql()
{
    return master::selectLines(QStringLiteral("termekdij_tipus"), {QStringLiteral("   where kod <> 0")}, 10,
                               QStringLiteral("  order by nev"));
}

QStringList tetelFajtaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from tetel_fajtak"), QStringLiteral("  where kod = :kod")};
}

QStringList tetelKepBelyegekSql()
{
    return {QStringLiteral("select kod, tetel_kod, nev, tipus, alapertelmezett, kep_kicsi, leiras"),
            QStringLiteral("  from tetel_kepek"), QStringLiteral("  where Tetel_kod = :Tetel_kod"),
            QStringLiteral("  order by nev")};
}

QStringList tetelKepSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from tetel_kepek"), QStringLiteral("  where kod = :KepKod")};
}

QStringList kizartVonalkodosTetelekSql()
{
    // Barcodes compare in "C" order, as the ends were checked; items without
    // a typical supplier are listed too.
    return {QStringLiteral("SELECT t.kod, tv.vonalkod, t.lang_0000040e, t.sor2, t.jellemzo_beszallito, "
                           "p.nev as jellemzo_beszallito_nev"),
            QStringLiteral("  FROM tetel t"),
            QStringLiteral(" INNER JOIN tetel_vonalkod tv ON tv.tetel_kod = t.kod"),
            QStringLiteral("  LEFT JOIN partner p ON p.kod = t.jellemzo_beszallito"),
            QStringLiteral(" WHERE EXISTS (SELECT 1 FROM tetel_kizart_vonalkodok k"),
            QStringLiteral("                WHERE tv.vonalkod COLLATE \"C\" >= k.vonalkod1 COLLATE \"C\""),
            QStringLiteral("                  AND tv.vonalkod COLLATE \"C\" <= k.vonalkod2 COLLATE \"C\")"),
            QStringLiteral(" ORDER BY tv.vonalkod COLLATE \"C\", t.kod")};
}

bool tetelJog(platform::db::Connection& conn, const char* op)
{
    // The column name comes from this fixed prefix and a one-letter
    // operation of the code, never from input.
    const QString column = QStringLiteral("torzs_jog_tetel_") + QLatin1String(op);
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT ") + column
                        + QStringLiteral(" AS jog FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                    {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && !r.isNull(0, QStringLiteral("jog")) && r.asInteger(0, QStringLiteral("jog")) == 1;
}

int userSettingInt(TDM& dm, const QString& column)
{
    QString v;
    dm.GetSQLResult(
        QStringLiteral("SELECT coalesce(%1::text, '') FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1").arg(column),
        v, {IniFunct::MainTable.UserId});
    return v.trimmed().toInt();
}

bool egyediAzonositoFoglalt(platform::db::Connection& conn, const QString& azonosito, const QVariant& kod)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT 1 FROM tetel_egyedi WHERE egyedi_azonosito = $1 AND kod <> coalesce($2::integer, -1)"),
        {azonosito, kod.isNull() ? QVariant() : QVariant(kod.toInt())});
    return r.rowCount() > 0;
}

QStringList csomagolasiEgysegek(TDM& dm)
{
    return dm.GetSQLResultList(
        QStringLiteral("SELECT csomagolasi_egyseg FROM tetel GROUP BY csomagolasi_egyseg ORDER BY csomagolasi_egyseg"));
}

QString partnerNev(TDM& dm, int kod)
{
    QString nev;
    if (kod != 0)
        dm.GetSQLResult(QStringLiteral("SELECT nev FROM partner WHERE kod = $1"), nev, {kod});
    return nev;
}

QString leggyakoribbTetelAzonositoKod(TDM& dm)
{
    QString leggyakoribb;
    dm.GetSQLResult(
        QStringLiteral("SELECT tetel_azonosito_kod, COUNT(*) FROM tetel WHERE (tetel_azonosito_kod <> '') AND "
                       "(not(tetel_azonosito_kod IS null)) GROUP BY tetel_azonosito_kod ORDER BY 2 DESC LIMIT 1"),
        leggyakoribb);
    return leggyakoribb.section(u',', 0, 0);
}

KizarolagosRaktar kizarolagosRaktar(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT coalesce(kizarolagos_raktar, 0) AS kotott, coalesce(kizarolagos_raktar_kod, 0) AS kod "
                       "FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    if (r.rowCount() == 0)
        return {};
    return {r.asInteger(0, QStringLiteral("kotott")) != 0, int(r.asInteger(0, QStringLiteral("kod")))};
}

qint64 tulajdonsagElofordulasok(platform::db::Connection& conn, const QVariant& tulajdonsagKod)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT count(*) AS db FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1"), {tulajdonsagKod});
    return r.rowCount() > 0 && !r.isNull(0, QStringLiteral("db")) ? r.asInteger(0, QStringLiteral("db")) : 0;
}

void tulajdonsagElofordulasokTorlese(platform::db::Connection& conn, const QVariant& tulajdonsagKod)
{
    conn.exec(QStringLiteral("DELETE FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1"), {tulajdonsagKod});
}

} // namespace items
