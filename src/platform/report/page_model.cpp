/*
 * Looks up placed items on a page and joins laid-out documents. The lookups return pointers into
 * the page's items, valid only until that vector changes.
 */
#include "platform/report/page_model.h"

#include <cmath>
#include <map>

namespace platform::report {

std::vector<const PageItem*> Page::itemsOfBand(const QString& band) const
{
    std::vector<const PageItem*> out;
    for (const PageItem& it : items)
        if (it.band == band) out.push_back(&it);
    return out;
}

// Returns the first match in placing order, or null; a control in a repeated band has further
// items after it.
const PageItem* Page::findControl(const QString& control) const
{
    for (const PageItem& it : items)
        if (it.control == control) return &it;
    return nullptr;
}

std::vector<std::vector<const PageItem*>> Page::textRows() const
{
    std::map<long, std::vector<const PageItem*>> rows;
    for (const PageItem& it : items) {
        if (it.kind != PageItem::Kind::Text || it.text.isEmpty()) continue;
        // Tops are rounded to half-millimetre steps: 10.3 and 10.7 both give 21 and share a row.
        // The map's ordered keys put the rows top to bottom.
        rows[std::lround(it.rect.top() * 2)].push_back(&it);
    }
    std::vector<std::vector<const PageItem*>> out;
    for (auto& [key, row] : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
        out.push_back(std::move(row));
    }
    return out;
}

QStringList Page::textLines() const
{
    QStringList out;
    for (const auto& row : textRows()) {
        QStringList parts;
        for (const PageItem* it : row) parts << it->text;
        out << parts.join(QLatin1Char(' '));
    }
    return out;
}

// Page numbers were already written into the texts by the layout, so each part keeps its own
// count.
void Document::append(const Document& other)
{
    if (title.isEmpty()) title = other.title;
    if (addressee == 0) addressee = other.addressee;
    pages.insert(pages.end(), other.pages.begin(), other.pages.end());
}

} // namespace platform::report
