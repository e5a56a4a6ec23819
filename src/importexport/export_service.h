#pragma once

// The query export's rules ("Export"): the caller's statement, read in a
// read-only transaction with a time limit that has ended before anything is
// written, then written to the clipboard text, a CSV file or a spreadsheet.
// Only a superuser may run a statement other than the one handed over.

#include <functional>
#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/windows/rules/master_editor.h"

namespace platform::db {
class Connection;
class Dataset;
class Field;
class MemTable;
} // namespace platform::db

namespace importexport {

// A field's text without display formatting: numbers with a decimal comma
// and no grouping, dates as yyyy.mm.dd., null as empty.
QString exportFieldText(const platform::db::Field& f);
// The field as the clipboard and the CSV file write it: texts in double
// quotes, each double quote inside turned into "˝".
QString exportFieldQuoted(const platform::db::Field& f);

// Called after each row written with its number and the row count; false
// stops the export after that row.
using ExportProgress = std::function<bool(int row, int total)>;

class ExportService {
public:
    explicit ExportService(platform::db::Connection& conn);
    ~ExportService();

    void setRequest(master::ExportRequest request);
    const master::ExportRequest& request() const { return m_request; }
    // The statement handed over, as the memo shows it.
    QString statementText() const { return m_request.sqlLines.join(u'\n'); }

    // Whether the user may run an edited statement; the logged-in user's
    // superuser flag unless set.
    void setSuperuser(bool on) { m_superuser = on; }
    bool superuser() const;
    // Longest the statement may run.
    void setStatementTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Runs `text` (the memo's): the rows are read into memory and the
    // transaction ends. A changed statement of a user who is no superuser:
    // platform::UserError; a database error (a write refused by the
    // read-only transaction, the time limit) propagates as DbError.
    platform::db::MemTable& run(const QString& text);
    platform::db::MemTable* rows() const { return m_rows.get(); }
    bool hasRows() const;

    // Clipboard text: fields joined by TAB, lines ending in CR LF. Nothing
    // when stopped.
    std::optional<QString> clipboardText(bool header, const ExportProgress& progress = {});
    // CSV file: ";" between fields, CR LF, Windows-1250; created anew and
    // written line by line (a stopped export keeps the lines so far).
    // False when stopped; a platform::UserError when the file cannot be made.
    bool writeCsv(const QString& path, bool header, const ExportProgress& progress = {});
    // Spreadsheet: one cell per field as its text, names in row 1 when
    // `header`, data from row 2; stored as OpenDocument under the name.
    // Nothing is stored when stopped (false).
    bool writeSpreadsheet(const QString& path, bool header, const ExportProgress& progress = {});

    // The CSV bytes of the rows (as writeCsv writes them).
    QByteArray csvBytes(bool header);

private:
    // Each CSV line (header first) in Windows-1250 with its line end.
    template <class Line>
    bool eachCsvLine(bool header, const ExportProgress& progress, Line&& line);
    template <class Line>
    bool eachRow(bool header, const ExportProgress& progress, Line&& line);

    platform::db::Connection& m_conn;
    master::ExportRequest m_request;
    std::unique_ptr<platform::db::MemTable> m_rows;
    std::optional<bool> m_superuser;
    int m_timeoutMs = 120000;
};

} // namespace importexport
