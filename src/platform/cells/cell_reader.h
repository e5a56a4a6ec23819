#pragma once

// The first sheet of a spreadsheet file, whole in memory. Each cell keeps
// its kind, its exact value and the text the sheet shows for it.
//
// OpenDocument sheets are read (and written) in-process. dBase tables are
// read by shapelib, their field names as row 0. Other formats (.xlsx, .xls,
// .csv ...) are first converted to OpenDocument by LibreOffice headless in a
// private folder with a profile of its own, so that an office suite the user
// has open is neither used nor disturbed; without LibreOffice an .xls is
// still read by freexl (the shown text then made from the value).

#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::cells {

enum class CellKind { Empty, Text, Number, Date, Time, Bool };

struct Cell {
    CellKind kind = CellKind::Empty;
    // The exact value: a number as "1234.5" ('.' as separator, whatever the
    // locale), a date as "2024-03-01" (with "T10:00:00" when it has a time),
    // a time as "10:00:00", a truth value as "true"/"false", a text as itself.
    QString value;
    // What the sheet shows for the cell ("1 234,50", "2024.03.01.").
    QString shown;

    bool isEmpty() const { return kind == CellKind::Empty && shown.isEmpty(); }
    // The number of a number cell, exactly; nothing for other kinds.
    std::optional<platform::Decimal> number() const;
    // The date of a date cell; a null date for other kinds.
    QDate date() const;

    static Cell text(const QString& t);
    static Cell numberCell(const QString& exact, const QString& shownText);
    static Cell dateCell(const QDate& d, const QString& shownText);
};

struct Sheet {
    // cells[r][c]; rows may be shorter than the widest one.
    std::vector<std::vector<Cell>> cells;

    // The shown text of the cell; empty outside the used area.
    QString cell(int row, int column) const;
    // The cell; an empty one outside the used area.
    const Cell& at(int row, int column) const;
    // Puts a cell, growing the sheet as needed.
    void set(int row, int column, Cell c);
    int rowCount() const { return int(cells.size()); }
    int columnCount() const;
};

struct ReadOptions {
    // Folder the conversion's private folder is made in (empty: the
    // system's temporary folder).
    QString workFolder;
    // The LibreOffice program (empty: "soffice" looked up on the PATH; a
    // name that does not exist counts as no LibreOffice).
    QString soffice;
    // Longest a conversion may run.
    int conversionTimeoutMs = 120000;
};

// The message for a file that is no spreadsheet, and for a missing office suite.
QString unreadableMessage(const QString& path);
QString missingOfficeMessage();

// The first sheet of `path`; nothing when the file is missing, is not a
// spreadsheet, or cannot be converted (`error` then holds the Hungarian
// message for the user).
std::optional<Sheet> ReadFirstSheet(const QString& path, const ReadOptions& options = {}, QString* error = nullptr);

// The first sheet of an .xls file read by freexl in a child process (its
// crash is a refused file); nothing, with the message in `error`, when it
// cannot be read.
std::optional<Sheet> readXls(const QString& path, QString* error = nullptr);

// The first sheet of an OpenDocument spreadsheet in memory (the bytes of the
// file); nothing when it is none.
std::optional<Sheet> readOds(const QByteArray& bytes);
// The first sheet of the package's content.xml part alone.
std::optional<Sheet> readOdsContentXml(const QByteArray& xml);

// Writes `sheet` as a one-sheet OpenDocument spreadsheet, whole or not at
// all (the file is replaced only when written through); false with the
// reason in `error` otherwise.
bool writeOds(const QString& path, const Sheet& sheet, QString* error = nullptr);
// The same, into bytes.
QByteArray odsBytes(const Sheet& sheet);
// The content.xml part alone (for the tests' golden comparisons).
QByteArray odsContentXml(const Sheet& sheet);

} // namespace platform::cells
