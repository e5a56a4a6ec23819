#include "platform/db/dataset.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/db/connection.h"

namespace platform::db {

namespace {

// Restores a value when the scope ends, also on exceptions from handlers.
template <typename T>
class Restore {
public:
    Restore(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~Restore() { m_ref = m_old; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_ref;
    T m_old;
};

} // namespace

// ---------------------------------------------------------------- Field

QVariant Field::value() const { return m_ds->fieldValue(m_index); }

QString Field::origin() const
{
    if (m_origin.isEmpty() && m_table) m_origin = m_ds->originOf(*this);
    return m_origin;
}

Field::HandlerGuard::HandlerGuard(Field* f, bool validate)
    : m_field(f)
    , m_validate(validate)
{
    if (validate) m_validateHandler = std::exchange(f->m_onValidate, nullptr);
    else m_changeHandler = std::exchange(f->m_onChange, nullptr);
}

Field::HandlerGuard::HandlerGuard(HandlerGuard&& o) noexcept
    : m_field(std::exchange(o.m_field, nullptr))
    , m_validate(o.m_validate)
    , m_validateHandler(std::move(o.m_validateHandler))
    , m_changeHandler(std::move(o.m_changeHandler))
{
}

Field::HandlerGuard::~HandlerGuard()
{
    if (!m_field) return;
    if (m_validate) m_field->m_onValidate = std::move(m_validateHandler);
    else m_field->m_onChange = std::move(m_changeHandler);
}
QVariant Field::oldValue() const { return m_ds->fieldOldValue(m_index); }
void Field::setValue(const QVariant& v) { m_ds->setFieldValue(m_index, v); }

// The typed getters read a browsed record straight from the server's text
// when the field is of their type: no QVariant on the way (reading large
// results is the layer's hottest path).

qlonglong Field::asInteger() const
{
    const char* t = nullptr;
    int len = 0;
    if (m_type == FieldType::Integer && m_ds->rawCurrent(m_index, t, len)) {
        long long n = 0;
        if (t) std::from_chars(t, t + len, n);
        return n;
    }
    // A whole number set in memory is kept as one: nothing to convert.
    const QVariant v = value();
    if (v.metaType() == QMetaType::fromType<qlonglong>()) return *static_cast<const qlonglong*>(v.constData());
    return convertValue(FieldType::Integer, v, m_name).toLongLong();
}

Decimal Field::asDecimal() const
{
    const char* t = nullptr;
    int len = 0;
    if (m_type == FieldType::Decimal && m_ds->rawCurrent(m_index, t, len)) {
        if (!t) return Decimal();
        if (auto d = Decimal::parse(std::string_view(t, size_t(len)))) return *d;
        return value().value<Decimal>(); // the general path reports it
    }
    const QVariant v = convertValue(FieldType::Decimal, value(), m_name);
    return v.isValid() ? v.value<Decimal>() : Decimal();
}

QString Field::asString() const
{
    const char* t = nullptr;
    int len = 0;
    if (m_type == FieldType::String && m_ds->rawCurrent(m_index, t, len)) return t ? QString::fromUtf8(t, len) : QString();
    return valueToString(value());
}

bool Field::rawText(const char*& text, int& length) const { return m_ds->rawCurrent(m_index, text, length); }

bool Field::isNull() const
{
    const char* t = nullptr;
    int len = 0;
    if (m_ds->rawCurrent(m_index, t, len)) {
        if (!t) return true;
        // Texts and whole numbers read as they come; a text another type
        // cannot read (a date 'infinity') counts as null, as its value does.
        if (m_type == FieldType::String || m_type == FieldType::Integer) return false;
        // The server writes a finite number as [-]digits[.digits] and a date
        // of our era as yyyy-mm-dd: both read as a value, without parsing
        // them here only to be parsed again by asDecimal()/asDate(). NaN,
        // the infinities and other dates take the general path.
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (m_type == FieldType::Decimal && len > 0 && (digit(t[0]) || (len > 1 && t[0] == '-' && digit(t[1]))))
            return false;
        if (m_type == FieldType::Date && len == 10 && t[4] == '-' && t[7] == '-' && digit(t[0])) return false;
    }
    return isNullValue(value());
}

double Field::asFloat() const { return convertValue(FieldType::Float, value(), m_name).toDouble(); }
QDate Field::asDate() const
{
    const char* t = nullptr;
    int len = 0;
    if (m_type == FieldType::Date && m_ds->rawCurrent(m_index, t, len)) {
        if (!t) return {};
        auto num = [t](int at, int n) {
            int v = 0;
            for (int i = 0; i < n; ++i) v = v * 10 + (t[at + i] - '0');
            return v;
        };
        if (len == 10 && t[4] == '-' && t[7] == '-') return QDate(num(0, 4), num(5, 2), num(8, 2));
    }
    return convertValue(FieldType::Date, value(), m_name).toDate();
}
QDateTime Field::asDateTime() const { return convertValue(FieldType::DateTime, value(), m_name).toDateTime(); }
QTime Field::asTime() const { return convertValue(FieldType::Time, value(), m_name).toTime(); }
bool Field::asBool() const { return convertValue(FieldType::Bool, value(), m_name).toBool(); }
QByteArray Field::asBytes() const { return convertValue(FieldType::Bytes, value(), m_name).toByteArray(); }

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(QObject* parent)
    : QObject(parent)
{
}

Dataset::~Dataset()
{
    if (m_conn) m_conn->detach(this);
}

void Dataset::setConnection(Connection* conn)
{
    if (conn == m_conn) return;
    if (isActive()) close();
    if (m_conn) m_conn->detach(this);
    m_conn = conn;
    if (m_conn) m_conn->attach(this);
}

QString Dataset::connectionName() const { return m_conn ? m_conn->name() : QString(); }

void Dataset::fail(const QString& message) const
{
    throw DbError(connectionName(), name().isEmpty() ? message : name() + QStringLiteral(": ") + message);
}

void Dataset::checkActive() const
{
    if (m_state == DatasetState::Inactive) fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::checkCanModify() const
{
    if (!canModify()) fail(QStringLiteral("Cannot modify a read-only dataset"));
}

void Dataset::setState(DatasetState s)
{
    if (s == m_state) return;
    m_state = s;
    if (!m_controlsDisabled) emit stateChanged(s);
}

void Dataset::notifyReset()
{
    if (!m_controlsDisabled) emit rowsReset();
}

void Dataset::notifyCurrent()
{
    if (!m_controlsDisabled) emit currentChanged(m_cur);
}

void Dataset::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        emit rowsReset();
        emit stateChanged(m_state);
        emit currentChanged(m_cur);
    }
}

// ---- structure

void Dataset::addCalculatedField(const QString& name, FieldType type, const QString& displayLabel)
{
    if (isActive()) fail(QStringLiteral("calculated fields are declared before open"));
    m_calcDefs.push_back({name, type, displayLabel});
}

void Dataset::setStructure(const std::vector<FieldDef>& dataFields)
{
    // The same columns as last time (a writer opened again for the next
    // document): the fields, their places and their lookup stand; only
    // what a caller may have changed on a field since is set again, as a
    // build would set it.
    if (m_built && m_builtCalcDefs == m_calcDefs.size() && dataFields == m_builtFrom) {
        for (size_t i = 0; i < dataFields.size(); ++i) {
            Field* f = m_fields[i];
            if (!dataFields[i].displayLabel.isEmpty()) f->m_label = dataFields[i].displayLabel;
            if (dataFields[i].size > 0) f->m_size = dataFields[i].size;
        }
        for (size_t i = 0; i < m_calcDefs.size(); ++i)
            if (!m_calcDefs[i].displayLabel.isEmpty()) m_fields[dataFields.size() + i]->m_label = m_calcDefs[i].displayLabel;
        m_cache.clear();
        return;
    }
    m_built = false;
    for (Field* f : m_fields) f->m_index = -1;
    m_fields.clear();
    m_cache.clear();
    m_byLatin1.fill({});
    m_byName.clear();
    m_byOtherCase.clear();
    m_fields.reserve(dataFields.size() + m_calcDefs.size());
    auto place = [this](const FieldDef& def, bool calculated) {
        QString name = def.name;
        QString key = name.toLower();
        // A repeated column name gets a name of its own (nev_1), so that
        // every column keeps its place and the first one wins by name.
        for (int n = 1; m_byName.contains(key); ++n) {
            name = def.name + u'_' + QString::number(n);
            key = name.toLower();
        }
        Field* f = m_allByName.value(key, nullptr);
        if (!f) {
            m_allFields.push_back(std::unique_ptr<Field>(new Field(this, name)));
            f = m_allFields.back().get();
            m_allByName.insert(key, f);
        }
        if (!def.displayLabel.isEmpty()) f->m_label = def.displayLabel;
        f->m_type = def.type;
        f->m_calculated = calculated;
        if (def.table && (f->m_table != def.table || f->m_tableColumn != def.tableColumn)) f->m_origin.clear();
        f->m_table = def.table;
        f->m_tableColumn = def.tableColumn;
        if (def.size > 0) f->m_size = def.size;
        f->m_index = int(m_fields.size());
        m_fields.push_back(f);
        m_byName.insert(key, f);
    };
    for (const FieldDef& d : dataFields) place(d, false);
    m_dataFields = int(m_fields.size());
    for (const FieldDef& d : m_calcDefs) place(d, true);
    m_builtFrom = dataFields;
    m_builtCalcDefs = m_calcDefs.size();
    m_built = true;
}

void Dataset::failFieldIndex(int index) const { fail(QStringLiteral("field index %1 out of range").arg(index)); }

Field* Dataset::findField(const QString& name) const
{
    // Names are mostly written as the server returns them (lower case).
    if (Field* f = m_byName.value(name, nullptr)) return f;
    // Calculated fields and grid columns are often named in mixed case: the
    // name as written is kept, so that painting a cell lowers no text.
    // A name the structure lacks is remembered too (as no field), so that
    // copying between datasets of different columns lowers no text twice;
    // both maps start afresh with a new structure.
    if (const auto kept = m_byOtherCase.constFind(name); kept != m_byOtherCase.constEnd()) return *kept;
    Field* f = m_byName.value(name.toLower(), nullptr);
    if (f || m_byOtherCase.size() < 4096) m_byOtherCase.insert(name, f);
    return f;
}

Field& Dataset::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f) fail(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

Field& Dataset::fieldByLatin1(const char* name) const
{
    static_assert(std::tuple_size_v<decltype(m_byLatin1)> == 128);
    // Each text has four places (a set): a few names whose addresses meet in
    // one set do not push each other out on every row of a handler.
    constexpr size_t kWays = 4;
    const size_t set = size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15ULL) >> 59) * kWays;
    for (size_t way = 0; way < kWays; ++way) {
        const Latin1Name& kept = m_byLatin1[set + way];
        // The same address may hold another text by now: the name is compared
        // (letter case aside, as names are found).
        if (kept.text != name || !kept.field || kept.field->m_index < 0) continue;
        const QString& have = kept.field->m_name;
        // Mostly the name is written as the field is named: letter by
        // letter alike, with nothing more to weigh.
        {
            const QChar* h = have.constData();
            const qsizetype n = have.size();
            qsizetype k = 0;
            while (k < n && name[k] && char16_t(uchar(name[k])) == h[k].unicode()) ++k;
            if (k == n && !name[k]) return *kept.field;
        }
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        qsizetype i = 0;
        bool same = true, ascii = true;
        for (; name[i] && i < have.size(); ++i) {
            const char16_t a = char16_t(uchar(name[i])), b = have[i].unicode();
            ascii = ascii && a < 0x80 && b < 0x80;
            if (lower(a) != lower(b)) {
                same = false;
                break;
            }
        }
        same = same && !name[i] && i == have.size();
        if (!ascii) same = QLatin1StringView(name).compare(have, Qt::CaseInsensitive) == 0;
        if (same) return *kept.field;
    }
    Field& f = fieldByName(QString::fromLatin1(name));
    // The newest first; the others move down a place, the oldest goes (a
    // stale place of the same text goes instead).
    size_t drop = kWays - 1;
    for (size_t way = 0; way < kWays; ++way)
        if (m_byLatin1[set + way].text == name) {
            drop = way;
            break;
        }
    for (size_t way = drop; way > 0; --way) m_byLatin1[set + way] = m_byLatin1[set + way - 1];
    m_byLatin1[set] = {name, &f};
    return f;
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (Field* f : m_fields) out << f->name();
    return out;
}

