/*
 * Builds the SQL that lists projects and runs it page by page. One where clause and one order
 * clause feed the page statement, the master window's statement and the page of codes, and the
 * count uses the same where clause, so equal filters select equal projects in each. Filter values
 * travel as numbered parameters, while column names enter the SQL as text from fixed lists. A page
 * load runs the list statement first, then collects the codes of the returned rows and fetches
 * their turnover records in one further call.
 */
#include "crm/projects/project_list.h"

#include "data/project_turnover.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace crm {

namespace {

const QStringList& sortableColumns()
{
    // Entries must be lower case, because a requested name is lowered before the comparison, and
    // must be stored columns of projektek, because the name is put behind "p." in the SQL.
    static const QStringList columns{
        QStringLiteral("kod"),          QStringLiteral("partner_kod"), QStringLiteral("helyszin"),
        QStringLiteral("leiras"),       QStringLiteral("megjegyzes"),  QStringLiteral("rogzites"),
        QStringLiteral("datum1"),       QStringLiteral("datum2"),      QStringLiteral("besorolas"),
        QStringLiteral("statusz"),      QStringLiteral("utemezes"),    QStringLiteral("kiadta"),
        QStringLiteral("ellenorzi"),    QStringLiteral("vegzi"),       QStringLiteral("bejelento"),
        QStringLiteral("hasznalatban"), QStringLiteral("forditott_adozas"), QStringLiteral("c_userid"),
        QStringLiteral("c_date"),       QStringLiteral("c_time"),      QStringLiteral("m_userid"),
        QStringLiteral("m_date"),       QStringLiteral("m_time")};
    return columns;
}

// The where clause and its parameters, numbered from $1.
QString whereClause(const ProjectFilters& f, QVariantList& params)
{
    QString where = QStringLiteral(" WHERE p.kod <> 0");
    // The placeholder number is the list's size right after the append, so the first value becomes
    // $1 and the next $2. Anything a caller adds must go behind these values, or the numbers in
    // the text no longer match.
    const auto bind = [&](const QVariant& v) {
        params << v;
        return QStringLiteral("$%1").arg(params.size());
    };
    const QString code = f.kod.trimmed();
    if (!code.isEmpty()) {
        // A code alone: the other filters do not apply; a text that is no
        // whole number finds nothing.
        bool ok = false;
        // " 42 " arrives trimmed and gives p.kod = 42; "42a" or a number beyond the int range
        // fails the conversion.
        const int kod = code.toInt(&ok);
        if (!ok) return where + QStringLiteral(" AND false");
        return where + QStringLiteral(" AND p.kod = ") + bind(kod) + QStringLiteral("::integer");
    }
    const auto code_ = [&](int value, const char* column) {
        // A 0 adds neither text nor parameter, so the numbering stays without gaps.
        if (value != 0) where += QStringLiteral(" AND p.%1 = ").arg(QLatin1String(column)) + bind(value) + QStringLiteral("::integer");
    };
    code_(f.partner, "partner_kod");
    code_(f.besorolas, "besorolas");
    code_(f.statusz, "statusz");
    code_(f.utemezes, "utemezes");
    code_(f.ellenorzi, "ellenorzi");
    if (f.pick) where += QStringLiteral(" AND p.hasznalatban = 1");
    // The escaped text gets a trailing %, so "bud" finds "Budapest" but not "Óbuda"; upper() on
    // both sides makes the case irrelevant.
    const auto like = [&](const QString& text, const char* column) {
        if (text.isEmpty()) return;
        where += QStringLiteral(" AND upper(p.%1) LIKE upper(").arg(QLatin1String(column))
                 + bind(platform::db::likePattern(text) + QLatin1Char('%')) + QStringLiteral(")");
    };
    like(f.helyszin, "helyszin");
    like(f.leiras, "leiras");
    like(f.megjegyzes, "megjegyzes");
    return where;
}

} // namespace

QString projectSelectList(const QString& nameSuffix)
{
    // arg() replaces every %1 at once, which puts the same suffix on all seven name aliases.
    // COALESCE turns the name of a missing joined row into an empty text.
    return QStringLiteral(
               "SELECT p.*, COALESCE(pa.nev, '') AS partner_str%1, COALESCE(b.lang_0000040e, '') AS besorolas_str%1,"
               " COALESCE(st.lang_0000040e, '') AS statusz_str%1, COALESCE(u.lang_0000040e, '') AS utemezes_str%1,"
               " COALESCE(mk.nev, '') AS kiadta_str%1, COALESCE(me.nev, '') AS ellenorzi_str%1,"
               " COALESCE(mv.nev, '') AS vegzi_str%1")
        .arg(nameSuffix);
}

QString projectFrom(bool withPartnerOnly)
{
    // INNER drops a project whose partner_kod has no partner row, LEFT keeps it with an empty
    // name. The table munkatars is joined three times under its own aliases, because a project
    // refers to it from three columns.
    return QStringLiteral(
               "FROM projektek p %1 JOIN partner pa ON pa.kod = p.partner_kod"
               " LEFT JOIN projekt_besorolas b ON b.kod = p.besorolas"
               " LEFT JOIN projekt_statusz st ON st.kod = p.statusz"
               " LEFT JOIN projekt_utemezes u ON u.kod = p.utemezes"
               " LEFT JOIN munkatars mk ON mk.kod = p.kiadta"
               " LEFT JOIN munkatars me ON me.kod = p.ellenorzi"
               " LEFT JOIN munkatars mv ON mv.kod = p.vegzi")
        .arg(withPartnerOnly ? QStringLiteral("INNER") : QStringLiteral("LEFT"));
}

