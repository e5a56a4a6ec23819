#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/decimal/decimal.h"

// Values at the database layer's API are QVariants holding one of:
//   invalid QVariant   SQL NULL
//   QString            text, varchar, char, anything without a better type
//   qlonglong          smallint, integer, bigint
//   platform::Decimal  numeric (money, prices, quantities, rates)
//   double             real, double precision (never for money)
//   QDate, QDateTime, QTime, bool, QByteArray (bytea)
//
// A `timestamp` (without zone) reads as a QDateTime in UTC spec holding the
// wall-clock time as stored: the workstation's daylight-saving gap cannot
// erase or move it. A `timestamptz` reads as local time.
//
// Parameters may also be lists (QVariantList, QStringList), sent as arrays
// for "= ANY($1)". Text with a NUL character, NaN and infinities are refused.
namespace platform::db {

enum class FieldType { String, Integer, Decimal, Float, Date, DateTime, Time, Bool, Bytes };

// The field type of a PostgreSQL type OID (unknown types read as String).
FieldType fieldTypeForOid(unsigned oid);

// Name for messages ("Decimal", "Date", ...).
QString fieldTypeName(FieldType type);

// True for the invalid QVariant (and for a QVariant holding nullptr).
inline bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Reads the server's text form of a value of the given type. A text the type
// cannot read (e.g. the date 'infinity') gives a null value.
QVariant valueFromPg(FieldType type, const char* text, int length);

// A value as a parameter in the server's text form: Decimal by toPg(), QDate
// as yyyy-MM-dd, QDateTime as its wall time (yyyy-MM-dd HH:mm:ss.zzz, a
// timestamptz takes it in the session's time zone), bool as t/f, lists as
// array literals.
// QByteArray is sent in binary form and returned as is. Throws DbError as
// paramToPg() does.
QByteArray valueToPg(const QVariant& value);

// One parameter as libpq takes it.
struct PgParam {
    QByteArray data;    // text form, or the bytes of a bytea
    unsigned type = 0;  // type OID; 0 lets the server deduce it from the text
    bool binary = false;
    bool null = true;
};

// The parameter for a value, typed from its kind (text, integers int4/int8,
// Decimal numeric, double float8, bool, date, time, timestamp, bytea; lists
// as arrays of their elements' type), so that the server need not deduce a
// type from the statement (which fails for "$1 IS NULL OR v = $1"). A
// string compared with a column of another type needs a cast in the SQL. Throws DbError (22023) for a kind the layer cannot send, instead
// of sending its toString(), and (22021 / 22P03) for text with a NUL
// character or a NaN or infinite number.
PgParam paramToPg(const QVariant& value);

// Converts a value to the QVariant kind of a field type ("12,5" or "12.5" to
// Decimal, 1 to true, "2024-01-31" to QDate, ...). Null stays null. Throws
// DbError (without connection name) when the value cannot be read as that
// type; `what` names the field in the message.
QVariant convertValue(FieldType type, const QVariant& value, const QString& what);

// The value as display/edit text: Decimal in plain notation, dates as
// yyyy-MM-dd, timestamps as yyyy-MM-dd hh:mm:ss, bools "True"/"False", null "".
QString valueToString(const QVariant& value);

// Ordering of two values of the same field (nulls first; text in Hungarian
// alphabetical order); used by sort and locate.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace platform::db
