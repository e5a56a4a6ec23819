/*
 * Writes a laid-out document as delimited text, XLSX or RTF. Each format walks the pages in order
 * and takes their text items row by row from textRows(), so only text is exported. Delimited text
 * and RTF are built in memory and saved in one go, while the XLSX library writes its file itself.
 * Output files are opened for, or set to, owner-only access.
 */
#include "platform/report/exporters.h"

#include <locale.h>

#include <cmath>
#include <set>

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <xlsxwriter.h>

#include "platform/core/owner_only_file.h"
#include "platform/decimal/decimal.h"
#include "platform/rtf/rtf.h"

namespace platform::report {

// Quotes a value holding a space, a control character, a quote or the delimiter, and doubles inner
// quotes: 5" pipe becomes "5"" pipe".
QString csvField(const QString& value, QChar delimiter)
{
    bool quote = false;
    for (QChar c : value)
        if (c == QLatin1Char(' ') || c.unicode() < 0x20 || c == QLatin1Char('"') || c == delimiter) {
            quote = true;
            break;
        }
    if (!quote) return value;
    QString v = value;
    v.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QByteArray documentToDelimitedText(const Document& doc, QChar delimiter)
{
    QByteArray out;
    for (const Page& p : doc.pages)
        for (const auto& row : p.textRows()) {
            QStringList fields;
            for (const PageItem* it : row) fields << csvField(it->text, delimiter);
            out += fields.join(delimiter).toUtf8() + "\r\n";
        }
    return out;
}

namespace {

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failure leaves an
// existing file as it was. A failed write also makes commit() return false.
bool writeAll(const QString& fileName, const QByteArray& data)
{
    QSaveFile f(fileName);
    if (!openOwnerOnly(f)) return false;
    f.write(data);
    return f.commit();
}

} // namespace

bool exportDelimitedText(const Document& doc, const QString& fileName, QChar delimiter)
{
    return writeAll(fileName, documentToDelimitedText(doc, delimiter));
}

bool exportXlsx(const Document& doc, const QString& fileName, QString* error)
{
    // Columns: the distinct left edges (whole mm) of all text items.
    std::set<long> edges;
    // Rounding lets nearly aligned items share a column: left edges 9.8 and 10.2 both become 10.
    // The set keeps the edges sorted, so columns run from left to right.
    for (const Page& p : doc.pages)
        for (const PageItem& it : p.items)
            if (it.kind == PageItem::Kind::Text && !it.text.isEmpty()) edges.insert(std::lround(it.rect.left()));
    const std::vector<long> cols(edges.begin(), edges.end());
    const QByteArray path = QFile::encodeName(fileName);
    // Made owner-only before the library writes into it (it keeps the mode).
    {
        // The block closes the file before the library opens the same path.
        QFile empty(fileName);
        if (!openOwnerOnly(empty)) {
            if (error) *error = QStringLiteral("Az XLSX fájl nem hozható létre: ") + empty.errorString();
            return false;
        }
    }
    // The library formats numbers with the C runtime, and a decimal comma from the locale would
    // spoil the file. The scope has to last past workbook_close(), which writes the sheets out.
    CNumericLocaleScope cNumbers;
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("Az XLSX fájl nem hozható létre.");
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_row_t row = 0;
    for (const Page& p : doc.pages)
        for (const auto& line : p.textRows()) {
            for (const PageItem* it : line) {
                // The position of the edge in the sorted list is the column: with edges 10 and 55,
                // an item at 55 goes to column 1.
                auto c = std::lower_bound(cols.begin(), cols.end(), std::lround(it->rect.left()));
                const auto col = lxw_col_t(c - cols.begin());
                bool numeric = false;
                // Text needs a digit and no letter, colon or slash to count as a number, so
                // "12:30" stays text.
                for (QChar ch : it->text) {
                    if (ch.isLetter() || ch == QLatin1Char(':') || ch == QLatin1Char('/')) {
                        numeric = false;
                        break;
                    }
                    if (ch.isDigit()) numeric = true;
                }
                std::optional<Decimal> d;
                // A point rules out dates such as 2000.01.15; what the parser does not accept is
                // written as text.
                if (numeric && !it->text.contains(QLatin1Char('.'))) d = Decimal::parseHungarian(it->text);
                if (d) worksheet_write_number(ws, row, col, d->toDouble(), nullptr);
                else worksheet_write_string(ws, row, col, it->text.toUtf8().constData(), nullptr);
            }
            ++row;
        }
    // Closing also frees the workbook, so neither `wb` nor `ws` may be used afterwards.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QString::fromLatin1(lxw_strerror(rc));
        return false;
    }
    return makeOwnerOnly(fileName);
}

bool exportRtf(const Document& doc, const QString& fileName)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Liberation Sans;}}\n\\uc1 ";
    bool firstPage = true;
    for (const Page& p : doc.pages) {
        if (!firstPage) out += "\\page\n";
        firstPage = false;
        for (const auto& line : p.textRows()) {
            // Resets the paragraph, since tab stops of the previous line would otherwise carry
            // over.
            out += "\\pard";
            // Tab stops are in twips, 1440 to an inch of 25.4 mm, so 50.8 mm becomes 2880. The
            // first item starts at the margin and needs none.
            for (const PageItem* it : line)
                if (it != line.front()) out += "\\tx" + QByteArray::number(std::lround(it->rect.left() * 1440 / 25.4));
            out += ' ';
            for (const PageItem* it : line) {
                if (it != line.front()) out += "\\tab ";
                // RTF counts font sizes in half points: 10.5 pt is 21. The braces keep size and
                // bold to this item.
                out += "{\\fs" + QByteArray::number(std::lround(it->font.pointSizeF() * 2));
                if (it->font.bold()) out += "\\b";
                out += ' ';
                out += platform::rtf::rtfEscape(it->text);
                out += '}';
            }
            out += "\\par\n";
        }
    }
    out += "}";
    return writeAll(fileName, out);
}

// Switches only the calling thread to the "C" number format, keeping the other categories of the
// global locale. It must end on the thread it began on.
CNumericLocaleScope::CNumericLocaleScope()
{
    locale_t base = duplocale(LC_GLOBAL_LOCALE);
    locale_t numeric = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
    if (!numeric) {
        // newlocale() takes over `base` when it succeeds, so it is freed here only on failure.
        if (base) freelocale(base);
        return;
    }
    m_numeric = numeric;
    m_previous = uselocale(numeric);
}

CNumericLocaleScope::~CNumericLocaleScope()
{
    if (!m_numeric) return;
    // The previous locale goes back first, because a locale still in use must not be freed.
    uselocale(static_cast<locale_t>(m_previous));
    freelocale(static_cast<locale_t>(m_numeric));
}

} // namespace platform::report
