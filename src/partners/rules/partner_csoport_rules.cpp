/*
 * Holds the database side of the partner group windows: rights, the item-price tab's statement and
 * filters, price rules, and single item-price lines. The functions keep no state of their own;
 * they work on the connection or query passed in and take the logged user from
 * IniFunct::MainTable. Pasting rules and applying a template both go through RuleCount,
 * RequireRight and then copyRules inside a transaction. The item-price tab needs ItemTabSql loaded
 * into the query first, since ApplyItemTabFilter rewrites lines of it by index.
 */
#include "partners/rules/partner_csoport_rules.h"

#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

using platform::Decimal;
using platform::db::Connection;
using platform::db::Result;

namespace partners::csoport {

namespace {

const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");

// The eight values a rule carries from one owner to another.
const QString kRuleColumns = QStringLiteral("egysegar, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6, szorzo");

// Inserts the rules of `from` (in `source`) after those of `to` (in
// `target`), one row at a time in key order, so that the new keys keep the
// order of the old ones and a failing row stops the caller's transaction.
int copyRules(Connection& conn, const QString& source, int from, const QString& target, int to)
{
    // The rows are read before the first insert, so copying an owner's rules onto itself ends: 3
    // rules become 6, and the new ones are not read again.
    const Result rows = conn.exec(QStringLiteral("SELECT ") + kRuleColumns + QStringLiteral(" FROM ")
                                      + platform::db::quoteIdentifier(source)
                                      + QStringLiteral(" WHERE partner_csoport_kod = $1 ORDER BY kod"),
                                  {from});
    // $1 is the new owner, $2 to $9 are the eight values of kRuleColumns and $10 is the user. The
    // key kod is not in the list, so the table has to supply it. A column added to kRuleColumns
    // also needs a new placeholder here and a higher limit in the loop below.
    const QString insert = QStringLiteral("INSERT INTO ") + platform::db::quoteIdentifier(target)
                           + QStringLiteral(" (partner_csoport_kod, ") + kRuleColumns
                           + QStringLiteral(", c_userid, c_date, c_time)"
                                            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, current_date,"
                                            " localtime(0))");
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values{to};
        for (int c = 0; c < 8; ++c) values << rows.value(r, c);
        values << IniFunct::MainTable.UserId;
        conn.exec(insert, values);
    }
    return rows.rowCount();
}

} // namespace

QDate CampaignDay()
{
    // The date of the computer the program runs on, unlike current_date in copyRules, which is the
    // server's.
    return QDate::currentDate();
}

