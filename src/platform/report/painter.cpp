/*
 * Draws laid-out pages with QPainter, on a paged device or into a PDF. paintPage turns millimetres
 * into device units with one factor k, which paintPages derives from the resolution. writePdf runs
 * paintPages on a PDF writer and commits the file only if painting succeeded.
 */
#include "platform/report/painter.h"

#include <QtCore/QSaveFile>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>

#include "platform/core/owner_only_file.h"
#include "platform/report/text_metrics.h"

namespace platform::report {

namespace {

QRectF toUnits(const QRectF& mm, double k)
{
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

} // namespace

void paintPage(QPainter& p, const Page& page, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& it : page.items) {
        const QRectF r = toUnits(it.rect, k);
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (it.fill.isValid()) p.fillRect(r, it.fill);
            p.setFont(it.font);
            p.setPen(it.color);
            // Alignment and wrapping share one flag word, as QPainter::drawText expects.
            int flags = it.alignment | (it.wordWrap ? Qt::TextWordWrap : 0);
            p.drawText(r, flags, it.text);
            break;
        }
        case PageItem::Kind::RichText: {
            // Laid out on the reference device, as it was measured.
            const auto doc = richTextDocument(it.text, it.font, it.rect.width());
            // Turns reference-device dots into device units. At 600 dpi k is 600 / 25.4, so s is
            // 600 / referenceDpi. The clip rectangle is divided by s because it is given in the
            // scaled system.
            const double s = k * 25.4 / referenceDpi;
            p.save();
            p.translate(r.topLeft());
            p.scale(s, s);
            doc->drawContents(&p, QRectF(0, 0, r.width() / s, r.height() / s));
            p.restore();
            break;
        }
        case PageItem::Kind::Image:
            p.drawImage(r, it.image);
            break;
        case PageItem::Kind::Line:
            p.setPen(QPen(it.color, std::max(0.0, it.penWidth * k)));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rect:
        case PageItem::Kind::Ellipse:
            // A fully transparent colour means no outline, which is how band backgrounds arrive
            // here.
            p.setPen(it.color.alpha() == 0 ? QPen(Qt::NoPen) : QPen(it.color, it.penWidth * k));
            p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            if (it.kind == PageItem::Kind::Rect) p.drawRect(r);
            else p.drawEllipse(r);
            p.setBrush(Qt::NoBrush);
            break;
        }
    }
    p.restore();
}

bool paintPages(QPagedPaintDevice& dev, int resolution, const Document& doc, int fromPage, int toPage)
{
    // Pages count from 1, and toPage 0 or less means up to the end. Of five pages, 3 to 10 prints
    // 3 to 5, while 6 to 10 prints nothing and returns false.
    const int first = std::max(1, fromPage);
    const int last = toPage > 0 ? std::min(toPage, doc.pageCount()) : doc.pageCount();
    if (first > last) return false;
    auto layoutFor = [](const Page& pg) {
        return QPageLayout(QPageSize(pg.size, QPageSize::Millimeter),
                           pg.size.width() > pg.size.height() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    };
    // The layout is set before begin() for the first page and before newPage() for later ones,
    // since it takes effect when a page starts. Pages of different sizes can thus share one job.
    dev.setPageLayout(layoutFor(doc.pages[size_t(first - 1)]));
    QPainter p;
    if (!p.begin(&dev)) return false;
    for (int i = first; i <= last; ++i) {
        const Page& pg = doc.pages[size_t(i - 1)];
        if (i > first) {
            dev.setPageLayout(layoutFor(pg));
            dev.newPage();
        }
        paintPage(p, pg, resolution / 25.4);
    }
    return p.end();
}

bool writePdf(const Document& doc, const QString& fileName, int fromPage, int toPage)
{
    if (doc.pages.empty()) return false;
    // Invoices and reports hold partners' data: owner-only, and whole or
    // not at all.
    QSaveFile file(fileName);
    if (!openOwnerOnly(file)) return false;
    bool painted = false;
    {
        // The inner block ends the writer's life before commit(), so nothing more is written once
        // the file is put in place.
        QPdfWriter w(&file);
        w.setTitle(doc.title);
        w.setCreator(QStringLiteral("Lumaro"));
        w.setResolution(600);
        painted = paintPages(w, w.resolution(), doc, fromPage, toPage);
    }
    // If painting failed, commit() is not called, and QSaveFile drops what was written and leaves
    // an earlier file of that name as it was.
    return painted && file.commit();
}

} // namespace platform::report
