/*
 * Reads a libpq result cell by cell, turning the server's text into Qt and decimal values by each
 * column's type OID. Getters that take a column name resolve it through requireColumn() and go on
 * as those by number do. The typed getters reach check() through isNull() before libpq is asked
 * for a cell, and settle nulls before any conversion. Copies share one pg_result, and the raw
 * pointers handed out point into it.
 */
#include "platform/db/result.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <QtCore/QByteArray>
#include <libpq-fe.h>

#include "platform/db/db_error.h"
#include "platform/db/pg_text.h"

namespace platform::db {

// The deleter also runs for a null pointer, which PQclear accepts; such a Result answers like a
// default-built one, with no rows and no columns.
Result::Result(pg_result* res)
    : m_res(res, [](pg_result* r) { PQclear(r); })
{
}

int Result::rowCount() const { return m_res ? PQntuples(m_res.get()) : 0; }
int Result::columnCount() const { return m_res ? PQnfields(m_res.get()) : 0; }

QString Result::columnName(int column) const
{
    // Row 0 passes check() even when there are no rows, so the columns of an empty result can
    // still be described.
    check(0, column);
    return QString::fromUtf8(PQfname(m_res.get(), column));
}

namespace {

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// An ASCII name against the server's column name, letter case aside, read in
// place: by-name readers ask for many columns of every row.
bool sameAsciiName(const char* server, const QString& name)
{
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = server[i];
        // The server's name ended first; going on would read past its terminator.
        if (c == 0) return false;
        // The cast loses nothing because columnIndex() sends only names below 0x80 here.
        const char w = char(name[i].unicode());
        if (c != w && lowerAscii(c) != lowerAscii(w)) return false;
    }
    // Rules out a mere prefix: "id" against "id_no" passes the loop, but server[2] is '_', so the
    // names differ.
    return server[n] == 0;
}

} // namespace

const char* Result::rawColumnName(int column) const
{
    if (!m_res || column < 0 || column >= columnCount()) return nullptr;
    return PQfname(m_res.get(), column);
}

// Where several columns share a name, the first one wins; the later ones can be reached by number
// only.
int Result::columnIndex(const QString& name) const
{
    const int count = columnCount();
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        for (int i = 0; i < count; ++i)
            if (sameAsciiName(PQfname(m_res.get(), i), name)) return i;
        return -1;
    }
    // Letters beyond ASCII need Unicode case rules, so each server name is decoded before it is
    // compared.
    for (int i = 0; i < count; ++i)
        if (QString::fromUtf8(PQfname(m_res.get(), i)).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Result::requireColumn(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0) throw DbError(QString(), QStringLiteral("no column named %1 in the result").arg(name));
    return c;
}

unsigned Result::columnOid(int column) const
{
    check(0, column);
    return PQftype(m_res.get(), column);
}

FieldType Result::columnType(int column) const { return fieldTypeForOid(columnOid(column)); }

unsigned Result::columnTable(int column) const
{
    check(0, column);
    return PQftable(m_res.get(), column);
}

int Result::columnTableColumn(int column) const
{
    check(0, column);
    return PQftablecol(m_res.get(), column);
}

int Result::columnTextLimit(int column) const
{
    check(0, column);
    const Oid type = PQftype(m_res.get(), column);
    // A varchar(20) arrives with modifier 24 and gives 20; one declared without a length has
    // modifier -1 and gives 0.
    const int mod = PQfmod(m_res.get(), column);
    // varchar (1043) and char (1042) keep the length plus 4 in the modifier.
    return (type == 1043 || type == 1042) && mod > 4 ? mod - 4 : 0;
}

// The pointer, not the length, tells null from empty text: both have length 0, but only null gives
// nullptr. The text lives as long as some copy of this Result does.
const char* Result::cell(int row, int column, int& length) const
{
    pg_result* r = m_res.get();
    if (PQgetisnull(r, row, column)) {
        length = 0;
        return nullptr;
    }
    length = PQgetlength(r, row, column);
    return PQgetvalue(r, row, column);
}

int Result::affectedRows() const
{
    if (!m_res) return 0;
    const char* t = PQcmdTuples(m_res.get());
    int n = 0;
    // PQcmdTuples gives an empty string for commands that count no rows; from_chars then parses
    // nothing and n stays 0.
    std::from_chars(t, t + std::strlen(t), n);
    return n;
}

QByteArray Result::commandTag() const { return m_res ? QByteArray(PQcmdStatus(m_res.get())) : QByteArray(); }

// With three rows, row 2 is the last accepted; with none, row 0 still passes and row 1 throws.
// Without a server result every call throws.
void Result::check(int row, int column) const
{
    if (!m_res || column < 0 || column >= PQnfields(m_res.get()) || row < 0
        || (row > 0 && row >= PQntuples(m_res.get())))
        throw DbError(QString(), QStringLiteral("row %1 / column %2 is out of range").arg(row).arg(column));
}