void Dataset::setSourceRows(const Result& result)
{
    m_source = result;
    m_sourceTypes.resize(size_t(std::max(result.columnCount(), 0)));
    for (int c = 0; c < int(m_sourceTypes.size()); ++c) m_sourceTypes[size_t(c)] = result.columnType(c);
    m_rows.clear();
    m_rows.resize(size_t(result.rowCount()));
    for (int i = 0; i < result.rowCount(); ++i) {
        m_rows[size_t(i)].src = i;
        m_rows[size_t(i)].id = m_nextId++;
    }
}

bool Dataset::shareSourceRows(const Dataset& other)
{
    // Only into an empty table at rest (its records are replaced, an edit
    // of its own would be lost), and only from one at rest: an edit not yet
    // posted there is not in its records.
    if (!isActive() || m_state != DatasetState::Browse || !m_rows.empty() || other.m_state != DatasetState::Browse
        || !m_calcDefs.empty() || !other.m_calcDefs.empty() || other.m_filtered
        || !other.m_sortField.isEmpty() || other.m_dataFields != m_dataFields
        || other.m_source.columnCount() != m_dataFields || int(other.m_rows.size()) != other.m_source.rowCount())
        return false;
    for (int i = 0; i < m_dataFields; ++i)
        if (m_fields[size_t(i)]->type() != other.m_source.columnType(i)) return false;
    for (int i = 0; i < int(other.m_rows.size()); ++i)
        if (other.m_rows[size_t(i)].src != i) return false;
    setSourceRows(other.m_source);
    rebuildView();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyReset();
    notifyCurrent();
    return true;
}

