// Turns a report definition and its rows into pages of positioned items.

#include <QtCore/QBuffer>
#include <QtCore/QHash>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/report/barcode.h"
#include "platform/report/display_mask.h"
#include "platform/report/report.h"
#include "platform/report/text_metrics.h"

namespace platform::report {

namespace {

// Kinds whose text controlText supplies during preparation. Barcodes and rich text are not listed
// because prepareBand deals with them separately.
bool isTextKind(ControlKind k)
{
    switch (k) {
    case ControlKind::Label: case ControlKind::DataText: case ControlKind::ExprMemo:
    case ControlKind::Memo: case ControlKind::PageNumber: case ControlKind::DateTime:
    case ControlKind::LineNumber: case ControlKind::Sum:
        return true;
    default:
        return false;
    }
}

// A picture's bytes decoded; the last few are kept, since a letterhead or a
// logo comes back on every page and in every letter of a run.
QImage decodedImage(const QByteArray& bytes)
{
    struct Decoded {
        QByteArray bytes;
        QImage image;
    };
    constexpr size_t kKept = 4;
    // Kept from least to most recently used: a hit rotates to the back, so the front entry is the
    // one dropped when a fifth picture arrives. Lookup compares the whole byte array. Being per
    // thread, the list needs no lock.
    thread_local std::vector<Decoded> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->bytes == bytes) {
            std::rotate(it, it + 1, recent.end());
            return recent.back().image;
        }
    }
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) return image;
    if (recent.size() >= kKept) recent.erase(recent.begin());
    recent.push_back({bytes, image});
    return image;
}

// One control ready to place. Its text is fixed here, so placing it does not evaluate the
// expression again. The control is borrowed from its band, and emitBand still reads fonts, colours
// and geometry from it.
struct Prepared {
    Control* control;
    QString text;
    double height; // mm, after stretching
};

// A band prepared ahead of its turn (its handler already ran): whether it
// prints, its controls and its height.
struct Ready {
    bool print = false;
    std::vector<Prepared> prepared;
    double height = 0;
};

} // namespace

// Lays out one report. run() walks the rows and hands bands to printBand, which prepares a band
// (handler, texts, height), breaks the column or page when needed and places it through emitBand.
// m_y ties these steps together: it moves down with each band printed there, and newPage and
// nextColumn set it back to the top. The page and line counters and the sums live in the report
// and its controls, so run() resets them before it starts.
class Layouter {
public:
    explicit Layouter(Report& r) : m_r(r) {}
    Document run();

private:
    // Page and item are kept as indexes, since both vectors grow during the layout and a pointer
    // could go stale.
    struct PendingPageNumber {
        size_t page, item;
        QString format;
    };

    DataSource* sourceFor(const Band& b) const
    {
        return b.source ? b.source : m_r.dataSource;
    }
    Band* firstOf(BandKind k) const
    {
        for (Band* b : m_r.bands())
            if (b->kind() == k) return b;
        return nullptr;
    }
    std::vector<Band*> allOf(BandKind k) const
    {
        std::vector<Band*> out;
        for (Band* b : m_r.bands())
            if (b->kind() == k) out.push_back(b);
        return out;
    }

    void newPage();
    void finishPage();
    double footerChainHeight() const;
    // Prints the band (and its child chain) at the current position, after
    // a page break when it does not fit. False when it was suppressed.
    bool printBand(Band* b, bool allowBreak = true);
    bool prepareBand(Band& b, std::vector<Prepared>& out, double& height);
    // Like prepareBand, but takes a result prepared ahead when there is one.
    bool prepareOnce(Band& b, std::vector<Prepared>& out, double& height);
    // The height of the bands that must share a page with `b` (those it is
    // kept with, in its chain), prepared ahead so their handlers run once.
    double keptWithHeight(Band* b);
    void emitBand(Band& b, const std::vector<Prepared>& prepared, double x, double y, double height);
    QString controlText(Control& c, DataSource* src);
    void accumulate(DataSource* src);
    void resetSums(Band& b);
    QVariant groupValue(Band* h) const;
    void printSubDetails();

