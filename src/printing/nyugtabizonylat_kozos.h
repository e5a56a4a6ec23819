#pragma once

// Pieces the receipt and export layouts share: the header query template,
// the table prefix of a draft, the settings they read at every print, and
// how an issuer block or a constant text gets into its control.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "platform/report/report.h"

class TDM;

namespace platform::db {
class Dataset;
}

namespace printing {

// The header query of the printed documents, 21 lines: the document header
// joined with its printed-text snapshot, ":kod" the document. The invoice
// layouts read three more snapshot columns (on lines 1, 16 and 17); the
// table line is line 18 for both.
QStringList headerQueryLines(bool invoiceColumns);

} // namespace printing

namespace printing::nyugta {

// "_prev_" for a draft, empty for a saved document.
QString Elotag(int prev);
// The header template's table line (line 18).
QString FejFromSor(int prev);
// The 21-line header template of the small receipts: the document header
// joined with its printed-text snapshot.
QStringList FejSablon();

// The firm settings a receipt reads at every print.
struct Beallitasok {
    QString nyugta_cime;
    int nyugta_peldanyszam = 1;
    QByteArray nyugta_allandoszoveg;
    int nyugta_alapegysegar_feltuntetes = 0;
    QString tulajdonosAdoszam;
};
Beallitasok OlvasBeallitasok(TDM& dm);

// A value as an integer: numeric text or a number, 0 otherwise.
int Egesz(const QVariant& v);
// A text field of the current record; empty when the dataset has none.
QString Szoveg(platform::db::Dataset& ds, const char* mezo);
// The remark of a document cancelling the invoice `sztornozott` (empty for 0).
QString ErvenytelenitoMegjegyzes(TDM& dm, int sztornozott);

// Puts a stored text into a rich-text control: RTF as formatted text,
// anything else as plain lines.
void SetSzoveg(platform::report::Control& control, const QString& text);
// Plain text as HTML lines (a carriage return breaks the line too).
QString PlainHtml(const QString& text);

// Loads a constant RTF text into a rich-text control through a file of the
// given name in the private temporary folder, removed afterwards.
void BetoltAllandoSzoveg(platform::report::Control& control, const QByteArray& rtf, const QString& fileName);

} // namespace printing::nyugta
