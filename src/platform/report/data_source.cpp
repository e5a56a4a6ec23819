#include "platform/report/data_source.h"

#include "platform/db/dataset.h"
#include "platform/decimal/decimal.h"

namespace platform::report {

MemoryDataSource::MemoryDataSource(QStringList fields, std::vector<QVariantList> rows)
    : m_rows(std::move(rows))
{
    setFields(fields);
}

void MemoryDataSource::setFields(const QStringList& fields)
{
    m_fields = fields;
    m_index.clear();
    for (int i = 0; i < fields.size(); ++i) m_index.insert(fields[i].toLower(), i);
}

void MemoryDataSource::setFilter(std::function<bool(const MemoryDataSource&, int)> filter)
{
    m_filter = std::move(filter);
}

QVariant MemoryDataSource::valueAt(int row, const QString& field) const
{
    auto it = m_index.find(field.toLower());
    if (it == m_index.end() || row < 0 || row >= int(m_rows.size())) return {};
    const QVariantList& r = m_rows[size_t(row)];
    return *it < r.size() ? r[*it] : QVariant();
}

void MemoryDataSource::skipFiltered()
{
    while (m_filter && m_pos < int(m_rows.size()) && !m_filter(*this, m_pos)) ++m_pos;
}

void MemoryDataSource::first()
{
    m_pos = 0;
    skipFiltered();
}

void MemoryDataSource::next()
{
    if (m_pos < int(m_rows.size())) ++m_pos;
    skipFiltered();
}

bool MemoryDataSource::isEmpty() const
{
    if (!m_filter) return m_rows.empty();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_filter(*this, i)) return false;
    return true;
}

QVariant MemoryDataSource::value(const QString& field) const
{
    return valueAt(m_pos, field);
}

bool MemoryDataSource::isNumeric(const QString& field) const
{
    // The first non-null value of the column decides.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        QVariant v = valueAt(i, field);
        if (!v.isValid() || v.isNull()) continue;
        if (v.metaType() == QMetaType::fromType<platform::Decimal>()) return true;
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
        case QMetaType::ULongLong: case QMetaType::Double:
            return true;
        default:
            return false;
        }
    }
    return false;
}

void DatasetSource::first() { m_ds.first(); }
void DatasetSource::next() { m_ds.next(); }
bool DatasetSource::eof() const { return m_ds.eof() || m_ds.isEmpty(); }
bool DatasetSource::isEmpty() const { return m_ds.isEmpty(); }

QVariant DatasetSource::value(const QString& field) const
{
    platform::db::Field* f = m_ds.findField(field);
    return f ? f->value() : QVariant();
}

bool DatasetSource::isNumeric(const QString& field) const
{
    platform::db::Field* f = m_ds.findField(field);
    if (!f) return false;
    using platform::db::FieldType;
    return f->type() == FieldType::Integer || f->type() == FieldType::Decimal
        || f->type() == FieldType::Float;
}

bool DatasetSource::isText(const QString& field) const
{
    platform::db::Field* f = m_ds.findField(field);
    return f && f->type() == platform::db::FieldType::String;
}

void DatasetSource::close() { m_ds.close(); }

} // namespace platform::report
