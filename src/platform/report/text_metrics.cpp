#include "platform/report/text_metrics.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QTextDocument>

namespace platform::report {

namespace {

QPaintDevice* referenceDevice()
{
    static QImage img = [] {
        QImage i(8, 8, QImage::Format_Mono);
        const int dpm = int(referenceDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &img;
}

constexpr double mmPerDot = 25.4 / referenceDpi;

} // namespace

double textWidthMm(const QString& text, const QFont& font)
{
    QFontMetricsF fm(font, referenceDevice());
    double w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w * mmPerDot;
}

double textHeightMm(const QString& text, const QFont& font, double widthMm, bool wrap)
{
    QFontMetricsF fm(font, referenceDevice());
    if (!wrap) {
        int lines = int(text.count(QLatin1Char('\n'))) + 1;
        return lines * fm.lineSpacing() * mmPerDot;
    }
    QRectF r = fm.boundingRect(QRectF(0, 0, widthMm / mmPerDot, 1e9),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return r.height() * mmPerDot;
}

double richTextHeightMm(const QString& html, const QFont& defaultFont, double widthMm)
{
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(referenceDevice());
    doc.setDefaultFont(defaultFont);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(widthMm / mmPerDot);
    return doc.size().height() * mmPerDot;
}

} // namespace platform::report
