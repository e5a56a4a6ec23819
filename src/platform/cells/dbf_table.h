#pragma once

// A dBase table read whole by shapelib: field names, types and typed values,
// texts decoded from the table's 8-bit code page.

#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace platform::cells {

// The text of `bytes` in the 8-bit code page `codepage` ("CP852",
// "WINDOWS-1250" ...) by iconv; nothing when the code page is unknown or the
// bytes are not text in it.
std::optional<QString> decode8bit(const QByteArray& bytes, const char* codepage);

struct DbfTable {
    QStringList names;
    // dBase field types: 'C' text, 'N'/'F' number, 'D' date, 'L' logical, 'M' memo.
    QByteArray types;
    // rows[r][f]: a QString for texts, the exact number text ("12.50") as a
    // QString for numbers (type 'N'/'F', kept exact), a QDate for dates, a
    // bool for logicals; a null QVariant for an empty value.
    std::vector<QVariantList> rows;
};

// The code page of a table with no mark of its own: the DOS code page the
// Hungarian desktop programs wrote.
inline constexpr const char* kDefaultDbfCodepage = "CP852";

// The table in `path`; `codepage` empty: the one the table's language byte
// names (0x64 CP852, 0xC8 Windows-1250), else CP852. Nothing, with the
// reason in Hungarian in `error`, when the file is no dBase table.
std::optional<DbfTable> readDbf(const QString& path, const QString& codepage = {}, QString* error = nullptr);

} // namespace platform::cells
