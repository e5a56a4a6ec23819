#pragma once

// The spreadsheet import into a caller's dataset ("Importálás XLS / ODT
// -forrásból") without its window: columns matched to fields by the header
// line, rows inserted or updated one at a time through the caller's
// dataset, so that its defaults, checks, audit stamps and log lines apply.

#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "importexport/office/open_office.h"

namespace platform::db {
class Connection;
class Dataset;
class Field;
} // namespace platform::db

namespace importexport {

// One field of the dataset as the field grid shows it.
struct ImportField {
    QString name;
    bool loadable = false; // "x" in "Betölthető"
    bool isKod = false;    // "!!!" in "Betölthető"
    bool required = false; // "x" in "Kötelező"
    bool never = false;    // never written nor tested (a negative Tag)
    bool load = true;      // the tick of line 0
    int sheetColumn = 0;   // 1-based column carrying its name; 0: none
    // "<n> (<letter>)" after a file is chosen.
    QString columnText() const;
};

class SpreadsheetImport {
public:
    // `dataset`: the caller's dataset, open and positioned. `conn`: where
    // mode 3 moves the key sequence (none: the dataset is no table's).
    explicit SpreadsheetImport(platform::db::Dataset& dataset, platform::db::Connection* conn = nullptr);

    static QStringList modeTexts();
    static QString refusedLine(int row);

    // Fields that are never imported (the callers' negative Tags).
    void setNeverImported(const QStringList& fieldNames);
    // The update table (for mode 3's key sequence); a Query's own by default.
    void setUpdateTable(const QString& table) { m_updateTable = table; }

    std::vector<ImportField>& fields() { return m_fields; }
    const std::vector<ImportField>& fields() const { return m_fields; }
    // The dataset is an SQL query limited by "LIMIT".
    bool limited() const { return m_limited; }
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    // The warning for choosing `mode` on a limited list; empty otherwise.
    QString modeWarning(int mode) const;

    // Reads the header line of the file (row 1, from A to the first empty
    // cell) and matches it to the fields. A platform::UserError when the
    // file cannot be read.
    void chooseFile(const QString& path);
    QString fileName() const { return m_file; }
    int kodSheetColumn() const { return m_kodColumn; }

    // Clipboard text of the field names: TAB, TAB, then the names by TAB.
    QString fieldNamesText() const;

    struct Result {
        int inserted = 0;
        int updated = 0;
        int refused = 0;
        int cancelled = 0;
        bool stopped = false;
        // The row that ended the load (0: none) and the reason.
        int errorRow = 0;
        QString error;
    };
    using Log = std::function<void(const QString& line)>;
    // After each row with its number and the progress maximum; false stops.
    using Progress = std::function<bool(int row, int maximum)>;
    // Loads the chosen file. A row the dataset refuses ends the load there
    // (its number and message in the result and the log); the rows posted
    // before it stay.
    Result load(const Log& log = {}, const Progress& progress = {});

    // The required fields of the current row left empty (names).
    bool KotelezoMezokRendben(QStringList& missing) const;

    // Deletes every row through the dataset's delete handling; false when stopped.
    bool deleteAll(const Progress& progress = {});

    // The spreadsheet read (for tests and the office settings).
    TOpenOfficeCalc& calc() { return m_calc; }

private:
    void writeCell(platform::db::Field& f, const platform::cells::Cell& cell, int row);
    void moveKeySequence();

    platform::db::Dataset& m_ds;
    platform::db::Connection* m_conn;
    std::vector<ImportField> m_fields;
    QString m_updateTable;
    QString m_file;
    bool m_limited = false;
    int m_mode = 0;
    int m_kodColumn = 0;
    TOpenOfficeCalc m_calc;
};

} // namespace importexport