    Report& m_r;
    Document m_doc;
    // Points into m_doc.pages, whose elements may move when a page is added, so newPage sets it
    // again right after adding one.
    Page* m_page = nullptr;
    QSizeF m_size;
    double m_y = 0;
    // The lowest y a body band may reach without a break: the page height less the bottom margin
    // and the footer chain.
    double m_bottom = 0;
    // Set once a band has printed that is not part of a page or column opening. While it is false
    // no break is taken, so a band taller than the page prints where it stands instead of leaving
    // a blank page before it.
    bool m_pageHasBody = false;
    QDateTime m_now;
    std::vector<PendingPageNumber> m_pageNumbers;
    // The Sum controls, each with the source it adds up, settled once at the start of run(). Both
    // pointers are borrowed.
    std::vector<std::pair<Control*, DataSource*>> m_sums;
    // Barcodes drawn in this run by symbology, text line and data: a sheet
    // repeating a code shares one picture (one image in the PDF, too).
    QHash<QString, QImage> m_barcodes;
    Band* m_pageHeader = nullptr;
    Band* m_columnHeader = nullptr;
    Band* m_pageFooter = nullptr;
    Band* m_title = nullptr;
    // True while newPage or nextColumn prints its opening bands, so that they do not count as
    // body.
    bool m_inPageBreak = false;
    // Where the body starts below the repeated headers on this page (or
    // column): the room a kept-together run can have at most.
    double m_bodyTop = 0;
    // Bands that keptWithHeight prepared and that have not had their turn; prepareOnce takes the
    // entry out.
    std::unordered_map<Band*, Ready> m_ready;
    // Page columns: the column being filled, its left edge and the top of
    // the columns on this page.
    int m_column = 0;
    double m_columnX = 0;
    double m_columnTop = 0;
    // Kinds that flow in page columns. Others start at the left margin, except that a child band
    // follows its parent whatever its own kind.
    static bool inColumns(BandKind k)
    {
        return k == BandKind::ColumnHeader || k == BandKind::Detail || k == BandKind::SubDetail
               || k == BandKind::GroupHeader || k == BandKind::GroupFooter;
    }
    bool printBandAt(Band* b, bool allowBreak, bool column);
    bool nextColumn();
};

// Without an expression the field is read from the report's main source, even if the header band
// has a source of its own. With no source the value is an invalid QVariant.
QVariant Layouter::groupValue(Band* h) const
{
    if (h->groupExpression) return h->groupExpression();
    DataSource* src = m_r.dataSource;
    return src ? src->value(h->groupField) : QVariant();
}

// A control's own source wins over the one passed in. prepareBand calls this after the band's
// handler, so captions and masks set by the handler are picked up.
QString Layouter::controlText(Control& c, DataSource* src)
{
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::Memo:
        return c.caption;
    case ControlKind::DataText: {
        DataSource* s = c.source ? c.source : src;
        return s ? applyDisplayMask(s->value(c.field), c.mask) : QString();
    }
    case ControlKind::ExprMemo:
        return c.expression ? c.expression() : QString();
    case ControlKind::PageNumber:
        return c.caption; // resolved when the page count is known
    case ControlKind::DateTime:
        return applyDisplayMask(m_now, c.mask.isEmpty() ? QStringLiteral("yyyy.mm.dd.") : c.mask);
    case ControlKind::LineNumber:
        return QString::number(m_r.m_lineNumber);
    case ControlKind::Sum:
        return applyDisplayMask(QVariant::fromValue(c.sum), c.mask);
    case ControlKind::Barcode: {
        DataSource* s = c.source ? c.source : src;
        return c.field.isEmpty() || !s ? c.caption : applyDisplayMask(s->value(c.field), {});
    }
    default:
        return {};
    }
}

