/*
 * Presents a dataset as a Qt table and carries grid edits and row changes back into it. Dataset
 * signals drive the view: structure and row-set changes reset the model, a changed row is
 * repainted, and a move of the current record goes to syncSelection(). In the other direction
 * setData() and the handler connected in followCurrent() move the dataset, and a DbError or silent
 * abort there comes out as operationFailed. Model rows count from 0 but recNo() from 1, hence the
 * conversions by one. m_syncing keeps the two directions from triggering each other.
 */
#include "platform/ui/dataset_model.h"

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DbError;
using platform::db::SilentAbort;

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_ds(dataset)
{
    auto reset = [this] {
        beginResetModel();
        endResetModel();
        // A model reset makes Qt's selection models drop their current index, so it is set again
        // from the dataset's record.
        syncSelection();
    };
    connect(dataset, &Dataset::structureChanged, this, reset);
    connect(dataset, &Dataset::rowsReset, this, reset);
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset, &Dataset::currentChanged, this, [this] { syncSelection(); });
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0. m_ds is a QPointer: once the dataset
    // is destroyed it reads as null and the table becomes empty.
    return parent.isValid() || !m_ds || !m_ds->isActive() ? 0 : m_ds->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds || !m_ds->isActive() ? 0 : m_ds->fieldCount();
}

QString DatasetModel::displayText(const QVariant& v)
{
    if (platform::db::isNullValue(v)) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm:ss"));
    default: break;
    }
    // Decimal's type id is registered at run time, so it cannot be a case of the switch above. A
    // value whose text is "12.50" shows as "12,50".
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toString().replace(u'.', u',');
    return platform::db::valueToString(v);
}

void DatasetModel::setFormatter(const QString& fieldName, Formatter formatter)
{
    // Stored under the lower-case name because data() looks it up that way. An empty function
    // still counts as an entry: a Bool field then shows default text instead of a check box.
    m_formatters.insert(fieldName.toLower(), std::move(formatter));
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!m_ds || !index.isValid()) return {};
    using platform::db::FieldType;
    const platform::db::Field& field = m_ds->field(index.column());
    const FieldType type = field.type();
    if (role == Qt::TextAlignmentRole) {
        const bool number = type == FieldType::Integer || type == FieldType::Decimal || type == FieldType::Float;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole) return {};
    try {
        const QVariant v = m_ds->valueAt(index.row(), index.column());
        if (role == Qt::EditRole) return v;
        // Without a formatter a Bool field has only a check state and no text; with one it shows
        // text and no check box.
        if (type == FieldType::Bool && !m_formatters.contains(field.name().toLower())) {
            if (role == Qt::CheckStateRole) return v.toBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role == Qt::CheckStateRole) return {};
        const Formatter f = m_formatters.value(field.name().toLower());
        return f ? f(v) : displayText(v);
    } catch (const std::exception&) {
        return {}; // a failing calculated field shows empty
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (!m_ds || section < 0 || section >= m_ds->fieldCount()) return {};
    return m_ds->field(section).displayLabel();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Calculated fields stay read-only. Bool fields are made checkable instead of editable, so
    // they toggle in place and open no editor.
    if (m_ds && index.isValid() && m_ds->canModify() && !m_ds->field(index.column()).isCalculated()) {
        if (m_ds->field(index.column()).type() == platform::db::FieldType::Bool) f |= Qt::ItemIsUserCheckable;
        else f |= Qt::ItemIsEditable;
    }
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_ds || !index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole)) return false;
    try {
        // edit() works on the current record, so the dataset must first stand on the edited row.
        // No dataChanged is emitted here; repainting relies on the dataset signals connected in
        // the constructor.
        m_ds->setRecNo(index.row() + 1);
        m_ds->edit();
        // Views pass a check state as a number: Qt::Checked (2) becomes true, 0 and the partial
        // state 1 become false.
        m_ds->field(index.column()).setValue(role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : value);
        m_ds->post();
        m_lastError.clear();
        return true;
    } catch (const SilentAbort&) {
        m_lastError.clear();
    } catch (const DbError& e) {
        m_lastError = QString::fromUtf8(e.what());
    }
    emit operationFailed(m_lastError);
    return false;
}

// The selection model must belong to this model, because syncSelection() hands it indexes created
// here.
void DatasetModel::followCurrent(QItemSelectionModel* selection)
{
    m_selection = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Ignores changes syncSelection() itself is making, and moves to the record that is
        // already current.
        if (m_syncing || !m_ds || !current.isValid() || current.row() + 1 == m_ds->recNo()) return;
        try {
            m_ds->setRecNo(current.row() + 1);
        } catch (const SilentAbort&) {
            emit operationFailed(QString());
        } catch (const DbError& e) {
            emit operationFailed(QString::fromUtf8(e.what()));
        }
        syncSelection(); // back to the dataset's record when it refused to move
    });
    syncSelection();
}

void DatasetModel::syncSelection()
{
    if (!m_selection || !m_ds || m_syncing) return;
    const int row = m_ds->recNo() - 1;
    // A recNo() of 0 gives row -1; with no matching row the selection is left as it is.
    if (row < 0 || row >= rowCount()) return;
    if (m_selection->currentIndex().row() == row) return;
    // setCurrentIndex() emits currentRowChanged before it returns, so the flag must be set around
    // the call.
    m_syncing = true;
    // Keeps the user's column; without a current index the column is -1, and 0 is used.
    const int column = std::max(0, m_selection->currentIndex().column());
    m_selection->setCurrentIndex(index(row, column),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

} // namespace platform::ui
