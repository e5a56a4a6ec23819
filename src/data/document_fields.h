#pragma once

// Filling in a document the program makes by itself: a field of its head or
// of a line set with the row put into editing first, and the head's three
// dates set to one day.

#include <QtCore/QDate>
#include <QtCore/QVariant>

namespace platform::db {
class MemTable;
}

namespace docbuild {

// `field` of the current row of `table` (a document's head or lines) set to
// `value`; a browsed row is put into editing first.
void setField(platform::db::MemTable& table, const char* field, const QVariant& value);

// The head's issue, payment-due and fulfilment dates ("kelte",
// "fiz_hatarido", "telj_datum") set to `day`, in that order.
void setDates(platform::db::MemTable& head, const QDate& day);

} // namespace docbuild
