#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "platform/db/dataset.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace platform::ui {

// Connects an edit control to one field of a dataset: the control shows the
// current record's value (after open, scroll, post, cancel and any change of
// the field), and what the user changes goes into the field, putting the
// dataset into edit state first. A refused change (DbError, SilentAbort from
// BeforeEdit, a value of the wrong type) puts the field's value back into
// the control and is reported by error().
//
// Binders are children of their control and go away with it.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(QWidget* control, platform::db::Dataset* dataset, const QString& fieldName);

    platform::db::Dataset* dataset() const { return m_ds; }
    const QString& fieldName() const { return m_field; }
    // The field in the open dataset, or nullptr.
    platform::db::Field* field() const;

    // Shows the field's value in the control.
    void refresh();

signals:
    // Message of a refused change; empty for a silent abort.
    void error(const QString& message);

protected:
    virtual void show(platform::db::Field* field) = 0; // nullptr: dataset closed
    // Writes a value typed by the user.
    void write(const QVariant& value);
    bool updating() const { return m_updating; }

private:
    QPointer<platform::db::Dataset> m_ds;
    QString m_field;
    bool m_updating = false;
};

// Text fields take every keystroke; other types take the text when editing
// finishes (so "12," can be typed on the way to "12,5").
FieldBinder* bindLineEdit(QLineEdit* edit, platform::db::Dataset* dataset, const QString& field);
FieldBinder* bindCheckBox(QCheckBox* box, platform::db::Dataset* dataset, const QString& field);
// A null date shows as blank (the control's minimum date); choosing the
// minimum date writes null.
FieldBinder* bindDateEdit(QDateEdit* edit, platform::db::Dataset* dataset, const QString& field);
// A look-up combo: the items are the records of `lookup` (text from
// `displayField`, value from `keyField`, reloaded when the lookup reopens);
// the bound field holds the key.
FieldBinder* bindLookupCombo(QComboBox* combo, platform::db::Dataset* dataset, const QString& field,
                             platform::db::Dataset* lookup, const QString& keyField, const QString& displayField);

} // namespace platform::ui
