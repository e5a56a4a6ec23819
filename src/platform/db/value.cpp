/*
 * Moves values between PostgreSQL's text format and QVariant, and from one QVariant kind to
 * another. On the way in, fieldTypeForOid turns a column's type OID into a FieldType, and
 * valueFromPg reads the server's text by it. On the way out, paramToPg chooses the OID and the
 * text from the kind the variant holds; for a list it goes through listParam, which calls
 * paramToPg again for its non-null elements. convertValue brings a value to the kind a field
 * needs, and compareValues uses it to put mixed numbers on a common footing. The refusals raised
 * here are DbErrors with an SQLSTATE. The only state kept between calls is the collator in
 * compareValues.
 */
#include "platform/db/value.h"
#include "platform/db/pg_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include <libpq-fe.h>

#include "platform/db/db_error.h"

namespace platform::db {

namespace {

// OIDs of the built-in types (pg_type.h).
enum : unsigned {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114,
    TimestampTzOid = 1184, NumericOid = 1700,
};

// "hh:mm:ss[.ffffff]" -> QTime; sets `consumed` to the characters read.
QTime parseTime(const char* s, int len, int& consumed)
{
    consumed = 0;
    // The separators must stand at fixed places, so hours need two digits. On this exit `consumed`
    // stays 0 and the time is invalid.
    if (len < 8 || s[2] != ':' || s[5] != ':') return {};
    auto two = [&](int at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
    int h = two(0), m = two(3), sec = two(6);
    int pos = 8, ms = 0;
    if (pos < len && s[pos] == '.') {
        ++pos;
        int digits = 0;
        // QTime holds milliseconds, so digits past the third are read but dropped, not rounded:
        // ".123456" gives 123. They still count as consumed, because a zone offset may follow
        // them.
        while (pos < len && s[pos] >= '0' && s[pos] <= '9') {
            if (digits < 3) ms = ms * 10 + (s[pos] - '0');
            ++digits;
            ++pos;
        }
        // Pads a short fraction to milliseconds: ".5" leaves ms at 5 after one digit, and two
        // rounds make it 500.
        for (; digits < 3; ++digits) ms *= 10;
    }
    consumed = pos;
    // QTime has no hour 24 and would be invalid, which the callers read as null; the last
    // millisecond of the day stands in for it.
    if (h == 24) return QTime(23, 59, 59, 999); // "24:00:00" is a valid PostgreSQL time
    return QTime(h, m, sec, ms);
}

// A timestamp without zone is a wall-clock time: local time, except that a
// time the local clock skips (02:30 on the night daylight saving starts)
// keeps its wall time with the offset in force before the jump, instead of
// turning invalid or moving.
QDateTime wallClock(const QDate& d, const QTime& t)
{
    const QDateTime local(d, t);
    // The comparison with d and t catches a skipped time that Qt moved to a neighbouring hour
    // while still calling it valid.
    if (local.isValid() && local.date() == d && local.time() == t) return local;
    // The same clock time one day earlier lies before the jump. Where winter time is UTC+1, 02:30
    // on the night of the change gets 3600 and stays 02:30+01:00.
    const int before = QDateTime(d.addDays(-1), t).offsetFromUtc();
    return QDateTime(d, t, Qt::OffsetFromUTC, before);
}

// Reads "yyyy-MM-dd hh:mm:ss", an optional fraction and, when withZone is set, an offset. The
// result is invalid, not an exception, when the text does not fit.
QDateTime parseTimestamp(const char* s, int len, bool withZone)
{
    // 19 characters is the length up to the seconds. The check also turns away words such as
    // "infinity" before the fixed positions below are read.
    if (len < 19) return {};
    const QDate d = QDate::fromString(QString::fromLatin1(s, 10), QStringLiteral("yyyy-MM-dd"));
    int used = 0;
    const QTime t = parseTime(s + 11, len - 11, used);
    if (!d.isValid() || !t.isValid()) return {};
    // `used` counts from the start of the time, so 11 + used is the first character after the
    // seconds and their fraction. If nothing is left there, the text is a wall-clock time.
    if (!withZone || 11 + used >= len) return wallClock(d, t);
    int pos = 11 + used;
    const int sign = s[pos] == '-' ? -1 : 1;
    ++pos;
    int secs = 0;
    const int parts[3] = {3600, 60, 1};
    // The offset is hours, then optional minutes and seconds after colons. "+05:30" adds 5 * 3600
    // and 30 * 60 to give 19800; "+02" stops after the hours with 7200.
    for (int i = 0; i < 3 && pos + 1 < len + 1; ++i) {
        if (pos + 2 > len) break;
        secs += ((s[pos] - '0') * 10 + (s[pos + 1] - '0')) * parts[i];
        pos += 2;
        if (pos < len && s[pos] == ':') ++pos;
        else break;
    }
    // The sign applies to the whole sum, so "-03:30" is -12600 seconds and not -3 hours plus 30
    // minutes.
    return QDateTime(d, t, QTimeZone(sign * secs)).toLocalTime();
}

// The three texts go into one arg() call, which fills all the places in a single pass. With
// chained calls a "%2" inside the user's value would be replaced as well.
[[noreturn]] void badValue(FieldType type, const QVariant& value, const QString& what)
{
    throw DbError(QString(), QStringLiteral("'%1' is not a valid %2 value for %3")
                                 .arg(valueToString(value), fieldTypeName(type), what),
                  QStringLiteral("22P02"));
}

[[noreturn]] void refuseNul(const QString& what)
{
    throw DbError(QString(), QStringLiteral("the text for %1 contains a NUL character, which the database cannot store")
                                 .arg(what.isEmpty() ? QStringLiteral("a parameter") : what),
                  QStringLiteral("22021"));
}

// The callers that know no field name pass an empty `what`, and the message then speaks of "a
// parameter".
[[noreturn]] void refuseNotFinite(const QString& what)
{
    throw DbError(QString(), QStringLiteral("the value for %1 is not a finite number (NaN or infinity)")
                                 .arg(what.isEmpty() ? QStringLiteral("a parameter") : what),
                  QStringLiteral("22P03"));
}

// Shortest text that reads back as the same double, independent of the
// process locale.
QByteArray doubleText(double d)
{
    // The shortest form of a double takes at most 24 characters ("-1.7976931348623157e+308"), so
    // the buffer cannot run out and r.ec needs no check.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return QByteArray(buf, int(r.ptr - buf));
}

// No offset is written and no conversion made, so a time that wallClock kept at 02:30 with a fixed
// offset goes back to the server as 02:30.
QByteArray dateTimeText(const QDateTime& dt)
{
    // The value's own wall time: the program's timestamps are wall-clock
    // times (timestamp without zone); a timestamptz takes it in the session's
    // time zone, the firm's.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
}

// OIDs of the parameter types and of their arrays.
enum : unsigned {
    Int4ArrayOid = 1007, Int8ArrayOid = 1016, TextArrayOid = 1009, NumericArrayOid = 1231,
    Float8ArrayOid = 1022, BoolArrayOid = 1000, DateArrayOid = 1182, TimeArrayOid = 1183,
    TimestampArrayOid = 1115, TextOid = 25,
};

// Text elements take the default branch. listParam has already widened int4 to int8, so its
// integer lists are sent as bigint arrays.
unsigned arrayOidOf(unsigned element)
{
    switch (element) {
    case Int4Oid: return Int4ArrayOid;
    case Int8Oid: return Int8ArrayOid;
    case NumericOid: return NumericArrayOid;
    case Float8Oid: return Float8ArrayOid;
    case BoolOid: return BoolArrayOid;
    case DateOid: return DateArrayOid;
    case TimeOid: return TimeArrayOid;
    case TimestampOid: return TimestampArrayOid;
    default: return TextArrayOid;
    }
}

[[noreturn]] void refuseKind(const QVariant& v)
{
    throw DbError(QString(), QStringLiteral("a value of kind %1 cannot be sent to the database")
                                 .arg(QString::fromLatin1(v.typeName() ? v.typeName() : "unknown")),
                  QStringLiteral("22023"));
}

// Array literal of a list: {1,2,3} or {"a","b\"c"}; element type from the
// first non-null element, every element of the same kind.
PgParam listParam(const QVariantList& list)
{
    PgParam p;
    p.null = false;
    unsigned element = 0;
    QByteArray out = "{";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        const QVariant& v = list[i];
        // A null is written without quotes, since "NULL" in quotes would be the four-letter text.
        // It also leaves `element` alone, so nulls may stand anywhere in the list.
        if (isNullValue(v)) {
            out += "NULL";
            continue;
        }
        // paramToPg gives raw bytes for a QByteArray, which cannot stand in a text literal, and a
        // nested list would end up as one quoted string.
        if (v.userType() == QMetaType::QVariantList || v.userType() == QMetaType::QStringList
            || v.userType() == QMetaType::QByteArray)
            refuseKind(v);
        const PgParam e = paramToPg(v);
        // int and qlonglong elements mix as bigint.
        const unsigned t = e.type == Int4Oid ? Int8Oid : e.type;
        // 0 means that no typed element has been seen yet. Integers and doubles do not mix: [1,
        // 2.5] meets int8 and then float8 and throws.
        if (element && t != element)
            throw DbError(QString(), QStringLiteral("a list parameter mixes values of different kinds"), QStringLiteral("22023"));
        element = t;
        // Every non-null element is quoted, numbers too: 1, null, 2 becomes {"1",NULL,"2"}.
        // Quoting keeps commas, braces, spaces and empty strings inside their element.
        out += '"';
        for (char c : e.data) {
            // Working byte by byte is correct for UTF-8, where a quote or backslash byte is never
            // part of a longer character.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    p.data = out;
    // A list of nothing but nulls lets the server deduce the array's type.
    p.type = element ? arrayOidOf(element) : 0;
    return p;
}

} // namespace

// Both timestamp types give DateTime, so the difference is lost here; valueFromPg finds it again
// by looking for an offset in the text.
FieldType fieldTypeForOid(unsigned oid)
{
    switch (oid) {
    case BoolOid: return FieldType::Bool;
    case ByteaOid: return FieldType::Bytes;
    case Int8Oid: case Int2Oid: case Int4Oid: case OidOid: return FieldType::Integer;
    case Float4Oid: case Float8Oid: return FieldType::Float;
    case NumericOid: return FieldType::Decimal;
    case DateOid: return FieldType::Date;
    case TimeOid: return FieldType::Time;
    case TimestampOid: case TimestampTzOid: return FieldType::DateTime;
    default: return FieldType::String;
    }
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Decimal: return QStringLiteral("Decimal");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::Bool: return QStringLiteral("Boolean");
    case FieldType::Bytes: return QStringLiteral("Bytes");
    }
    return {};
}

// Reads the leading number and reports no error: n keeps its initial 0 when there is no number or
// it does not fit in 64 bits.
long long integerFromPg(const char* s, int len)
{
    long long n = 0;
    std::from_chars(s, s + len, n);
    return n;
}

Decimal decimalFromPg(const char* s, int len)
{
    try {
        // Decimal::fromPg throws std::invalid_argument for anything but a plain number. It is
        // turned into a DbError here, so an unreadable numeric is an error, whereas an unreadable
        // date or time becomes null.
        return Decimal::fromPg(std::string_view(s, size_t(len)));
    } catch (const std::exception&) {
        // NaN or infinity in a numeric column: no amount the program may
        // compute with.
        throw DbError(QString(), QStringLiteral("the database holds '%1' in a numeric column").arg(QString::fromLatin1(s, len)),
                      QStringLiteral("22P03"));
    }
}

QVariant valueFromPg(FieldType type, const char* s, int len)
{
    switch (type) {
    case FieldType::String: return QString::fromUtf8(s, len);
    case FieldType::Integer: return QVariant(qlonglong(integerFromPg(s, len)));
    case FieldType::Decimal: return QVariant::fromValue(decimalFromPg(s, len));
    case FieldType::Float: {
        double d = 0;
        const char* b = s;
        // std::from_chars does not accept a leading plus sign. It does read "NaN" and "Infinity",
        // so a float column can give a non-finite double that paramToPg would refuse to send.
        if (len > 0 && *b == '+') ++b;
        std::from_chars(b, s + len, d);
        return d;
    }
    case FieldType::Bool: return len > 0 && s[0] == 't';
    case FieldType::Date: {
        // "yyyy-MM-dd", read digit by digit: a list has a few of them on every row.
        const auto digits = [s](int at, int n) {
            int v = 0;
            for (int i = at; i < at + n; ++i) {
                if (s[i] < '0' || s[i] > '9') return -1;
                v = v * 10 + (s[i] - '0');
            }
            return v;
        };
        // The length is tested first because `digits` reads s without any bound. A -1 from one
        // part skips the following ones and ends as a null value; so does a date that does not
        // exist, such as 2024-02-30.
        const int y = len == 10 && s[4] == '-' && s[7] == '-' ? digits(0, 4) : -1;
        const int m = y >= 0 ? digits(5, 2) : -1;
        const int dd = m >= 0 ? digits(8, 2) : -1;
        const QDate d = dd >= 0 ? QDate(y, m, dd) : QDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        int used = 0;
        const QTime t = parseTime(s, len, used);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    // The search for a sign starts at index 19, behind the two dashes of the date, which would
    // otherwise pass for a negative offset.
    case FieldType::DateTime: {
        // Text of a timestamptz carries its offset after the seconds.
        const bool zone = len > 19 && (std::memchr(s + 19, '+', size_t(len - 19)) || std::memchr(s + 19, '-', size_t(len - 19)));
        const QDateTime dt = parseTimestamp(s, len, zone);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Bytes: {
        size_t out = 0;
        // PQunescapeBytea takes no length, so s must end with a NUL. The buffer it returns belongs
        // to libpq: the QByteArray copies it, and PQfreemem must release it afterwards.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &out);
        QByteArray b(reinterpret_cast<const char*>(raw), qsizetype(out));
        PQfreemem(raw);
        return b;
    }
    }
    return {};
}

// Drops the type and the null and binary flags, so a null and an empty string both give empty
// bytes. Callers that must tell them apart need paramToPg.
QByteArray valueToPg(const QVariant& v) { return paramToPg(v).data; }

PgParam paramToPg(const QVariant& v)
{
    PgParam p;
    // A default PgParam is already a null of type 0, for which the server works out the type.
    if (isNullValue(v)) return p;
    p.null = false;
    const int id = v.userType();
    switch (id) {
    case QMetaType::QString: {
        const QString t = v.toString();
        // libpq takes text parameters as NUL-terminated strings, so everything after an embedded
        // NUL would be lost.
        if (t.contains(QChar(0))) refuseNul({});
        p.data = t.toUtf8();
        p.type = TextOid;
        return p;
    }
    case QMetaType::QByteArray:
        p.data = v.toByteArray();
        p.type = ByteaOid;
        // Binary form spares the bytea escaping; the bytes go out unchanged, zeros included.
        p.binary = true;
        return p;
    case QMetaType::Bool:
        p.data = v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
        p.type = BoolOid;
        return p;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::SChar: case QMetaType::UChar:
        p.data = QByteArray::number(v.toInt());
        p.type = Int4Oid;
        return p;
    // An unsigned int goes out as int8 because its upper half, up to 4294967295, does not fit in
    // int4.
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Long:
        p.data = QByteArray::number(v.toLongLong());
        p.type = Int8Oid;
        return p;
    case QMetaType::ULongLong: case QMetaType::ULong:
        // bigint is signed, so a value above 9223372036854775807 is refused instead of wrapping to
        // a negative number.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) refuseKind(v);
        p.data = QByteArray::number(v.toLongLong());
        p.type = Int8Oid;
        return p;
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) refuseNotFinite({});
        p.data = doubleText(d);
        p.type = Float8Oid;
        return p;
    }
    case QMetaType::QDate:
        // A variant can hold a QDate that is itself invalid, and it is sent as NULL. A fresh
        // PgParam is returned because p.null is already false here; the time and timestamp cases
        // do the same.
        if (!v.toDate().isValid()) return PgParam{};
        p.data = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        p.type = DateOid;
        return p;
    case QMetaType::QTime:
        if (!v.toTime().isValid()) return PgParam{};
        p.data = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
        p.type = TimeOid;
        return p;
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid()) return PgParam{};
        p.data = dateTimeText(v.toDateTime());
        p.type = TimestampOid;
        return p;
    case QMetaType::QVariantList:
        return listParam(v.toList());
    case QMetaType::QStringList: {
        QVariantList l;
        // Going through a QVariantList gives the strings the same quoting, escaping and NUL check
        // as any other list.
        for (const QString& t : v.toStringList()) l << t;
        return listParam(l);
    }
    default:
        break;
    }
    // Decimal's metatype id is assigned at run time, so it cannot be a case label in the switch
    // above.
    if (id == qMetaTypeId<Decimal>()) {
        p.data = QByteArray::fromStdString(v.value<Decimal>().toPg());
        p.type = NumericOid;
        return p;
    }
    refuseKind(v);
}

// Dispatches on the target type first and on the kind held second. badValue does not return, so
// the cases that end with it do not fall through to the next one.
QVariant convertValue(FieldType type, const QVariant& v, const QString& what)
{
    if (isNullValue(v)) return {};
    const int id = v.userType();
    const bool isText = id == QMetaType::QString;
    switch (type) {
    case FieldType::String: {
        QString t = valueToString(v);
        if (t.contains(QChar(0))) refuseNul(what);
        return t;
    }
    case FieldType::Integer: {
        if (id == qMetaTypeId<Decimal>()) {
            const Decimal d = v.value<Decimal>();
            // Only a Decimal without a fractional part counts as an integer: 12.00 equals its
            // truncated value and passes, 12.5 is refused.
            if (d != d.truncated()) badValue(type, v, what);
            return qlonglong(d.toInt64());
        }
        // A double is refused even when it is whole, because QVariant's own conversion would round
        // 2.7 to 3 without any error.
        if (id == QMetaType::Double) badValue(type, v, what);
        bool ok = false;
        const qlonglong n = isText ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok) badValue(type, v, what);
        return n;
    }
    case FieldType::Decimal: {
        if (id == qMetaTypeId<Decimal>()) return v;
        if (id == QMetaType::Double || id == QMetaType::Float) {
            if (!std::isfinite(v.toDouble())) refuseNotFinite(what);
            // fromDouble keeps 15 significant digits, so binary noise disappears: 0.1 + 0.2
            // arrives as 0.3.
            return QVariant::fromValue(Decimal::fromDouble(v.toDouble()));
        }
        if (isText) {
            // Spaces are dropped, and comma and point both count as the decimal separator, with at
            // most one allowed. "1 234,50" reads as 1234.5, "1.234,50" is refused, and "1.234" is
            // a little over one, not a thousand.
            const auto d = Decimal::parseHungarian(v.toString());
            if (!d) badValue(type, v, what);
            return QVariant::fromValue(*d);
        }
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok) badValue(type, v, what);
        return QVariant::fromValue(Decimal(static_cast<long long>(n)));
    }
    case FieldType::Float: {
        if (id == qMetaTypeId<Decimal>()) return v.value<Decimal>().toDouble();
        bool ok = false;
        // Only outer spaces are trimmed here, so "12,5" reads as 12.5 but "1 234,5" is refused,
        // unlike in the Decimal case.
        const double d = isText ? v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : v.toDouble(&ok);
        if (!ok) badValue(type, v, what);
        if (!std::isfinite(d)) refuseNotFinite(what);
        return d;
    }
    case FieldType::Bool:
        if (isText) {
            const QString t = v.toString().trimmed().toLower();
            // Lower-casing lets the "True" and "False" of valueToString read back; "igen" and
            // "nem" are Hungarian for yes and no.
            if (t == u"true" || t == u"t" || t == u"1" || t == u"igen") return true;
            if (t == u"false" || t == u"f" || t == u"0" || t == u"nem") return false;
            badValue(type, v, what);
        }
        return v.toBool();
    case FieldType::Date: {
        if (id == QMetaType::QDate) return v;
        if (id == QMetaType::QDateTime) return v.toDateTime().date();
        if (isText) {
            const QString t = v.toString().trimmed();
            // Blank text means no date and gives null, as in the DateTime case. Numbers, booleans
            // and times treat blank text as an error.
            if (t.isEmpty()) return {};
            QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyy.MM.dd."));
            if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyy.MM.dd"));
            if (!d.isValid()) badValue(type, v, what);
            return d;
        }
        badValue(type, v, what);
    }
    case FieldType::DateTime: {
        if (id == QMetaType::QDateTime) return v;
        // A bare date becomes midnight at its start, in local time.
        if (id == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (isText) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty()) return {};
            QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy.MM.dd. hh:mm:ss"));
            if (!dt.isValid()) badValue(type, v, what);
            return dt;
        }
        badValue(type, v, what);
    }
    case FieldType::Time: {
        if (id == QMetaType::QTime) return v;
        if (id == QMetaType::QDateTime) return v.toDateTime().time();
        if (isText) {
            QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
            if (!t.isValid()) badValue(type, v, what);
            return t;
        }
        badValue(type, v, what);
    }
    case FieldType::Bytes:
        if (id == QMetaType::QByteArray) return v;
        // Text becomes its UTF-8 bytes, the reverse of how valueToString shows a byte array.
        if (isText) return v.toString().toUtf8();
        badValue(type, v, what);
    }
    return v;
}

