/*
 * Keeps edit controls and dataset fields in step. Dataset signals run refresh(), which hands the
 * current field to the binder's show(); a user's change runs write(), which puts a browsing
 * dataset into edit state and sets the field. Both directions share m_updating: while one runs,
 * the other returns at once, so a write doesn't redraw the control being typed in and a redraw
 * isn't written back.
 */
#include "platform/ui/field_binder.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

#include "platform/ui/dataset_model.h"

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DbError;
using platform::db::Field;
using platform::db::SilentAbort;

FieldBinder::FieldBinder(QWidget* control, Dataset* dataset, const QString& fieldName)
    : QObject(control)
    , m_ds(dataset)
    , m_field(fieldName)
{
    // The constructor connects but doesn't refresh: show() is pure virtual here, so the derived
    // constructors call refresh() (the combo through reload()) once their control pointer is set.
    auto again = [this] { refresh(); };
    connect(dataset, &Dataset::structureChanged, this, again);
    connect(dataset, &Dataset::rowsReset, this, again);
    connect(dataset, &Dataset::currentChanged, this, again);
    connect(dataset, &Dataset::stateChanged, this, again);
    connect(dataset, &Dataset::fieldChanged, this, [this](int index) {
        if (Field* f = field(); f && f->index() == index) refresh();
    });
}

Field* FieldBinder::field() const
{
    // Looked up anew on each call, since an open can change the structure. m_ds is a QPointer and
    // turns null when the dataset is destroyed; a negative index counts as no field.
    if (!m_ds || !m_ds->isActive()) return nullptr;
    Field* f = m_ds->findField(m_field);
    return f && f->index() >= 0 ? f : nullptr;
}

void FieldBinder::refresh()
{
    if (m_updating) return;
    m_updating = true;
    try {
        show(field());
    } catch (const std::exception&) {
        // A value that can't be read shows as if there were no field.
        show(nullptr);
    }
    m_updating = false;
}

void FieldBinder::write(const QVariant& value)
{
    if (m_updating) return;
    Field* f = field();
    if (!f) return;
    m_updating = true;
    try {
        // A dataset already editing or inserting takes the value directly. Signals raised by these
        // calls find m_updating set and leave the control as the user typed it.
        if (m_ds->state() == DatasetState::Browse) m_ds->edit();
        f->setValue(value);
        m_updating = false;
        return;
    } catch (const SilentAbort&) {
        // The flag goes down before refresh(), which would otherwise return without restoring the
        // field's value.
        m_updating = false;
        refresh();
        emit error(QString());
    } catch (const DbError& e) {
        m_updating = false;
        refresh();
        emit error(QString::fromUtf8(e.what()));
    }
}

namespace {

class LineEditBinder : public FieldBinder {
public:
    LineEditBinder(QLineEdit* edit, Dataset* ds, const QString& name)
        : FieldBinder(edit, ds, name)
        , m_edit(edit)
    {
        // textEdited comes from typing, not from setText(), so show() can't trigger a write here.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (Field* f = field(); f && f->type() == platform::db::FieldType::String) write(text);
        });
        // editingFinished also comes when focus leaves an untouched control. A field shown as "12"
        // and left as "12" compares equal and returns, so passing through doesn't put the dataset
        // into edit state.
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            Field* f = field();
            if (!f || f->type() == platform::db::FieldType::String || m_edit->text() == DatasetModel::displayText(f->value()))
                return;
            // Blank text means null; other text goes in as a string and setValue() has to accept
            // it.
            write(m_edit->text().trimmed().isEmpty() ? QVariant() : QVariant(m_edit->text()));
        });
        refresh();
    }

protected:
    void show(Field* f) override
    {
        const QString text = f ? DatasetModel::displayText(f->value()) : QString();
        // setText() moves the cursor to the end and drops the selection, so an equal text is left
        // alone.
        if (m_edit->text() != text) m_edit->setText(text);
    }

private:
    QLineEdit* m_edit;
};

class CheckBoxBinder : public FieldBinder {
public:
    CheckBoxBinder(QCheckBox* box, Dataset* ds, const QString& name)
        : FieldBinder(box, ds, name)
        , m_box(box)
    {
        // clicked, unlike toggled, isn't emitted by the setChecked() in show().
        connect(box, &QCheckBox::clicked, this, [this](bool on) { write(on); });
        refresh();
    }

protected:
    void show(Field* f) override { m_box->setChecked(f && f->asBool()); }

private:
    QCheckBox* m_box;
};

