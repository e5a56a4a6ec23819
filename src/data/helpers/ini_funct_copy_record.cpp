/*
 * Copies field values from one dataset to another by matching field names, optionally scaling the
 * numbers on the way. CopyRecordFieldsEx looks up the target fields on every call, while
 * RecordCopy pairs them once and can then copy many records. Both skip fields that the target
 * lacks or calculates, treat the key field apart, and write through copyValue, which leaves equal
 * values untouched.
 */
#include "data/ini_funct_copy_record.h"

#include <array>

#include "platform/db/dataset.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;

namespace IniFunct {

// The listed fields are exempt from the factor whatever its value: with a factor of -1, a
// netto_egysegar of 100 stays 100 while an unlisted decimal of 5 becomes -5.
bool KeepsItsSign(const QString& fieldName)
{
    static const std::array<QLatin1StringView, 8> kept = {
        QLatin1StringView("deviza_arfolyam"),    QLatin1StringView("forras_raktar_atlagar"),
        QLatin1StringView("forras_raktar_fifo_ar"), QLatin1StringView("netto_egysegar"),
        QLatin1StringView("netto_egysegar_huf"), QLatin1StringView("brutto_egysegar"),
        QLatin1StringView("brutto_egysegar_huf"), QLatin1StringView("szabad"),
    };
    for (const auto& name : kept)
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// The value to write into the target: numbers scaled by the factor unless
// they keep their sign.
QVariant scaled(const Field& f, const Decimal& factor, bool unscaled)
{
    // A copy as it is (the factor 1, the usual case) asks nothing of the
    // value but the value.
    if (unscaled || f.isNull() || KeepsItsSign(f.name())) return f.value();
    // Just the Decimal and Float types are multiplied; other types, whole numbers included, pass
    // through unchanged.
    switch (f.type()) {
    case FieldType::Decimal:
        return QVariant::fromValue(f.asDecimal() * factor);
    case FieldType::Float:
        return f.asFloat() * factor.toDouble();
    default:
        return f.value();
    }
}

// Two nulls count as equal, but a null and a zero do not, so a zero still replaces a null.
bool sameValue(const Field& target, const QVariant& value)
{
    const bool targetNull = target.isNull();
    const bool valueNull = platform::db::isNullValue(value);
    if (targetNull || valueNull) return targetNull == valueNull;
    if (target.type() == FieldType::Decimal && value.metaType() == QMetaType::fromType<Decimal>())
        return target.asDecimal() == value.value<Decimal>();
    return target.value() == value;
}

bool isKeyField(const Field& f) { return f.name().compare(QLatin1StringView("kod"), Qt::CaseInsensitive) == 0; }

void copyValue(const QVariant& value, Field& to)
{
    // The value written is compared, not the source's: a negating copy
    // into a record that happens to hold the source's value must still
    // change it.
    if (sameValue(to, value)) return;
    to.setValue(value);
}

} // namespace

void CopyRecordFieldsEx(Dataset& source, Dataset& target, const Decimal& factor, bool copyKey)
{
    const bool unscaled = factor == Decimal(1);
    for (int i = 0; i < source.fieldCount(); ++i) {
        const Field& from = source.field(i);
        const bool isKey = isKeyField(from);
        Field* to = target.findField(from.name());
        if (!to || to->isCalculated()) continue;
        // The target's key stops being required even when it is not copied, and stays so
        // afterwards. When copied, it bypasses the factor.
        if (isKey) {
            to->setRequired(false);
            if (!copyKey) continue;
        }
        copyValue(isKey ? from.value() : scaled(from, factor, unscaled), *to);
    }
}

// The pairs hold plain pointers to the fields, so both datasets and their field objects must
// outlive this object.
RecordCopy::RecordCopy(Dataset& source, Dataset& target)
{
    for (int i = 0; i < source.fieldCount(); ++i) {
        const Field& from = source.field(i);
        Field* to = target.findField(from.name());
        if (!to || to->isCalculated()) continue;
        if (isKeyField(from)) m_targetKey = to;
        else m_pairs.push_back({&from, to});
    }
}

// Values are read at the time of the call, so the source can move to another record between calls.
// The key's value is never copied here.
void RecordCopy::copy() const
{
    if (m_targetKey) m_targetKey->setRequired(false);
    for (const Pair& p : m_pairs) copyValue(p.from->value(), *p.to);
}

void CopyRecordFields(Dataset& source, Dataset& target)
{
    CopyRecordFieldsEx(source, target, Decimal(1), false);
}

void CopyRecordFieldsFactor(Dataset& source, Dataset& target, const Decimal& factor)
{
    CopyRecordFieldsEx(source, target, factor, false);
}

} // namespace IniFunct
