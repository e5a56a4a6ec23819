#pragma once

// The office-document classes the imports and the export use. A document
// is held in memory: an OpenDocument sheet is read and written by the
// program itself, other formats are converted by a LibreOffice of our own
// (private profile, time limit). Connecting and disconnecting touch no
// process: an office suite the user has open, with the user's documents,
// is never used and never ended.

#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "platform/cells/cell_reader.h"
#include "platform/decimal/decimal.h"

class QProcess;

// Path helper of the office URLs.
struct TFormat {
    // The path with every backslash turned into a slash.
    static QString BackslashToSlash(const QString& path);
};

class TOpenOffice {
public:
    TOpenOffice();
    virtual ~TOpenOffice();
    TOpenOffice(const TOpenOffice&) = delete;
    TOpenOffice& operator=(const TOpenOffice&) = delete;

    // Kept for the callers' calling order; nothing is started or ended.
    void Connect();
    void Disconnect();
    bool connected() const { return m_connected; }

    // Loads the file's first sheet. A file that is no spreadsheet: a
    // platform::UserError with "A fájl nem olvasható táblázatként: <name>";
    // a format needing LibreOffice where there is none: the missing-suite
    // message. Visible (hidden = false): LibreOffice shows the file too, in
    // a window of its own run (see uOpenOffice::IsFrameOpen).
    void OpenDocument(const QString& fileName, bool hidden);
    // A new empty sheet.
    void NewSpreadsheet(bool hidden);
    // Stores the document as an OpenDocument spreadsheet under the name,
    // whatever its extension (whole or not at all); a platform::UserError
    // when the file cannot be written.
    void SaveDocumentAs(const QString& fileName);
    void CloseDocument();
    bool hasDocument() const { return m_document.has_value(); }

    // "file:///" URL of a local path (backslashes read as slashes).
    static QString FileNameToURL(const QString& path);

    // The conversion's settings (work folder, LibreOffice program, time limit).
    platform::cells::ReadOptions options;

    // The document in memory; a platform::UserError when none is open.
    platform::cells::Sheet& document();
    const platform::cells::Sheet& document() const;

    // The file shown to the user, and whether its window is still open.
    QString shownFile() const { return m_shownFile; }
    bool shownWindowOpen() const;

private:
    bool m_connected = false;
    std::optional<platform::cells::Sheet> m_document;
    QString m_shownFile;
    std::unique_ptr<QProcess> m_shown;
};

// One hit of a sheet search.
struct TOpenOfficeCell {
    int Row = 0;    // zero-based (sheet row 1 = 0)
    int Column = 0; // zero-based (A = 0)
    QString Text;   // the shown text
};

class TOpenOfficeCalc : public TOpenOffice {
public:
    // Zero-based; every cell operation works on the first sheet.
    int ActiveSheet = 0;
    // The hits of the last search, in sheet order (row by row).
    std::vector<TOpenOfficeCell> FoundCells;

    // The cell's shown text; empty past the used area.
    QString GetCellString(int column, int row) const;
    // The cell's number, exactly (0 for a cell that holds none).
    platform::Decimal GetCellValue(int column, int row) const;
    // The whole cell (kind, exact value, shown text).
    const platform::cells::Cell& GetCell(int column, int row) const;
    // Writes the text as the cell's text.
    void SetCellString(int column, int row, const QString& text);
    // Case-insensitive search for the text anywhere inside a cell's shown
    // text; column or row -1 means any.
    void FindCells(int column, int row, const QString& text);
    void FindCellsInColumn(int column, const QString& text);
};

// Text documents: the connection alone.
class TOpenOfficeWriter : public TOpenOffice {};

namespace uOpenOffice {
// True while the window of a document the connection shows to the user is
// open and the document's file name contains `text`.
bool IsFrameOpen(const TOpenOffice& office, const QString& text);
} // namespace uOpenOffice
