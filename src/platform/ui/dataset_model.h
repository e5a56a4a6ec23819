#pragma once

#include <functional>

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>

#include "platform/db/dataset.h"

namespace platform::ui {

// A table model over a dataset for grids: one row per visible record, one
// column per field (header = the field's display label). Edits made in the
// grid go through the dataset (move to the record, edit, set, post), so its
// events and checks apply. The record being inserted is not shown as a row;
// edit controls bound to the fields show it. Numbers are right-aligned;
// Boolean fields show as check boxes.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(platform::db::Dataset* dataset, QObject* parent = nullptr);

    platform::db::Dataset* dataset() const { return m_ds; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: text (dates "yyyy.MM.dd.", Decimal with ',' decimal
    // sign); EditRole: the field's value as a QVariant (see value.h).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edit and post through the dataset; false (and lastError()) when the
    // dataset refused. A refused post leaves the dataset in edit state.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    const QString& lastError() const { return m_lastError; }

    // Display text of one field by the window's own rule (e.g. an amount with
    // two decimals and digit groups); empty function: the default text.
    using Formatter = std::function<QString(const QVariant&)>;
    void setFormatter(const QString& fieldName, Formatter formatter);

    // Keeps the view's current row and the dataset's current record in
    // step, both ways.
    void followCurrent(QItemSelectionModel* selection);

    // Display text of a field value (also used by the binders).
    static QString displayText(const QVariant& value);

signals:
    // The dataset refused an operation started from the grid (DbError
    // message; empty for a silent abort).
    void operationFailed(const QString& message);

private:
    void syncSelection();

    QPointer<platform::db::Dataset> m_ds;
    QPointer<QItemSelectionModel> m_selection;
    QString m_lastError;
    QHash<QString, Formatter> m_formatters; // by lower-case field name
    bool m_syncing = false;
};

} // namespace platform::ui
