/*
 * Measures plain and rich text in millimetres. Fonts are resolved against one shared 720-dpi
 * image, so lengths come out in its dots and are multiplied by mmPerDot. Finished rich-text
 * documents are kept in a short list, so measuring and later use of the same text share one
 * layout.
 */
#include "platform/report/text_metrics.h"

#include <algorithm>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QTextDocument>

namespace platform::report {

namespace {

// Nothing is painted on this image; it only lends its resolution to the font metrics.
QPaintDevice* referenceDevice()
{
    static QImage img = [] {
        QImage i(8, 8, QImage::Format_Mono);
        // Dots per metre must be whole: 720 / 0.0254 = 28346.46 becomes 28346.
        const int dpm = int(referenceDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &img;
}

constexpr double mmPerDot = 25.4 / referenceDpi;

} // namespace

// The width of the widest line, since horizontalAdvance does not break at '\n' itself.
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
        // Empty text still counts as one line; "a\nb" counts as two.
        int lines = int(text.count(QLatin1Char('\n'))) + 1;
        return lines * fm.lineSpacing() * mmPerDot;
    }
    // The height is practically unlimited, so only the width decides where lines break.
    QRectF r = fm.boundingRect(QRectF(0, 0, widthMm / mmPerDot, 1e9),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return r.height() * mmPerDot;
}

namespace {

std::shared_ptr<QTextDocument> layOutRichText(const QString& html, const QFont& defaultFont, double widthMm)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(referenceDevice());
    doc->setDefaultFont(defaultFont);
    // Without this the document's default margin would narrow the lines and add to the height.
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(widthMm / mmPerDot);
    return doc;
}

// The first three fields are the key; a difference in one of them needs a new layout.
struct LaidOutRichText {
    QString html;
    QFont font;
    double widthMm = 0;
    std::shared_ptr<QTextDocument> doc;
};

// The recently laid-out texts, newest last. Documents hold fonts, so they
// go before the application (and its fonts) does.
std::vector<LaidOutRichText>& recentRichTexts()
{
    static std::vector<LaidOutRichText> recent;
    static const bool cleanedUp = [] {
        qAddPostRoutine([] { recentRichTexts().clear(); });
        return true;
    }();
    Q_UNUSED(cleanedUp);
    return recent;
}

constexpr size_t kRecentRichTexts = 8;

} // namespace

std::shared_ptr<QTextDocument> richTextDocument(const QString& html, const QFont& defaultFont, double widthMm)
{
    // The list has no lock, so other threads, or a program without an application object, get a
    // fresh document of their own.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return layOutRichText(html, defaultFont, widthMm);
    auto& recent = recentRichTexts();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->widthMm == widthMm && it->font == defaultFont && it->html == html) {
            // Moves the hit to the end, which makes the front entry the one unused for longest,
            // and that is the one dropped below.
            std::rotate(it, it + 1, recent.end());
            return recent.back().doc;
        }
    }
    if (recent.size() >= kRecentRichTexts) recent.erase(recent.begin());
    recent.push_back({html, defaultFont, widthMm, layOutRichText(html, defaultFont, widthMm)});
    return recent.back().doc;
}

double richTextHeightMm(const QString& html, const QFont& defaultFont, double widthMm)
{
    return richTextDocument(html, defaultFont, widthMm)->size().height() * mmPerDot;
}

} // namespace platform::report
