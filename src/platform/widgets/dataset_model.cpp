/*
 * Presents a dataset as a table model: dataset signals become row and reset notices, and edits and
 * current-row moves in the view go back to the dataset. Column numbers are positions in m_shown,
 * which indexes m_columns; rows count one more while a record is being inserted, and datasetRow()
 * and modelRow() convert them. m_syncing marks current-row moves the model causes itself, so the
 * selection handler doesn't send them back. Changes asked for by the view run through
 * guardedOperation(), and syncSelection() puts the view on the dataset's record.
 */
#include "platform/widgets/dataset_model.h"

#include <algorithm>
#include <utility>

#include <QtWidgets/QHeaderView>

#include "platform/core/display_format.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/field_formats.h"

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::FieldType;

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_ds(dataset)
{
    // An open or close tells of the fields, then of the rows: the views are
    // reset once, for both (a reset lays the whole grid out again).
    connect(dataset, &Dataset::structureChanged, this, [this] { m_structureChanged = true; });
    connect(dataset, &Dataset::rowsReset, this, [this] { resetFromDataset(); });
    connect(dataset, &Dataset::stateChanged, this, [this] { reconcileInsertRow(); });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        const int r = modelRow(row);
        if (r >= 0 && r < m_rows && columnCount() > 0) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
    // The record being inserted has no dataset row yet, so its row is repainted from field
    // changes. The whole row is announced, whichever field changed.
    connect(dataset, &Dataset::fieldChanged, this, [this] {
        if (m_insertRow >= 0 && columnCount() > 0)
            emit dataChanged(index(m_insertRow, 0), index(m_insertRow, columnCount() - 1));
    });
    connect(dataset, &Dataset::rowInserted, this, [this](int row) {
        // Settles the insert row first, so the count below is right. With 3 records and an insert,
        // m_rows is 4; once posted there are 4 records and no insert row, the counts agree, and no
        // second row is added.
        reconcileInsertRow();
        // A posted insert has been on show since the insert began.
        if (!m_ds || m_rows - (m_insertRow >= 0 ? 1 : 0) == m_ds->recordCount()) return;
        const int r = modelRow(row);
        const bool wasSyncing = m_syncing; // the view's own moves of its current row are not the user's
        m_syncing = true;
        beginInsertRows({}, r, r);
        ++m_rows;
        endInsertRows();
        // The old value is put back rather than false, so a change nested in another keeps the
        // outer one's guard. It must precede syncSelection(), which does nothing while the flag is
        // set.
        m_syncing = wasSyncing;
        syncSelection();
    });
    connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
        const int r = modelRow(row);
        // A row the model doesn't have means the two are out of step, so everything is read again.
        if (r < 0 || r >= m_rows) {
            resetFromDataset();
            return;
        }
        const bool wasSyncing = m_syncing;
        m_syncing = true;
        beginRemoveRows({}, r, r);
        --m_rows;
        endRemoveRows();
        m_syncing = wasSyncing;
        syncSelection();
    });
    connect(dataset, &Dataset::currentChanged, this, [this] { syncSelection(); });
    // A dataset already open sent its signals before this model was connected, so its columns,
    // rows and any insert under way are taken over here.
    rebuildColumns();
    m_rows = dataset->isActive() ? dataset->recordCount() : 0;
    m_insertRow = dataset->insertRow();
    if (m_insertRow >= 0) ++m_rows;
}

// ---------------------------------------------------------------- rows

int DatasetModel::datasetRow(int row) const
{
    // With the insert row at 2, model rows 0 and 1 stay 0 and 1, row 2 gives -1 (the record has no
    // dataset row yet), and row 3 gives 2.
    if (m_insertRow < 0 || row < m_insertRow) return row;
    if (row == m_insertRow) return -1;
    return row - 1;
}

int DatasetModel::modelRow(int row) const
{
    // The inverse of datasetRow(): with the insert row at 2, dataset row 1 stays 1 and row 2
    // becomes 3, so the result is never the insert row itself.
    return m_insertRow >= 0 && row >= m_insertRow ? row + 1 : row;
}

