/*
 * Paints one page of a document at the chosen zoom. A change of document, page or zoom is stored,
 * then resizes the widget to the page, repaints it and emits a signal. The document is only
 * pointed to, so it must stay alive while it is set here.
 */
#include "platform/widgets/preview_widget.h"

#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include "platform/report/painter.h"

namespace platform::report {

PreviewWidget::PreviewWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::WheelFocus);
}

void PreviewWidget::setDocument(const Document* doc)
{
    m_doc = doc;
    m_page = 1;
    updateSize();
    update();
    // Sent even if the page was already 1, unlike in setPageNumber, since the page count may have
    // changed.
    emit pageChanged(m_page);
}

void PreviewWidget::setPageNumber(int page)
{
    // Without pages the upper bound is still 1, which keeps the range valid.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == m_page) return;
    m_page = page;
    updateSize();
    update();
    emit pageChanged(m_page);
}

void PreviewWidget::setZoom(int percent)
{
    percent = std::clamp(percent, minZoom, maxZoom);
    if (percent == m_zoom) return;
    m_zoom = percent;
    updateSize();
    update();
    emit zoomChanged(m_zoom);
}

double PreviewWidget::pixelsPerMm() const
{
    return logicalDpiX() / 25.4 * m_zoom / 100.0;
}

static QSizeF pageSizeOf(const Document* d, int page)
{
    // Without such a page the size is A4 portrait, in millimetres.
    if (!d || page < 1 || page > d->pageCount()) return {210, 297};
    return d->pages[size_t(page - 1)].size;
}

int PreviewWidget::zoomToFit(const QSize& viewport)
{
    const QSizeF s = pageSizeOf(m_doc, m_page);
    const double k = logicalDpiX() / 25.4;
    // The smaller ratio makes both sides fit. At 96 dpi an A4 page is about 794 by 1123 pixels, so
    // a 600 by 800 viewport gives 71.
    const double z = std::min(viewport.width() / (s.width() * k), viewport.height() / (s.height() * k)) * 100;
    setZoom(int(z));
    // setZoom may have clamped the value, so the zoom really set is returned.
    return m_zoom;
}

int PreviewWidget::zoomToWidth(const QSize& viewport)
{
    const QSizeF s = pageSizeOf(m_doc, m_page);
    setZoom(int(viewport.width() / (s.width() * logicalDpiX() / 25.4) * 100));
    return m_zoom;
}

void PreviewWidget::updateSize()
{
    const QSizeF s = pageSizeOf(m_doc, m_page);
    const double k = pixelsPerMm();
    setMinimumSize(QSize(int(s.width() * k) + 1, int(s.height() * k) + 1));
    resize(minimumSize());
}

QSize PreviewWidget::sizeHint() const
{
    const QSizeF s = pageSizeOf(m_doc, m_page);
    const double k = pixelsPerMm();
    return QSize(int(s.width() * k) + 1, int(s.height() * k) + 1);
}

void PreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_doc || m_page > m_doc->pageCount()) return;
    // The zoom is applied by the painter's scale, so paintPage gets the unzoomed resolution;
    // pixelsPerMm here would apply it twice.
    p.scale(m_zoom / 100.0, m_zoom / 100.0);
    paintPage(p, m_doc->pages[size_t(m_page - 1)], logicalDpiX() / 25.4);
}

void PreviewWidget::wheelEvent(QWheelEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) {
        // Passes the event on to the parent, so that plain wheel turns can scroll.
        e->ignore();
        return;
    }
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0) setZoom(m_zoom + 5 * notches);
    e->accept();
}

} // namespace platform::report
