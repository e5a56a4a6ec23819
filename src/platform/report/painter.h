#pragma once

#include <QtCore/QString>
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

// Writes the document to a PDF file (title as metadata). False when the
// file cannot be written.
bool writePdf(const Document& doc, const QString& fileName, int fromPage = 0, int toPage = 0);
// Prints to a CUPS printer. False (with error) when the printer is not
// usable.
bool printDocument(const Document& doc, const PrintJob& job, QString* error = nullptr);

} // namespace platform::report