// The handler runs first because it may veto the band or change its height, controls and captions,
// which are read only afterwards. Each call runs the handler and the expressions again, so a band
// that may have been prepared ahead has to come through prepareOnce.
bool Layouter::prepareBand(Band& b, std::vector<Prepared>& out, double& height)
{
    if (!b.enabled) return false;
    bool print = true;
    if (b.beforePrint) b.beforePrint(b, print);
    if (!print) return false;
    DataSource* src = sourceFor(b);
    height = b.height;
    out.clear();
    for (const auto& cp : b.controls()) {
        Control& c = *cp;
        if (!c.enabled) continue;
        Prepared p{&c, {}, c.geometry.height()};
        if (isTextKind(c.kind) || c.kind == ControlKind::Barcode) p.text = controlText(c, src);
        if (c.kind == ControlKind::RichText) p.text = c.caption;
        // Stretching only adds height and moves no other control. A control at top 2 and 5 high
        // whose text measures 12 becomes 12 high, and a band of 10 grows to 14.
        if (c.autoStretch) {
            double h = c.kind == ControlKind::RichText
                           ? richTextHeightMm(p.text, c.font, c.geometry.width())
                           : textHeightMm(p.text, c.font, c.geometry.width(), c.wordWrap);
            p.height = std::max(p.height, h);
            height = std::max(height, c.geometry.top() + p.height);
        }
        out.push_back(std::move(p));
    }
    return true;
}

// The entry must leave m_ready, since the same band object comes round again with later rows and
// has to be prepared afresh for them. A veto is stored as well, so the handler is not asked twice
// for one turn.
bool Layouter::prepareOnce(Band& b, std::vector<Prepared>& out, double& height)
{
    auto it = m_ready.find(&b);
    if (it == m_ready.end()) return prepareBand(b, out, height);
    const bool print = it->second.print;
    out = std::move(it->second.prepared);
    height = it->second.height;
    m_ready.erase(it);
    return print;
}

// Returns the partners' heights without b's own. If b is kept with a child 6 high, which is itself
// kept with a child 5 high, the result is 11. A partner without keepWithNext still counts, but
// ends the run.
double Layouter::keptWithHeight(Band* b)
{
    double extra = 0;
    for (Band* cur = b; cur->keepWithNext;) {
        // The partner is the next band of the chain that prints; a
        // suppressed one passes the turn on only when its chain goes on.
        Band* next = cur->child();
        for (; next; next = next->child()) {
            auto it = m_ready.find(next);
            if (it == m_ready.end()) {
                Ready r;
                r.print = prepareBand(*next, r.prepared, r.height);
                it = m_ready.emplace(next, std::move(r)).first;
            }
            if (it->second.print) {
                extra += it->second.height;
                break;
            }
            if (!next->childrenWhenSuppressed) return extra;
        }
        if (!next) break;
        cur = next;
    }
    return extra;
}

