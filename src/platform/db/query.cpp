#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace platform::db {

void SqlLines::setLine(int n, const QString& text)
{
    if (n == count()) {
        m_lines << text;
        return;
    }
    if (n < 0 || n > count())
        throw DbError(QString(), QStringLiteral("SQL line %1 does not exist (%2 lines)").arg(n).arg(count()));
    m_lines[n] = text;
}

void SqlLines::setText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = t.split(u'\n');
}

Query::Query(Connection* conn, QObject* parent)
    : Dataset(parent)
{
    setConnection(conn);
}

Connection& Query::conn() const
{
    if (!connection()) throw DbError(QString(), name() + QStringLiteral(": no connection"));
    return *connection();
}

QString Query::boundSql(QVariantList* values) const
{
    QStringList names;
    int textMax = 0;
    const QString text = bindNamedParameters(m_sql.text(), names, &textMax);
    if (values) {
        values->clear();
        // Named parameters are numbered after the highest $n of the text.
        for (int i = 1; i <= textMax; ++i) values->append(m_numbered.value(i));
        for (const QString& n : names) values->append(m_named.value(n));
    }
    return text;
}

void Query::openData()
{
    m_tableInfo = {};
    QVariantList values;
    const QString text = boundSql(&values);
    const Result r = conn().exec(text, values);
    std::vector<FieldDef> defs;
    defs.reserve(size_t(r.columnCount()));
    for (int c = 0; c < r.columnCount(); ++c)
        defs.push_back({r.columnName(c), r.columnType(c), QString(), r.columnTable(c), r.columnTableColumn(c)});
    setStructure(defs);
    setSourceRows(r);
}

int Query::execSql()
{
    QVariantList values;
    const QString text = boundSql(&values);
    return conn().exec(text, values).affectedRows();
}

const Query::TableInfo& Query::tableInfo()
{
    if (m_tableInfo.oid) return m_tableInfo;
    if (m_updateTable.isEmpty()) throw DbError(connectionName(), name() + QStringLiteral(": no update table"));
    const Result r = conn().exec(QStringLiteral(
        "SELECT c.oid, a.attnum, a.attname, coalesce(a.attnum = ANY(i.indkey), false) "
        "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
        "WHERE c.oid = $1::regclass ORDER BY a.attnum"),
        {quoteIdentifier(m_updateTable)});
    TableInfo info;
    for (int i = 0; i < r.rowCount(); ++i) {
        info.oid = unsigned(r.asInteger(i, 0));
        info.columns.insert(int(r.asInteger(i, 1)), r.asString(i, 2));
        if (r.asBool(i, 3)) info.primaryKey << r.asString(i, 2);
    }
    m_tableInfo = info;
    return m_tableInfo;
}

std::vector<std::pair<int, QString>> Query::tableFields()
{
    const TableInfo& info = tableInfo();
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < dataFieldCount(); ++i) {
        const Field& f = field(i);
        if (f.originTable() == info.oid && info.columns.contains(f.originColumn()))
            out.emplace_back(i, info.columns.value(f.originColumn()));
    }
    if (out.empty())
        throw DbError(connectionName(), name() + QStringLiteral(": no field of the query comes from table %1").arg(m_updateTable));
    return out;
}

std::vector<std::pair<int, QString>> Query::keyColumns()
{
    const QStringList keys = m_keyFields.isEmpty() ? tableInfo().primaryKey : m_keyFields;
    if (keys.isEmpty()) throw DbError(connectionName(), name() + QStringLiteral(": no key fields for table %1").arg(m_updateTable));
    const auto cols = tableFields();
    std::vector<std::pair<int, QString>> out;
    for (const QString& k : keys) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const auto& c) {
            return c.second.compare(k, Qt::CaseInsensitive) == 0 || field(c.first).name().compare(k, Qt::CaseInsensitive) == 0;
        });
        if (it == cols.end())
            throw DbError(connectionName(), name() + QStringLiteral(": key field %1 is not a field of table %2").arg(k, m_updateTable));
        out.push_back(*it);
    }
    return out;
}

void Query::readBack(const Result& r, const std::vector<std::pair<int, QString>>& cols, std::vector<QVariant>& values)
{
    if (r.rowCount() < 1) return;
    for (int c = 0; c < int(cols.size()); ++c) values[size_t(cols[size_t(c)].first)] = r.value(0, c);
}

namespace {
QString returningList(const std::vector<std::pair<int, QString>>& cols)
{
    QStringList out;
    for (const auto& c : cols) out << quoteIdentifier(c.second);
    return out.join(QStringLiteral(", "));
}
} // namespace

void Query::writeInsert(std::vector<QVariant>& values, const std::vector<bool>& assigned)
{
    const auto cols = tableFields();
    QStringList names, marks;
    QVariantList params;
    for (const auto& c : cols) {
        if (!assigned[size_t(c.first)]) continue; // the server's default applies
        names << quoteIdentifier(c.second);
        params << values[size_t(c.first)];
        marks << u'$' + QString::number(params.size());
    }
    const QString table = quoteIdentifier(m_updateTable);
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, returningList(cols))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), returningList(cols));
    readBack(conn().execPrepared(sql, params), cols, values);
}

namespace {
// "k1" = $n AND ... for the old key values; a null key cannot identify a row.
QString keyCondition(const std::vector<std::pair<int, QString>>& keys, const std::vector<QVariant>& oldValues,
                     QVariantList& params, const QString& connName, const QString& dsName)
{
    QStringList parts;
    for (const auto& k : keys) {
        const QVariant& v = oldValues[size_t(k.first)];
        if (isNullValue(v)) throw DbError(connName, dsName + QStringLiteral(": the key field %1 is empty").arg(k.second));
        params << v;
        parts << quoteIdentifier(k.second) + QStringLiteral(" = $") + QString::number(params.size());
    }
    return parts.join(QStringLiteral(" AND "));
}
} // namespace

void Query::writeEdit(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                      const std::vector<bool>& changed)
{
    const auto cols = tableFields();
    const auto keys = keyColumns();
    QStringList sets;
    QVariantList params;
    for (const auto& c : cols) {
        if (!changed[size_t(c.first)]) continue;
        params << values[size_t(c.first)];
        sets << quoteIdentifier(c.second) + QStringLiteral(" = $") + QString::number(params.size());
    }
    if (sets.isEmpty()) return; // only fields of other tables changed
    const QString where = keyCondition(keys, oldValues, params, connectionName(), name());
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                            .arg(quoteIdentifier(m_updateTable), sets.join(QStringLiteral(", ")), where, returningList(cols));
    const Result r = conn().execPrepared(sql, params);
    // A record that is gone must not look saved.
    if (r.rowCount() == 0)
        throw DbError(connectionName(), name() + QStringLiteral(": the record was not found in %1 (deleted by another user?)").arg(m_updateTable));
    readBack(r, cols, values);
}

void Query::writeDelete(const std::vector<QVariant>& values)
{
    const auto keys = keyColumns();
    QVariantList params;
    const QString where = keyCondition(keys, values, params, connectionName(), name());
    const Result r = conn().execPrepared(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(m_updateTable), where), params);
    // A record another workstation removed must not look deleted by us.
    if (r.affectedRows() == 0)
        throw DbError(connectionName(), name() + QStringLiteral(": the record was not found in %1 (deleted by another user?)").arg(m_updateTable));
}

} // namespace platform::db
