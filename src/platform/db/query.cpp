/*
 * Runs an SQL text as a dataset and writes changed records back to one table. For reading,
 * boundText() turns named parameters into numbered ones, and openData() takes structure and rows
 * from the result. For writing, plan() matches the fields to the columns of the update table by
 * their origin and keeps the statement texts that writeInsert(), writeEdit() and writeDelete()
 * build on first use. When a read brings columns from other places than before, openData()
 * invalidates the writes.
 */
#include "platform/db/query.h"

#include <algorithm>

#include "platform/db/connection.h"
#include "platform/db/plan_scopes.h"
#include "platform/db/sql_text.h"

namespace platform::db {

void SqlLines::setLine(int n, const QString& text)
{
    // The number just past the end appends, so that a text can be built line by line from 0: with
    // two lines, 2 adds a third and 3 throws.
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
    // Line ends are made uniform first, or each line of a Windows text would keep a carriage
    // return. An empty text gives one empty line.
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

// Numbering the named parameters means scanning the text, so the outcome is kept with the lines it
// was made from. The reference points into this object, and a call after the lines have changed
// overwrites what it shows.
const Query::BoundText& Query::boundText() const
{
    // Lines not changed since share their data with the kept copy, which
    // makes the comparison a pointer check.
    if (m_bound.made && m_bound.lines == m_sql.lines()) return m_bound;
    BoundText b;
    b.lines = m_sql.lines();
    b.text = bindNamedParameters(m_sql.text(), b.names, &b.textMax);
    b.made = true;
    m_bound = std::move(b);
    return m_bound;
}

QString Query::boundSql(QVariantList* values) const
{
    const BoundText& b = boundText();
    if (values) {
        // A value's place in the list is its parameter number, so every number up to the highest
        // gets an entry, even one the text skips. With $2 as the highest and the names a and b,
        // the list holds $1, $2, a, b, and a is sent as $3.
        values->clear();
        values->reserve(b.textMax + b.names.size());
        // Named parameters are numbered after the highest $n of the text.
        for (int i = 1; i <= b.textMax; ++i) values->append(m_numbered.value(i));
        for (const QString& n : b.names) values->append(m_named.value(n));
    }
    return b.text;
}

QStringList Query::paramNames() const { return boundText().names; }

void Query::assignParams(const Query& other)
{
    // Values only, the SQL stays as it is. A name this text does not use does no harm, because
    // boundSql() picks values by the names it finds.
    m_named = other.m_named;
    m_numbered = other.m_numbered;
}

QString Query::orderByLine(const QString& fieldName, bool ascending) const
{
    const Field& f = fieldByName(fieldName); // only a field of this dataset
    if (f.isCalculated()) throw DbError(connectionName(), name() + QStringLiteral(": cannot order by calculated field %1").arg(fieldName));
    // The name is the server's own column name; quoting it whole keeps it one
    // identifier whatever it contains.
    QString quoted = f.name();
    // A field named a"b comes out as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return QStringLiteral("ORDER BY \"%1\" %2").arg(quoted, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

QString Query::limitLine(qint64 limit, qint64 offset)
{
    // A limit of 0 is accepted and reads no rows. limitLine(50, 100) gives LIMIT 50 OFFSET 100,
    // and limitLine(50, 0) just LIMIT 50.
    if (limit < 0 || offset < 0)
        throw DbError(QString(), QStringLiteral("LIMIT %1 OFFSET %2 is not a valid row range").arg(limit).arg(offset));
    return offset > 0 ? QStringLiteral("LIMIT %1 OFFSET %2").arg(limit).arg(offset) : QStringLiteral("LIMIT %1").arg(limit);
}

void Query::openData()
{
    QVariantList values;
    const QString text = boundSql(&values);
    const Result r = [&] {
        // A result fetched beforehand serves one open only: the flag is cleared and the result
        // moved out, so that the next open asks the server again.
        if (m_hasPrefetched) {
            m_hasPrefetched = false;
            return std::exchange(m_prefetched, Result());
        }
        if (m_keepPlan) return conn().exec(text, values);
        // Has to live until exec() returns, as the scope holds only while the object exists.
        const FreshPlans fresh;
        return conn().exec(text, values);
    }();
    std::vector<FieldDef> defs;
    const int n = r.columnCount();
    defs.reserve(size_t(n));
    std::vector<std::pair<unsigned, int>> key;
    key.reserve(size_t(n));
    for (int c = 0; c < n; ++c) {
        FieldDef d{r.columnName(c), r.columnType(c), QString(), r.columnTable(c), r.columnTableColumn(c)};
        d.size = r.columnTextLimit(c);
        // Only the origin of each column counts, in order. A changed condition in the WHERE leaves
        // this key equal, and the statements built for writing are kept.
        key.emplace_back(d.table, d.tableColumn);
        defs.push_back(std::move(d));
    }
    setStructure(defs);
    setSourceRows(r);
    // The writes stay valid while the columns come from the same places.
    if (key != m_structureKey) {
        m_structureKey = std::move(key);
        invalidateWrites();
    }
}

int Query::execSql()
{
    QVariantList values;
    const QString text = boundSql(&values);
    // Planned with its values, like the reads in openData() that do not ask to keep their plan.
    const FreshPlans fresh;
    return conn().exec(text, values).affectedRows();
}

const TableMeta& Query::tableMeta()
{
    if (m_updateTable.isEmpty()) throw DbError(connectionName(), name() + QStringLiteral(": no update table"));
    return conn().tableMeta(m_updateTable);
}

QString Query::originOf(const Field& field) const
{
    // A computed column has no origin table. That case, a missing connection and a failed lookup
    // all give an empty name, so that callers need not handle an error.
    if (!connection() || !field.originTable()) return {};
    try {
        return connection()->columnOrigin(field.originTable(), field.originColumn());
    } catch (const DbError&) {
        return {};
    }
}

// Built at the first write and reused until it is invalidated. The work goes into a local plan
// that replaces the member only when complete, so that an exception halfway leaves no partial plan
// marked ready.
Query::WritePlan& Query::plan()
{
    if (m_plan.ready) return m_plan;
    const TableMeta* meta = &tableMeta();
    // A column of the table that the session's description lacks was added
    // since (by another session): the description is read again, so that the
    // column is written and read back as the others are.
    for (int i = 0; i < dataFieldCount(); ++i) {
        const Field& f = field(i);
        if (f.originTable() == meta->oid && !meta->columns.contains(f.originColumn())) {
            // Read again once at most; a column still unknown afterwards is passed over by the
            // loop below. The pointer is fetched anew because the description it pointed to has
            // been given up.
            conn().forgetTableMeta(m_updateTable);
            meta = &tableMeta();
            break;
        }
    }
    const TableMeta& info = *meta;
    WritePlan p;
    QByteArray returning = " RETURNING ";
    // Maps each data field to its position in the RETURNING list, -1 for a field that does not
    // come back. If the second of three fields belongs to a joined table, the entries are 0, -1,
    // 1.
    p.resultColumn.assign(size_t(dataFieldCount()), -1);
    for (int i = 0; i < dataFieldCount(); ++i) {
        const Field& f = field(i);
        // Fields of joined tables and computed columns can be read but are left out of every
        // write.
        if (f.originTable() != info.oid) continue;
        const auto col = info.columns.constFind(f.originColumn());
        if (col == info.columns.constEnd()) continue;
        const QString quoted = quoteIdentifier(*col);
        if (!p.table.empty()) returning += ", ";
        returning += quoted.toUtf8();
        p.resultColumn[size_t(i)] = int(p.table.size());
        p.table.emplace_back(i, quoted);
        const auto scale = info.scales.constFind(f.originColumn());
        if (scale != info.scales.constEnd()) p.scales.emplace_back(i, *scale);
        const auto cast = info.textCasts.constFind(f.originColumn());
        if (cast != info.textCasts.constEnd()) p.casts.insert(i, "::" + cast->toUtf8());
    }
    if (p.table.empty())
        throw DbError(connectionName(), name() + QStringLiteral(": no field of the query comes from table %1").arg(m_updateTable));
    p.returning = returning;
    // Key fields set on the query take precedence over the table's primary key.
    const QStringList keys = m_keyFields.isEmpty() ? info.primaryKey : m_keyFields;
    for (const QString& k : keys) {
        const QString quotedKey = quoteIdentifier(k);
        // A key may be given by its column name or by the field's name in the query, in any case:
        // for "id AS doc_id" both id and doc_id match. The SQL uses the column name either way.
        auto it = std::find_if(p.table.begin(), p.table.end(), [&](const auto& c) {
            return c.second.compare(quotedKey, Qt::CaseInsensitive) == 0 || field(c.first).name().compare(k, Qt::CaseInsensitive) == 0;
        });
        if (it == p.table.end())
            throw DbError(connectionName(), name() + QStringLiteral(": key field %1 is not a field of table %2").arg(k, m_updateTable));
        p.keys.push_back(*it);
        p.returningKeys += (p.returningKeys.isEmpty() ? " RETURNING " : ", ") + it->second.toUtf8();
    }
    p.ready = true;
    m_plan = std::move(p);
    return m_plan;
}

const Query::Columns& Query::keyColumns()
{
    const WritePlan& p = plan();
    // Checked here and not in plan(), because an insert needs no key: a table without one can
    // still be added to, but not edited or deleted from.
    if (p.keys.empty()) throw DbError(connectionName(), name() + QStringLiteral(": no key fields for table %1").arg(m_updateTable));
    return p.keys;
}

// Gives the complete key or an empty list, never part of a key, since part of one could fit
// several records. Without an update table the key fields are looked up by name among the data
// fields.
std::vector<int> Query::keyFieldIndexes()
{
    std::vector<int> out;
    if (m_updateTable.isEmpty()) {
        for (const QString& k : m_keyFields) {
            const Field* f = findField(k);
            if (!f || f->index() < 0) return {};
            out.push_back(f->index());
        }
        return out;
    }
    try {
        for (const auto& k : keyColumns()) out.push_back(k.first);
    } catch (const DbError&) {
        return {};
    }
    return out;
}

namespace {

// One character for each column in `cols`, '1' where its field is flagged: with three columns, the
// first and third flagged, "101". The writes use it to find the text made for the same set of
// columns.
QByteArray maskOf(const std::vector<bool>& flags, const std::vector<std::pair<int, QString>>& cols)
{
    QByteArray m(qsizetype(cols.size()), '0');
    for (size_t c = 0; c < cols.size(); ++c)
        if (flags[size_t(cols[c].first)]) m[qsizetype(c)] = '1';
    return m;
}

// "k1" = $n AND ... for the old key values; a null key cannot identify a row.
void keyValues(const std::vector<std::pair<int, QString>>& keys, const std::vector<QVariant>& oldValues,
               QVariantList& params, const QString& connName, const QString& dsName)
{
    for (const auto& k : keys) {
        const QVariant& v = oldValues[size_t(k.first)];
        if (isNullValue(v)) throw DbError(connName, dsName + QStringLiteral(": the key field %1 is empty").arg(k.second));
        params << v;
    }
}

QByteArray keyCondition(const std::vector<std::pair<int, QString>>& keys, int firstNumber)
{
    // Two keys and a first number of 3 give "k1" = $3 AND "k2" = $4. The order is that of
    // keyValues(), so that each number meets its value.
    QByteArray out;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) out += " AND ";
        out += keys[i].second.toUtf8() + " = $" + QByteArray::number(firstNumber + int(i));
    }
    return out;
}

} // namespace

// Money at rest: a value goes to its numeric(p, s) column rounded to s
// decimals halves to the even neighbour, the program's rounding; the server
// would round the halves away from zero. The record keeps the rounded value.
void Query::roundToScales(std::vector<QVariant>& values) const
{
    // Reads the scales from m_plan, so plan() must have run before. At scale 2, 0.125 becomes 0.12
    // and 0.135 becomes 0.14.
    for (const auto& [index, scale] : m_plan.scales) {
        QVariant& v = values[size_t(index)];
        // Nulls and values of other types have nothing to round.
        if (v.typeId() != qMetaTypeId<Decimal>()) continue;
        const Decimal d = v.value<Decimal>();
        const Decimal r = d.rounded(scale, RoundingMode::HalfEven);
        if (r != d) v = QVariant::fromValue(r);
    }
}

void Query::writeInsert(std::vector<QVariant>& values, const std::vector<bool>& assigned)
{
    WritePlan& p = plan();
    roundToScales(values);
    // A batch that asks back only keys has texts of its own, kept apart.
    const bool keysOnly = m_insertBatch && m_batchAnswer == BatchAnswer::Keys && !p.keys.empty();
    const QByteArray& returning = keysOnly ? p.returningKeys : p.returning;
    QByteArray mask = maskOf(assigned, p.table);
    if (keysOnly) mask += 'k';
    QVariantList params;
    params.reserve(qsizetype(p.table.size()));
    // Goes through the columns in the same order as the loop that writes the names and marks, also
    // when the text comes from the cache, so that $1 is the first assigned column.
    for (const auto& c : p.table)
        if (assigned[size_t(c.first)]) params << values[size_t(c.first)]; // unassigned: the server's default
    auto sql = p.insertSql.constFind(mask);
    if (sql == p.insertSql.constEnd()) {
        const QByteArray table = quoteIdentifier(m_updateTable).toUtf8();
        QByteArray text;
        // SQL does not allow an empty column list, so a record with nothing assigned needs this
        // form.
        if (params.isEmpty()) {
            text = "INSERT INTO " + table + " DEFAULT VALUES" + returning;
        } else {
            QByteArray names, marks;
            int n = 0;
            for (const auto& c : p.table) {
                if (!assigned[size_t(c.first)]) continue;
                if (n) { names += ", "; marks += ", "; }
                names += c.second.toUtf8();
                marks += '$' + QByteArray::number(++n) + p.casts.value(c.first);
            }
            text = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")" + returning;
        }
        sql = p.insertSql.insert(mask, text);
    }
    // In a batch the statement is only collected. Nothing is sent here, so no returned row is set
    // either.
    if (m_insertBatch) {
        m_insertBatch->push_back({*sql, params});
        return;
    }
    // Keys from sequences, defaults and trigger changes come back; they are
    // converted only when read.
    setReturnedRow(conn().execPrepared(*sql, params), p.resultColumn);
}

void Query::writeEdit(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                      const std::vector<bool>& changed)
{
    WritePlan& p = plan();
    const Columns& keys = keyColumns();
    const QByteArray mask = maskOf(changed, p.table);
    if (!mask.contains('1')) return; // only fields of other tables changed
    roundToScales(values);
    // New values come first, then the old key values: with two changed columns and one key, SET
    // takes $1 and $2 and WHERE takes $3. The old values are what finds the row when the key
    // itself was edited.
    QVariantList params;
    for (const auto& c : p.table)
        if (changed[size_t(c.first)]) params << values[size_t(c.first)];
    const int sets = int(params.size());
    keyValues(keys, oldValues, params, connectionName(), name());
    // The changed columns alone identify the text, because the table and its keys are fixed within
    // one plan.
    auto sql = p.updateSql.constFind(mask);
    if (sql == p.updateSql.constEnd()) {
        QByteArray assignments;
        int n = 0;
        for (const auto& c : p.table) {
            if (!changed[size_t(c.first)]) continue;
            if (n) assignments += ", ";
            assignments += c.second.toUtf8() + " = $" + QByteArray::number(++n) + p.casts.value(c.first);
        }
        const QByteArray text = "UPDATE " + quoteIdentifier(m_updateTable).toUtf8() + " SET " + assignments + " WHERE "
            + keyCondition(keys, sets + 1) + p.returning;
        sql = p.updateSql.insert(mask, text);
    }
    // RETURNING gives a row for each one updated, so an empty result means that no row had this
    // key.
    const Result r = conn().execPrepared(*sql, params);
    // A record that is gone must not look saved.
    if (r.rowCount() == 0)
        throw DbError(connectionName(), name() + QStringLiteral(": the record was not found in %1 (deleted by another user?)").arg(m_updateTable));
    setReturnedRow(r, p.resultColumn);
}

void Query::writeDelete(const std::vector<QVariant>& values)
{
    WritePlan& p = plan();
    const Columns& keys = keyColumns();
    QVariantList params;
    keyValues(keys, values, params, connectionName(), name());
    // The text depends only on the table and its keys, so a plan needs a single entry.
    auto sql = p.deleteSql.constFind(QByteArray());
    if (sql == p.deleteSql.constEnd())
        sql = p.deleteSql.insert(QByteArray(), "DELETE FROM " + quoteIdentifier(m_updateTable).toUtf8() + " WHERE " + keyCondition(keys, 1));
    // This statement has no RETURNING, so the number of affected rows tells whether the record was
    // there.
    const Result r = conn().execPrepared(*sql, params);
    // A record another workstation removed must not look deleted by us.
    if (r.affectedRows() == 0)
        throw DbError(connectionName(), name() + QStringLiteral(": the record was not found in %1 (deleted by another user?)").arg(m_updateTable));
}

} // namespace platform::db
