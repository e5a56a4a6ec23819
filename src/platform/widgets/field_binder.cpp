#include "platform/widgets/field_binder.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "platform/core/display_format.h"
#include "platform/core/edit_mask.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/field_formats.h"

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::FieldType;

FieldBinder::FieldBinder(QObject* control, Dataset* dataset, const QString& fieldName)
    : QObject(control)
    , m_ds(dataset)
    , m_field(fieldName)
{
    connectDataset();
}

void FieldBinder::connectDataset()
{
    if (!m_ds) return;
    auto again = [this] { refresh(); };
    connect(m_ds, &Dataset::structureChanged, this, again);
    connect(m_ds, &Dataset::rowsReset, this, again);
    connect(m_ds, &Dataset::currentChanged, this, again);
    connect(m_ds, &Dataset::stateChanged, this, again);
    connect(m_ds, &Dataset::fieldChanged, this, [this](int index) {
        if (Field* f = field(); f && f->index() == index) refresh();
    });
    connect(m_ds, &Dataset::updateRecord, this, [this] {
        if (!m_updating) flush();
    });
}

void FieldBinder::bind(Dataset* dataset, const QString& fieldName)
{
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataset;
    m_field = fieldName;
    connectDataset();
    refresh();
}

void FieldBinder::setFormat(const QString& format)
{
    m_format = format;
    refresh();
}

Field* FieldBinder::field() const
{
    if (!m_ds || !m_ds->isActive()) return nullptr;
    Field* f = m_ds->findField(m_field);
    return f && f->index() >= 0 ? f : nullptr;
}

QString FieldBinder::fieldText(Field* f, bool forEditing) const
{
    if (!f) return {};
    QString format = m_format;
    if (format.isEmpty() && forEditing) format = fieldEditFormat(*f);
    if (format.isEmpty() && !forEditing) format = fieldDisplayFormat(*f);
    return platform::formatValue(f->value(), format);
}

void FieldBinder::refresh()
{
    if (m_updating) return;
    m_updating = true;
    try {
        show(field());
    } catch (const std::exception&) {
        show(nullptr);
    }
    m_updating = false;
}

void FieldBinder::refuse(std::exception_ptr failure)
{
    const QString message = exceptionText(failure);
    refresh();
    runAction([&] { std::rethrow_exception(failure); });
    emit error(message);
}

bool FieldBinder::attempt(const std::function<void()>& change)
{
    std::exception_ptr failure;
    m_updating = true; // what the change signals must not overwrite the control
    try {
        change();
    } catch (...) {
        failure = std::current_exception();
    }
    m_updating = false;
    if (failure) refuse(failure);
    return !failure;
}

bool FieldBinder::write(const QVariant& value)
{
    Field* f = field();
    if (m_updating || !f) return false;
    const bool ok = attempt([&] {
        if (m_ds->state() == DatasetState::Browse) m_ds->edit();
        f->setValue(value);
    });
    // A change handler may have put another value into the field (or back
    // the old one): the control shows what the field holds now.
    if (ok) refresh();
    return ok;
}

bool FieldBinder::beginEdit()
{
    if (m_updating || !field()) return false;
    if (m_ds->state() == DatasetState::Edit || m_ds->state() == DatasetState::Insert) return true;
    return attempt([&] { m_ds->edit(); });
}

