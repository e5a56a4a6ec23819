#pragma once

// Small readers of the in-memory header the document's rules share: a
// closed table or a null field reads as 0, an empty text or an invalid date.

#include <initializer_list>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/core/one_of.h"
#include "platform/db/mem_table.h"

namespace documents::entry {

using ::platform::oneOf;

inline int headerInt(const platform::db::MemTable& t, const char* field)
{
    if (!t.isActive()) return 0;
    const platform::db::Field& f = t.fieldByLatin1(field);
    return f.isNull() ? 0 : int(f.asInteger());
}

inline QString headerText(const platform::db::MemTable& t, const char* field)
{
    if (!t.isActive()) return {};
    return t.fieldByLatin1(field).asString();
}

inline QDate headerDate(const platform::db::MemTable& t, const char* field)
{
    if (!t.isActive()) return {};
    return t.fieldByLatin1(field).asDate();
}

} // namespace documents::entry
