/*
 * Writes a finished page model straight to an A4 PDF: one painter stays open over all the pages,
 * and each item's rectangle is scaled from millimetres to device dots before its kind picks the
 * draw call.
 */
#pragma once

// The floor: the same items drawn with plain QPainter calls, nothing else.

#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include "platform/report/page_model.h"

namespace benchsupport {

inline void drawFloor(const platform::report::Document& doc, const QString& file)
{
    QPdfWriter w(file);
    w.setTitle(doc.title);
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    // An inch is 25.4 mm, so at 600 dpi a millimetre is about 23.6 dots and a 10 mm wide item
    // spans about 236.
    const double k = w.resolution() / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // The writer starts on its first page; a break before page 0 would leave a blank sheet in
        // front.
        if (i) w.newPage();
        for (const platform::report::PageItem& it : doc.pages[i].items) {
            const QRectF r(it.rect.left() * k, it.rect.top() * k, it.rect.width() * k, it.rect.height() * k);
            switch (it.kind) {
            case platform::report::PageItem::Kind::Text:
                p.setFont(it.font);
                p.setPen(it.color);
                p.drawText(r, it.alignment, it.text);
                break;
            case platform::report::PageItem::Kind::Image:
                p.drawImage(r, it.image);
                break;
            case platform::report::PageItem::Kind::Line:
                p.setPen(QPen(it.color, it.penWidth * k));
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            default:
                p.setPen(QPen(it.color, it.penWidth * k));
                p.drawRect(r);
                break;
            }
        }
    }
}

} // namespace benchsupport
