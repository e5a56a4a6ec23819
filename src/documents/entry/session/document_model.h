#pragma once

// The document in memory: the header, its lines, the lines' unit, shelf and
// product-fee rows, and the scratch copy of the lines the repeat action
// keeps, by the names the window gives them. The session is built on one
// (its tables keep those names there); this part knows the tables alone,
// not the rules that fill them.

#include <QtCore/QVariant>

#include "platform/db/mem_table.h"

namespace documents::entry {

class DocumentModel {
public:
    // Defines the six tables (their fields, types and formats); none is open.
    DocumentModel();
    DocumentModel(const DocumentModel&) = delete;
    DocumentModel& operator=(const DocumentModel&) = delete;
    ~DocumentModel() = default;

    platform::db::MemTable FejMemoryTable;       // the header: one row
    platform::db::MemTable MemoryTable;          // the lines
    platform::db::MemTable EgyediMemoryTable;    // serial/lot units of the lines
    platform::db::MemTable PolcMemoryTable;      // shelves of the lines
    platform::db::MemTable TermekdijMemoryTable; // product-fee rows of the lines
    platform::db::MemTable MemoryTable_copy;     // scratch copy of the lines

    // Opens the five document tables that are not open yet (not the copy).
    void openTables();
    // Empties the five document tables, the rows that hang on a line before
    // the header and the lines; each stays open with no row and no edit.
    void emptyTables();
    // Cancels any edit and closes the five document tables.
    void closeTables();

    // Which document the tables hold: a new number each time they are
    // emptied or closed for another one.
    quint64 documentId() const { return m_documentId; }

    // The document has at least one line.
    bool hasLines() const { return MemoryTable.isActive() && !MemoryTable.isEmpty(); }
    // Puts the header row into edit state unless it is being edited or
    // inserted; false when the header has no row.
    bool editHeader();
    // Sets a header field (the header goes into edit state first); nothing
    // when the header has no row.
    void setHeaderValue(const char* field, const QVariant& value);
    // A header field's value; null while the header is closed.
    QVariant headerValue(const char* field) const;

private:
    quint64 m_documentId = 1;
};

} // namespace documents::entry