void Dataset::addRow(std::vector<QVariant> values)
{
    values.resize(size_t(m_dataFields));
    Row r;
    r.more().vals = std::move(values);
    r.id = m_nextId++;
    m_rows.push_back(std::move(r));
    if (!isActive()) return;
    const int rowIndex = int(m_rows.size()) - 1;
    // The loaded record becomes current, as after an append.
    const int at = placeInView(rowIndex);
    if (at >= 0) {
        m_cur = at;
        m_bof = m_eof = false;
        if (!m_controlsDisabled) emit rowInserted(at);
    }
    notifyCurrent();
}

void Dataset::removeAllRows()
{
    m_rows.clear();
    m_cache.clear();
    m_source = Result();
    m_sourceTypes.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
}

// ---- values

QVariant Dataset::rowData(int rowIndex, int field)
{
    Row& r = m_rows[size_t(rowIndex)];
    if (field >= m_dataFields) {
        ensureCalc(rowIndex);
        return m_rows[size_t(rowIndex)].data->calc[size_t(field - m_dataFields)];
    }
    if (r.src >= 0) {
        // Read as Result::value() reads it, by the column's own type (known
        // since the result came), without asking the result again per cell;
        // converted once and kept while its slot is not needed for another.
        if (size_t(field) >= m_sourceTypes.size()) return m_source.value(r.src, field);
        CachedValue& slot = cacheSlot(r.id, field);
        const bool again = slot.id == r.id && slot.field == field;
        if (again && slot.held) return slot.value;
        int len = 0;
        const char* t = m_source.cell(r.src, field, len);
        QVariant v = t ? valueFromPg(m_sourceTypes[size_t(field)], t, len) : QVariant();
        // A cell is kept once it is asked for again: a scan reading every
        // cell once (a report, an export) neither copies its values into
        // the slots nor frees them there.
        if (again) {
            slot.value = v;
            slot.held = true;
        } else {
            slot.id = r.id;
            slot.field = field;
            if (slot.held) {
                slot.value = QVariant();
                slot.held = false;
            }
        }
        return v;
    }
    RowData& d = *r.data;
    if (d.returned) {
        auto& [at, length] = d.returned->span[size_t(field)];
        if (at != -1) {
            if (d.vals.empty()) d.vals.resize(size_t(m_dataFields));
            d.vals[size_t(field)] = at == -2 ? QVariant()
                                             : valueFromPg(m_fields[size_t(field)]->type(), d.returned->text.constData() + at,
                                                           length);
            at = -1;
        }
    }
    return d.vals[size_t(field)];
}

