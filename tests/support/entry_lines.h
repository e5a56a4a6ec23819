#pragma once

// A line put on the document of an open entry window, the way a user fills
// it: the header first (a line needs a warehouse, a partner and a movement
// type there), then the line with quantity 1. Header-only, so that only the
// test areas that open the entry window link it.

#include <QtCore/QString>

#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/decimal/decimal.h"

namespace testsupport {

namespace detail {

// The header: source warehouse `warehouse`, partner 504, and movement type
// 6 when it has none yet.
inline void entryHeaderForLine(TRaktarmozgasForm& form, int warehouse)
{
    auto& head = form.session().model().FejMemoryTable;
    if (head.state() == platform::db::DatasetState::Browse) head.edit();
    head.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(warehouse);
    head.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    if (head.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger() == 0)
        head.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
    head.post();
}

inline void postQuantityOne(platform::db::MemTable& lines)
{
    lines.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(platform::Decimal(1));
    lines.post();
}

} // namespace detail

// A line of the item with code `item`, filled from the item.
inline void addLine(TRaktarmozgasForm& form, int warehouse, int item)
{
    detail::entryHeaderForLine(form, warehouse);
    auto& lines = form.session().model().MemoryTable;
    lines.append();
    lines.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(item);
    detail::postQuantityOne(lines);
}

// A line typed by hand, named `item`, of no registered item.
inline void addLine(TRaktarmozgasForm& form, int warehouse, const QString& item)
{
    detail::entryHeaderForLine(form, warehouse);
    auto& lines = form.session().model().MemoryTable;
    lines.append();
    lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(item);
    detail::postQuantityOne(lines);
}

} // namespace testsupport
