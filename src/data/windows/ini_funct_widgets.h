#pragma once

// Helpers for the controls of list windows: the blink of filter controls, the
// drop-down width of combo boxes, the checked items of check lists and the
// copy of a query's rows to the clipboard.

#include <functional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QComboBox;
class QListWidget;
class QWidget;

namespace platform::db {
class Dataset;
}

namespace IniFunct {

// One blink step of a filter control: a bold control turns normal; otherwise,
// when `on`, the control is not focused (check boxes regardless of focus) and
// the user blinks filter fields (`_setup.szuro_mezok_villogtatasa` = 1), it
// turns bold.
void HighlightFilterField(QWidget* control, bool on, bool blinkSetting);

// Widens the drop-down list to its longest item (+ 8 pixels, + a scroll bar
// when not every item fits).
void FitComboDropDownWidth(QComboBox* combo);

// The texts of the checked items joined with ", ".
QString GetCheckedItemsText(const QListWidget* list);

// The rows a clipboard export copies, as the dataset shows them: the display
// label and kind of each field and each row's field texts (null as "").
class ExportRows {
public:
    virtual ~ExportRows() = default;
    virtual int columnCount() const = 0;
    virtual QString columnLabel(int column) const = 0;
    // String and memo fields are quoted in the export.
    virtual bool isTextColumn(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual QString text(int row, int column) const = 0;
    // Appends text(row, column) to `out`; rows read from a server's result
    // write the text on without making a string per cell.
    virtual void appendText(int row, int column, QString& out) const { out += text(row, column); }
};

// Where an export shows its progress (the shared progress window).
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void start(const QString& caption, int rowCount) = 0;
    virtual void step(int row) = 0;  // rows done so far
    virtual void finish() = 0;
};

// The tab-separated text of the rows: the header line of labels when asked,
// then one line per row; text fields in double quotes with each double quote
// inside replaced by "˝"; every line ends with CR LF.
QString BuildExportText(const ExportRows& rows, bool withHeader, ExportProgress* progress = nullptr);

// Builds the text under the busy cursor, with `progress` captioned `caption`
// (or "Exportálás ..." when empty), then clears the clipboard and puts the
// whole text on it.
void ExportQueryToClipboard(const ExportRows& rows, bool withHeader, const QString& caption = {},
                            ExportProgress* progress = nullptr);

// The rows of an open dataset as the clipboard export copies them, without
// moving its current record: labels are the fields' display labels, string
// fields are the text columns; numbers are written with the decimal comma and
// without grouping, dates as yyyy.MM.dd., null as "".
class DatasetExportRows : public ExportRows {
public:
    explicit DatasetExportRows(platform::db::Dataset& dataset) : m_ds(dataset) {}
    int columnCount() const override;
    QString columnLabel(int column) const override;
    bool isTextColumn(int column) const override;
    int rowCount() const override;
    QString text(int row, int column) const override;
    void appendText(int row, int column, QString& out) const override;

private:
    platform::db::Dataset& m_ds;
};

void ExportQueryToClipboard(platform::db::Dataset& dataset, bool withHeader, const QString& caption = {},
                            ExportProgress* progress = nullptr);

} // namespace IniFunct