Dataset::CachedValue& Dataset::cacheSlot(Bookmark id, int field)
{
    // Consecutive records take consecutive runs of slots: the rows of a
    // window (a grid's page) never push each other out.
    constexpr size_t kSlots = 1024;
    if (m_cache.empty()) m_cache.resize(kSlots);
    return m_cache[(size_t(id) * m_fields.size() + size_t(field)) % kSlots];
}

QVariant Dataset::returnedValue(int field) const
{
    if (!m_returned || field < 0 || field >= m_dataFields) return {};
    const auto [at, length] = m_returned->span[size_t(field)];
    if (at == -1) return {};
    if (at == -2) return QVariant(); // a null the server returned
    return valueFromPg(m_fields[size_t(field)]->type(), m_returned->text.constData() + at, length);
}

void Dataset::setReturnedRow(const Result& row, const std::vector<int>& columnOfField)
{
    if (row.rowCount() < 1) return;
    auto ret = std::make_shared<Returned>();
    ret->span.assign(size_t(m_dataFields), {-1, 0});
    // The texts are taken in one pass over the row: each field's place is
    // noted with its length, and the texts are copied after into a buffer
    // of their exact size (a writer keeps every record it posted).
    std::vector<const char*> texts(size_t(m_dataFields), nullptr);
    int total = 0, found = 0;
    for (int i = 0; i < m_dataFields && i < int(columnOfField.size()); ++i) {
        if (columnOfField[size_t(i)] < 0) continue;
        ++found;
        int len = 0;
        texts[size_t(i)] = row.cell(0, columnOfField[size_t(i)], len);
        ret->span[size_t(i)] = {texts[size_t(i)] ? total : -2, len};
        if (texts[size_t(i)]) total += len;
    }
    ret->text.resize(total);
    char* out = ret->text.data();
    for (int i = 0; i < m_dataFields; ++i)
        if (texts[size_t(i)]) std::memcpy(out + ret->span[size_t(i)].first, texts[size_t(i)], size_t(ret->span[size_t(i)].second));
    ret->whole = found == m_dataFields;
    m_returned = std::move(ret);
}

void Dataset::attachReturned(Row& r)
{
    r.more().returned = std::move(m_returned);
    m_returned.reset();
}

std::vector<QVariant> Dataset::rowDataValues(int rowIndex)
{
    std::vector<QVariant> out(static_cast<size_t>(m_dataFields));
    for (int i = 0; i < m_dataFields; ++i) out[size_t(i)] = rowData(rowIndex, i);
    return out;
}

void Dataset::calcBuffer(std::vector<QVariant>& values, int first, int row)
{
    if (!m_events.onCalcFields || m_fields.size() == size_t(m_dataFields)) return;
    for (size_t i = size_t(m_dataFields - first); i < values.size(); ++i) values[i] = QVariant();
    Restore<std::vector<QVariant>*> ctx(m_ctxValues, &values);
    Restore<int> ctxFirst(m_ctxFirst, first);
    Restore<int> calcRow(m_ctxCalcRow, row);
    Restore<DatasetState> st(m_state, DatasetState::CalcFields);
    m_events.onCalcFields(*this);
}

void Dataset::ensureCalc(int rowIndex)
{
    if (m_rows[size_t(rowIndex)].calcDone()) return;
    // The data fields are read from the row as the handler asks for them: a
    // wide row is not converted whole for the few fields it reads. The
    // calculated values are written where the record keeps them (a record's
    // data outlives a move of the records); a handler that fails leaves the
    // record to be calculated again.
    RowData& d = m_rows[size_t(rowIndex)].more();
    d.calc.clear();
    d.calc.resize(m_fields.size() - size_t(m_dataFields));
    calcBuffer(d.calc, m_dataFields, rowIndex);
    d.calcDone = true;
}

void Dataset::calculateAll()
{
    if (!isActive() || !m_events.onCalcFields || m_fields.size() == size_t(m_dataFields)) return;
    for (int i = 0; i < int(m_rows.size()); ++i) ensureCalc(i);
}

QVariant Dataset::fieldValue(int index)
{
    if (index < 0) fail(QStringLiteral("the field is not part of the open dataset"));
    if (m_ctxValues) {
        if (m_ctxCalcRow >= 0 && index < m_dataFields) return rowData(m_ctxCalcRow, index);
        return (*m_ctxValues)[size_t(index - m_ctxFirst)];
    }
    if (m_ctxRow >= 0) return rowData(m_ctxRow, index);
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) return m_buf[size_t(index)];
    if (m_state == DatasetState::Inactive || m_view.empty()) return {};
    return rowData(m_view[size_t(m_cur)], index);
}

bool Dataset::rawCurrent(int index, const char*& text, int& length) const
{
    if (m_ctxValues && m_ctxCalcRow >= 0 && index >= 0 && index < m_dataFields) {
        const Row& r = m_rows[size_t(m_ctxCalcRow)];
        if (r.src < 0) return false;
        text = m_source.cell(r.src, index, length);
        return true;
    }
    if (m_state != DatasetState::Browse || index < 0 || index >= m_dataFields || m_view.empty() || m_ctxValues
        || m_ctxRow >= 0)
        return false;
    const Row& r = m_rows[size_t(m_view[size_t(m_cur)])];
    if (r.src < 0) return false;
    text = m_source.cell(r.src, index, length);
    return true;
}

