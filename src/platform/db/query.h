#pragma once

#include <utility>

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace platform::db {

// SQL text as numbered lines (counting from 0) that handlers replace before
// an open; the statement is the lines joined by newlines.
class SqlLines {
public:
    int count() const { return int(m_lines.size()); }
    QString line(int n) const { return m_lines.value(n); }
    // Replaces line n; n == count() appends. Throws DbError for other n.
    void setLine(int n, const QString& text);
    void add(const QString& text) { m_lines << text; }
    void clear() { m_lines.clear(); }
    const QStringList& lines() const { return m_lines; }
    void setLines(const QStringList& lines) { m_lines = lines; }
    QString text() const { return m_lines.join(u'\n'); }
    // Splits at line breaks.
    void setText(const QString& text);

private:
    QStringList m_lines;
};

// A dataset over one SQL statement on a Connection.
//
// Parameters are written ":name" (or "$1", "$2", ...) in the text and always
// sent bound; an unset parameter is NULL. Changes of the SQL lines and of the
// parameters take effect at the next open() or refresh().
//
// Posting writes the update table (setUpdateTable) by its key fields
// (setKeyFields; the table's primary key when none are given). Only the
// fields that come from that table are written: an insert sends the fields
// the caller has set and reads back every field of the table (keys from
// sequences, server defaults, trigger changes); an update sends only the
// changed fields and finds the record by the old key values; a delete finds
// it by key. Identifiers come from code only and are checked and quoted.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(Connection* conn = nullptr, QObject* parent = nullptr);
    QString className() const override { return QStringLiteral("Query"); }

    SqlLines& sql() { return m_sql; }
    const SqlLines& sql() const { return m_sql; }

    void setParam(const QString& name, const QVariant& value) { m_named.insert(name.toLower(), value); }
    void setParam(int number, const QVariant& value) { m_numbered.insert(number, value); }
    QVariant param(const QString& name) const { return m_named.value(name.toLower()); }
    QVariant param(int number) const { return m_numbered.value(number); }
    void clearParams() { m_named.clear(); m_numbered.clear(); }
    // The named parameters of the SQL text in order of first use (lower
    // case), whether set or not.
    QStringList paramNames() const;
    // Takes over every parameter value of `other` (the values only; the SQL
    // stays). Values set here before are dropped.
    void assignParams(const Query& other);

    // Safe pieces for an SQL line: "ORDER BY <field> ASC|DESC" for a field
    // of the (open or once opened) dataset, throwing DbError for any other
    // name; and "LIMIT n OFFSET m" (DbError for negative numbers).
    QString orderByLine(const QString& fieldName, bool ascending = true) const;
    static QString limitLine(qint64 limit, qint64 offset = 0);

    void setUpdateTable(const QString& table) { m_updateTable = table; invalidateWrites(); }
    const QString& updateTable() const { return m_updateTable; }
    void setKeyFields(const QStringList& fields) { m_keyFields = fields; invalidateWrites(); }
    const QStringList& keyFields() const { return m_keyFields; }

    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }
    bool canModify() const override { return !m_readOnly; }

    // The statement and its values as the next open would send them.
    QString boundSql(QVariantList* values = nullptr) const;

    // Runs the SQL as a command without opening (INSERT/UPDATE/... lines);
    // returns the rows affected.
    int execSql();

    // While a batch is set, an insert this dataset posts is not sent: its
    // statement (the text and values post() would send) is added to the
    // batch, for the caller to run with Connection::execPreparedBatch. The
    // posted record then holds the values it was given only, none from the
    // server (no key, no default). nullptr sends inserts again. `answer`
    // is what each statement of the batch asks back: the written row, or
    // only its key columns for a caller that reads nothing else of it.
    enum class BatchAnswer { Row, Keys };
    void setInsertBatch(std::vector<BatchStatement>* batch, BatchAnswer answer = BatchAnswer::Row)
    {
        m_insertBatch = batch;
        m_batchAnswer = answer;
    }

    // Its read is kept prepared for the session once met again, as the
    // statements of the daily work are, instead of being planned anew at
    // every open: for a read of a small code table, or one that reads no
    // rows (a writer's "limit 0"), whose plan cannot go stale as tables grow.
    void setKeepPlan(bool on) { m_keepPlan = on; }

    // The next open takes `r` as the answer of its read instead of sending
    // the read: a read the caller sent along with others in one batch, or
    // the columns of a writer's empty read kept for the session.
    void setPrefetched(Result r)
    {
        m_prefetched = std::move(r);
        m_hasPrefetched = true;
    }

protected:
    void openData() override;
    void writeInsert(std::vector<QVariant>& values, const std::vector<bool>& assigned) override;
    void writeEdit(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                   const std::vector<bool>& changed) override;
    void writeDelete(const std::vector<QVariant>& values) override;
    std::vector<int> keyFieldIndexes() override;
    QString originOf(const Field& field) const override;

private:
    using Columns = std::vector<std::pair<int, QString>>; // field index, quoted column
    // What the writes of the update table need, built once per structure.
    struct WritePlan {
        bool ready = false;
        Columns table;          // data fields of the update table
        Columns keys;           // key fields
        QByteArray returning;   // " RETURNING c1, c2, ..."
        QByteArray returningKeys; // " RETURNING k1, ...": the key columns only
        std::vector<int> resultColumn; // per data field: column of the RETURNING row
        std::vector<std::pair<int, int>> scales; // field index, scale of its numeric(p, s) column
        QHash<int, QByteArray> casts; // field index -> "::type" its bound text takes (textCasts)
        QHash<QByteArray, QByteArray> insertSql, updateSql, deleteSql; // by field mask
    };
    Connection& conn() const;
    const TableMeta& tableMeta();
    WritePlan& plan();
    const Columns& keyColumns();
    void roundToScales(std::vector<QVariant>& values) const;
    void invalidateWrites() { m_plan = WritePlan{}; }
    // The text with its named parameters numbered, worked out once per SQL
    // text: a dataset opened again and again (a writer per document) does
    // not scan its statement at every open.
    struct BoundText {
        QStringList lines; // the SQL lines it was made from
        QString text;
        QStringList names;
        int textMax = 0;
        bool made = false;
    };
    const BoundText& boundText() const;

    SqlLines m_sql;
    mutable BoundText m_bound;
    QHash<QString, QVariant> m_named;
    QHash<int, QVariant> m_numbered;
    QString m_updateTable;
    QStringList m_keyFields;
    bool m_readOnly = false;
    WritePlan m_plan;
    std::vector<std::pair<unsigned, int>> m_structureKey; // origin of each data field
    std::vector<BatchStatement>* m_insertBatch = nullptr;
    BatchAnswer m_batchAnswer = BatchAnswer::Row;
    bool m_keepPlan = false;
    Result m_prefetched;
    bool m_hasPrefetched = false;
};

// A query that only reads: edit, insert and delete raise DbError.
class ReadOnlyQuery : public Query {
    Q_OBJECT
public:
    explicit ReadOnlyQuery(Connection* conn = nullptr, QObject* parent = nullptr)
        : Query(conn, parent)
    {
        setReadOnly(true);
    }
    QString className() const override { return QStringLiteral("ReadOnlyQuery"); }
};

} // namespace platform::db
