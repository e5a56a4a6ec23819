/*
 * Sets document fields on the table's current row, leaving the post to the caller.
 */
#include "data/document_fields.h"

#include "platform/db/mem_table.h"

namespace docbuild {

void setField(platform::db::MemTable& table, const char* field, const QVariant& value)
{
    if (table.state() == platform::db::DatasetState::Browse) table.edit();
    table.fieldByName(QString::fromLatin1(field)).setValue(value);
}

void setDates(platform::db::MemTable& head, const QDate& day)
{
    // From browse, kelte opens the edit that the other two dates join.
    for (const char* field : {"kelte", "fiz_hatarido", "telj_datum"}) setField(head, field, day);
}

} // namespace docbuild