QVariant Dataset::fieldOldValue(int index)
{
    if (index < 0) fail(QStringLiteral("the field is not part of the open dataset"));
    if (m_state == DatasetState::Insert || m_state == DatasetState::Inactive || m_view.empty()) return {};
    return rowData(m_view[size_t(m_cur)], index);
}

void Dataset::setFieldValue(int index, const QVariant& v)
{
    if (index < 0) fail(QStringLiteral("the field is not part of the open dataset"));
    Field* f = m_fields[size_t(index)];
    if (m_state == DatasetState::CalcFields && m_ctxValues) {
        if (!f->isCalculated()) fail(QStringLiteral("Field '%1' cannot be modified while calculating").arg(f->name()));
        QVariant& slot = (*m_ctxValues)[size_t(index - m_ctxFirst)];
        // A number for a number field, a text for a text field, is stored as
        // it is (what the conversion would give back, a text with a NUL
        // refused alike): long lists set several per record.
        if (f->type() == FieldType::Decimal && v.metaType() == QMetaType::fromType<Decimal>())
            slot = v;
        else if (f->type() == FieldType::String && v.metaType() == QMetaType::fromType<QString>()
                 && !static_cast<const QString*>(v.constData())->contains(QChar(0)))
            slot = v;
        else
            slot = convertValue(f->type(), v, f->name());
        return;
    }
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (f->m_readOnly) fail(QStringLiteral("Field '%1' cannot be modified").arg(f->name()));
    QVariant value = convertValue(f->type(), v, f->name());
    if (f->m_onValidate) {
        // The handler may rewrite the value or refuse it by throwing; the
        // stored value is untouched until it returns.
        const Field::ValidateHandler handler = f->m_onValidate;
        handler(*f, value);
        value = convertValue(f->type(), value, f->name());
        if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
            fail(QStringLiteral("Dataset not in edit or insert mode"));
    }
    if (f->m_size > 0 && f->type() == FieldType::String && value.toString().size() > f->m_size)
        fail(QStringLiteral("The text for field '%1' is longer than %2 characters").arg(f->name()).arg(f->m_size));
    m_buf[size_t(index)] = std::move(value);
    if (!f->isCalculated()) {
        m_assigned[size_t(index)] = true;
        m_modified = true;
        // The calculated fields follow each field set at once: a handler
        // that fails shows while the value that made it fail is typed.
        calcBuffer(m_buf, 0);
    }
    if (!m_controlsDisabled) {
        emit fieldChanged(index);
        if (m_state == DatasetState::Edit) emit rowChanged(m_cur);
    }
    if (f->m_onChange) {
        const Field::ChangeHandler handler = f->m_onChange;
        handler(*f);
    }
}

QVariant Dataset::valueAt(int row, int field)
{
    if (row < 0 || row >= int(m_view.size()) || field < 0 || field >= int(m_fields.size())) return {};
    if (row == m_cur && m_state == DatasetState::Edit) return m_buf[size_t(field)];
    return rowData(m_view[size_t(row)], field);
}

bool Dataset::rawAt(int row, int field, const char*& text, int& length) const
{
    if (row < 0 || row >= int(m_view.size()) || field < 0 || field >= int(m_fields.size())) return false;
    if (row == m_cur && m_state == DatasetState::Edit) return false;
    const Row& r = m_rows[size_t(m_view[size_t(row)])];
    if (field >= m_dataFields) {
        // A calculated number already made that came out zero (most of a
        // long list's are) reads as "0", the text of its value.
        if (!r.calcDone() || m_fields[size_t(field)]->type() != FieldType::Decimal
            || size_t(field - m_dataFields) >= r.data->calc.size())
            return false;
        const QVariant& v = r.data->calc[size_t(field - m_dataFields)];
        if (v.metaType() != QMetaType::fromType<Decimal>() || !static_cast<const Decimal*>(v.constData())->isZero())
            return false;
        text = "0";
        length = 1;
        return true;
    }
    if (r.src < 0 || size_t(field) >= m_sourceTypes.size() || m_sourceTypes[size_t(field)] != m_fields[size_t(field)]->type())
        return false;
    text = m_source.cell(r.src, field, length);
    return true;
}

// ---- open / close

void Dataset::DoBeforeOpen() { fire(m_events.beforeOpen); }

void Dataset::open()
{
    if (isActive()) return;
    DoBeforeOpen();
    removeAllRows();
    openData();
    rebuildView();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    setState(DatasetState::Browse);
    if (!m_controlsDisabled) emit structureChanged();
    notifyReset();
    notifyCurrent();
    fire(m_events.afterOpen);
    if (!m_view.empty()) fire(m_events.afterScroll);
}

void Dataset::close()
{
    if (!isActive()) return;
    fire(m_events.beforeClose);
    m_buf.clear();
    m_modified = false;
    closeData();
    removeAllRows();
    setState(DatasetState::Inactive);
    if (!m_controlsDisabled) emit structureChanged();
    notifyReset();
    fire(m_events.afterClose);
}