QString valueToString(const QVariant& v)
{
    if (isNullValue(v)) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Milliseconds are left out, so a timestamp turned into text and back loses them; dateTimeText
    // keeps them for the server.
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: break;
    }
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
    return v.toString();
}

int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    // Two nulls are equal and a single null sorts first. The code below can then rely on both
    // values being present.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (a.userType() == qMetaTypeId<Decimal>() || b.userType() == qMetaTypeId<Decimal>()) {
        // One Decimal is enough to compare both sides as Decimals, so the integer 5 equals 5.00
        // with no detour through double. Text on the other side that is not a number makes
        // convertValue throw.
        const Decimal x = convertValue(FieldType::Decimal, a, {}).value<Decimal>();
        const Decimal y = convertValue(FieldType::Decimal, b, {}).value<Decimal>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        // Client-side ordering follows Hungarian alphabetical order whatever
        // the workstation's locale is.
        static const QCollator collator = [] {
            QCollator c{QLocale(QLocale::Hungarian, QLocale::Hungary)};
            // Digits are compared as characters, not as numbers, so "item10" comes before "item9".
            c.setNumericMode(false);
            return c;
        }();
        return collator.compare(a.toString(), b.toString());
    }
    const auto order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less) return -1;
    if (order == QPartialOrdering::Greater) return 1;
    // Pairs that QVariant cannot order, such as a NaN with a number, also end here and count as
    // equal.
    return 0;
}

} // namespace platform::db
