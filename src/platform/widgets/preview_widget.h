#pragma once

#include <QtWidgets/QWidget>

#include "platform/report/page_model.h"

namespace platform::report {

// Shows one page of a laid-out document at a zoom in per cent (100 = the
// page's real size at the screen's resolution). Ctrl with the mouse wheel
// zooms by 5 per notch within 50..400.
class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int minZoom = 50;
    static constexpr int maxZoom = 400;

    explicit PreviewWidget(QWidget* parent = nullptr);

    void setDocument(const Document* doc);
    const Document* document() const { return m_doc; }
    int pageCount() const { return m_doc ? m_doc->pageCount() : 0; }
    int pageNumber() const { return m_page; } // 1-based
    void setPageNumber(int page);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // Zoom at which the whole page / the page width fits `viewport`.
    int zoomToFit(const QSize& viewport);
    int zoomToWidth(const QSize& viewport);

    QSize sizeHint() const override;

signals:
    void pageChanged(int page);
    void zoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    double pixelsPerMm() const;
    void updateSize();

    const Document* m_doc = nullptr;
    int m_page = 1;
    int m_zoom = 100;
};

} // namespace platform::report