void Dataset::refresh()
{
    checkActive();
    checkBrowseMode();
    const int keep = m_cur;
    // The current record's key, to find it again among the new rows.
    std::vector<std::pair<Field*, QVariant>> key;
    if (!m_view.empty())
        for (int k : keyFieldIndexes()) key.emplace_back(m_fields[size_t(k)], rowData(m_view[size_t(m_cur)], k));
    removeAllRows();
    openData();
    rebuildView();
    int target = -1;
    if (!key.empty()) {
        for (int v = 0; v < int(m_view.size()) && target < 0; ++v) {
            bool same = true;
            for (const auto& [f, value] : key)
                same = same && f->index() >= 0 && compareValues(rowData(m_view[size_t(v)], f->index()), value) == 0;
            if (same) target = v;
        }
    }
    if (target < 0) target = m_view.empty() ? -1 : std::clamp(keep, 0, int(m_view.size()) - 1);
    m_cur = target;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    notifyReset();
    notifyCurrent();
}

// ---- view, filter, sort

bool Dataset::passesFilter(int rowIndex)
{
    if (!m_filtered || !m_filter) return true;
    Restore<int> ctx(m_ctxRow, rowIndex);
    Restore<DatasetState> st(m_state, DatasetState::Filter);
    return m_filter(*this);
}

int Dataset::sortFieldIndex() const
{
    if (m_sortField.isEmpty()) return -1;
    Field* f = findField(m_sortField);
    return f ? f->index() : -1;
}

bool Dataset::sortedBefore(int rowA, int rowB, int sortField)
{
    const int c = compareValues(rowData(rowA, sortField), rowData(rowB, sortField));
    return m_sortAsc ? c < 0 : c > 0;
}

int Dataset::placeInView(int rowIndex)
{
    if (!passesFilter(rowIndex)) return -1;
    const int fi = sortFieldIndex();
    if (fi < 0) {
        m_view.push_back(rowIndex);
        return int(m_view.size()) - 1;
    }
    // Binary search for the place after its equals: appends stay in
    // insertion order among equal keys, without sorting the whole view.
    const auto at = std::upper_bound(m_view.begin(), m_view.end(), rowIndex,
                                     [&](int a, int b) { return sortedBefore(a, b, fi); });
    return int(m_view.insert(at, rowIndex) - m_view.begin());
}

void Dataset::rebuildView()
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (passesFilter(i)) m_view.push_back(i);
    const int fi = sortFieldIndex();
    if (fi < 0) return;
    std::vector<QVariant> keys(m_rows.size());
    for (int r : m_view) keys[size_t(r)] = rowData(r, fi);
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        const int c = compareValues(keys[size_t(a)], keys[size_t(b)]);
        return m_sortAsc ? c < 0 : c > 0;
    });
}

void Dataset::setFilter(Filter filter)
{
    m_filter = std::move(filter);
    if (m_filtered && isActive()) setFiltered(true);
}

void Dataset::setFiltered(bool on)
{
    m_filtered = on;
    if (!isActive()) return;
    checkBrowseMode();
    rebuildView();
    notifyReset();
    first();
}

void Dataset::setSort(const QString& fieldName, bool ascending)
{
    if (!fieldName.isEmpty()) fieldByName(fieldName);
    m_sortField = fieldName;
    m_sortAsc = ascending;
    if (!isActive()) return;
    checkBrowseMode();
    const Bookmark b = bookmark();
    rebuildView();
    notifyReset();
    if (!moveToBookmark(b)) first();
}

// ---- navigation

void Dataset::checkBrowseMode()
{
    checkActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (!m_controlsDisabled) emit updateRecord();
        if (m_modified) post();
        else cancel();
    }
}

void Dataset::scrollTo(int viewIndex)
{
    checkBrowseMode();
    fire(m_events.beforeScroll);
    if (!m_view.empty()) m_cur = std::clamp(viewIndex, 0, int(m_view.size()) - 1);
    notifyCurrent();
    fire(m_events.afterScroll);
}

