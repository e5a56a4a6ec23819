/*
 * Keeps records in memory behind the dataset interface. Field definitions collect in m_defs and
 * become the structure when the table opens or createFields() runs; rows then come from inserts,
 * from appendRecord() or shared whole from another dataset. Numbers for the auto-increment field
 * come from one counter, which both new and appended rows move forward.
 */
#include "platform/db/mem_table.h"

#include <algorithm>

#include "platform/db/transaction.h"

namespace platform::db {

std::unique_ptr<MemTable> readOnlyCopy(Connection& conn, Dataset& rows)
{
    auto copy = std::make_unique<MemTable>();
    copy->setName(rows.name());
    // Begun before the rows are opened, so that their reading falls inside the transaction; they
    // are closed again before the commit.
    Transaction tx(conn, TransactionAccess::ReadOnly);
    rows.open();
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const Field& f = rows.field(i);
        copy->addField(f.name(), f.type(), f.displayLabel(), f.size());
    }
    copy->open();
    // The formats follow open(), because it is open() that gives the copy its fields.
    for (int i = 0; i < rows.fieldCount(); ++i) copy->field(i).setDisplayFormat(rows.field(i).displayFormat());
    copy->disableControls();
    copy->appendRecords(rows);
    copy->enableControls();
    rows.close();
    tx.commit();
    copy->first();
    return copy;
}

void MemTable::addField(const QString& name, FieldType type, const QString& displayLabel, int size)
{
    if (isActive()) throw DbError(QString(), this->name() + QStringLiteral(": fields are defined before open"));
    FieldDef def{name, type, displayLabel};
    def.size = size;
    m_defs.push_back(def);
}

void MemTable::createFields()
{
    if (isActive()) throw DbError(QString(), name() + QStringLiteral(": fields are defined before open"));
    setStructure(m_defs);
}

void MemTable::initNewRecord(std::vector<QVariant>& values)
{
    if (m_autoIncName.isEmpty()) return;
    const Field* f = findField(m_autoIncName);
    if (!f || f->index() < 0) return;
    values[size_t(f->index())] = qlonglong(++m_lastAutoInc);
}

void MemTable::addAutoIncField(const QString& name, const QString& displayLabel)
{
    addField(name, FieldType::Integer, displayLabel);
    m_autoIncName = name;
}

void MemTable::clearFieldDefs()
{
    if (isActive()) throw DbError(QString(), name() + QStringLiteral(": fields are defined before open"));
    m_defs.clear();
    m_autoIncName.clear();
}

void MemTable::openData()
{
    setStructure(m_defs);
    m_lastAutoInc = 0;
}

void MemTable::countAutoInc(const std::vector<QVariant>& values)
{
    if (m_autoIncName.isEmpty()) return;
    const Field* f = findField(m_autoIncName);
    if (!f || f->index() < 0 || isNullValue(values[size_t(f->index())])) return;
    // The counter never moves back here: at 7, a row with 3 leaves it at 7, and a row with 12
    // moves it to 12, so that the next new record gets 13.
    m_lastAutoInc = std::max(m_lastAutoInc, values[size_t(f->index())].toLongLong());
}

void MemTable::writeInsert(std::vector<QVariant>& values, const std::vector<bool>&)
{
    if (m_autoIncName.isEmpty()) return;
    const Field* f = findField(m_autoIncName);
    if (!f || f->index() < 0) return;
    QVariant& v = values[size_t(f->index())];
    // Only proposes the next number; countAutoInc() below records it, as it does a value the row
    // brought along.
    if (isNullValue(v)) v = qlonglong(m_lastAutoInc + 1);
    countAutoInc(values);
}

bool MemTable::shareRecords(const Dataset& rows)
{
    if (!m_autoIncName.isEmpty()) return false;
    return shareSourceRows(rows);
}

void MemTable::appendRecords(Dataset& rows)
{
    if (shareRecords(rows)) return;
    QVariantList values;
    // The loop moves the current record of the source and leaves it at the end.
    for (rows.first(); !rows.eof(); rows.next()) {
        values.clear();
        for (int i = 0; i < rows.fieldCount(); ++i) values << rows.field(i).value();
        appendRecord(values);
    }
}

void MemTable::emptyTable()
{
    if (!isActive()) return;
    // A pending edit is dropped first, since its row is about to go.
    cancel();
    removeAllRows();
    m_lastAutoInc = 0;
    emit rowsReset();
    emit currentChanged(-1);
}

void MemTable::appendRecord(const QVariantList& values)
{
    if (!isActive()) throw DbError(QString(), name() + QStringLiteral(": the table is not open"));
    // Each data field has a slot: with three fields, two values leave the third null, and a fourth
    // value would be ignored.
    std::vector<QVariant> row(static_cast<size_t>(dataFieldCount()));
    for (int i = 0; i < dataFieldCount() && i < values.size(); ++i)
        row[size_t(i)] = convertValue(field(i).type(), values[i], field(i).name());
    std::vector<bool> unused;
    writeInsert(row, unused); // numbers an auto-increment field left empty
    addRow(std::move(row));
}

} // namespace platform::db