void DatasetModel::resetFromDataset()
{
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    beginResetModel();
    // Columns the caller set outlive a reopen; those made one per field are made again from the
    // new structure.
    if (m_structureChanged) {
        m_structureChanged = false;
        // Titles may come from the fields, which an open has just made.
        if (!m_ownColumns || m_titledOnly) rebuildColumns();
    }
    const bool active = m_ds && m_ds->isActive();
    m_insertRow = active ? m_ds->insertRow() : -1;
    m_rows = active ? m_ds->recordCount() + (m_insertRow >= 0 ? 1 : 0) : 0;
    endResetModel();
    m_syncing = wasSyncing;
    // Widths wait for endResetModel(), when the header has taken up the new columns.
    applyWidths();
    syncSelection();
}

// Shows or drops the row of the record being inserted as the dataset's
// state says.
void DatasetModel::reconcileInsertRow()
{
    if (!m_ds) return;
    const int wanted = m_ds->isActive() ? m_ds->insertRow() : -1;
    if (wanted == m_insertRow) return;
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    if (m_insertRow >= 0) {
        const int was = m_insertRow;
        // m_rows counts the insert row, which tells a post from a cancel. With 3 records and an
        // insert it is 4: after a post recordCount() is 4 too, so the row stays and is only
        // repainted; after a cancel it is 3 and the row goes.
        if (m_ds->isActive() && m_ds->recordCount() == m_rows) {
            // Posted: the record now stands where its row was.
            m_insertRow = -1;
            if (columnCount() > 0) emit dataChanged(index(was, 0), index(was, columnCount() - 1));
        } else {
            beginRemoveRows({}, was, was);
            m_insertRow = -1;
            --m_rows;
            endRemoveRows();
        }
    }
    // Runs after the removal as well, when the insert row has changed place.
    if (wanted >= 0) {
        beginInsertRows({}, wanted, wanted);
        m_insertRow = wanted;
        ++m_rows;
        endInsertRows();
    }
    m_syncing = wasSyncing;
    syncSelection();
}

// Qt also asks for the children of a cell; in a table there are none, so a valid parent gives 0
// here and in columnCount().
int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    // A closed dataset has no columns to show, though m_shown keeps them for the next open.
    return parent.isValid() || !m_ds || !m_ds->isActive() ? 0 : int(m_shown.size());
}

// ---------------------------------------------------------------- columns

void DatasetModel::rebuildColumns()
{
    if (!m_ownColumns) {
        m_columns.clear();
        if (m_ds && m_ds->isActive())
            for (int i = 0; i < m_ds->fieldCount(); ++i) {
                GridColumn c;
                c.fieldName = m_ds->field(i).name();
                c.position = i;
                m_columns.push_back(c);
            }
    }
    // Stable, so columns with equal positions keep their listed order: positions 2, 0, 2 give the
    // second, the first, then the third. Sorting moves the entries m_shown points to, so m_shown
    // and the cached fields must be rebuilt after it.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const GridColumn& a, const GridColumn& b) { return a.position < b.position; });
    m_shown.clear();
    forgetShownColumns();
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const GridColumn& c = m_columns[size_t(i)];
        if (!c.visible) continue;
        if (m_titledOnly && (isKeyColumn(c.fieldName) || columnTitle(c).isEmpty())) continue;
        m_shown.push_back(i);
    }
}

namespace {

DatasetModel::TitleProvider& titleProvider()
{
    // One provider serves all models. Headers ask it each time, but the choice of titled columns
    // is made only when a model rebuilds its columns.
    static DatasetModel::TitleProvider provider;
    return provider;
}

} // namespace

void DatasetModel::setTitleProvider(TitleProvider provider) { titleProvider() = std::move(provider); }

