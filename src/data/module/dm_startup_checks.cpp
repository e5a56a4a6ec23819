// Start-up's checks of default rows: category placeholders, the forint, the
// cash payment method and the default supplier status.

#include "data/dm.h"
#include "data/info_queries.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"

// Makes sure levels 1 to 6 of tetel_fajtak each have a placeholder row with ures = 1, and keeps
// its kod in MainTable.UresFajtaKod. StartupRepairs finds its fill-in values by that same mark:
// where a level has no marked row, its subquery yields null and the empty fajta columns stay
// empty.
void dminfo::FajtaTeszt(platform::db::Connection& conn)
{
    const QString placeholder = QStringLiteral("< üres >");
    const QString find = QStringLiteral("SELECT kod, ures FROM tetel_fajtak WHERE fajta_kod = $1 AND "
                                        "lang_0000040e = $2 ORDER BY ures DESC, kod LIMIT 1");
    // The placeholder of every level in one read, each chosen as `find`
    // chooses it; a level without one is mended below, one by one.
    const auto all = conn.exec(QStringLiteral("SELECT DISTINCT ON (fajta_kod) fajta_kod, kod, ures FROM tetel_fajtak "
                                              "WHERE fajta_kod BETWEEN 1 AND 6 AND lang_0000040e = $1 "
                                              "ORDER BY fajta_kod, ures DESC, kod"),
                               {placeholder});
    for (int level = 1; level <= 6; ++level) {
        int kod = 0;
        bool found = false, marked = false;
        for (int i = 0; i < all.rowCount() && !found; ++i)
            if (all.asInteger(i, 0) == level) {
                found = true;
                kod = int(all.asInteger(i, 1));
                marked = !all.isNull(i, 2) && all.asInteger(i, 2) == 1;
            }
        // The insert hands back no kod, so the new row is read again with `find`, which also shows
        // whether ures was already set by the table. If even that read finds nothing, the level is
        // skipped and its UresFajtaKod entry keeps its earlier value.
        if (!found) {
            conn.exec(QStringLiteral("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES ($1, $2)"),
                             {level, placeholder});
            const auto r = conn.exec(find, {level, placeholder});
            if (r.rowCount() == 0) continue;
            kod = int(r.asInteger(0, 0));
            marked = !r.isNull(0, 1) && r.asInteger(0, 1) == 1;
        }
        // Levels count from 1 and the array from 0: level 4 is stored at index 3.
        IniFunct::MainTable.UresFajtaKod[size_t(level - 1)] = kod;
        // Writes only when the mark is not there yet, so a start on already marked rows changes
        // nothing.
        if (!marked) conn.exec(QStringLiteral("UPDATE tetel_fajtak SET ures = 1 WHERE kod = $1"), {kod});
    }
}

namespace {

// The NOT EXISTS condition makes this repeatable: with a HUF row present it inserts nothing, so
// both functions that send it may run on every start.
const char kDevizaHuf[] = "INSERT INTO deviza (nev, megjegyzes) SELECT 'HUF', 'Magyar forint' "
                          "WHERE NOT EXISTS (SELECT 1 FROM deviza WHERE nev = 'HUF')";

} // namespace

void dminfo::DevizaCheckAndRebuild(platform::db::Connection& conn)
{
    conn.exec(QString::fromLatin1(kDevizaHuf));
}

void dminfo::StartupRepairs(platform::db::Connection& conn)
{
    // Statements of the program's own text without values: sent as one
    // simple query, they run in one transaction, all or none.
    QStringList script{
        QStringLiteral("UPDATE email_sablon SET sablonnev='Számla', level_targya='Számla a mellékletben' "
                       "WHERE kod = 5000 AND sablonnev=''"),
        QString::fromLatin1(kDevizaHuf)};
    // arg() replaces every %1 at once: level 4 gives SET fajta4, fajta_kod = 4 and WHERE fajta4 IS
    // null. Only null columns are filled, so categories already chosen stay. The subquery must
    // yield at most one row per level, or PostgreSQL rejects the statement and the whole script
    // with it.
    for (int level : {4, 5, 6})
        script << QStringLiteral("UPDATE partner_csoport_egysegarak SET fajta%1 = (SELECT kod FROM tetel_fajtak WHERE "
                                 "fajta_kod = %1 and ures = 1) WHERE fajta%1 IS null")
                      .arg(level);
    for (int level = 1; level <= 6; ++level)
        script << QStringLiteral("UPDATE tetel SET fajta%1 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = %1 and "
                                 "ures = 1) WHERE fajta%1 IS null")
                      .arg(level);
    // Adds the default delivery mode only when the subquery finds no kod, as in an empty table.
    script << QStringLiteral("INSERT INTO szallitasmod (lang_0000040e, alapertelmezett) (SELECT 'Saját kiszállítás', 1 "
                             "WHERE ((SELECT kod FROM szallitasmod LIMIT 1) is NULL))");
    conn.execScript(script.join(QStringLiteral(";\n")));
}

// Returns 0 when no cash method qualifies and the only row's kod when there is one. Among several,
// the row marked default wins, then the one named KÉSZPÉNZ, then the first: with kod 3 named
// KÉSZPÉNZ and kod 7 marked default, the result is 7.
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
    // The loop runs to the end, so of several matching rows the last one counts.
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
    // min() without GROUP BY returns one row even when nothing matches, holding null; the isNull
    // test is what turns that into 0.
    const auto r = conn.exec(QStringLiteral("SELECT min(kod) FROM iso_statusz WHERE engedely = 1"));
    return (r.rowCount() == 0 || r.isNull(0, 0)) ? 0 : int(r.asInteger(0, 0));
}
