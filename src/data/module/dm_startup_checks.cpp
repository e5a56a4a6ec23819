// Start-up's checks of default rows: category placeholders, the forint, the
// cash payment method and the default supplier status.

#include "data/dm.h"
#include "data/info_queries.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"

void dminfo::FajtaTeszt(platform::db::Connection& conn)
{
    const QString placeholder = QStringLiteral("< üres >");
    for (int level = 1; level <= 6; ++level) {
        const QString find = QStringLiteral("SELECT kod, ures FROM tetel_fajtak WHERE fajta_kod = $1 AND "
                                            "lang_0000040e = $2 ORDER BY ures DESC, kod LIMIT 1");
        auto r = conn.exec(find, {level, placeholder});
        if (r.rowCount() == 0) {
            conn.exec(QStringLiteral("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES ($1, $2)"),
                             {level, placeholder});
            r = conn.exec(find, {level, placeholder});
        }
        if (r.rowCount() == 0) continue;
        const int kod = int(r.asInteger(0, 0));
        IniFunct::MainTable.UresFajtaKod[size_t(level - 1)] = kod;
        if (r.isNull(0, 1) || r.asInteger(0, 1) != 1)
            conn.exec(QStringLiteral("UPDATE tetel_fajtak SET ures = 1 WHERE kod = $1"), {kod});
    }
}

void dminfo::DevizaCheckAndRebuild(platform::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO deviza (nev, megjegyzes) SELECT 'HUF', 'Magyar forint' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM deviza WHERE nev = 'HUF')"));
}

int dminfo::GetKpFizmodKod(platform::db::Connection& conn)
{
    // Every document opened asks: a series of documents reads it once.
    static const QString sql = QStringLiteral(
        "SELECT kod, upper(lang_0000040e), alapertelmezett FROM fizetesmod WHERE keszpenzes = 1 AND hatarido = 0 "
        "AND halasztott_fizetesu = 0 AND kod <> 0");
    const auto r = dmcache::seriesConstant(sql, {}, [&] { return conn.execPrepared(sql); });
    const int n = r.rowCount();
    if (n < 2) return n == 1 ? int(r.asInteger(0, 0)) : 0;
    int byDefault = -1, byName = -1;
    for (int i = 0; i < n; ++i) {
        if (!r.isNull(i, 2) && r.asInteger(i, 2) == 1) byDefault = i;
        if (r.asString(i, 1) == QStringLiteral("KÉSZPÉNZ")) byName = i;
    }
    if (byDefault >= 0) return int(r.asInteger(byDefault, 0));
    if (byName >= 0) return int(r.asInteger(byName, 0));
    return int(r.asInteger(0, 0));
}

int dminfo::GetDefaultISO_statusz(platform::db::Connection& conn)
{
    const auto r = conn.exec(QStringLiteral("SELECT min(kod) FROM iso_statusz WHERE engedely = 1"));
    return (r.rowCount() == 0 || r.isNull(0, 0)) ? 0 : int(r.asInteger(0, 0));
}
