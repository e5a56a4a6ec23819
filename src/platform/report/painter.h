#pragma once

#include <QtCore/QString>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

#include "platform/report/page_model.h"

namespace platform::report {

// Paints one page of the model. The painter's device resolution decides the
// size of fonts; `unitsPerMm` is the painter's logical units per millimetre
// (its device's dots per mm, before any scaling the caller adds).
void paintPage(QPainter& painter, const Page& page, double unitsPerMm);

// Where a page range and copies go.
struct PrintJob {
    QString printerName;  // CUPS printer; empty = the system default
    int copies = 1;
    int fromPage = 0;     // 1-based; 0 = from the first
    int toPage = 0;       // 0 = to the last
    QString documentName;
};

// Paints pages fromPage..toPage (1-based; 0: the first / the last) on a
// paged device (a PDF writer, a printer) of that resolution (dots per inch),
// each page with its own page size. False when the range is empty or the
// device cannot be painted on.
bool paintPages(QPagedPaintDevice& dev, int resolution, const Document& doc, int fromPage, int toPage);
// Writes the document to a PDF file (title as metadata). False when the
// file cannot be written.
bool writePdf(const Document& doc, const QString& fileName, int fromPage = 0, int toPage = 0);
// Printing to a printer is the print device's (platform/widgets/printer.h).

} // namespace platform::report
