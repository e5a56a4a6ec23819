#pragma once

// The data-sheet file of the authority's form-filling program: the form's
// name, the count of lines and table pages, then "code=value" lines (a table
// page's cells as "code[page]=value"), Windows-1250 with CRLF; and its
// hand-over to that program. The monthly cash-invoice sheet (PTGSZLAH) is
// built here too.

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Dataset;
}

namespace tax {

struct AnykSheet {
    QString form;        // "PTGSZLAH", "ESZIG"
    int pages = 0;       // table pages
    QStringList lines;   // the data lines, in order
};

// The whole file: the five header lines, then the data lines.
QByteArray AnykSheetBytes(const AnykSheet& sheet);
// "<form>_2024_03_15_14_05_09 (VR2020 - V<version>).imp".
QString AnykSheetFileName(const QString& form, const QDateTime& now, const QString& version);
// The form filler's import folder, else the user's data folder (never the
// program folder, which is read only).
QString AnykSheetFolder();
// Writes the file whole (an old file of the name is replaced); returns its
// full path. Throws platform::UserError when it cannot be written.
QString WriteAnykSheet(const AnykSheet& sheet, const QDateTime& now, const QString& version);

// Hands the file to the form filler: the list file "abev_import_lista.txt"
// in the temporary folder names it, and the start file runs in its folder
// with the one argument "cmd:file.import <list file>" (no shell). Returns
// the exit code.
int HandOverToAnyk(const QString& sheetPath);
QString HandOverQuestion();
QString HandOverFailedMessage();
QString SheetReadyMessage(const QString& path);

// One invoice of the monthly sheet.
struct PtgszlahInvoice {
    QDate kelte;
    QString bizonylatszam;
    int sztornozottKod = 0;       // the invoice it cancels; 0: none
    QString nev, telepules, cim, deviza;
    platform::Decimal brutto;
};

// Their statement (every header column and the snapshot's partner, payment
// and employee texts, the cash postings' sum as `osszeg`): the month's first
// and last day as $1 and $2, the payment method as $3 when `withMethod`.
QString PtgszlahInvoicesSql(bool withMethod);
QVariantList PtgszlahInvoicesParams(const QDate& anyDayOfMonth, int fizetesmodKod);
// The invoices of an open list of that statement (left on its first row).
std::vector<PtgszlahInvoice> PtgszlahInvoicesOf(platform::db::Dataset& rows);
// The invoices of the month (kind 5) paid with `fizetesmodKod` (0: any), by
// issue date and key, with the sum of their cash postings.
std::vector<PtgszlahInvoice> PtgszlahInvoices(TDM& dm, const QDate& anyDayOfMonth, int fizetesmodKod);
// The first cash method without deferred payment; 0 when none.
int PtgszlahDefaultFizetesmod(TDM& dm);

// The sheet's data lines from the loaded field list and stored values of
// the form "PTGSZLAH" (taxFormsOf(dm).ANYK_ReadData and RefillANYKMezok).
AnykSheet BuildPtgszlah(TDM& dm, const QDate& anyDayOfMonth, const std::vector<PtgszlahInvoice>& invoices);

// ---- the quarterly sheet of strict-accountability pads (ESZIG) --------------

struct EszigSelection {
    int year = 0;
    int quarter = 1;
    bool excludeBuyBack = true;  // lines of negative quantity of ordinary documents
    bool excludeStorno = true;   // lines of cancelling and cancelled documents
    // The year of today minus 35 days and its month div 3, at least 1.
    static EszigSelection defaults(const QDate& today);
    // The quarter's first and last day.
    QDate first() const;
    QDate last() const;
};

struct EszigLine {
    QDate kelte;
    QString bizonylatszam, adoszam, nev, telepules, cim, megjegyzes;
    platform::Decimal mennyiseg;
    int sztornozottKod = 0, sztornozoKod = 0;
};

// Their statement: the quarter's first and last day (midnight) as $1 and $2.
QString EszigLinesSql(const EszigSelection& selection);
QVariantList EszigLinesParams(const EszigSelection& selection);
// The lines of an open list of that statement (left on its first row).
std::vector<EszigLine> EszigLinesOf(platform::db::Dataset& rows);
// The flagged lines of the quarter (by recording date), ordered by issue
// date, document number and line.
std::vector<EszigLine> EszigLines(TDM& dm, const EszigSelection& selection);

// The number of a serial: its characters from the second on; 0 when they
// are no number.
qint64 SerialNumber(const QString& serial);

struct EszigBuild {
    AnykSheet sheet;
    QStringList warnings; // one per line whose sheets per pad are not 1, 25 or 50
};
// The sheet's lines from the loaded field list of "ESZIG" and the owner.
EszigBuild BuildEszig(TDM& dm, const EszigSelection& selection, const std::vector<EszigLine>& lines);

} // namespace tax