bool HasRight(Connection& conn, Jog jog)
{
    // Any value of Jog other than Insert and Edit ends up at the delete column, so a new kind of
    // right needs its own branch here.
    const QString column = jog == Jog::Insert ? QStringLiteral("torzs_jog_partnercsop_i")
                           : jog == Jog::Edit ? QStringLiteral("torzs_jog_partnercsop_e")
                                              : QStringLiteral("torzs_jog_partnercsop_d");
    const Result r = conn.exec(QStringLiteral("SELECT ") + platform::db::quoteIdentifier(column)
                                   + QStringLiteral(" FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                               {IniFunct::MainTable.UserId});
    // The right must be exactly 1 in the user's first _setup row by kod. No row, a null or any
    // other number counts as no right.
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

void RequireRight(Connection& conn, Jog jog)
{
    if (!HasRight(conn, jog)) throw platform::UserError(kNoRight);
}

QString GroupFilterLine(const QString& nev, QVariantMap& params)
{
    if (nev.isEmpty()) return QStringLiteral("     WHERE (kod >= 0)");
    // Upper case on both sides makes the search ignore case: "ab" is bound as "AB%" and finds
    // "Abc". The caller has to pass params on to its query, since the returned line refers to
    // :nev_szuro. With an empty name nothing is added to it.
    params.insert(QStringLiteral("nev_szuro"), platform::db::likePattern(nev.toUpper()) + u'%');
    return QStringLiteral("     WHERE Upper(lang_0000040e) like :nev_szuro");
}

QStringList ItemTabSql()
{
    // The item's name comes with each line, in the same statement.
    return {QStringLiteral("select partner_csoport_tetel.*,"),
            QStringLiteral("     k.datum1, k.datum2, k.nev as kampany,"),
            QStringLiteral("     CAST(t.lang_0000040e||' | '||t.sor2||' | '||t.sor3 AS varchar(250)) as nev"),
            QStringLiteral("  from partner_csoport_tetel"),
            QStringLiteral("  LEFT JOIN partner_csoport_tetel_kampany k ON k.kod = partner_csoport_tetel.kampany_kod"),
            QStringLiteral("  LEFT JOIN tetel t ON t.kod = partner_csoport_tetel.tetel_kod"
                           " where partner_csoport_tetel.partner_csoport_kod = :kod"),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("  order by partner_csoport_tetel.kod")};
}

int ItemCodeFilterValue(const QString& text)
{
    bool ok = false;
    // Spaces around the number are accepted, so " 42 " gives 42, while "4a" and a number too large
    // for int both give 0.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void ApplyItemTabFilter(platform::db::Query& query, const ItemTabFilter& filter)
{
    auto& sql = query.sql();
    if (filter.text.isEmpty()) {
        sql.setLine(6, QString());
    } else if (filter.mode == ItemFilterMode::Kod) {
        sql.setLine(6, QStringLiteral("   AND (partner_csoport_tetel.tetel_kod = :tetel_szuro_kod)"));
        query.setParam(QStringLiteral("tetel_szuro_kod"), ItemCodeFilterValue(filter.text));
    } else {
        // The text may stand anywhere in one of four name fields. The tab's nev column is put
        // together from three of them, so a line found through sor4 can show a name without the
        // typed text.
        sql.setLine(6, QStringLiteral("   AND partner_csoport_tetel.tetel_kod in (SELECT kod FROM tetel WHERE"
                                      " (Upper(tetel.lang_0000040e) LIKE :tetel_szuro) OR (Upper(tetel.sor2) LIKE"
                                      " :tetel_szuro) OR (Upper(tetel.sor3) LIKE :tetel_szuro) OR"
                                      " (Upper(tetel.sor4) LIKE :tetel_szuro))"));
        query.setParam(QStringLiteral("tetel_szuro"),
                       u'%' + platform::db::likePattern(filter.text.toUpper()) + u'%');
    }
    if (filter.kampanyKod != 0) {
        sql.setLine(7, QStringLiteral("   AND (partner_csoport_tetel.kampany_kod = :kampany_szuro)"));
        query.setParam(QStringLiteral("kampany_szuro"), filter.kampanyKod);
    } else {
        sql.setLine(7, QString());
    }
    if (filter.inaktivakElrejtese) {
        // Null dates are open ends, as pricing reads them; a line whose
        // campaign row is missing is always valid.
        sql.setLine(8, QStringLiteral("   AND (k.datum1 <= CAST(:ma AS date) OR k.datum1 IS NULL)"));
        // Both ends count as valid days: a campaign from the 1st to the 5th still shows on the 5th
        // and is hidden on the 6th. The line uses the alias k from ItemTabSql.
        sql.setLine(9, QStringLiteral("   AND (k.datum2 >= CAST(:ma AS date) OR k.datum2 IS NULL)"));
        query.setParam(QStringLiteral("ma"), CampaignDay());
    } else {
        sql.setLine(8, QString());
        sql.setLine(9, QString());
    }
}

QString RuleTableName(RuleTable table)
{
    return table == RuleTable::Group ? QStringLiteral("partner_csoport_egysegarak")
                                     : QStringLiteral("partner_csoport_egysegarak_sablon");
}

int RuleCount(Connection& conn, RuleTable table, int ownerKod)
{
    const Result r = conn.exec(QStringLiteral("SELECT count(*) FROM ")
                                   + platform::db::quoteIdentifier(RuleTableName(table))
                                   + QStringLiteral(" WHERE partner_csoport_kod = $1"),
                               {ownerKod});
    // count(*) gives one row even for an owner without rules, so cell (0, 0) can be read without
    // checking rowCount.
    return int(r.asInteger(0, 0));
}

int PasteRules(Connection& conn, RuleTable table, int fromKod, int toKod)
{
    // An owner without rules ends the call before the right is checked, so a user without the
    // insert right gets 0 here and no refusal.
    if (RuleCount(conn, table, fromKod) == 0) return 0;
    RequireRight(conn, Jog::Insert);
    platform::db::Transaction tx(conn);
    const QString name = RuleTableName(table);
    const int n = copyRules(conn, name, fromKod, name, toKod);
    // Reached only when every row went in; an exception from copyRules leaves the function before
    // the commit.
    tx.commit();
    return n;
}

void ApplyTemplate(Connection& conn, int csoportKod, int sablonKod)
{
    // Nothing changes unless every step is allowed: a user without the
    // insert right is never left with a group stripped of its rules.
    if (RuleCount(conn, RuleTable::Group, csoportKod) > 0) RequireRight(conn, Jog::Delete);
    // A template without rules asks for no insert right; applying it just empties the group, for
    // which the delete right checked above is enough.
    if (RuleCount(conn, RuleTable::Template, sablonKod) > 0) RequireRight(conn, Jog::Insert);
    platform::db::Transaction tx(conn);
    // The delete has to come before the copy, because copyRules adds the new rows under the same
    // group key and a later delete would take them too. PasteRules does not fit here: it copies
    // within one table and opens its own transaction.
    conn.exec(QStringLiteral("DELETE FROM partner_csoport_egysegarak WHERE partner_csoport_kod = $1"), {csoportKod});
    copyRules(conn, RuleTableName(RuleTable::Template), sablonKod, RuleTableName(RuleTable::Group), csoportKod);
    tx.commit();
}

Decimal NetFromGross(const Decimal& gross, const Decimal& rate, int scale)
{
    // The rate is a percentage, 27 and not 0.27. A gross price of 1270 at 27 gives 127000 / 127 =
    // 1000; a gross price of 100 gives 78.74015..., which becomes 78.7402 at scale 4. Rounding is
    // left to the end, so the division is the one place where digits are lost. A rate of -100
    // would make the divisor zero.
    return (gross * Decimal(100) / (Decimal(100) + rate)).rounded(scale, platform::RoundingMode::HalfUp);
}

void DeleteItemPriceLine(Connection& conn, int kod)
{
    // Checks the right itself, unlike WriteItemPriceLine. The line is found by its key alone, and
    // a key that does not exist deletes nothing and raises no error.
    RequireRight(conn, Jog::Delete);
    conn.exec(QStringLiteral("DELETE FROM partner_csoport_tetel WHERE kod = $1"), {kod});
}

QStringList RuleGridSql(RuleTable table)
{
    QStringList sql;
    if (table == RuleTable::Group) {
        // The six category names must stay the first six columns, because ORDER BY 1,2,3,4,5,6
        // below sorts by position. They are subselects, so a rule whose category is missing still
        // comes back, with a null name.
        sql << QStringLiteral("select (SELECT lang_0000040e FROM tetel_fajtak WHERE kod = pcse.fajta1) as fajta1_n,");
        for (int i = 2; i <= 6; ++i)
            sql << QStringLiteral("       (SELECT lang_0000040e FROM tetel_fajtak WHERE kod = pcse.fajta%1) as fajta%1_n,")
                       .arg(i);
        // The empty string is the line left for a filter. It has index 9 here: six name lines,
        // pcse.*, FROM and WHERE come before it.
        sql << QStringLiteral("       pcse.*") << QStringLiteral("  from partner_csoport_egysegarak pcse")
            << QStringLiteral("  where partner_csoport_kod = :kod") << QString()
            << QStringLiteral("  ORDER BY 1,2,3,4,5,6");
    } else {
        sql << QStringLiteral("select *") << QStringLiteral("  from partner_csoport_egysegarak_sablon")
            << QStringLiteral("  where partner_csoport_kod = :kod") << QStringLiteral("  order by kod");
    }
    return sql;
}

namespace {

// The rows (kod, nev) of a statement, in its order.
std::vector<std::pair<int, QString>> codesAndNames(Connection& conn, const QString& sql)
{
    const Result r = conn.exec(sql);
    std::vector<std::pair<int, QString>> out;
    // Columns are read by name, so a statement passed in must return them as kod and nev;
    // PriceKinds renames its column for this.
    for (int i = 0; i < r.rowCount(); ++i)
        out.emplace_back(int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("nev")));
    return out;
}

} // namespace

std::vector<std::pair<int, QString>> PriceKinds(Connection& conn)
{
    return codesAndNames(conn,
                         QStringLiteral("SELECT kod, lang_0000040e AS nev FROM egysegarak ORDER BY lang_0000040e"));
}

QStringList CategoryLevelNames(Connection& conn)
{
    const Result r = conn.exec(QStringLiteral(
        "SELECT fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, fajta5_nev, fajta6_nev FROM _setup_main LIMIT 1"));
    QStringList names;
    // The list has either six names or none, so a caller must check its size before taking a level
    // by index.
    if (r.rowCount() > 0)
        for (int i = 1; i <= 6; ++i) names << r.asString(0, QStringLiteral("fajta%1_nev").arg(i));
    return names;
}

QString CampaignName(Connection& conn, int kod)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT nev FROM partner_csoport_tetel_kampany WHERE kod = $1"), {kod});
    return r.rowCount() ? r.asString(0, QStringLiteral("nev")) : QString();
}

std::vector<std::pair<int, QString>> Campaigns(Connection& conn)
{
    return codesAndNames(conn, QStringLiteral("select kod, nev from partner_csoport_tetel_kampany order BY nev"));
}

PriceItem PriceItemOf(Connection& conn, int tetelKod)
{
    // The name is put together as in ItemTabSql; keep both alike, so that the editor and the tab
    // show the same text for an item.
    const Result r = conn.exec(QStringLiteral("SELECT CAST(lang_0000040e||' | '||sor2||' | '||sor3 AS varchar(250)) AS nev,"
                                              " afa_kulcs FROM tetel WHERE kod = $1"),
                               {tetelKod});
    PriceItem item;
    // An unknown item gives the defaults of PriceItem, an empty name and VAT code 0. A null
    // afa_kulcs also leaves the code at 0.
    if (!r.rowCount()) return item;
    item.nev = r.asString(0, QStringLiteral("nev"));
    if (!r.isNull(0, QStringLiteral("afa_kulcs"))) item.afaKulcs = int(r.asInteger(0, QStringLiteral("afa_kulcs")));
    return item;
}

ItemPriceLine ReadItemPriceLine(Connection& conn, int csoportKod, int kod)
{
    // Both keys must match, so a line that belongs to another group comes back with found false.
    const Result r = conn.exec(QStringLiteral("SELECT tetel_kod, egysegar, egysegar_brutto, mennyiseg1, mennyiseg2, kampany_kod"
                                              "  FROM partner_csoport_tetel WHERE partner_csoport_kod = $1 AND kod = $2"),
                               {csoportKod, kod});
    ItemPriceLine line;
    if (!r.rowCount()) return line;
    // A null column becomes an invalid QVariant, which keeps a missing price apart from a price of
    // 0.
    const auto decimalOrNull = [&r](const char* column) {
        const QString c = QString::fromLatin1(column);
        return r.isNull(0, c) ? QVariant() : QVariant::fromValue(r.asDecimal(0, c));
    };
    line.found = true;
    line.tetelKod = int(r.asInteger(0, QStringLiteral("tetel_kod")));
    line.egysegar = decimalOrNull("egysegar");
    line.egysegarBrutto = decimalOrNull("egysegar_brutto");
    line.mennyiseg1 = decimalOrNull("mennyiseg1");
    line.mennyiseg2 = decimalOrNull("mennyiseg2");
    line.kampanyKod = int(r.asInteger(0, QStringLiteral("kampany_kod")));
    return line;
}

int WriteItemPriceLine(Connection& conn, int csoportKod, int kod, const ItemPriceLine& line)
{
    // Key 0 means a new line. RETURNING gives its key in the same statement, so no second query is
    // needed to find it. The found flag of the line is not looked at in either branch.
    if (kod == 0) {
        const Result r = conn.exec(
            QStringLiteral("INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, egysegar_brutto,"
                           " mennyiseg1, mennyiseg2, kampany_kod) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING kod"),
            {csoportKod, line.tetelKod, line.egysegar, line.egysegarBrutto, line.mennyiseg1, line.mennyiseg2,
             line.kampanyKod});
        return int(r.asInteger(0, QStringLiteral("kod")));
    }
    // The group key in the WHERE keeps the update from touching another group's line. When no row
    // matches, nothing changes and kod is returned all the same.
    conn.exec(QStringLiteral("UPDATE partner_csoport_tetel SET tetel_kod = $1, egysegar = $2, egysegar_brutto = $3,"
                             " mennyiseg1 = $4, mennyiseg2 = $5, kampany_kod = $6"
                             " WHERE kod = $7 AND partner_csoport_kod = $8"),
              {line.tetelKod, line.egysegar, line.egysegarBrutto, line.mennyiseg1, line.mennyiseg2, line.kampanyKod, kod,
               csoportKod});
    return kod;
}

} // namespace partners::csoport
