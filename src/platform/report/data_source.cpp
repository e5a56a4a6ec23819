/*
 * Gives reports one way to walk rows, whether they sit in memory, come from a reader or belong to
 * a database dataset. The in-memory source resolves a field name to a position through find(),
 * then reads the cell or runs a calculation; its filter decides which rows the cursor stops on. A
 * walk starts with first(), since a new source stands before its rows with eof() true. The dataset
 * source forwards to its dataset and shares that cursor.
 */
#include "platform/report/data_source.h"

#include "platform/db/dataset.h"
#include "platform/decimal/decimal.h"

namespace platform::report {

Decimal decimalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Decimal(0);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    // Doubles are caught before the integer attempt below, which would lose the fraction of 2.5.
    if (v.typeId() == QMetaType::Double) return Decimal::fromDouble(v.toDouble());
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok) return Decimal(n);
    // Numeric text such as "12" has already passed as an integer; "12.5" fails there and is parsed
    // here.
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
    // Remembered answers hold positions in the old list and would read wrong columns.
    forget();
}

const MemoryDataSource::Found& MemoryDataSource::find(const QString& field) const
{
    // The remembered answer sits in a slot chosen by the name's length and a
    // few of its letters; it counts only for the very same name.
    const qsizetype n = field.size();
    const QChar* d = field.constData();
    // For "id" this is 2*7 + 105 + 100*3 + 100*5 = 919, and 919 % 32 gives slot 23. An empty name
    // has no letters to read and takes slot 0.
    const size_t slot = n == 0 ? 0
                               : (size_t(n) * 7 + d[0].unicode() + size_t(d[n - 1].unicode()) * 3
                                  + size_t(d[n / 2].unicode()) * 5) % m_found.size();
    Found& f = m_found[slot];
    if (f.used && f.name == field) return f;
    // A different name in the slot is simply overwritten, so the returned reference is good only
    // until the next lookup.
    f.used = true;
    f.name = field;
    f.field = f.calc = -1;
    auto it = m_index.constFind(field);
    if (it == m_index.constEnd()) it = m_index.constFind(field.toLower());
    if (it != m_index.constEnd()) f.field = *it;
    if (!m_calcIndex.isEmpty()) f.calc = m_calcIndex.value(field.toLower(), -1);
    return f;
}

void MemoryDataSource::setRowReader(int count, CellReader cell)
{
    // Without a reader the count must be 0, because cellAt() calls m_reader for any row below it.
    // The test has to come before the move empties `cell`.
    m_readerRows = cell ? qMax(0, count) : 0;
    m_reader = std::move(cell);
}

// Drops rows and position but keeps the field list, calculated fields and filter, so the source
// can be filled again.
void MemoryDataSource::clear()
{
    m_rows.clear();
    m_readerRows = 0;
    m_reader = nullptr;
    m_pos = -1;
    m_eof = true;
}

// The cursor does not move; call first() to land on a row that passes. The filter gets a row
// number and should read through valueAt(), since value() reads the current row instead.
void MemoryDataSource::setFilter(std::function<bool(const MemoryDataSource&, int)> filter)
{
    m_filter = std::move(filter);
}

QVariant MemoryDataSource::valueAt(int row, const QString& field) const
{
    return cellAt(row, find(field).field);
}

QVariant MemoryDataSource::cellAt(int row, int i) const
{
    // An unknown name arrives as -1 and reads as an invalid value, as does a cell beyond the end
    // of a short row.
    if (i < 0 || row < 0 || row >= rowCount()) return {};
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
    // With rows 1 and 3 passing, first() and two next() calls end at row 3 with eof() true;
    // prior() then only clears eof(), and the following one goes to row 1. On the first passing
    // row it changes nothing.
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
    const QString key = name.toLower();
    const auto it = m_calcIndex.constFind(key);
    if (it != m_calcIndex.constEnd()) {
        // The position in m_calcs stays the same when a calculation is replaced.
        m_calcs[size_t(*it)] = std::move(calc);
    } else {
        m_calcIndex.insert(key, int(m_calcs.size()));
        m_calcs.push_back(std::move(calc));
    }
    // A name read earlier may be remembered as having no calculation.
    forget();
}

QVariant MemoryDataSource::value(const QString& field) const
{
    // Copied out: a calculation may read other names meanwhile.
    const Found& f = find(field);
    const int calc = f.calc, i = f.field;
    // A calculation hides a list field of the same name, and must not read its own name through
    // value(), as it would call itself without end.
    if (calc >= 0) return m_pos >= 0 ? m_calcs[size_t(calc)](*this) : QVariant();
    return cellAt(m_pos, i);
}

bool MemoryDataSource::isNumeric(const QString& field) const
{
    const Found& found = find(field);
    const int calc = found.calc, i = found.field;
    if (calc >= 0) {
        // A calculated field: its value on the current (or first) row decides.
        const QVariant v = m_pos >= 0 ? value(field) : QVariant();
        // With no current row the value is invalid and the field counts as not numeric.
        return v.metaType() == QMetaType::fromType<platform::Decimal>() || v.typeId() == QMetaType::Int
            || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    }
    // The first non-null value of the column decides.
    if (i < 0) return false;
    // Looks through all rows, filtered ones included; a column holding only nulls is not numeric.
    for (int row = 0; row < rowCount(); ++row) {
        QVariant v = cellAt(row, i);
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
// An empty dataset counts as finished, so a loop on eof() never reads a record that is not there.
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
    // The declared type decides, so the answer holds for null values too.
    return f->type() == FieldType::Integer || f->type() == FieldType::Decimal
        || f->type() == FieldType::Float;
}

// Replaces the default "not numeric" rule, under which a date field would count as text.
bool DatasetSource::isText(const QString& field) const
{
    platform::db::Field* f = m_ds.findField(field);
    return f && f->type() == platform::db::FieldType::String;
}

void DatasetSource::close() { m_ds.close(); }

} // namespace platform::report