void Dataset::first()
{
    checkBrowseMode();
    scrollTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void Dataset::last()
{
    checkBrowseMode();
    scrollTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void Dataset::next()
{
    checkBrowseMode(); // a posted insert changes the positions
    const bool atEnd = m_cur >= int(m_view.size()) - 1;
    scrollTo(m_cur + 1);
    if (atEnd) {
        m_eof = true;
    } else {
        m_eof = m_bof = false;
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    const bool atStart = m_cur <= 0;
    scrollTo(m_cur - 1);
    if (atStart) {
        m_bof = true;
    } else {
        m_eof = m_bof = false;
    }
}

void Dataset::setRecNo(int recNo)
{
    checkBrowseMode();
    if (recNo < 1 || recNo > int(m_view.size()) || recNo == m_cur + 1) return;
    scrollTo(recNo - 1);
    m_eof = m_bof = false;
}

// ---- editing

void Dataset::edit()
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) return;
    checkActive();
    if (m_view.empty()) {
        insert();
        return;
    }
    checkCanModify();
    fire(m_events.beforeEdit);
    const int row = m_view[size_t(m_cur)];
    m_buf = rowDataValues(row);
    if (m_fields.size() > size_t(m_dataFields)) {
        ensureCalc(row);
        const RowData& d = *m_rows[size_t(row)].data;
        m_buf.insert(m_buf.end(), d.calc.begin(), d.calc.end());
    }
    m_assigned.assign(m_fields.size(), false);
    m_modified = false;
    setState(DatasetState::Edit);
    fire(m_events.afterEdit);
}

void Dataset::beginInsert(bool append)
{
    checkBrowseMode();
    checkCanModify();
    fire(m_events.beforeInsert);
    fire(m_events.beforeScroll);
    m_buf.assign(m_fields.size(), QVariant());
    m_assigned.assign(m_fields.size(), false);
    m_modified = false;
    m_insertAt = append || m_view.empty() ? int(m_view.size()) : m_cur;
    setState(DatasetState::Insert);
    try {
        initNewRecord(m_buf);
        fire(m_events.onNewRecord);
        calcBuffer(m_buf, 0);
    } catch (...) {
        m_buf.clear();
        m_modified = false;
        setState(DatasetState::Browse);
        throw;
    }
    fire(m_events.afterInsert);
    fire(m_events.afterScroll);
}

void Dataset::insert() { beginInsert(false); }
void Dataset::append() { beginInsert(true); }

template <typename Write>
void Dataset::guardedWrite(const ErrorEvent& handler, Write&& write)
{
    try {
        write();
    } catch (const DbError& e) {
        if (handler && handler(*this, e) == ErrorAction::Abort) throw SilentAbort();
        throw;
    }
}

void Dataset::post()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    if (!m_controlsDisabled) emit updateRecord();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    fire(m_events.beforePost);
    const bool inserted = m_state == DatasetState::Insert;
    const int placeBefore = inserted ? m_insertAt : m_cur;
    for (int i = 0; i < m_dataFields; ++i) {
        const Field* f = m_fields[size_t(i)];
        if (f->m_required && isNullValue(m_buf[size_t(i)]))
            fail(QStringLiteral("Field '%1' must have a value").arg(f->m_label.isEmpty() ? f->name() : f->m_label));
    }
    std::vector<QVariant> values(m_buf.begin(), m_buf.begin() + m_dataFields);
    if (m_state == DatasetState::Insert) {
        std::vector<bool> assigned(m_assigned.begin(), m_assigned.begin() + m_dataFields);
        m_returned.reset();
        guardedWrite(m_events.onPostError, [&] { writeInsert(values, assigned); });
        Row r;
        attachReturned(r);
        // A row the server returned whole is read from its texts.
        if (!r.data->returned || !r.data->returned->whole) r.data->vals = std::move(values);
        r.id = m_nextId++;
        m_rows.push_back(std::move(r));
        const int rowIndex = int(m_rows.size()) - 1;
        if (sortFieldIndex() >= 0) {
            placeInView(rowIndex);
            m_cur = int(std::find(m_view.begin(), m_view.end(), rowIndex) - m_view.begin());
            if (m_cur >= int(m_view.size())) { // filtered out: stays visible until the next rebuild
                m_view.push_back(rowIndex);
                m_cur = int(m_view.size()) - 1;
            }
        } else {
            m_view.insert(m_view.begin() + m_insertAt, rowIndex);
            m_cur = m_insertAt;
        }
    } else {
        const int row = m_view[size_t(m_cur)];
        const std::vector<QVariant> old = rowDataValues(row);
        std::vector<bool> changed(size_t(m_dataFields), false);
        bool any = false;
        for (int i = 0; i < m_dataFields; ++i) {
            const QVariant& a = old[size_t(i)];
            const QVariant& b = values[size_t(i)];
            changed[size_t(i)] = m_assigned[size_t(i)]
                && (isNullValue(a) != isNullValue(b) || (!isNullValue(a) && compareValues(a, b) != 0)
                    || (a.typeId() == QMetaType::QString && a.toString() != b.toString()));
            any = any || changed[size_t(i)];
        }
        m_returned.reset();
        if (any) guardedWrite(m_events.onPostError, [&] { writeEdit(old, values, changed); });
        Row& r = m_rows[size_t(row)];
        r.src = -1;
        r.more().vals = std::move(values);
        attachReturned(r);
        r.data->calcDone = false;
        const int fi = sortFieldIndex();
        if (fi >= 0 && (fi >= m_dataFields || changed[size_t(fi)])) {
            // The record moves to its place in the order.
            m_view.erase(m_view.begin() + m_cur);
            const auto at = std::upper_bound(m_view.begin(), m_view.end(), row,
                                             [&](int a, int b) { return sortedBefore(a, b, fi); });
            m_cur = int(at - m_view.begin());
            m_view.insert(at, row);
        }
    }
    if (RowData* d = m_rows[size_t(m_view[size_t(m_cur)])].data.get()) d->calcDone = false;
    m_buf.clear();
    m_modified = false;
    m_bof = m_eof = false;
    setState(DatasetState::Browse);
    if (!m_controlsDisabled) {
        // A record the order moved elsewhere changes more than its own row.
        if (m_cur != placeBefore) emit rowsReset();
        else if (inserted) emit rowInserted(m_cur);
        else emit rowChanged(m_cur);
    }
    notifyCurrent();
    fire(m_events.afterPost);
}

void Dataset::cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    const bool wasInsert = m_state == DatasetState::Insert;
    fire(m_events.beforeCancel);
    if (wasInsert) fire(m_events.beforeScroll);
    m_buf.clear();
    m_modified = false;
    setState(DatasetState::Browse);
    if (!m_controlsDisabled && !m_view.empty()) emit rowChanged(m_cur);
    fire(m_events.afterCancel);
    if (wasInsert) fire(m_events.afterScroll);
}

