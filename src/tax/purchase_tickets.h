#pragma once

// The month's purchase tickets for the authority's form-filling program:
// one import file per partner and VAT key, made by filling the year's
// template (Windows-1250 lines with "{field}" placeholders) with the row's
// values. Runs without a window; the window only binds.

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace tax {

struct PurchaseTicketPeriod {
    int year = 0;
    int month = 0;
    bool byFulfilment = false; // the fulfilment date, else the issue date
    QDate first() const;
    QDate last() const;
    // The month of today minus 10 days.
    static PurchaseTicketPeriod defaults(const QDate& today);
};

// A number in the general form with the decimal comma: "1234,5", "100".
QString HungarianGeneralNumber(const platform::Decimal& value);

// Every character but the digits 0-9 removed; "-" alone gives "".
QString NumFilteredText(const QString& text);
// Digits and quotation marks removed; "-" alone gives "".
QString FilteredText(const QString& text);
// The text before and after its last blank (no blank: "" and the text).
std::pair<QString, QString> SplitAtLastBlank(const QString& text);
// The two-letter code of a country: "HU" for Hungary or no country, a code
// of two letters kept, the Hungarian names of the EU's and the neighbouring
// states by a table ("Ausztria" → "AT"), else the first two letters.
QString CountryCode(const QString& country);
// The private pension fund's code by the first word of its name (accented
// letters upper-cased too: "Honvéd" is "HONVÉD"); empty when unknown.
QString PensionFundCode(const QString& fundName);

// One row: its fields' texts by lower-case field name.
using PurchaseTicketRow = QHash<QString, QString>;

// The statement of the period's rows: the first and last day as $1 and $2.
QString PurchaseTicketRowsSql(const PurchaseTicketPeriod& period);
// The rows of the period, ordered by partner name and VAT key.
std::vector<PurchaseTicketRow> PurchaseTicketRows(platform::db::Connection& conn, const PurchaseTicketPeriod& period);

// The year's template: the program folder's abev/<YY>08M_sablon.txt.
QString PurchaseTicketTemplatePath(int year);
QString MissingTemplateMessage();

// Fills the template (Windows-1250) line by line: the first placeholder of a
// line replaced, stopping after the first line that is empty; CRLF line
// ends, Windows-1250. Throws platform::UserError naming a placeholder that
// is no field.
QByteArray FillTemplate(const QByteArray& templateBytes, const PurchaseTicketRow& row);

// The file name of a row, inside `folder`: the name filter, then every
// character a file name may not hold and leading dots removed; "_" + the
// VAT key before ".imp" when the partner has more than one key.
// WritePurchaseTicketFiles adds "_" + the partner's code to a name that an
// earlier row of the same run was already given.
QString PurchaseTicketFileName(const PurchaseTicketRow& row, bool withKey);

struct PurchaseTicketRun {
    bool missingTemplate = false;
    QStringList files;  // written, in order
    QString message;    // the closing message; empty when none is due
};

// Writes the files of `rows` into `folder` (each file 0600: personal data).
// A missing template stops the run before any file; an unknown placeholder
// stops it with a platform::UserError, the files written before staying.
PurchaseTicketRun WritePurchaseTicketFiles(const std::vector<PurchaseTicketRow>& rows, int year, const QString& folder);

} // namespace tax