bool DatasetModel::isKeyColumn(const QString& fieldName)
{
    // Matches "KOD" and "firma_kod", but not "barkod", which lacks the underscore.
    return fieldName.compare(QLatin1String("kod"), Qt::CaseInsensitive) == 0
        || fieldName.endsWith(QLatin1String("_kod"), Qt::CaseInsensitive);
}

QString DatasetModel::columnTitle(const GridColumn& column) const
{
    // The column's own title comes first, then the field's label, then the provider. A label equal
    // to the field name counts as no title; an empty result is what hides a column when only
    // titled ones are shown.
    if (!column.title.isEmpty()) return column.title;
    if (m_ds)
        if (const Field* f = m_ds->findField(column.fieldName))
            if (!f->displayLabel().isEmpty() && f->displayLabel() != f->name()) return f->displayLabel();
    return titleProvider() ? titleProvider()(column.fieldName) : QString();
}

void DatasetModel::setTitledColumnsOnly(bool on)
{
    if (on == m_titledOnly) return;
    m_titledOnly = on;
    // The same columns again, shown by the new rule; one per field stays so.
    const bool own = m_ownColumns;
    // setColumns() marks any non-empty list as the caller's own, which would stop the next open
    // from making one column per field; hence the flag saved above.
    setColumns(m_columns);
    m_ownColumns = own;
}

void DatasetModel::setColumns(std::vector<GridColumn> columns)
{
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    beginResetModel();
    // An empty list goes back to one column per field.
    m_ownColumns = !columns.empty();
    m_columns = std::move(columns);
    rebuildColumns();
    endResetModel();
    m_syncing = wasSyncing;
    applyWidths();
    syncSelection();
    emit columnsChanged();
}

const GridColumn* DatasetModel::columnAt(int modelColumn) const
{
    if (modelColumn < 0 || modelColumn >= int(m_shown.size())) return nullptr;
    // Points into m_columns, so it holds only until the columns are next set or rebuilt.
    return &m_columns[size_t(m_shown[size_t(modelColumn)])];
}