// The painter draws items in the order they are added, so the background goes in first, then the
// frame, then the controls. The caller passes the height, because a stretched band or a label
// differs from the band's set height.
void Layouter::emitBand(Band& b, const std::vector<Prepared>& prepared, double x, double y, double height)
{
    const double width = m_size.width() - m_r.margins.left - m_r.margins.right;
    const QString bandName = b.name();
    if (b.color.isValid()) {
        PageItem it;
        it.kind = PageItem::Kind::Rect;
        it.rect = QRectF(x, y, width, height);
        it.fill = b.color;
        // The painter draws no outline for a transparent pen; the frame sides are items of their
        // own.
        it.color = Qt::transparent;
        it.band = bandName;
        m_page->items.push_back(std::move(it));
    }
    auto line = [&](double x1, double y1, double x2, double y2) {
        PageItem it;
        it.kind = PageItem::Kind::Line;
        it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        it.color = b.frame.color;
        it.penWidth = b.frame.width;
        it.band = bandName;
        m_page->items.push_back(std::move(it));
    };
    if (b.frame.top) line(x, y, x + width, y);
    if (b.frame.bottom) line(x, y + height, x + width, y + height);
    if (b.frame.left) line(x, y, x, y + height);
    if (b.frame.right) line(x + width, y, x + width, y + height);

    DataSource* src = sourceFor(b);
    for (const Prepared& p : prepared) {
        Control& c = *p.control;
        PageItem it;
        it.band = bandName;
        it.control = c.name;
        it.tag = c.tag;
        it.rect = QRectF(x + c.geometry.left(), y + c.geometry.top(), c.geometry.width(), p.height);
        it.font = c.font;
        it.color = c.color;
        it.fill = c.fill;
        it.alignment = c.alignment;
        it.wordWrap = c.wordWrap;
        it.penWidth = c.penWidth;
        switch (c.kind) {
        case ControlKind::RichText:
            it.kind = PageItem::Kind::RichText;
            it.text = p.text;
            break;
        case ControlKind::Image: {
            it.kind = PageItem::Kind::Image;
            QByteArray bytes = c.imageBytes;
            DataSource* s = c.source ? c.source : src;
            if (!c.field.isEmpty() && s) bytes = s->value(c.field).toByteArray();
            it.image = decodedImage(bytes);
            // Goes on to the next control, so a picture that is empty or does not decode leaves no
            // item on the page.
            if (it.image.isNull()) continue;
            if (c.keepAspect) {
                // Only the size changes and the top-left corner stays: a picture of 200 by 100
                // pixels in a box of 40 by 40 mm becomes 40 by 20 at the top of the box.
                QSizeF fitted = QSizeF(it.image.size()).scaled(it.rect.size(), Qt::KeepAspectRatio);
                it.rect.setSize(fitted);
            }
            break;
        }
        case ControlKind::Shape:
        case ControlKind::Line:
            switch (c.shape) {
            case ShapeKind::Rectangle: it.kind = PageItem::Kind::Rect; break;
            case ShapeKind::Ellipse: it.kind = PageItem::Kind::Ellipse; break;
            case ShapeKind::HorizontalLine: {
                it.kind = PageItem::Kind::Line;
                // The line runs through the middle of the control's box: one at y 10 and 4 high
                // gives a line at y 12.
                double ym = it.rect.center().y();
                it.rect = QRectF(QPointF(it.rect.left(), ym), QPointF(it.rect.right(), ym));
                break;
            }
            case ShapeKind::VerticalLine: {
                it.kind = PageItem::Kind::Line;
                double xm = it.rect.center().x();
                it.rect = QRectF(QPointF(xm, it.rect.top()), QPointF(xm, it.rect.bottom()));
                break;
            }
            }
            break;
        case ControlKind::Barcode: {
            it.kind = PageItem::Kind::Image;
            it.text = p.text;
            // The sign also separates the number from the data: symbology 1 with "23" gives "1-23"
            // and symbology 12 with "3" gives "12-3", which would otherwise be the same key.
            const QString key = QString::number(int(c.barcode)) + (c.barcodeText ? u'+' : u'-') + p.text;
            auto cached = m_barcodes.constFind(key);
            // A null picture is stored too, so the same data is not rendered again for every label
            // that carries it.
            if (cached == m_barcodes.constEnd())
                cached = m_barcodes.insert(key, renderBarcode(c.barcode, p.text, c.barcodeText));
            it.image = *cached;
            if (it.image.isNull()) continue;
            if (c.keepAspect)
                it.rect.setSize(QSizeF(it.image.size()).scaled(it.rect.size(), Qt::KeepAspectRatio));
            break;
        }
        default:
            it.kind = PageItem::Kind::Text;
            it.text = p.text;
            // Taken before the push_back below, so the current size is the index of the item about
            // to be added.
            if (c.kind == ControlKind::PageNumber)
                m_pageNumbers.push_back({m_doc.pages.size() - 1, m_page->items.size(), c.caption});
            break;
        }
        m_page->items.push_back(std::move(it));
    }
}

