#pragma once

// Reads the first sheet of a spreadsheet file whole into memory, as text.
// Legacy Excel files (.xls) are read directly; other office formats (.ods,
// .xlsx) are first converted to .xls by LibreOffice headless into a private
// folder made under the given work folder, and the copy is removed again.

#include <optional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::cells {

struct Sheet {
    // rows[r][c]: the text of the cell (empty for an empty cell); every row
    // has the sheet's column count.
    std::vector<QStringList> rows;

    // The cell's text; empty outside the sheet.
    QString cell(int row, int column) const;
    int rowCount() const { return int(rows.size()); }
};

struct ReadOptions {
    // Folder the conversion's private folder is made in (empty: the
    // system's temporary folder).
    QString workFolder;
    // The LibreOffice program (empty: "soffice" looked up on the PATH).
    QString soffice;
    // Longest a conversion may run.
    int conversionTimeoutMs = 120000;
};

// The first sheet of `path`; nothing when the file is missing, is not a
// spreadsheet, or cannot be converted (`error` then tells why, in English,
// for the log).
std::optional<Sheet> ReadFirstSheet(const QString& path, const ReadOptions& options = {}, QString* error = nullptr);

} // namespace platform::cells