namespace {

bool sameText(const QVariant& a, const QVariant& b)
{
    return platform::db::valueToString(a) == platform::db::valueToString(b);
}

class LineEditBinder : public FieldBinder {
public:
    LineEditBinder(QLineEdit* edit, Dataset* ds, const QString& name, const QString& editMask)
        : FieldBinder(edit, ds, name)
        , m_edit(edit)
        , m_maskText(editMask)
    {
        connect(edit, &QLineEdit::textEdited, this, [this] { beginEdit(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { flush(); });
        refresh();
    }

protected:
    void show(Field* f) override
    {
        applyMask(f);
        const QString text = f ? (m_mask.isEmpty() ? fieldText(f, true) : f->asString()) : QString();
        if (m_edit->text() != text) m_edit->setText(text);
        // As the control shows it: a value that does not fit the mask comes
        // out reshaped by it.
        m_shown = m_edit->text();
    }

    void flush() override
    {
        Field* f = field();
        if (!f || updating()) return;
        const QString text = m_edit->text();
        // Nothing typed since the field was shown: nothing to write back. A
        // record posted by the program (a line filled, a unit row added)
        // must not be refused for a stored value the mask cannot hold.
        if (text == m_shown) return;
        QVariant value;
        if (!m_mask.isEmpty()) {
            const platform::EditMask::Result r = m_mask.apply(text);
            if (!r.ok) {
                refuse(std::make_exception_ptr(platform::UserError(QStringLiteral("Érvénytelen bevitt érték!"))));
                return;
            }
            value = r.value;
            if (sameText(value, f->value())) return;
        } else {
            if (text == fieldText(f, true)) return;
            value = f->type() != FieldType::String && text.trimmed().isEmpty() ? QVariant() : QVariant(text);
        }
        write(value);
    }

private:
    void applyMask(Field* f)
    {
        const QString wanted = !m_maskText.isEmpty() ? m_maskText : f ? fieldEditMask(*f) : QString();
        if (wanted == m_mask.text()) return;
        m_mask = platform::EditMask(wanted);
        m_edit->setInputMask(m_mask.inputMask());
    }

    QLineEdit* m_edit;
    QString m_maskText;
    platform::EditMask m_mask;
    QString m_shown; // the text show() left in the control
};

class MemoBinder : public FieldBinder {
public:
    MemoBinder(QPlainTextEdit* memo, Dataset* ds, const QString& name)
        : FieldBinder(memo, ds, name)
        , m_memo(memo)
    {
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            if (!updating() && !m_showing) beginEdit();
        });
        memo->installEventFilter(this);
        refresh();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_memo && event->type() == QEvent::FocusOut) flush();
        return false;
    }

protected:
    void show(Field* f) override
    {
        const QString text = f ? f->asString() : QString();
        if (m_memo->toPlainText() == text) return;
        m_showing = true;
        m_memo->setPlainText(text);
        m_showing = false;
    }

    void flush() override
    {
        Field* f = field();
        if (!f || updating()) return;
        const QString text = m_memo->toPlainText();
        if (text == f->asString()) return;
        write(text);
    }

private:
    QPlainTextEdit* m_memo;
    bool m_showing = false;
};

class LabelBinder : public FieldBinder {
public:
    LabelBinder(QLabel* label, Dataset* ds, const QString& name)
        : FieldBinder(label, ds, name)
        , m_label(label)
    {
        refresh();
    }

protected:
    void show(Field* f) override { m_label->setText(fieldText(f, false)); }

private:
    QLabel* m_label;
};

class CheckBoxBinder : public FieldBinder {
public:
    CheckBoxBinder(QCheckBox* box, Dataset* ds, const QString& name)
        : FieldBinder(box, ds, name)
        , m_box(box)
    {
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
        if (m_edit->specialValueText().isEmpty()) m_edit->setSpecialValueText(QStringLiteral(" "));
        // Dates read the Hungarian way whatever the process locale.
        m_edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!updating()) beginEdit();
        });
        connect(edit, &QDateEdit::editingFinished, this, [this] { flush(); });
        refresh();
    }

protected:
    void show(Field* f) override
    {
        const QDate d = f && !f->isNull() ? f->asDate() : QDate();
        m_edit->setDate(d.isValid() ? d : m_edit->minimumDate());
    }

    void flush() override
    {
        Field* f = field();
        if (!f || updating()) return;
        const QDate d = m_edit->date();
        const QVariant value = d == m_edit->minimumDate() ? QVariant() : QVariant(d);
        const QDate current = f->isNull() ? QDate() : f->asDate();
        if ((value.isValid() ? d : QDate()) == current) return;
        write(value);
    }

private:
    QDateEdit* m_edit;
};

