/*
 * Arranges items in rows that wrap at the available width. One routine, arrange, both measures and
 * places: heightForWidth runs it without applying, setGeometry with applying, so the height
 * promised and the rows placed follow the same rules. Items keep their insertion order, and empty
 * ones (such as hidden widgets) take neither room nor gap. The layout owns its items until takeAt
 * hands one out.
 */
#include "platform/widgets/flow_layout.h"

#include <algorithm>

#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace platform::ui {

FlowLayout::FlowLayout(QWidget* parent)
    : QLayout(parent)
{
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

int FlowLayout::count() const { return int(m_items.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until nullptr comes back, so an index out of range is
    // a normal call.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    QSize least;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) least = least.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0, height = 0;
    bool first = true;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
        width += hint.width() + (first ? 0 : gap());
        height = std::max(height, hint.height());
        first = false;
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// A spacing set on the layout wins, then the parent's style decides, and without a parent it is 6
// pixels. The same gap separates items and rows.
int FlowLayout::gap() const
{
    if (spacing() >= 0) return spacing();
    if (const QWidget* w = parentWidget()) return w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, w);
    return 6;
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Margins wider than the rectangle would give a negative width, which counts as zero here.
    const int right = area.x() + std::max(area.width(), 0);
    int y = area.y();
    // The items of one line, placed once the line's height is known.
    struct Placed {
        QLayoutItem* item;
        int x, width, height;
    };
    QList<Placed> line;
    int x = area.x(), lineHeight = 0;
    // Closes a row. Placing waits until now because items are centred on the row's final height:
    // one 20 high in a row of 30 sits 5 lower.
    const auto flush = [&] {
        if (apply)
            for (const Placed& p : line)
                p.item->setGeometry(QRect(p.x, y + (lineHeight - p.height) / 2, p.width, p.height));
        y += lineHeight;
        line.clear();
        x = area.x();
        lineHeight = 0;
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize least = item->minimumSize();
        const QSize hint = item->sizeHint().expandedTo(least);
        // With width 100, gap 6 and items 40 wide, two start at 0 and 46; the third would end at
        // 132 and wraps. An empty row takes its item however wide it is.
        if (!line.isEmpty() && x + hint.width() > right) {
            flush();
            y += gap();
        }
        // An item may shrink to the room left but not below its minimum.
        const int width = std::max(least.width(), std::min(hint.width(), right - x));
        const int height = item->hasHeightForWidth() ? std::max(least.height(), item->heightForWidth(width)) : hint.height();
        line.append({item, x, width, height});
        x += width + gap();
        lineHeight = std::max(lineHeight, height);
    }
    if (!line.isEmpty()) flush();
    // y began below the top margin, so only the bottom one is still to add.
    return y - rect.y() + contentsMargins().bottom();
}

} // namespace platform::ui
