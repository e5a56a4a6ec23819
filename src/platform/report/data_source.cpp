#include "platform/report/data_source.h"

#include "platform/db/dataset.h"
#include "platform/decimal/decimal.h"

namespace platform::report {

Decimal decimalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Decimal(0);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    if (v.typeId() == QMetaType::Double) return Decimal::fromDouble(v.toDouble());
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok) return Decimal(n);
    return Decimal::parse(v.toString()).value_or(Decimal(0));
}

MemoryDataSource::MemoryDataSource(QStringList fields, std::vector<QVariantList> rows)
    : m_rows(std::move(rows))
{
    setFields(fields);
}

void MemoryDataSource::setFields(const QStringList& fields)
{
    m_fields = fields;
    m_index.clear();
    // Names are found whatever their letter case; each is kept as given too,
    // so the usual reader, asking as the list named it, finds it without a
    // lower-case copy of the name.
    for (int i = 0; i < fields.size(); ++i) m_index.insert(fields[i].toLower(), i);
    for (const QString& f : fields) m_index.insert(f, m_index.value(f.toLower()));
}

void MemoryDataSource::setRowReader(int count, CellReader cell)
{
    m_readerRows = cell ? qMax(0, count) : 0;
    m_reader = std::move(cell);
}

void MemoryDataSource::clear()
{
    m_rows.clear();
    m_readerRows = 0;
    m_reader = nullptr;
    m_pos = -1;
    m_eof = true;
}

void MemoryDataSource::setFilter(std::function<bool(const MemoryDataSource&, int)> filter)
{
    m_filter = std::move(filter);
}

QVariant MemoryDataSource::valueAt(int row, const QString& field) const
{
    auto it = m_index.constFind(field);
    if (it == m_index.constEnd()) it = m_index.constFind(field.toLower());
    if (it == m_index.constEnd() || row < 0 || row >= rowCount()) return {};
    const int i = *it;
    if (row < m_readerRows) return m_reader(row, i);
    const QVariantList& r = m_rows[size_t(row - m_readerRows)];
    return i < r.size() ? r[i] : QVariant();
}

void MemoryDataSource::first()
{
    m_pos = -1;
    m_eof = true;
    for (int i = 0; i < rowCount(); ++i)
        if (passes(i)) {
            m_pos = i;
            m_eof = false;
            return;
        }
}

void MemoryDataSource::next()
{
    for (int i = m_pos + 1; i < rowCount(); ++i)
        if (passes(i)) {
            m_pos = i;
            return;
        }
    m_eof = true;
}

void MemoryDataSource::prior()
{
    if (m_eof && m_pos >= 0) {
        m_eof = false; // back from past the end: the last row again
        return;
    }
    for (int i = m_pos - 1; i >= 0; --i)
        if (passes(i)) {
            m_pos = i;
            return;
        }
}

bool MemoryDataSource::isEmpty() const
{
    if (!m_filter) return rowCount() == 0;
    for (int i = 0; i < rowCount(); ++i)
        if (m_filter(*this, i)) return false;
    return true;
}

void MemoryDataSource::addCalculatedField(const QString& name, std::function<QVariant(const MemoryDataSource&)> calc)
{
    m_calc.insert(name.toLower(), std::move(calc));
}

QVariant MemoryDataSource::value(const QString& field) const
{
    if (!m_calc.isEmpty()) {
        auto c = m_calc.find(field.toLower());
        if (c != m_calc.end()) return m_pos >= 0 ? (*c)(*this) : QVariant();
    }
    return valueAt(m_pos, field);
}

bool MemoryDataSource::isNumeric(const QString& field) const
{
    if (m_calc.contains(field.toLower())) {
        // A calculated field: its value on the current (or first) row decides.
        const QVariant v = m_pos >= 0 ? value(field) : QVariant();
        return v.metaType() == QMetaType::fromType<platform::Decimal>() || v.typeId() == QMetaType::Int
            || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    }
    // The first non-null value of the column decides.
    for (int i = 0; i < rowCount(); ++i) {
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
void DatasetSource::prior() { m_ds.prior(); }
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
