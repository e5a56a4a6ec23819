#include "data/windows/ini_funct_widgets.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include "platform/db/dataset.h"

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

QString BuildExportText(const ExportRows& rows, bool withHeader, ExportProgress* progress)
{
    static const QString tab = QStringLiteral("\t");
    static const QString lineEnd = QStringLiteral("\r\n");
    const int columns = rows.columnCount();
    QString out;
    if (withHeader) {
        QStringList labels;
        for (int c = 0; c < columns; ++c) labels.append(rows.columnLabel(c));
        out += labels.join(tab) + lineEnd;
    }
    const int rowCount = rows.rowCount();
    QStringList fields;
    for (int r = 0; r < rowCount; ++r) {
        fields.clear();
        for (int c = 0; c < columns; ++c) {
            QString text = rows.text(r, c);
            if (rows.isTextColumn(c)) {
                text.replace(QLatin1Char('"'), QChar(0x02DD));  // "˝", keeps the quoting unambiguous
                text = QLatin1Char('"') + text + QLatin1Char('"');
            }
            fields.append(text);
        }
        out += fields.join(tab) + lineEnd;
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

void ExportQueryToClipboard(platform::db::Dataset& dataset, bool withHeader, const QString& caption,
                            ExportProgress* progress)
{
    ExportQueryToClipboard(DatasetExportRows(dataset), withHeader, caption, progress);
}

} // namespace IniFunct
