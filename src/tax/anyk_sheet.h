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

#include "platform/decimal/decimal.h"

class TDM;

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

// The invoices of the month (kind 5) paid with `fizetesmodKod` (0: any), by
// issue date and key, with the sum of their cash postings.
std::vector<PtgszlahInvoice> PtgszlahInvoices(TDM& dm, const QDate& anyDayOfMonth, int fizetesmodKod);
// The first cash method without deferred payment; 0 when none.
int PtgszlahDefaultFizetesmod(TDM& dm);

// The sheet's data lines from the loaded field list and stored values of
// the form "PTGSZLAH" (TDM::ANYK_ReadData, TDM::RefillANYKMezok).
AnykSheet BuildPtgszlah(TDM& dm, const QDate& anyDayOfMonth, const std::vector<PtgszlahInvoice>& invoices);

} // namespace tax
