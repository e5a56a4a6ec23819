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
// as yyyy-MM-dd, QDateTime as local yyyy-MM-dd HH:mm:ss.zzz+hh:mm, bool as
// t/f. QByteArray is sent in binary form and returned as is.
QByteArray valueToPg(const QVariant& value);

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
