/*
 * Turns the loosely typed fields of one source table row into the text, whole number, decimal and
 * date values the migrations write. The readers all fetch through value(), which yields an invalid
 * QVariant for an unknown field or a short row. A missing field therefore ends as empty text, no
 * number, 0 or an invalid date, while a whole number too big for 64 bits stops the import through
 * fitting().
 */
#include "importexport/migrations/source_row.h"

#include <cstdint>
#include <limits>

namespace importexport::migrations {

using platform::Decimal;

QVariant SourceRow::value(const QString& field) const
{
    const int i = m_table->fieldIndex(field);
    if (i < 0) return {};
    const QVariantList& row = m_table->rows.at(std::size_t(m_row));
    return i < row.size() ? row.at(i) : QVariant();
}

QString SourceRow::text(const QString& field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull()) return {};
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
    if (v.userType() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString().trimmed();
}

// The bounds are compared as Decimal before the conversion: 9223372036854775807 passes, one more
// throws. The callers pass a value without a fraction.
qlonglong SourceRow::fitting(const QString& field, const Decimal& whole) const
{
    static const Decimal most(std::numeric_limits<std::int64_t>::max());
    static const Decimal least(std::numeric_limits<std::int64_t>::min());
    if (whole > most || whole < least)
        throw SourceValueError(
            QStringLiteral("A(z) %1 mező értéke túl nagy egész szám: %2").arg(field, whole.toString()));
    return qlonglong(whole.toInt64());
}

std::optional<qlonglong> SourceRow::integer(const QString& field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        // Decimal 12.00 equals its truncated form and gives 12; 12.5 gives nothing.
        if (d.truncated() != d) return std::nullopt;
        return fitting(field, d);
    }
    if (v.userType() == QMetaType::LongLong || v.userType() == QMetaType::Int) return v.toLongLong();
    const QString s = v.toString().trimmed();
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    if (ok) return n;
    // Digits beyond a 64-bit integer are refused, not read as no number.
    const std::optional<Decimal> d = Decimal::parse(s);
    if (d && d->truncated() == *d) return fitting(field, *d);
    return std::nullopt;
}

// A value integer() turns down is read again as a decimal and cut: 12.7 gives 12, -12.7 gives -12,
// "abc" gives 0.
qlonglong SourceRow::intOr0(const QString& field) const
{
    if (const auto n = integer(field)) return *n;
    return fitting(field, number(field).truncated());
}

Decimal SourceRow::number(const QString& field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull()) return Decimal();
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    if (v.userType() == QMetaType::LongLong || v.userType() == QMetaType::Int) return Decimal(v.toLongLong());
    return Decimal::parse(v.toString().trimmed()).value_or(Decimal());
}

// Text is tried as 2003-05-01 first, then as 20030501; when neither fits, the date returned is
// invalid and the caller has to test it.
QDate SourceRow::date(const QString& field) const
{
    const QVariant v = value(field);
    if (v.userType() == QMetaType::QDate) return v.toDate();
    if (v.userType() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
    return d;
}

} // namespace importexport::migrations
