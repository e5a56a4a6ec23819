/*
 * Builds the statements for an item's sub-rows and a category's properties, resolves the name
 * shown beside a code, and copies category properties to items. The list statements that join a
 * name return it as nev_kod and nev_szoveg, and joinedOrLookedUpName relies on that pair to tell
 * whether the joined name still fits the row's code. If it does not, the name is fetched with a
 * query of its own. Nothing is kept between calls; the connection and the dataset belong to the
 * caller.
 */
#include "items/rules/tetel_alrekord_olvasas.h"

#include "items/rules/item_reads.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"

namespace items {

QStringList alrekordSql(AlrekordFajta fajta)
{
    switch (fajta) {
    case AlrekordFajta::Tulajdonsag:
        // The left join keeps a row whose property no longer exists; its nev_kod is then NULL.
        return {QStringLiteral("select tt.*, tsk.kod AS nev_kod, tsk.tulajdonsag AS nev_szoveg"),
                QStringLiteral("  from tetel_tulajdonsag tt"),
                QStringLiteral("  LEFT JOIN tetel_tulajdonsagok tsk ON tsk.kod = tt.tulajdonsag_kod"),
                QStringLiteral("  where tt.tetel_kod = :Tetel_kod"), QStringLiteral("  order by tt.tulajdonsag_kod")};
    case AlrekordFajta::Kapcsolt:
        // In SQL, joining text with NULL gives NULL, so the optional sor2 and sor3 are coalesced;
        // without that, an item lacking a third line would show no name at all. A missing
        // lang_0000040e still makes the whole name NULL.
        return {QStringLiteral("select tk.*, t.kod AS nev_kod,"),
                QStringLiteral("       t.lang_0000040e||' '||coalesce(t.sor2, '')||' '||coalesce(t.sor3, '')"
                               " AS nev_szoveg"),
                QStringLiteral("  from tetel_kapcsolat tk"), QStringLiteral("  LEFT JOIN tetel t ON t.kod = tk.tetel_kod_kapcsolt"),
                QStringLiteral("  where tk.tetel_kod = :Tetel_kod"), QStringLiteral("  order by tk.kod Asc")};
    case AlrekordFajta::EgyediKod:
        return {QStringLiteral("select tp.*, p.kod AS nev_kod, p.nev AS nev_szoveg"), QStringLiteral("  from tetel_partner tp"),
                QStringLiteral("  LEFT JOIN partner p ON p.kod = tp.partner_kod"),
                QStringLiteral("  where tp.tetel_kod = :Tetel_kod"), QString(), QStringLiteral("  order by tp.partner_kod")};
    // This kind leaves the switch for the return below, which joins no name: its rows carry no
    // nev_kod or nev_szoveg.
    case AlrekordFajta::Termekdij:
        break;
    }
    return {QStringLiteral("select tt.*"), QStringLiteral("  from tetel_termekdij tt"),
            QStringLiteral("  where tt.tetel_kod = :Tetel_kod"), QStringLiteral("  order by tt.termekdij_kod")};
}

QString alrekordPartnerSzuroSor(bool vevok, bool szallitok)
{
    // Both flags set means no condition. With vevok alone the types are 1 and 3; what remains,
    // both flags false included, gets 2 and 3.
    if (vevok && szallitok) return {};
    return vevok ? QStringLiteral("    AND p.partner_tipus IN (1, 3)") : QStringLiteral("    AND p.partner_tipus IN (2, 3)");
}

QString joinedOrLookedUpName(platform::db::Dataset& ds, platform::db::Connection& conn, const QString& kodMezo,
                             NevTabla tabla)
{
    const QVariant kod = ds.fieldByName(kodMezo).value();
    if (platform::db::isNullValue(kod)) return {};
    const platform::db::Field& olvasott = ds.fieldByName(QStringLiteral("nev_kod"));
    // The joined name is valid only for the code the list read. If the row came with code 5 and 8
    // was picked since, nev_kod is still 5, the test fails and 8 is looked up below.
    if (!olvasott.isNull() && olvasott.value().toLongLong() == kod.toLongLong())
        return ds.fieldByName(QStringLiteral("nev_szoveg")).asString();
    QString sql;
    switch (tabla) {
    case NevTabla::Tulajdonsag:
        sql = QStringLiteral("SELECT tulajdonsag AS nev FROM tetel_tulajdonsagok WHERE kod = $1");
        break;
    case NevTabla::Tetel:
        sql = QStringLiteral("SELECT lang_0000040e||' '||coalesce(sor2, '')||' '||coalesce(sor3, '') AS nev "
                             "FROM tetel WHERE kod = $1");
        break;
    case NevTabla::Partner:
        sql = QStringLiteral("SELECT nev FROM partner WHERE kod = $1");
        break;
    }
    const platform::db::Result r = conn.exec(sql, {kod});
    // A code without a row in the table gives an empty name, the same as no code.
    return r.rowCount() > 0 ? r.asString(0, QStringLiteral("nev")) : QString();
}

QStringList fajtaTulajdonsagSql()
{
    return {QStringLiteral("select tft.*, tsk.kod AS nev_kod, tsk.tulajdonsag AS nev_szoveg"),
            QStringLiteral("  from tetel_fajtak_tulajdonsag tft"),
            QStringLiteral("  LEFT JOIN tetel_tulajdonsagok tsk ON tsk.kod = tft.tulajdonsag_kod"),
            QStringLiteral("  where tft.fajta = :fajta"), QStringLiteral("  order by tft.fajta, tft.kod")};
}

bool fajtaTulajdonsagJog(platform::db::Connection& conn)
{
    return userRight(conn, UserRight::TulajdonsagModositas);
}

int tulajdonsagokAktualizalasa(platform::db::Connection& conn)
{
    // UNION drops repeated pairs: if an item's fajta1 and fajta2 both carry property 12, one row
    // is inserted. NOT EXISTS skips pairs the item already has, so a second run over unchanged
    // data adds 0. Properties are only added; those of a category the item has left stay.
    return conn
        .exec(QStringLiteral(
            "INSERT INTO tetel_tulajdonsag (tetel_kod, tulajdonsag_kod)"
            " SELECT x.tetel_kod, x.tulajdonsag_kod"
            "   FROM (SELECT t.kod AS tetel_kod, ft.tulajdonsag_kod FROM tetel t"
            "           JOIN tetel_fajtak_tulajdonsag ft ON ft.fajta = t.fajta1"
            "         UNION SELECT t.kod, ft.tulajdonsag_kod FROM tetel t"
            "           JOIN tetel_fajtak_tulajdonsag ft ON ft.fajta = t.fajta2"
            "         UNION SELECT t.kod, ft.tulajdonsag_kod FROM tetel t"
            "           JOIN tetel_fajtak_tulajdonsag ft ON ft.fajta = t.fajta3"
            "         UNION SELECT t.kod, ft.tulajdonsag_kod FROM tetel t"
            "           JOIN tetel_fajtak_tulajdonsag ft ON ft.fajta = t.fajta4"
            "         UNION SELECT t.kod, ft.tulajdonsag_kod FROM tetel t"
            "           JOIN tetel_fajtak_tulajdonsag ft ON ft.fajta = t.fajta5"
            "         UNION SELECT t.kod, ft.tulajdonsag_kod FROM tetel t"
            "           JOIN tetel_fajtak_tulajdonsag ft ON ft.fajta = t.fajta6) x"
            "  WHERE NOT EXISTS (SELECT 1 FROM tetel_tulajdonsag tt"
            "                     WHERE tt.tetel_kod = x.tetel_kod AND tt.tulajdonsag_kod = x.tulajdonsag_kod)"
            "  GROUP BY x.tetel_kod, x.tulajdonsag_kod"))
        .affectedRows();
}

} // namespace items