int DatasetModel::columnOf(const QString& key) const
{
    // Layout keys are tried on all shown columns before field names. With two columns on field
    // "sum", the first keyed "sum2" and the second without a key, "sum" finds the second; a single
    // pass testing both would stop at the first.
    for (int i = 0; i < int(m_shown.size()); ++i) {
        const GridColumn& c = m_columns[size_t(m_shown[size_t(i)])];
        if (c.layoutKey().compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    for (int i = 0; i < int(m_shown.size()); ++i)
        if (m_columns[size_t(m_shown[size_t(i)])].fieldName.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field* DatasetModel::fieldAt(int modelColumn) const
{
    const GridColumn* c = columnAt(modelColumn);
    if (!c || !m_ds || !m_ds->isActive()) return nullptr;
    Field* f = m_ds->findField(c->fieldName);
    return f && f->index() >= 0 ? f : nullptr;
}

DatasetModel::ShownColumn& DatasetModel::shownColumn(int modelColumn) const
{
    // Caches field and formatter by column, sparing data() two lookups by name per cell. The
    // caller must have checked the column's range and that m_ds is set.
    if (m_shownCache.size() != m_shown.size()) {
        m_shownCache.clear();
        m_shownCache.resize(m_shown.size());
    }
    ShownColumn& c = m_shownCache[size_t(modelColumn)];
    // A field stays the same object for the dataset's life; it is the
    // column's field while it stands at its index in the structure.
    Field* f = c.field;
    // A column whose field wasn't found is looked up again on each call.
    if (c.found && f && f->index() >= 0 && f->index() < m_ds->fieldCount() && &m_ds->field(f->index()) == f) return c;
    c.field = fieldAt(modelColumn);
    c.formatter = c.field && !m_formatters.isEmpty() ? m_formatters.value(c.field->name().toLower()) : Formatter();
    c.found = true;
    return c;
}

void DatasetModel::attachHeader(QHeaderView* header)
{
    if (m_header) disconnect(m_header, nullptr, this, nullptr);
    m_header = header;
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Resizing done by applyWidths() isn't recorded; other changes go into the column, so the
        // width comes back after a reset.
        if (m_applyingWidths || section < 0 || section >= int(m_shown.size())) return;
        m_columns[size_t(m_shown[size_t(section)])].width = size;
    });
    applyWidths();
}

void DatasetModel::applyWidths()
{
    if (!m_header) return;
    m_applyingWidths = true;
    // The header can have fewer sections than m_shown, as with a closed dataset. Width 0 leaves
    // the header's own size.
    for (int i = 0; i < int(m_shown.size()) && i < m_header->count(); ++i) {
        const int w = m_columns[size_t(m_shown[size_t(i)])].width;
        if (w > 0) m_header->resizeSection(i, w);
    }
    m_applyingWidths = false;
}

void DatasetModel::setFormatter(const QString& fieldName, Formatter formatter)
{
    // Names are stored in lower case, as shownColumn() looks them up. An empty function amounts to
    // no formatter, since data() tests it before use.
    m_formatters.insert(fieldName.toLower(), std::move(formatter));
    forgetShownColumns();
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---------------------------------------------------------------- data

QString DatasetModel::displayText(const QVariant& v) { return platform::formatValue(v); }

bool DatasetModel::displayTextFromPg(FieldType type, const char* text, int length, QString& out)
{
    // False sends the caller to the value instead, and `out` counts only when the result is true.
    // Bool is refused even for null, as it is drawn as a check box.
    if (type == FieldType::Bool) return false;
    if (!text) {
        out = QString(); // null
        return true;
    }
    switch (type) {
    case FieldType::String:
    case FieldType::Integer:
        // A text, or a whole number's digits, shown as they are.
        out = QString::fromUtf8(text, length);
        return true;
    case FieldType::Decimal: return platform::formatNumberText(text, length, out);
    case FieldType::Date: return platform::formatDateText(text, length, out);
    case FieldType::Time: return platform::formatTimeText(text, length, out);
    default: return false;
    }
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!m_ds || !index.isValid() || index.row() >= m_rows || !m_ds->isActive()) return {};
    if (index.column() < 0 || index.column() >= int(m_shown.size())) return {};
    const ShownColumn& shown = shownColumn(index.column());
    Field* field = shown.field;
    if (!field) return {};
    const FieldType type = field->type();
    // Alignment depends on the type alone, so it is answered before a value is read.
    if (role == Qt::TextAlignmentRole) {
        const bool number = type == FieldType::Integer || type == FieldType::Decimal || type == FieldType::Float;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole) return {};
    try {
        const int row = datasetRow(index.row());
        // The dataset can lose records before its signal reaches the model, so the row is checked
        // against the records as well as m_rows.
        if (row >= m_ds->recordCount()) return {};
        const Formatter& formatter = shown.formatter;
        const QString& own = m_columns[size_t(m_shown[size_t(index.column())])].displayFormat;
        if (role == Qt::DisplayRole && row >= 0 && !formatter && own.isEmpty() && field->displayFormat().isEmpty()
            && type != FieldType::Bool) {
            // Shown without a format: the usual cells' display text is made
            // from the server's text, without a value in between.
            const char* text = nullptr;
            int length = 0;
            QString shownText;
            // When there is no raw text, or its type can't be converted here, the value path below
            // takes over.
            if (m_ds->rawAt(row, field->index(), text, length) && displayTextFromPg(type, text, length, shownText))
                return QVariant(std::move(shownText));
        }
        // The record being inserted (row -1) is read from the field, which holds its current
        // value.
        const QVariant v = row < 0 ? field->value() : m_ds->valueAt(row, field->index());
        if (role == Qt::EditRole) return v;
        const QString format = own.isEmpty() ? fieldDisplayFormat(*field) : own;
        // A Bool without formatter or format is a check box: it has a check state and no text, and
        // null shows unchecked. With either one it is text and has no check state.
        if (type == FieldType::Bool && !formatter && format.isEmpty()) {
            if (role == Qt::CheckStateRole) return v.toBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role == Qt::CheckStateRole) return {};
        return formatter ? formatter(v) : platform::formatValue(v, format);
    } catch (const std::exception&) {
        return {}; // a failing calculated field shows empty; painting must not raise boxes
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    const GridColumn* c = columnAt(section);
    if (!c) return {};
    // Falls back from the title to the field's label, and to the bare field name when the field
    // isn't available.
    const QString title = columnTitle(*c);
    if (!title.isEmpty()) return title;
    if (Field* f = fieldAt(section)) return f->displayLabel();
    return c->fieldName;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    Field* field = index.isValid() ? fieldAt(index.column()) : nullptr;
    if (field && m_ds->canModify() && !field->isCalculated()) {
        // A check box takes its change by a click, which reaches setData() as CheckStateRole, so
        // it gets no editor.
        if (field->type() == FieldType::Bool) f |= Qt::ItemIsUserCheckable;
        else f |= Qt::ItemIsEditable;
    }
    return f;
}

bool DatasetModel::guardedOperation(const std::function<void()>& op)
{
    QString message;
    // runAction() returns only success or failure, so the text is taken on the way out and the
    // exception thrown on for the boundary to handle. A success clears the last error.
    const bool ok = runAction([&] {
        try {
            op();
        } catch (...) {
            message = exceptionText(std::current_exception());
            throw;
        }
    });
    m_lastError = ok ? QString() : message;
    if (!ok) emit operationFailed(message);
    return ok;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_ds || !index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole)) return false;
    Field* field = fieldAt(index.column());
    if (!field) return false;
    const QVariant v = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : value;
    const bool ok = guardedOperation([&] {
        // The insert row is already the dataset's current record, so it needs neither a move nor
        // edit().
        if (index.row() != m_insertRow) {
            const int row = datasetRow(index.row());
            // recNo() counts from 1: dataset row 2 is record 3.
            if (m_ds->recNo() != row + 1) m_ds->setRecNo(row + 1);
            m_ds->edit();
        }
        field->setValue(v);
    });
    // A refused move or edit can leave the view on another row than the dataset's.
    if (!ok) syncSelection();
    return ok;
}

// ---------------------------------------------------------------- current row

void DatasetModel::followCurrent(QItemSelectionModel* selection)
{
    m_selection = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (m_syncing || !m_ds || !current.isValid() || current.row() == m_insertRow) return;
        // Already on this record with no insert pending, so nothing has to be posted or moved.
        if (m_insertRow < 0 && current.row() + 1 == m_ds->recNo()) return;
        // Leaving the row posts its record; that may add or drop the row
        // of an insert, so the target is held as a persistent index.
        const QPersistentModelIndex target(current);
        guardedOperation([&] {
            m_ds->checkBrowseMode();
            // The row is converted only after the post. With an insert row at 1 and a click on
            // model row 3, a post in place leaves the target at row 3, record 4; a dropped insert
            // shifts it to row 2, record 3. Both are the record clicked.
            if (target.isValid() && target.row() != m_insertRow) m_ds->setRecNo(datasetRow(target.row()) + 1);
        });
        syncSelection(); // back to the dataset's record when it refused to move
    });
    syncSelection();
}

void DatasetModel::syncSelection()
{
    if (!m_selection || !m_ds || m_syncing || !m_ds->isActive()) return;
    // A pending insert takes precedence over recNo(). Without one, a recNo() of 0 gives row -1,
    // and the selection is left alone.
    const int row = m_insertRow >= 0 ? m_insertRow : modelRow(m_ds->recNo() - 1);
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    if (m_selection->currentIndex().row() == row) return;
    m_syncing = true;
    // Keeps the user's column. With no current index the column is -1, which becomes 0; the check
    // above ensures at least one column, as clamp needs.
    const int column = std::clamp(m_selection->currentIndex().column(), 0, columnCount() - 1);
    m_selection->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

} // namespace platform::ui