// The order matters. The page number goes up first because the title prints only on page 1. The
// overlay is placed before the other bands and so lies beneath them. The column top is taken after
// the page header and title, which stand above all columns, but before the column header, which
// every column repeats.
void Layouter::newPage()
{
    m_doc.pages.emplace_back();
    m_page = &m_doc.pages.back();
    m_page->size = m_size;
    ++m_r.m_pageNumber;
    m_y = m_r.margins.top;
    m_bottom = m_size.height() - m_r.margins.bottom;
    m_bottom -= footerChainHeight();
    // The overlay is placed from the corner of the sheet, not from the margins, and does not move
    // m_y.
    if (m_r.pageOverlay) {
        std::vector<Prepared> prepared;
        double h = 0;
        if (prepareBand(*m_r.pageOverlay, prepared, h)) emitBand(*m_r.pageOverlay, prepared, 0, 0, h);
    }
    m_pageHasBody = false;
    m_inPageBreak = true;
    if (m_pageHeader) printBand(m_pageHeader, false);
    if (m_title && m_r.m_pageNumber == 1) printBand(m_title, false);
    m_column = 0;
    m_columnX = m_r.margins.left;
    m_columnTop = m_y;
    if (m_columnHeader) printBand(m_columnHeader, false);
    m_inPageBreak = false;
    m_bodyTop = m_y;
}

// Returns false on the last column, which makes printBandAt start a page instead. With a left
// margin of 10, columns 60 wide and a gap of 5, column 2 (counted from 0) starts at 140.
bool Layouter::nextColumn()
{
    if (m_column + 1 >= m_r.pageColumns) return false;
    ++m_column;
    m_columnX = m_r.margins.left + m_column * (m_r.columnWidth() + m_r.columnSpace);
    m_y = m_columnTop;
    m_inPageBreak = true;
    if (m_columnHeader) printBand(m_columnHeader, false);
    m_inPageBreak = false;
    m_bodyTop = m_y;
    return true;
}

// Uses the bands' set heights, since newPage needs the figure before the footer is prepared. A
// disabled band adds nothing and ends the chain unless childrenWhenSuppressed is set. finishPage
// starts the footer by the same sum, which keeps it in step with m_bottom.
double Layouter::footerChainHeight() const
{
    double h = 0;
    for (Band* b = m_pageFooter; b; b = b->child()) {
        if (b->enabled) h += b->height;
        else if (!b->childrenWhenSuppressed) break;
    }
    return h;
}

// Has to run before newPage, which moves m_page on. Sums are reset only after their band is
// placed, so a footer total with resetAfterPrint covers one page and starts the next from zero.
void Layouter::finishPage()
{
    if (!m_pageFooter) return;
    // The footer and its child chain stand at the foot of the page.
    double y = m_size.height() - m_r.margins.bottom - footerChainHeight();
    for (Band* b = m_pageFooter; b; b = b->child()) {
        std::vector<Prepared> prepared;
        double h = 0;
        if (prepareBand(*b, prepared, h)) {
            emitBand(*b, prepared, m_r.margins.left, y, h);
            resetSums(*b);
            y += h;
        } else if (!b->childrenWhenSuppressed) {
            break;
        }
    }
}

bool Layouter::printBand(Band* b, bool allowBreak)
{
    return printBandAt(b, allowBreak, m_r.pageColumns > 1 && inColumns(b->kind()));
}

bool Layouter::printBandAt(Band* b, bool allowBreak, bool column)
{
    std::vector<Prepared> prepared;
    double h = 0;
    // A suppressed band takes no room, and its children print only if childrenWhenSuppressed is
    // set. The result is false even when one of them printed.
    if (!prepareOnce(*b, prepared, h)) {
        if (b->childrenWhenSuppressed && b->child()) printBandAt(b->child(), allowBreak, column);
        return false;
    }
    bool moveRun = false;
    if (allowBreak && m_pageHasBody && b->keepWithNext) {
        // The run moves on only when it would fit a fresh page; a taller
        // one prints from here and breaks where it must.
        const double run = h + keptWithHeight(b);
        // With the body running from 30 to 280 and m_y at 270, a band of 8 kept with one of 6
        // moves on: alone it would end at 278, but the run of 14 would reach 284. The 1e-9 keeps
        // rounding in the added heights from pushing out a run that fits exactly.
        moveRun = m_y + run > m_bottom + 1e-9 && run <= m_bottom - m_bodyTop + 1e-9;
    }
    // A forced page passes over columns still free, because nextColumn is then not called. One
    // break at most is taken for a band; after it the band prints even if it is too tall.
    if (allowBreak && m_pageHasBody && (b->forceNewPage || moveRun || m_y + h > m_bottom + 1e-9)) {
        // A full column goes on in the next one, the last one on a new page.
        if (b->forceNewPage || !column || !nextColumn()) {
            finishPage();
            newPage();
        }
        // The handler ran already; the band prints as prepared, but its
        // texts may depend on the page (page numbers are resolved later).
    }
    emitBand(*b, prepared, column ? m_columnX : m_r.margins.left, m_y, h);
    m_y += h;
    if (!m_inPageBreak) m_pageHasBody = true;
    resetSums(*b);
    // A child band goes where its parent went.
    if (b->child()) printBandAt(b->child(), allowBreak, column);
    return true;
}

