#include "data/windows/ini_funct_widgets.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/mman.h>

#include <QtCore/QDate>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include "platform/core/display_format.h"
#include "platform/db/dataset.h"
#include "platform/decimal/decimal_text.h"

namespace IniFunct {

void HighlightFilterField(QWidget* control, bool on, bool blinkSetting)
{
    if (!control) return;
    QFont font = control->font();
    if (font.bold()) {
        font.setBold(false);
        control->setFont(font);
        return;
    }
    const bool isCheckBox = qobject_cast<QCheckBox*>(control) != nullptr;
    if (on && (isCheckBox || !control->hasFocus()) && blinkSetting) {
        font.setBold(true);
        control->setFont(font);
    }
}

void FitComboDropDownWidth(QComboBox* combo)
{
    if (!combo) return;
    const QFontMetrics metrics(combo->view()->font());
    int w = 0;
    for (int i = 0; i < combo->count(); ++i) w = std::max(w, metrics.horizontalAdvance(combo->itemText(i)));
    w += 8;
    if (combo->width() < w) {
        if (combo->count() > combo->maxVisibleItems())
            w += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
        combo->view()->setMinimumWidth(w);
    }
}

QString GetCheckedItemsText(const QListWidget* list)
{
    QStringList checked;
    if (!list) return {};
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) checked.append(list->item(i)->text());
    return checked.join(QStringLiteral(", "));
}

namespace {

// A text of many megabytes is written into fresh memory, which the kernel
// backs page by page as it is first touched; asking for huge pages spares it
// tens of thousands of such faults (a hint only: without them nothing changes).
void preferHugePages(QString& text)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto bytes = std::uintptr_t(text.capacity()) * sizeof(QChar);
    if (bytes < 8 * kHuge) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = (begin + bytes) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(text);
#endif
}

} // namespace

QString BuildExportText(const ExportRows& rows, bool withHeader, ExportProgress* progress)
{
    static const QLatin1StringView lineEnd("\r\n");
    const int columns = rows.columnCount();
    std::vector<bool> quoted(size_t(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) quoted[size_t(c)] = rows.isTextColumn(c);
    QString out;
    if (withHeader) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) out += QLatin1Char('\t');
            out += rows.columnLabel(c);
        }
        out += lineEnd;
    }
    const int rowCount = rows.rowCount();
    // The text is written in place, cell by cell; once a few rows show how
    // long a row is, the whole text is reserved at once, so that a list of
    // hundreds of thousands of rows is not copied over and over as it grows.
    constexpr int kSampleRows = 64;
    const qsizetype headerSize = out.size();
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) out += QLatin1Char('\t');
            if (!quoted[size_t(c)]) {
                rows.appendText(r, c, out);
                continue;
            }
            out += QLatin1Char('"');
            const qsizetype from = out.size();
            rows.appendText(r, c, out);
            // "˝" for each double quote inside keeps the quoting unambiguous.
            if (out.indexOf(QLatin1Char('"'), from) >= 0)
                std::replace(out.begin() + from, out.end(), QChar(u'"'), QChar(0x02DD));
            out += QLatin1Char('"');
        }
        out += lineEnd;
        if (r + 1 == kSampleRows && rowCount > kSampleRows) {
            const qsizetype perRow = (out.size() - headerSize) / kSampleRows + 1;
            out.reserve(out.size() + perRow * (rowCount - kSampleRows) / 8 * 9);
            preferHugePages(out);
        }
        if (progress) progress->step(r + 1);
    }
    return out;
}

