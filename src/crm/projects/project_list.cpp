#include "crm/projects/project_list.h"

#include "data/project_turnover.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace crm {

namespace {

const QStringList& sortableColumns()
{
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
    const auto bind = [&](const QVariant& v) {
        params << v;
        return QStringLiteral("$%1").arg(params.size());
    };
    const QString code = f.kod.trimmed();
    if (!code.isEmpty()) {
        // A code alone: the other filters do not apply; a text that is no
        // whole number finds nothing.
        bool ok = false;
        const int kod = code.toInt(&ok);
        if (!ok) return where + QStringLiteral(" AND false");
        return where + QStringLiteral(" AND p.kod = ") + bind(kod) + QStringLiteral("::integer");
    }
    const auto code_ = [&](int value, const char* column) {
        if (value != 0) where += QStringLiteral(" AND p.%1 = ").arg(QLatin1String(column)) + bind(value) + QStringLiteral("::integer");
    };
    code_(f.partner, "partner_kod");
    code_(f.besorolas, "besorolas");
    code_(f.statusz, "statusz");
    code_(f.utemezes, "utemezes");
    code_(f.ellenorzi, "ellenorzi");
    if (f.pick) where += QStringLiteral(" AND p.hasznalatban = 1");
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

QString projectSelect(bool withPartnerOnly)
{
    return QStringLiteral(
               "SELECT p.*, COALESCE(pa.nev, '') AS partner_str, COALESCE(b.lang_0000040e, '') AS besorolas_str,"
               " COALESCE(st.lang_0000040e, '') AS statusz_str, COALESCE(u.lang_0000040e, '') AS utemezes_str,"
               " COALESCE(mk.nev, '') AS kiadta_str, COALESCE(me.nev, '') AS ellenorzi_str,"
               " COALESCE(mv.nev, '') AS vegzi_str"
               " FROM projektek p %1 JOIN partner pa ON pa.kod = p.partner_kod"
               " LEFT JOIN projekt_besorolas b ON b.kod = p.besorolas"
               " LEFT JOIN projekt_statusz st ON st.kod = p.statusz"
               " LEFT JOIN projekt_utemezes u ON u.kod = p.utemezes"
               " LEFT JOIN munkatars mk ON mk.kod = p.kiadta"
               " LEFT JOIN munkatars me ON me.kod = p.ellenorzi"
               " LEFT JOIN munkatars mv ON mv.kod = p.vegzi")
        .arg(withPartnerOnly ? QStringLiteral("INNER") : QStringLiteral("LEFT"));
}

QString notSortableText() { return QStringLiteral("Erre az oszlopra a lista nem rendezhető!"); }

bool isSortable(const QString& field) { return field.isEmpty() || sortableColumns().contains(field.toLower()); }

ProjectListStatement projectListStatement(const ProjectFilters& filters, const QString& sortField, bool descending,
                                          int limit, int offset)
{
    if (!isSortable(sortField)) throw platform::UserError(notSortableText());
    ProjectListStatement s;
    const QString where = whereClause(filters, s.params);
    const QString order = sortField.isEmpty() ? QStringLiteral("kod") : sortField.toLower();
    s.sql = projectSelect(false)
            + where + QStringLiteral(" ORDER BY p.") + order + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
            + (order == QLatin1String("kod") ? QString() : QStringLiteral(", p.kod"));
    if (limit > 0) {
        s.params << limit << offset;
        s.sql += QStringLiteral(" LIMIT $%1::integer OFFSET $%2::integer").arg(s.params.size() - 1).arg(s.params.size());
    }
    return s;
}

ProjectListStatement projectCountStatement(const ProjectFilters& filters)
{
    ProjectListStatement s;
    s.sql = QStringLiteral("SELECT count(*) FROM projektek p") + whereClause(filters, s.params);
    return s;
}

ProjectPage loadProjectPage(platform::db::Connection& db, const ProjectFilters& filters, const QString& sortField,
                            bool descending, int limit, int offset, bool withBalances)
{
    const ProjectListStatement s = projectListStatement(filters, sortField, descending, limit, offset);
    ProjectPage page{db.exec(s.sql, s.params), {}};
    if (!withBalances || page.rows.rowCount() == 0) return page;
    dmprojects::TurnoverSelection sel;
    sel.scope = dmprojects::TurnoverScope::Projects;
    sel.perProject = true;
    const int kod = page.rows.requireColumn(QStringLiteral("kod"));
    for (int i = 0; i < page.rows.rowCount(); ++i) sel.projects << int(page.rows.asInteger(i, kod));
    for (auto& r : dmprojects::ProjectTurnover(db, sel)) page.balances.emplace(r.kod, std::move(r));
    return page;
}

} // namespace crm