// Callers add a row before printing its band, so a running total includes the row being printed. A
// sum left without a source is not added to, as a null src is passed over.
void Layouter::accumulate(DataSource* src)
{
    for (auto& [c, s] : m_sums) {
        if (s != src || !src) continue;
        c->sum += decimalOf(src->value(c->field));
    }
}

// Sums without resetAfterPrint run on to the end of the report. This has to come after the band's
// texts are prepared, since they are made from the current sum.
void Layouter::resetSums(Band& b)
{
    for (const auto& c : b.controls())
        if (c->kind == ControlKind::Sum && c->resetAfterPrint) c->sum = Decimal(0);
}

// Runs once for every main row. prepare() is called before the source is rewound, so it can still
// change which rows the source holds. A source with no rows prints neither its header nor its
// footer.
void Layouter::printSubDetails()
{
    for (Band* sd : allOf(BandKind::SubDetail)) {
        if (!sd->enabled || !sd->source) continue;
        if (sd->prepare) sd->prepare();
        DataSource* s = sd->source;
        s->first();
        if (s->eof()) continue;
        if (sd->subHeader) printBand(sd->subHeader);
        for (; !s->eof(); s->next()) {
            accumulate(s);
            printBand(sd);
        }
        if (sd->subFooter) printBand(sd->subFooter);
    }
}