QString projectSelect(bool withPartnerOnly)
{
    return projectSelectList() + QLatin1Char(' ') + projectFrom(withPartnerOnly);
}

QString notSortableText() { return QStringLiteral("Erre az oszlopra a lista nem rendezhető!"); }

bool isSortable(const QString& field) { return field.isEmpty() || sortableColumns().contains(field.toLower()); }

namespace {

// The order clause of a sort column from the fixed list (empty: `kod`).
QString orderClause(const QString& sortField, bool descending)
{
    // The name is concatenated into the SQL below, so it must pass this check first.
    if (!isSortable(sortField)) throw platform::UserError(notSortableText());
    const QString order = sortField.isEmpty() ? QStringLiteral("kod") : sortField.toLower();
    // Rows with equal sort values are ordered by code as well; without that, a project could turn
    // up on two pages or on none. This second key is ascending even when the main one is
    // descending.
    return QStringLiteral("ORDER BY p.") + order + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
           + (order == QLatin1String("kod") ? QString() : QStringLiteral(", p.kod"));
}

} // namespace

ProjectListStatement projectListStatement(const ProjectFilters& filters, const QString& sortField, bool descending,
                                          int limit, int offset)
{
    // Built first, so a refused column throws before any other work is done.
    const QString order = orderClause(sortField, descending);
    ProjectListStatement s;
    const QString where = whereClause(filters, s.params);
    s.sql = projectSelect(false) + where + QLatin1Char(' ') + order;
    if (limit > 0) {
        // These two go behind the filter values: with a partner filter bound as $1, the limit is
        // $2 and the offset $3. With limit 0 the offset has no effect.
        s.params << limit << offset;
        s.sql += QStringLiteral(" LIMIT $%1::integer OFFSET $%2::integer").arg(s.params.size() - 1).arg(s.params.size());
    }
    return s;
}

ProjectListStatement projectCountStatement(const ProjectFilters& filters)
{
    ProjectListStatement s;
    // The name joins can be left out, since LEFT joins drop no project from the list.
    s.sql = QStringLiteral("SELECT count(*) FROM projektek p") + whereClause(filters, s.params);
    return s;
}

ProjectMasterStatement projectMasterStatement(const ProjectFilters& filters, const QString& sortField, bool descending)
{
    const QString order = orderClause(sortField, descending);
    ProjectMasterStatement s;
    // The clause starts with a blank for direct appending; here each line brings its own indent
    // instead.
    const QString where = whereClause(filters, s.params).trimmed();
    s.lines << projectSelectList(QStringLiteral("_pre")) << QStringLiteral("  ") + projectFrom(false)
            << QStringLiteral("  ") + where << QStringLiteral("  ") + order;
    return s;
}

QList<int> projectPageCodes(platform::db::Connection& db, const ProjectFilters& filters, const QString& sortField,
                            bool descending, int limit, int offset)
{
    const QString order = orderClause(sortField, descending);
    QVariantList params;
    // The order uses the project's own columns only: no join changes the page.
    QString sql = QStringLiteral("SELECT p.kod FROM projektek p") + whereClause(filters, params) + QLatin1Char(' ') + order;
    if (limit > 0) {
        params << limit << offset;
        sql += QStringLiteral(" LIMIT $%1::integer OFFSET $%2::integer").arg(params.size() - 1).arg(params.size());
    }
    const platform::db::Result r = db.exec(sql, params);
    QList<int> out;
    for (int i = 0; i < r.rowCount(); ++i) out << int(r.asInteger(i, 0));
    return out;
}

std::map<int, TProjektForgalomInfo> projectBalancesOf(platform::db::Connection& db, const QList<int>& codes)
{
    std::map<int, TProjektForgalomInfo> out;
    if (codes.isEmpty()) return out;
    dmprojects::TurnoverSelection sel;
    sel.scope = dmprojects::TurnoverScope::Projects;
    sel.perProject = true;
    sel.projects = codes;
    // emplace keeps the first record of a code. A code for which no record comes back has no
    // entry, so a reader of the map must be ready for a missing key.
    for (auto& r : dmprojects::ProjectTurnover(db, sel)) out.emplace(r.kod, std::move(r));
    return out;
}

ProjectPage loadProjectPage(platform::db::Connection& db, const ProjectFilters& filters, const QString& sortField,
                            bool descending, int limit, int offset, bool withBalances)
{
    const ProjectListStatement s = projectListStatement(filters, sortField, descending, limit, offset);
    ProjectPage page{db.exec(s.sql, s.params), {}};
    // Without rows, or when no balances are wanted, the second read is skipped and the map stays
    // empty.
    if (!withBalances || page.rows.rowCount() == 0) return page;
    QList<int> codes;
    const int kod = page.rows.requireColumn(QStringLiteral("kod"));
    for (int i = 0; i < page.rows.rowCount(); ++i) codes << int(page.rows.asInteger(i, kod));
    page.balances = projectBalancesOf(db, codes);
    return page;
}

} // namespace crm
