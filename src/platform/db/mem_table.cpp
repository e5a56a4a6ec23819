#include "platform/db/mem_table.h"

namespace platform::db {

void MemTable::addField(const QString& name, FieldType type, const QString& displayLabel)
{
    if (isActive()) throw DbError(QString(), this->name() + QStringLiteral(": fields are defined before open"));
    m_defs.push_back({name, type, displayLabel});
}

void MemTable::clearFieldDefs()
{
    if (isActive()) throw DbError(QString(), name() + QStringLiteral(": fields are defined before open"));
    m_defs.clear();
}

void MemTable::openData() { setStructure(m_defs); }

void MemTable::emptyTable()
{
    if (!isActive()) return;
    cancel();
    removeAllRows();
    emit rowsReset();
    emit currentChanged(-1);
}

void MemTable::appendRecord(const QVariantList& values)
{
    if (!isActive()) throw DbError(QString(), name() + QStringLiteral(": the table is not open"));
    std::vector<QVariant> row(static_cast<size_t>(dataFieldCount()));
    for (int i = 0; i < dataFieldCount() && i < values.size(); ++i)
        row[size_t(i)] = convertValue(field(i).type(), values[i], field(i).name());
    addRow(std::move(row));
}

} // namespace platform::db
