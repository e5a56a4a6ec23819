#pragma once

// The five in-memory tables of a document (and the scratch copy of the
// lines): their fields, types, text sizes and display formats. Saving copies
// them into the document tables field by field by name, so each field bears
// the name of the column it stands for.

namespace platform::db {
class MemTable;
}

namespace documents::entry {

void defineFejMemoryTable(platform::db::MemTable& t);
void defineMemoryTable(platform::db::MemTable& t);
void defineEgyediMemoryTable(platform::db::MemTable& t);
void definePolcMemoryTable(platform::db::MemTable& t);
void defineTermekdijMemoryTable(platform::db::MemTable& t);
// The line fields without the display and working fields the repeat action
// does not need.
void defineMemoryTableCopy(platform::db::MemTable& t);

} // namespace documents::entry
