#pragma once

// A Paradox (.db) or dBase (.dbf) table read whole: field names, row count
// and typed values (texts decoded from the table's 8-bit code page, CP852 or
// Windows-1250; numbers as platform::Decimal, dates as QDate).

#include <optional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace importexport {

struct DesktopTable {
    QStringList names;
    std::vector<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    // The field's index by name, any case; -1 when the table has none.
    int fieldIndex(const QString& name) const;
};

// The table in `path` by its extension (.db Paradox, anything else dBase).
// `codepage` empty: the table's own mark, else CP852. Nothing, with the
// Hungarian reason in `error`, when it cannot be read.
std::optional<DesktopTable> readDesktopTable(const QString& path, const QString& codepage = {},
                                             QString* error = nullptr);

} // namespace importexport
