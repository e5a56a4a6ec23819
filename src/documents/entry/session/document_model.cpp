/*
 * Defines the in-memory tables of one document, moves them together between open, emptied and
 * closed, and guards reads and writes of the header row. The constructor leaves the tables closed,
 * so openTables or emptyTables has to run before they can hold rows. Emptying and closing both
 * raise the document number, so a number kept from before no longer matches. Header writes go
 * through editHeader, which decides whether there is a row to write to.
 */
#include "documents/entry/session/document_model.h"

#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_tables.h"

namespace documents::entry {

DocumentModel::DocumentModel()
{
    defineFejMemoryTable(FejMemoryTable);
    defineMemoryTable(MemoryTable);
    defineEgyediMemoryTable(EgyediMemoryTable);
    definePolcMemoryTable(PolcMemoryTable);
    defineTermekdijMemoryTable(TermekdijMemoryTable);
    defineMemoryTableCopy(MemoryTable_copy);
}

void DocumentModel::openTables()
{
    for (MemTable* t : {&FejMemoryTable, &MemoryTable, &EgyediMemoryTable, &PolcMemoryTable, &TermekdijMemoryTable})
        if (!t->isActive()) t->open();
}

void DocumentModel::emptyTables()
{
    ++m_documentId;
    for (MemTable* t : {&EgyediMemoryTable, &PolcMemoryTable, &TermekdijMemoryTable, &FejMemoryTable, &MemoryTable}) {
        t->cancel();
        t->close();
        t->open();
    }
}

void DocumentModel::closeTables()
{
    ++m_documentId;
    for (MemTable* t : {&FejMemoryTable, &MemoryTable, &EgyediMemoryTable, &PolcMemoryTable, &TermekdijMemoryTable}) {
        t->cancel();
        t->close();
    }
}

bool DocumentModel::editHeader()
{
    if (!FejMemoryTable.isActive()) return false;
    const DatasetState st = FejMemoryTable.state();
    // The state is tested before emptiness, so a header row still being inserted is accepted
    // whatever isEmpty says.
    if (st == DatasetState::Edit || st == DatasetState::Insert) return true;
    if (FejMemoryTable.isEmpty()) return false;
    FejMemoryTable.edit();
    return true;
}

void DocumentModel::setHeaderValue(const char* field, const QVariant& value)
{
    if (!editHeader()) return;
    FejMemoryTable.fieldByLatin1(field).setValue(value);
}

QVariant DocumentModel::headerValue(const char* field) const
{
    if (!FejMemoryTable.isActive()) return {};
    return FejMemoryTable.fieldByLatin1(field).value();
}

} // namespace documents::entry
