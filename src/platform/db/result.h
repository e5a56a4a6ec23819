#pragma once

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/db/value.h"
#include "platform/decimal/decimal.h"

struct pg_result;

namespace platform::db {

// The rows a statement returned (all of them, fetched at once). Cheap to
// copy: copies share the server's result. Values are read by the column's
// type OID; the typed getters convert as convertValue() does and throw
// DbError when they cannot. Rows and columns count from 0.
class Result {
public:
    Result() = default;
    // Takes ownership of a libpq result (PQclear when the last copy goes).
    explicit Result(pg_result* res);

    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    // The name as the server sent it (UTF-8), for comparing the columns of
    // two results without making texts; nullptr when there is no such column.
    const char* rawColumnName(int column) const;
    // -1 when there is no such column (case-insensitive).
    int columnIndex(const QString& name) const;
    // As columnIndex(), but throws DbError naming the column when there is
    // none: a typo in a column list fails loudly instead of reading column -1.
    int requireColumn(const QString& name) const;
    unsigned columnOid(int column) const;
    FieldType columnType(int column) const;
    // Where the column comes from: table OID and 1-based column number, or 0
    // when the column is computed.
    unsigned columnTable(int column) const;
    int columnTableColumn(int column) const;
    // Longest text of a varchar(n)/char(n) column; 0 for other columns.
    int columnTextLimit(int column) const;
    // Rows touched by INSERT/UPDATE/DELETE.
    int affectedRows() const;
    // The command tag ("COMMIT", "INSERT 0 1", "ROLLBACK", ...).
    QByteArray commandTag() const;

    bool isNull(int row, int column) const;
    // The value as a QVariant of the column's kind (see value.h); null is an
    // invalid QVariant.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;

    QString asString(int row, int column) const;
    qlonglong asInteger(int row, int column) const;
    Decimal asDecimal(int row, int column) const;
    QDate asDate(int row, int column) const;
    QDateTime asDateTime(int row, int column) const;
    QTime asTime(int row, int column) const;
    bool asBool(int row, int column) const;
    QByteArray asBytes(int row, int column) const;

    // The same getters by column name (case-insensitive), for reads where
    // adding a column to the statement must not shift the others. Throw
    // DbError naming the column when the result has none of that name.
    bool isNull(int row, const QString& column) const;
    QString asString(int row, const QString& column) const;
    qlonglong asInteger(int row, const QString& column) const;
    Decimal asDecimal(int row, const QString& column) const;
    QDate asDate(int row, const QString& column) const;
    QDateTime asDateTime(int row, const QString& column) const;
    QTime asTime(int row, const QString& column) const;
    bool asBool(int row, const QString& column) const;

    // Raw text and length of a cell without range checks (nullptr for
    // null), for the dataset's hot path.
    const char* cell(int row, int column, int& length) const;

    // Raw text of the value as the server sent it (nullptr for null).
    const char* rawText(int row, int column) const;
    int rawLength(int row, int column) const;

private:
    void check(int row, int column) const;
    std::shared_ptr<pg_result> m_res;
};

} // namespace platform::db
