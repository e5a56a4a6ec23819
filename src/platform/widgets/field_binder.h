#pragma once

#include <functional>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "platform/db/dataset.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {

// Connects a control to one field of a dataset: the control shows the
// current record's value (after open, scroll, post, cancel and any change of
// the field), and what the user changes goes into the field, putting the
// dataset into edit state first.
//
// Text controls put the dataset into edit state at the first keystroke and
// write the field when editing finishes (Enter, leaving the control) or when
// the record is about to be posted or left, so handlers see one change per
// edit, not one per keystroke. Choice controls (check box, combos, radio
// buttons) write when the user chooses.
//
// A refused change (a handler's abort, a checking error, a value of the
// wrong type, anything a calculated field throws) goes through the action
// boundary (shown by the dialog service), puts the field's value back into
// the control and is reported by error().
//
// Binders are children of their control and go away with it.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(QObject* control, platform::db::Dataset* dataset, const QString& fieldName);

    platform::db::Dataset* dataset() const { return m_ds; }
    const QString& fieldName() const { return m_field; }
    // The field in the open dataset, or nullptr.
    platform::db::Field* field() const;

    // Binds the control to another field, of this or another dataset.
    void bind(platform::db::Dataset* dataset, const QString& fieldName);
    void setFieldName(const QString& fieldName) { bind(m_ds, fieldName); }

    // The format of the text (see platform/core/display_format.h): edit
    // controls use it as edit format, labels as display format. Empty: the
    // field's own.
    void setFormat(const QString& format);
    const QString& format() const { return m_format; }

    // Shows the field's value in the control.
    void refresh();

signals:
    // Message of a refused change; empty for a silent abort.
    void error(const QString& message);

protected:
    virtual void show(platform::db::Field* field) = 0; // nullptr: dataset closed
    // Writes pending typed text into the field (the record is about to be
    // posted or left). Choice controls have none.
    virtual void flush() {}
    // Writes a value chosen or typed by the user; false when refused.
    bool write(const QVariant& value);
    // Puts the dataset into edit state for a keystroke; false when refused
    // (the control then shows the field's value again).
    bool beginEdit();
    // Reports a refusal found by the binder itself.
    void refuse(std::exception_ptr error);
    bool updating() const { return m_updating; }
    // The field's value as text by the binder's format or the field's
    // edit (or display) format.
    QString fieldText(platform::db::Field* field, bool forEditing) const;

private:
    void connectDataset();
    // Runs a change of the dataset; a failure is refused (see refuse()).
    bool attempt(const std::function<void()>& change);

    QPointer<platform::db::Dataset> m_ds;
    QString m_field;
    QString m_format;
    bool m_updating = false;
};

// A line edit. `editMask` (see platform/core/edit_mask.h; empty: the field's
// own) shapes what can be typed and is checked when the text is written.
FieldBinder* bindLineEdit(QLineEdit* edit, platform::db::Dataset* dataset, const QString& field,
                          const QString& editMask = {});
// A multi-line text.
FieldBinder* bindMemo(QPlainTextEdit* memo, platform::db::Dataset* dataset, const QString& field);
// A label showing the field by its display format.
FieldBinder* bindLabel(QLabel* label, platform::db::Dataset* dataset, const QString& field);
FieldBinder* bindCheckBox(QCheckBox* box, platform::db::Dataset* dataset, const QString& field);
// A null date shows as blank (the control's minimum date); choosing the
// minimum date writes null.
FieldBinder* bindDateEdit(QDateEdit* edit, platform::db::Dataset* dataset, const QString& field);
// A look-up combo: the items are the records of `lookup` (text from
// `displayField`, value from `keyField`, reloaded when the lookup reopens);
// the bound field holds the key.
FieldBinder* bindLookupCombo(QComboBox* combo, platform::db::Dataset* dataset, const QString& field,
                             platform::db::Dataset* lookup, const QString& keyField, const QString& displayField);
// A combo of fixed choices that cannot be typed into: item i shows items[i]
// and stores values[i] (no values: the item texts themselves). A value that
// is none of them shows no item.
FieldBinder* bindValueCombo(QComboBox* combo, platform::db::Dataset* dataset, const QString& field,
                            const QStringList& items, const QVariantList& values = {});
// A radio group: the group's buttons in the order they were added; button i
// stores values[i] (no values: the button texts without '&'). A value that is
// none of them leaves every button unchecked.
FieldBinder* bindRadioGroup(QButtonGroup* group, platform::db::Dataset* dataset, const QString& field,
                            const QVariantList& values = {});

} // namespace platform::ui