bool Result::isNull(int row, int column) const
{
    check(row, column);
    // After check(), only row 0 of an empty result can still reach rowCount(). It counts as null,
    // so reading one value from a statement that found nothing gives the empty value instead of an
    // error.
    return row >= rowCount() || PQgetisnull(m_res.get(), row, column);
}

const char* Result::rawText(int row, int column) const
{
    return isNull(row, column) ? nullptr : PQgetvalue(m_res.get(), row, column);
}

int Result::rawLength(int row, int column) const
{
    return isNull(row, column) ? 0 : PQgetlength(m_res.get(), row, column);
}

QVariant Result::value(int row, int column) const
{
    if (isNull(row, column)) return {};
    return valueFromPg(fieldTypeForOid(PQftype(m_res.get(), column)), PQgetvalue(m_res.get(), row, column),
                       PQgetlength(m_res.get(), row, column));
}

QVariant Result::value(int row, const QString& column) const { return value(row, requireColumn(column)); }

// The three getters lists call on every cell read a column of their own kind
// straight from the server's text: the same value valueFromPg() and
// convertValue() would give, without a QVariant and the column's name made
// for every cell. Other kinds take the general road.
QString Result::asString(int row, int column) const
{
    if (isNull(row, column)) return {};
    if (fieldTypeForOid(PQftype(m_res.get(), column)) == FieldType::String)
        return QString::fromUtf8(PQgetvalue(m_res.get(), row, column), PQgetlength(m_res.get(), row, column));
    return valueToString(value(row, column));
}

qlonglong Result::asInteger(int row, int column) const
{
    if (isNull(row, column)) return 0;
    if (fieldTypeForOid(PQftype(m_res.get(), column)) == FieldType::Integer)
        return integerFromPg(PQgetvalue(m_res.get(), row, column), PQgetlength(m_res.get(), row, column));
    return convertValue(FieldType::Integer, value(row, column), columnName(column)).toLongLong();
}

Decimal Result::asDecimal(int row, int column) const
{
    if (isNull(row, column)) return Decimal();
    if (fieldTypeForOid(PQftype(m_res.get(), column)) == FieldType::Decimal)
        return decimalFromPg(PQgetvalue(m_res.get(), row, column), PQgetlength(m_res.get(), row, column));
    const QVariant d = convertValue(FieldType::Decimal, value(row, column), columnName(column));
    // An invalid value from the conversion reads as the default Decimal, just as a null cell does.
    return d.isValid() ? d.value<Decimal>() : Decimal();
}

namespace {

// A column already of the asked kind reads as valueFromPg() gives it; only
// others are converted (and only then is the column's name made, for the
// message).
QVariant valueAs(const Result& r, int row, int column, FieldType type)
{
    QVariant v = r.value(row, column);
    if (!v.isValid() || r.columnType(column) == type) return v;
    return convertValue(type, v, r.columnName(column));
}

} // namespace

// A null leaves valueAs() as an invalid QVariant, which toDate() turns into a null QDate; the
// getters below work alike, down to false from asBool().
QDate Result::asDate(int row, int column) const { return valueAs(*this, row, column, FieldType::Date).toDate(); }

QDateTime Result::asDateTime(int row, int column) const
{
    return valueAs(*this, row, column, FieldType::DateTime).toDateTime();
}

QTime Result::asTime(int row, int column) const { return valueAs(*this, row, column, FieldType::Time).toTime(); }

bool Result::asBool(int row, int column) const { return valueAs(*this, row, column, FieldType::Bool).toBool(); }

QByteArray Result::asBytes(int row, int column) const
{
    return valueAs(*this, row, column, FieldType::Bytes).toByteArray();
}

// The forms by name search the columns on every call; a loop over many rows avoids that by calling
// requireColumn() once and reading by number.
bool Result::isNull(int row, const QString& column) const { return isNull(row, requireColumn(column)); }
QString Result::asString(int row, const QString& column) const { return asString(row, requireColumn(column)); }
qlonglong Result::asInteger(int row, const QString& column) const { return asInteger(row, requireColumn(column)); }
Decimal Result::asDecimal(int row, const QString& column) const { return asDecimal(row, requireColumn(column)); }
QDate Result::asDate(int row, const QString& column) const { return asDate(row, requireColumn(column)); }
QDateTime Result::asDateTime(int row, const QString& column) const
{
    return asDateTime(row, requireColumn(column));
}
QTime Result::asTime(int row, const QString& column) const { return asTime(row, requireColumn(column)); }
bool Result::asBool(int row, const QString& column) const { return asBool(row, requireColumn(column)); }

} // namespace platform::db
