#pragma once

#include <QtCore/QString>

#include "platform/report/page_model.h"

namespace platform::report {

// One delimited-text field: enclosed in double quotes (inner ones doubled)
// when it holds a blank, a control character, a double quote or the
// delimiter.
QString csvField(const QString& value, QChar delimiter = QLatin1Char(';'));

// The document's text lines as delimited text (one line per printed line,
// page after page), UTF-8, lines ending in CR LF.
QByteArray documentToDelimitedText(const Document& doc, QChar delimiter = QLatin1Char(';'));
bool exportDelimitedText(const Document& doc, const QString& fileName,
                         QChar delimiter = QLatin1Char(';'));
// An XLSX workbook: each printed line a row, each distinct left edge a
// column; texts that read as numbers become number cells.
bool exportXlsx(const Document& doc, const QString& fileName, QString* error = nullptr);
// An RTF file: one paragraph per printed line, items separated by tabs at
// their left edges, a page break between pages.
bool exportRtf(const Document& doc, const QString& fileName);

// libxlsxwriter writes numbers with the C library's printf, which follows
// the process locale: under hu_HU a 12.5 would land in the file as "12,5",
// which spreadsheet programs refuse. Hold one of these while a workbook is
// written; it switches this thread alone to the "C" number format.
class CNumericLocaleScope {
public:
    CNumericLocaleScope();
    ~CNumericLocaleScope();
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    void* m_previous = nullptr;
    void* m_numeric = nullptr;
};

} // namespace platform::report