class DateEditBinder : public FieldBinder {
public:
    DateEditBinder(QDateEdit* edit, Dataset* ds, const QString& name)
        : FieldBinder(edit, ds, name)
        , m_edit(edit)
    {
        // Qt shows the special text in place of the minimum date, but an empty one switches that
        // off; a space makes the date look blank.
        if (m_edit->specialValueText().isEmpty()) m_edit->setSpecialValueText(QStringLiteral(" "));
        connect(edit, &QDateEdit::dateChanged, this, [this](const QDate& d) {
            // dateChanged also follows the setDate() in show(), which must not become a write.
            if (!updating()) write(d == m_edit->minimumDate() ? QVariant() : QVariant(d));
        });
        refresh();
    }

protected:
    void show(Field* f) override
    {
        const QDate d = f && !f->isNull() ? f->asDate() : QDate();
        m_edit->setDate(d.isValid() ? d : m_edit->minimumDate());
    }

private:
    QDateEdit* m_edit;
};

class LookupComboBinder : public FieldBinder {
public:
    LookupComboBinder(QComboBox* combo, Dataset* ds, const QString& name, Dataset* lookup, const QString& key,
                      const QString& display)
        : FieldBinder(combo, ds, name)
        , m_combo(combo)
        , m_lookup(lookup)
        , m_key(key)
        , m_display(display)
    {
        connect(lookup, &Dataset::rowsReset, this, [this] { reload(); });
        connect(lookup, &Dataset::structureChanged, this, [this] { reload(); });
        // activated reports the user's choice only, so refilling the combo or setting its index
        // writes nothing.
        connect(combo, &QComboBox::activated, this, [this](int i) { write(m_combo->itemData(i)); });
        reload();
    }

protected:
    void show(Field* f) override
    {
        int found = -1;
        if (f && !f->isNull()) {
            // Keys are compared as text, so the field and the lookup key needn't hold the same
            // variant type. The first match wins; null or an unknown key leaves index -1, no
            // selection.
            const QString key = platform::db::valueToString(f->value());
            for (int i = 0; i < m_combo->count() && found < 0; ++i)
                if (platform::db::valueToString(m_combo->itemData(i)) == key) found = i;
        }
        m_combo->setCurrentIndex(found);
    }

private:
    void reload()
    {
        // A closed lookup, or one without either field, leaves the list empty. The closing
        // refresh() selects the bound key again, as clear() lost the selection.
        m_combo->clear();
        Field* key = m_lookup && m_lookup->isActive() ? m_lookup->findField(m_key) : nullptr;
        Field* text = m_lookup && m_lookup->isActive() ? m_lookup->findField(m_display) : nullptr;
        if (key && text)
            for (int r = 0; r < m_lookup->recordCount(); ++r)
                m_combo->addItem(DatasetModel::displayText(m_lookup->valueAt(r, text->index())),
                                 m_lookup->valueAt(r, key->index()));
        refresh();
    }

    QComboBox* m_combo;
    QPointer<Dataset> m_lookup;
    QString m_key;
    QString m_display;
};

} // namespace

// Callers see only FieldBinder, which is enough for refresh() and the error() signal; the binder
// classes stay private to these functions.
FieldBinder* bindLineEdit(QLineEdit* edit, Dataset* dataset, const QString& field)
{
    return new LineEditBinder(edit, dataset, field);
}

FieldBinder* bindCheckBox(QCheckBox* box, Dataset* dataset, const QString& field)
{
    return new CheckBoxBinder(box, dataset, field);
}

FieldBinder* bindDateEdit(QDateEdit* edit, Dataset* dataset, const QString& field)
{
    return new DateEditBinder(edit, dataset, field);
}

FieldBinder* bindLookupCombo(QComboBox* combo, Dataset* dataset, const QString& field, Dataset* lookup,
                             const QString& keyField, const QString& displayField)
{
    return new LookupComboBinder(combo, dataset, field, lookup, keyField, displayField);
}

} // namespace platform::ui