// The index of the first item whose value reads as the field's.
int indexOfValue(const QVariantList& values, Field* f)
{
    if (!f || f->isNull()) return -1;
    const QString key = platform::db::valueToString(f->value());
    for (int i = 0; i < values.size(); ++i)
        if (platform::db::valueToString(values[i]) == key) return i;
    return -1;
}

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
        connect(lookup, &Dataset::rowInserted, this, [this] { reload(); });
        connect(lookup, &Dataset::rowRemoved, this, [this] { reload(); });
        connect(combo, &QComboBox::activated, this, [this](int i) { write(m_combo->itemData(i)); });
        reload();
    }

protected:
    void show(Field* f) override
    {
        QVariantList values;
        for (int i = 0; i < m_combo->count(); ++i) values << m_combo->itemData(i);
        m_combo->setCurrentIndex(indexOfValue(values, f));
    }

private:
    void reload()
    {
        m_combo->clear();
        Field* key = m_lookup && m_lookup->isActive() ? m_lookup->findField(m_key) : nullptr;
        Field* text = m_lookup && m_lookup->isActive() ? m_lookup->findField(m_display) : nullptr;
        if (key && text)
            for (int r = 0; r < m_lookup->recordCount(); ++r)
                m_combo->addItem(platform::formatValue(m_lookup->valueAt(r, text->index())),
                                 m_lookup->valueAt(r, key->index()));
        refresh();
    }

    QComboBox* m_combo;
    QPointer<Dataset> m_lookup;
    QString m_key;
    QString m_display;
};

class ValueComboBinder : public FieldBinder {
public:
    ValueComboBinder(QComboBox* combo, Dataset* ds, const QString& name, const QStringList& items,
                     const QVariantList& values)
        : FieldBinder(combo, ds, name)
        , m_combo(combo)
    {
        combo->setEditable(false); // the user chooses, never types
        combo->clear();
        combo->addItems(items);
        for (int i = 0; i < items.size(); ++i) m_values << (i < values.size() ? values[i] : QVariant(items[i]));
        connect(combo, &QComboBox::activated, this, [this](int i) {
            if (i >= 0 && i < m_values.size()) write(m_values[i]);
        });
        refresh();
    }

protected:
    void show(Field* f) override { m_combo->setCurrentIndex(indexOfValue(m_values, f)); }

private:
    QComboBox* m_combo;
    QVariantList m_values;
};

class RadioGroupBinder : public FieldBinder {
public:
    RadioGroupBinder(QButtonGroup* group, Dataset* ds, const QString& name, const QVariantList& values)
        : FieldBinder(group, ds, name)
        , m_group(group)
    {
        const QList<QAbstractButton*> buttons = group->buttons();
        for (int i = 0; i < buttons.size(); ++i)
            m_values << (i < values.size() ? values[i] : QVariant(QString(buttons[i]->text()).remove(QLatin1Char('&'))));
        connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
            const int i = int(m_group->buttons().indexOf(b));
            if (i >= 0 && i < m_values.size()) write(m_values[i]);
        });
        refresh();
    }

protected:
    void show(Field* f) override
    {
        const int chosen = indexOfValue(m_values, f);
        const QList<QAbstractButton*> buttons = m_group->buttons();
        const bool exclusive = m_group->exclusive();
        m_group->setExclusive(false); // lets every button go off for a value none stands for
        for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == chosen);
        m_group->setExclusive(exclusive);
    }

private:
    QButtonGroup* m_group;
    QVariantList m_values;
};

} // namespace

FieldBinder* bindLineEdit(QLineEdit* edit, Dataset* dataset, const QString& field, const QString& editMask)
{
    return new LineEditBinder(edit, dataset, field, editMask);
}

FieldBinder* bindMemo(QPlainTextEdit* memo, Dataset* dataset, const QString& field)
{
    return new MemoBinder(memo, dataset, field);
}

FieldBinder* bindLabel(QLabel* label, Dataset* dataset, const QString& field)
{
    return new LabelBinder(label, dataset, field);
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

FieldBinder* bindValueCombo(QComboBox* combo, Dataset* dataset, const QString& field, const QStringList& items,
                            const QVariantList& values)
{
    return new ValueComboBinder(combo, dataset, field, items, values);
}

FieldBinder* bindRadioGroup(QButtonGroup* group, Dataset* dataset, const QString& field, const QVariantList& values)
{
    return new RadioGroupBinder(group, dataset, field, values);
}

} // namespace platform::ui