Document Layouter::run()
{
    m_size = m_r.pageSize();
    m_doc.title = m_r.title;
    m_doc.addressee = m_r.addressee;
    // Taken once, so that dates on the first and the last page agree however long the layout
    // takes.
    m_now = m_r.printTime.isValid() ? m_r.printTime : QDateTime::currentDateTime();
    m_r.m_pageNumber = 0;
    m_r.m_lineNumber = 0;
    m_ready.clear();
    m_pageHeader = firstOf(BandKind::PageHeader);
    m_columnHeader = firstOf(BandKind::ColumnHeader);
    m_pageFooter = firstOf(BandKind::PageFooter);
    m_title = firstOf(BandKind::Title);
    Band* detail = firstOf(BandKind::Detail);
    Band* summary = firstOf(BandKind::Summary);

    m_sums.clear();
    for (Band* b : m_r.bands())
        for (const auto& c : b->controls())
            if (c->kind == ControlKind::Sum) {
                c->sum = Decimal(0);
                // A control's own source comes first. Failing that, a sum in a sub-detail band
                // adds up that band's rows, and a sum in a band of another kind adds up the main
                // rows.
                DataSource* s = c->source ? c->source
                              : b->kind() == BandKind::SubDetail ? b->source : m_r.dataSource;
                m_sums.emplace_back(c.get(), s);
            }

    DataSource* src = m_r.dataSource;
    if (src) src->first();
    const bool empty = !src || src->eof();
    // Without rows the document has no pages at all, unless printIfEmpty is set.
    if (empty && !m_r.printIfEmpty) return m_doc;

    if (m_r.labels.columns > 0 && detail) {
        // Label sheet: the detail band is one label, placed column by column.
        const LabelSheet& L = m_r.labels;
        const int perPage = std::max(1, L.columns * std::max(1, L.rows));
        // The first sheet starts at this position; a skip of 26 on a sheet of 24 starts at
        // position 2.
        int pos = L.skip % perPage;
        newPage();
        for (; src && !src->eof(); src->next()) {
            // A sheet is opened only when another row arrives, so a full sheet at the end of the
            // data is not followed by a blank one.
            if (pos == perPage) {
                newPage();
                pos = 0;
            }
            ++m_r.m_lineNumber;
            accumulate(src);
            std::vector<Prepared> prepared;
            double h = 0;
            if (prepareBand(*detail, prepared, h)) {
                // Fills a column downwards before going to the next: with 8 rows, position 10 is
                // column 1, row 2, both counted from 0. A suppressed label does not use up its
                // position.
                const int col = pos / std::max(1, L.rows), row = pos % std::max(1, L.rows);
                emitBand(*detail, prepared, m_r.margins.left + col * (L.labelWidth + L.columnGap),
                         m_r.margins.top + row * (L.labelHeight + L.rowGap), L.labelHeight);
                ++pos;
            }
        }
        finishPage();
    } else {
        newPage();
        const auto& groups = m_r.m_groupHeaders;
        std::vector<QVariant> last(groups.size());
        bool firstRow = true;
        for (; src && !src->eof(); src->next()) {
            // The outermost group whose value changed closes the inner ones.
            size_t changed = groups.size();
            // With an outer and an inner group, a new outer value gives 0 and reopens both, even
            // if the inner value is the same; a new inner value alone gives 1. With no change it
            // stays at groups.size() and the loops below do nothing.
            for (size_t g = 0; g < groups.size(); ++g) {
                QVariant v = groupValue(groups[g]);
                if (firstRow || v != last[g]) {
                    changed = g;
                    break;
                }
            }
            if (!firstRow) {
                bool closing = false;
                for (size_t g = changed; g < groups.size(); ++g) closing = closing || groups[g]->groupFooter;
                // Footers show their group's last row, as the reader expects.
                const bool back = closing && src->canStepBack();
                // The new row has not been added to the sums yet, so they still cover only the
                // finished rows, and stepping back makes the data fields agree with them. The
                // next() below must follow, or the loop would print the old row again.
                if (back) src->prior();
                // Innermost footer first. The comparison comes before the decrement, so the
                // unsigned index stops at changed, even when that is 0.
                for (size_t g = groups.size(); g-- > changed;)
                    if (groups[g]->groupFooter) printBand(groups[g]->groupFooter);
                if (back) src->next();
                if (m_r.pagePerRecord) {
                    finishPage();
                    newPage();
                }
            }
            // The value is stored for the inner groups too, since the search above stopped at the
            // first difference and did not compare them.
            for (size_t g = changed; g < groups.size(); ++g) {
                last[g] = groupValue(groups[g]);
                printBand(groups[g]);
            }
            firstRow = false;
            ++m_r.m_lineNumber;
            accumulate(src);
            if (detail) printBand(detail);
            printSubDetails();
        }
        if (!firstRow)
            for (size_t g = groups.size(); g-- > 0;)
                if (groups[g]->groupFooter) printBand(groups[g]->groupFooter);
        if (summary) printBand(summary);
        finishPage();
    }

    const int total = int(m_doc.pages.size());
    // Done last, because the total is known only now. The format "%1 / %2" on the second of five
    // pages becomes "2 / 5".
    for (const PendingPageNumber& p : m_pageNumbers) {
        PageItem& it = m_doc.pages[p.page].items[p.item];
        QString f = p.format;
        f.replace(QLatin1String("%1"), QString::number(int(p.page) + 1));
        f.replace(QLatin1String("%2"), QString::number(total));
        it.text = f;
    }
    return m_doc;
}

Document Report::layout()
{
    // Set before the layout starts, as handlers and expressions run during it and may read the
    // copy number.
    if (currentCopy < 1) currentCopy = 1;
    Layouter l(*this);
    return l.run();
}

} // namespace platform::report
