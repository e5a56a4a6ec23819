#pragma once

#include <functional>
#include <vector>

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>

#include "platform/db/dataset.h"
#include "platform/ui/grid_column.h"

class QHeaderView;

namespace platform::ui {

// A table model over a dataset for grids: one row per visible record (and
// one for the record being inserted, at the place it will stand), one
// column per visible grid column in position order. Without columns of its
// own the model has one column per field of the dataset.
//
// Changes reach views as the smallest signals that say them: a posted or
// edited record as dataChanged of its row, an insert as rowsInserted when it
// starts (and dataChanged when posted, rowsRemoved when cancelled), a delete
// as rowsRemoved; open, refresh, filter and sort reset the model.
//
// Edits made in the grid go through the dataset (move to the record, edit,
// set the field), so its events and checks apply; the record is posted when
// the current row changes (followCurrent) or by the window, not per cell.
// Whatever the dataset throws is handled by the action boundary.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(platform::db::Dataset* dataset, QObject* parent = nullptr);

    platform::db::Dataset* dataset() const { return m_ds; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the text by the formatter, the column's display format or
    // the field's (see platform/core/display_format.h); EditRole: the
    // field's value as a QVariant (see value.h); numbers right-aligned;
    // Boolean fields without a format as check boxes.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Puts the record into edit state and sets the field (no post); false
    // (and lastError()) when the dataset refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    const QString& lastError() const { return m_lastError; }

    // -- columns ------------------------------------------------------------
    // Every column, visible or not, in position order.
    const std::vector<GridColumn>& columns() const { return m_columns; }
    // Replaces the columns; an empty list goes back to one per field.
    void setColumns(std::vector<GridColumn> columns);
    bool hasOwnColumns() const { return m_ownColumns; }
    // The column shown at a model column, or nullptr.
    const GridColumn* columnAt(int modelColumn) const;
    // Model column of the visible column with this layout key (or field
    // name); -1 when hidden or unknown.
    int columnOf(const QString& key) const;
    // Field of the dataset shown at a model column, or nullptr.
    platform::db::Field* fieldAt(int modelColumn) const;
    // -- titles and key columns
    // The title of a column that has none of its own and whose field's label
    // is only its name: the program's dictionary of Hungarian titles, which
    // the data layer installs once. Empty answer: the field name stays.
    using TitleProvider = std::function<QString(const QString& fieldName)>;
    static void setTitleProvider(TitleProvider provider);
    // A key column: the record's key ("kod") or a reference to another
    // table's record by its key ("partner_kod", "tetel_kod").
    static bool isKeyColumn(const QString& fieldName);
    // The Hungarian title of a column: its own, its field's label, the
    // dictionary's; empty when none is known.
    QString columnTitle(const GridColumn& column) const;
    // Grids a user reads (lists, document lines) show only the columns that
    // have a Hungarian title and never a key column; the others stay in the
    // column list, unshown, so layouts keep their places.
    void setTitledColumnsOnly(bool on);
    bool titledColumnsOnly() const { return m_titledOnly; }

    // Sets the header's section widths from the columns and keeps the
    // columns' widths in step when the user resizes a section.
    void attachHeader(QHeaderView* header);

    // Display text of one field by the window's own rule (e.g. an amount with
    // two decimals and digit groups); empty function: the default text.
    using Formatter = std::function<QString(const QVariant&)>;
    void setFormatter(const QString& fieldName, Formatter formatter);

    // Keeps the view's current row and the dataset's current record in
    // step, both ways; leaving a row posts its record.
    void followCurrent(QItemSelectionModel* selection);

    // Model row of the record being inserted; -1 when none.
    int insertingRow() const { return m_insertRow; }

    // Display text of a field value without a format (also used by the
    // binders).
    static QString displayText(const QVariant& value);
    // The same text of a field of `type` made from the server's text of its
    // value (nullptr for null), without reading the value: a null, a text, a
    // whole number, and a plain amount, a date or a time in their usual
    // forms (see platform/core/display_format.h). False for other types and
    // texts.
    static bool displayTextFromPg(platform::db::FieldType type, const char* text, int length, QString& out);

signals:
    // The dataset refused an operation started from the grid (its message;
    // empty for a silent abort). The box has been shown already.
    void operationFailed(const QString& message);
    void columnsChanged();

private:
    void resetFromDataset();
    void rebuildColumns();
    void reconcileInsertRow();
    void applyWidths();
    int datasetRow(int modelRow) const;
    int modelRow(int datasetRow) const;
    void syncSelection();
    bool guardedOperation(const std::function<void()>& op);
    // What a shown column needs for every painted cell, found once: its
    // field (checked to be still part of the dataset's structure on every
    // use) and the window's formatter for it.
    struct ShownColumn {
        platform::db::Field* field = nullptr;
        Formatter formatter;
        bool found = false;
    };
    ShownColumn& shownColumn(int modelColumn) const;
    void forgetShownColumns() const { m_shownCache.clear(); }

    QPointer<platform::db::Dataset> m_ds;
    QPointer<QItemSelectionModel> m_selection;
    QPointer<QHeaderView> m_header;
    QString m_lastError;
    QHash<QString, Formatter> m_formatters; // by lower-case field name
    std::vector<GridColumn> m_columns;
    std::vector<int> m_shown;   // index into m_columns per model column
    mutable std::vector<ShownColumn> m_shownCache; // per model column, filled as cells are asked for
    bool m_ownColumns = false;
    bool m_titledOnly = false;
    bool m_structureChanged = false; // the dataset's fields changed; its rows follow
    int m_rows = 0;             // rows the views know of
    int m_insertRow = -1;
    bool m_syncing = false;
    bool m_applyingWidths = false;
};

} // namespace platform::ui