void Dataset::deleteRecord()
{
    checkActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_view.empty()) fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkCanModify();
    fire(m_events.beforeDelete);
    fire(m_events.beforeScroll);
    const int row = m_view[size_t(m_cur)];
    const int removedAt = m_cur;
    guardedWrite(m_events.onDeleteError, [&] { writeDelete(rowDataValues(row)); });
    m_rows.erase(m_rows.begin() + row);
    m_view.erase(m_view.begin() + m_cur);
    for (int& v : m_view)
        if (v > row) --v;
    m_buf.clear();
    m_modified = false;
    if (m_cur >= int(m_view.size())) m_cur = int(m_view.size()) - 1;
    m_bof = m_eof = m_view.empty();
    setState(DatasetState::Browse);
    if (!m_controlsDisabled) emit rowRemoved(removedAt);
    notifyCurrent();
    fire(m_events.afterDelete);
    fire(m_events.afterScroll);
}

// ---- locate and bookmarks

namespace {

bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Dataset::locate(const QString& fields, const QVariant& values, LocateOptions options)
{
    checkBrowseMode();
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    QVariantList wanted = names.size() > 1 ? values.toList() : QVariantList{values};
    if (wanted.size() != names.size()) fail(QStringLiteral("locate: %1 fields but %2 values").arg(names.size()).arg(wanted.size()));
    std::vector<int> idx;
    for (int i = 0; i < names.size(); ++i) {
        Field& f = fieldByName(names[i].trimmed());
        idx.push_back(f.index());
        if (f.type() != FieldType::String) wanted[i] = convertValue(f.type(), wanted[i], f.name());
    }
    const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    // The text a text field is compared with, made once, not per row; and
    // as UTF-8 for a case-sensitive search of rows that come straight from
    // the result: their text is compared as the server sent it (the same
    // characters are the same bytes), no text made per row.
    std::vector<QString> wantText(idx.size());
    std::vector<QByteArray> wantUtf8(idx.size());
    std::vector<bool> byBytes(idx.size(), false);
    for (size_t k = 0; k < idx.size(); ++k) {
        if (m_fields[size_t(idx[k])]->type() != FieldType::String || isNullValue(wanted[int(k)])) continue;
        wantText[k] = valueToString(wanted[int(k)]);
        byBytes[k] = cs == Qt::CaseSensitive && idx[k] < m_dataFields && size_t(idx[k]) < m_sourceTypes.size()
            && m_sourceTypes[size_t(idx[k])] == FieldType::String;
        if (byBytes[k]) wantUtf8[k] = wantText[k].toUtf8();
    }
    const auto equal = [&](const QVariant& have, size_t k) {
        const QVariant& want = wanted[int(k)];
        if (isNullValue(want) || isNullValue(have)) return isNullValue(want) && isNullValue(have);
        if (isWholeNumber(have) && isWholeNumber(want)) return have.toLongLong() == want.toLongLong();
        if (m_fields[size_t(idx[k])]->type() == FieldType::String) {
            const QString h = have.toString();
            const QString& w = wantText[k];
            return partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
        }
        return compareValues(have, want) == 0;
    };
    const auto sameBytes = [&](const Row& r, size_t k) {
        int len = 0;
        const char* t = m_source.cell(r.src, idx[k], len);
        if (!t) return false; // a null never equals a text
        const QByteArray& w = wantUtf8[k];
        if (partial ? len < w.size() : len != w.size()) return false;
        return std::memcmp(t, w.constData(), size_t(w.size())) == 0;
    };
    // One whole-number key (a line's code, say), the commonest search: a
    // stored 64-bit value is compared as it lies; anything else as below.
    const bool egyKod = idx.size() == 1 && isWholeNumber(wanted[0]);
    const qlonglong kod = egyKod ? wanted[0].toLongLong() : 0;
    for (int v = 0; v < int(m_view.size()); ++v) {
        bool match = true;
        for (size_t k = 0; k < idx.size() && match; ++k) {
            // A row held in memory is compared where it lies: a search runs
            // over every row, and copying each value made a table that grows
            // line by line slower with each line.
            const int row = m_view[size_t(v)];
            const Row& r = m_rows[size_t(row)];
            if (r.src >= 0 && byBytes[k]) {
                match = sameBytes(r, k);
            } else if (r.src < 0 && !r.data->returned && idx[k] < m_dataFields) {
                const QVariant& have = r.data->vals[size_t(idx[k])];
                if (egyKod && have.typeId() == QMetaType::LongLong)
                    match = *static_cast<const qlonglong*>(have.constData()) == kod;
                else
                    match = equal(have, k);
            } else {
                match = equal(rowData(row, idx[k]), k);
            }
        }
        if (match) {
            scrollTo(v);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

Dataset::Bookmark Dataset::bookmark() const
{
    if (m_view.empty() || m_cur < 0) return 0;
    return m_rows[size_t(m_view[size_t(m_cur)])].id;
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    for (int v : m_view)
        if (m_rows[size_t(v)].id == b) return true;
    return false;
}

bool Dataset::moveToBookmark(Bookmark b)
{
    for (int v = 0; v < int(m_view.size()); ++v)
        if (m_rows[size_t(m_view[size_t(v)])].id == b) {
            m_cur = v;
            m_bof = m_eof = false;
            notifyCurrent();
            return true;
        }
    return false;
}

bool Dataset::gotoBookmark(Bookmark b)
{
    checkBrowseMode();
    for (int v = 0; v < int(m_view.size()); ++v)
        if (m_rows[size_t(m_view[size_t(v)])].id == b) {
            scrollTo(v);
            m_bof = m_eof = false;
            return true;
        }
    return false;
}

} // namespace platform::db