void ExportQueryToClipboard(const ExportRows& rows, bool withHeader, const QString& caption,
                            ExportProgress* progress)
{
    // Restores the cursor and hides the progress also when building throws.
    struct Busy {
        ExportProgress* progress;
        Busy(ExportProgress* p, const QString& caption, int rowCount) : progress(p)
        {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            if (progress) progress->start(caption, rowCount);
        }
        ~Busy()
        {
            if (progress) progress->finish();
            QGuiApplication::restoreOverrideCursor();
        }
    };
    QString text;
    {
        Busy busy(progress, caption.isEmpty() ? QStringLiteral("Exportálás ...") : caption, rows.rowCount());
        text = BuildExportText(rows, withHeader, progress);
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

int DatasetExportRows::columnCount() const { return m_ds.fieldCount(); }

QString DatasetExportRows::columnLabel(int column) const
{
    const platform::db::Field& f = m_ds.field(column);
    return f.displayLabel().isEmpty() ? f.name() : f.displayLabel();
}

bool DatasetExportRows::isTextColumn(int column) const
{
    return m_ds.field(column).type() == platform::db::FieldType::String;
}

int DatasetExportRows::rowCount() const { return m_ds.isActive() ? m_ds.recordCount() : 0; }

QString DatasetExportRows::text(int row, int column) const
{
    using platform::db::FieldType;
    const QVariant v = m_ds.valueAt(row, column);
    if (platform::db::isNullValue(v)) return {};
    // The texts a Hungarian spreadsheet reads back as numbers and dates.
    switch (m_ds.field(column).type()) {
    case FieldType::Decimal:
    case FieldType::Float:
        return platform::db::valueToString(v).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm:ss"));
    default:
        return platform::db::valueToString(v);
    }
}

namespace {

bool asciiOnly(const char* t, int len)
{
    for (int i = 0; i < len; ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80) return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The server's text of a numeric as the export writes its value: plain
// notation without trailing zeros ("12.5000" -> "12,5", "-0.00" -> "0"),
// the decimal comma, as the grid shows it. Only for texts the decimal type
// holds exactly (18 significant digits and decimals at most), whose own
// text is the same; false for any other.
bool appendDecimal(const char* t, int len, QString& out)
{
    return platform::appendNumberText(t, len, out, QLatin1Char(','));
}

// A cell straight from the server's text, written as text() writes its
// value; false when the text is not in the expected form (text() then).
bool appendRaw(platform::db::FieldType type, const char* t, int len, QString& out)
{
    using platform::db::FieldType;
    switch (type) {
    case FieldType::String:
        if (asciiOnly(t, len)) out += QLatin1StringView(t, len);
        else out += QString::fromUtf8(t, len);
        return true;
    case FieldType::Integer: {
        // The server writes whole numbers without leading zeros or '+'.
        const int from = len > 0 && t[0] == '-' ? 1 : 0;
        if (len - from < 1 || len - from > 18 || (t[from] == '0' && len - from > 1)) return false;
        for (int i = from; i < len; ++i)
            if (!isDigit(t[i])) return false;
        if (from == 1 && len == 2 && t[1] == '0') return false; // "-0"
        out += QLatin1StringView(t, len);
        return true;
    }
    case FieldType::Decimal:
        return appendDecimal(t, len, out);
    case FieldType::Date: {
        // "yyyy-MM-dd" -> "yyyy.MM.dd."
        if (len != 10 || t[4] != '-' || t[7] != '-') return false;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (!isDigit(t[i])) return false;
        const auto num = [t](int at, int n) {
            int v = 0;
            for (int i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
            return v;
        };
        if (num(0, 4) == 0 || !QDate::isValid(num(0, 4), num(5, 2), num(8, 2))) return false;
        out += QLatin1StringView(t, 4);
        out += QLatin1Char('.');
        out += QLatin1StringView(t + 5, 2);
        out += QLatin1Char('.');
        out += QLatin1StringView(t + 8, 2);
        out += QLatin1Char('.');
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void DatasetExportRows::appendText(int row, int column, QString& out) const
{
    const char* t = nullptr;
    int len = 0;
    if (m_ds.rawAt(row, column, t, len) && (!t || appendRaw(m_ds.field(column).type(), t, len, out))) return;
    // A number the program made (a calculated field's) is written straight
    // into the text, as text() writes it.
    if (m_ds.field(column).type() == platform::db::FieldType::Decimal) {
        const QVariant v = m_ds.valueAt(row, column);
        if (v.metaType() == QMetaType::fromType<platform::Decimal>()) {
            platform::appendDecimalText(out, *static_cast<const platform::Decimal*>(v.constData()), ',');
            return;
        }
    }
    out += text(row, column);
}

void ExportQueryToClipboard(platform::db::Dataset& dataset, bool withHeader, const QString& caption,
                            ExportProgress* progress)
{
    ExportQueryToClipboard(DatasetExportRows(dataset), withHeader, caption, progress);
}

} // namespace IniFunct
