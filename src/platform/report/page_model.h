#pragma once

#include <memory>
#include <vector>

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>

namespace platform::report {

// One thing placed on a page. Positions and sizes are millimetres from the
// page's top-left corner; fonts are in points. Every item remembers the band
// and the control it came from, so tests and exporters can find it.
struct PageItem {
    enum class Kind { Text, RichText, Image, Line, Rect, Ellipse };
    Kind kind = Kind::Text;
    QRectF rect;             // mm; for a line: from topLeft to bottomRight
    QString text;            // Text: plain text; RichText: HTML
    QFont font;
    QColor color = Qt::black; // text or pen colour
    QColor fill;              // Rect/Ellipse/band background; invalid = none
    double penWidth = 0.2;    // mm
    int alignment = 0;        // Qt::Alignment bits
    bool wordWrap = false;
    QImage image;
    QString band;
    QString control;
    int tag = 0;
};

struct Page {
    QSizeF size;              // mm
    std::vector<PageItem> items;

    // Items of one band / control, in placing order.
    std::vector<const PageItem*> itemsOfBand(const QString& band) const;
    const PageItem* findControl(const QString& control) const;
    // Text items in lines (tops within half a millimetre), top to bottom,
    // each line left to right.
    std::vector<std::vector<const PageItem*>> textRows() const;
    // The lines' texts joined by blanks (for quick checks).
    QStringList textLines() const;
};

// A laid-out report: what every painter and exporter works from.
struct Document {
    QString title;
    // The key of the partner the document is addressed to (0: none): a
    // mailed copy goes to it.
    int addressee = 0;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Appends another document's pages (composite reports printed as one job).
    void append(const Document& other);
};

} // namespace platform::report
