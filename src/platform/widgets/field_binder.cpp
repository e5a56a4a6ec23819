/*
 * Ties one dataset field to one control, in both directions. Dataset signals lead to refresh(),
 * which has the subclass show() the field; user input leads to beginEdit() and a later flush(), or
 * straight to write(), and these change the dataset through attempt(). m_updating is set while
 * either direction runs, so the signals raised by one do not start the other. A refused change
 * ends in refuse(), which puts the field's value back into the control and then reports the
 * message. Nothing here posts the record.
 */
#include "platform/widgets/field_binder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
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

// The control is the QObject parent, so the binder is deleted with it. The control is not filled
// here, because a virtual show() called from this constructor would not reach the subclass; each
// subclass constructor ends with its own refresh or reload.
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
        // The field is looked up again for each signal, so the comparison uses its present index
        // even after the structure has changed.
        if (Field* f = field(); f && f->index() == index) refresh();
    });
    // Text still waiting in the control is written when the dataset signals updateRecord, without
    // waiting for the focus to leave. During a change made by this binder itself it is skipped, as
    // the control is then not to be read back.
    connect(m_ds, &Dataset::updateRecord, this, [this] {
        if (!m_updating) flush();
    });
}

void FieldBinder::bind(Dataset* dataset, const QString& fieldName)
{
    // Without this the former dataset's signals would go on refreshing the control. A null dataset
    // is allowed: nothing is connected and the control is shown without a field.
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

// Looks the field up by name on every call instead of keeping a pointer, which a rebuilt structure
// could leave dangling. The answer is nullptr for a missing or inactive dataset, an unknown name
// or a field with a negative index, so callers must check it.
Field* FieldBinder::field() const
{
    if (!m_ds || !m_ds->isActive()) return nullptr;
    Field* f = m_ds->findField(m_field);
    return f && f->index() >= 0 ? f : nullptr;
}

QString FieldBinder::fieldText(Field* f, bool forEditing) const
{
    if (!f) return {};
    // A format set on the binder wins for editing and display alike; only without one do the
    // field's separate edit and display formats count.
    QString format = m_format;
    if (format.isEmpty() && forEditing) format = fieldEditFormat(*f);
    if (format.isEmpty() && !forEditing) format = fieldDisplayFormat(*f);
    return platform::formatValue(f->value(), format);
}

// Shows the field's present value, or the control's empty state when reading or showing it throws.
// A call made while an update is running does nothing, so a caller that needs the refresh must
// have cleared m_updating first.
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
    // The control goes back to the stored value before the failure is reported. If reporting takes
    // the focus away and flush() runs again, it finds nothing changed and does not refuse the same
    // input twice.
    refresh();
    runAction([&] { std::rethrow_exception(failure); });
    emit error(message);
}

// Runs a change to the dataset and turns anything thrown into a refusal. The flag is cleared
// before refuse() is called, since the refresh in there would otherwise return at once and leave
// the refused input in the control.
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

// Sets the field, first putting a browsing dataset into edit state; one already editing or
// inserting stays as it is. Without a field, or inside another update, it returns false and
// reports nothing.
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

// Puts the record into edit state as soon as the user starts typing, before there is a value to
// write. Because attempt() holds back refreshes, the resulting stateChanged does not wipe out the
// character just typed; if the dataset refuses, the control returns to the stored value.
bool FieldBinder::beginEdit()
{
    if (m_updating || !field()) return false;
    if (m_ds->state() == DatasetState::Edit || m_ds->state() == DatasetState::Insert) return true;
    return attempt([&] { m_ds->edit(); });
}

namespace {

// Compares by text because the value made by the mask and the one in the field may have different
// QVariant types.
bool sameText(const QVariant& a, const QVariant& b)
{
    return platform::db::valueToString(a) == platform::db::valueToString(b);
}

// What a number field's edit takes as it is typed: digits, blanks as digit
// groups, a sign in front and, unless the field holds whole numbers, one
// decimal sign (',' or '.'). Letters and anything else are refused at the
// key, so they never reach the field. Characters of the text the binder
// itself showed are let through, so that a formatted value stays editable.
class NumberValidator : public QValidator {
public:
    explicit NumberValidator(QObject* parent)
        : QValidator(parent)
    {
    }

    void setWholeNumbers(bool whole) { m_whole = whole; }
    void setShown(const QString& shown) { m_shown = shown; }

    // Answers only Acceptable or Invalid. "-1 234,5" passes in a decimal field, while "1,2,3"
    // fails at its second separator. Empty input skips the loop and passes, so a field can be
    // cleared.
    State validate(QString& input, int&) const override
    {
        if (input == m_shown) return Acceptable;
        int separators = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c.isDigit() || c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009))
                continue;
            if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
                // Only blanks may stand before a sign: " -5" passes, "5-" does not.
                if (input.left(i).trimmed().isEmpty()) continue;
                return Invalid;
            }
            if (!m_whole && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
                if (++separators > 1) return Invalid;
                continue;
            }
            if (m_shown.contains(c)) continue;
            return Invalid;
        }
        // A lone sign is let through as typed; writing it is refused with a
        // message (the edit must report its end to be written at all).
        return Acceptable;
    }

private:
    bool m_whole = false;
    QString m_shown;
};

bool isNumberField(const Field* f)
{
    return f && (f->type() == FieldType::Integer || f->type() == FieldType::Decimal || f->type() == FieldType::Float);
}

// Typing starts the edit and the end of editing writes the text. show() remembers in m_shown what
// it left in the control, and flush() measures against that. Input is held in form by an edit mask
// or, for number fields without one, by the validator.
class LineEditBinder : public FieldBinder {
public:
    LineEditBinder(QLineEdit* edit, Dataset* ds, const QString& name, const QString& editMask)
        : FieldBinder(edit, ds, name)
        , m_edit(edit)
        , m_maskText(editMask)
    {
        // textEdited comes only from the user's typing, not from setText(), so show() does not
        // start an edit.
        connect(edit, &QLineEdit::textEdited, this, [this] { beginEdit(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { flush(); });
        refresh();
    }

protected:
    void show(Field* f) override
    {
        // The mask must be in place before the text is compared and set, since it decides both
        // which text is wanted and how the control reshapes it.
        applyMask(f);
        const QString text = f ? (m_mask.isEmpty() ? fieldText(f, true) : f->asString()) : QString();
        // Setting an equal text would still move the cursor to the end and drop the undo history.
        if (m_edit->text() != text) m_edit->setText(text);
        // As the control shows it: a value that does not fit the mask comes
        // out reshaped by it.
        m_shown = m_edit->text();
        if (m_numbers) m_numbers->setShown(m_shown);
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
            // Blank input means null in every type but String, where it is kept as typed.
            value = f->type() != FieldType::String && text.trimmed().isEmpty() ? QVariant() : QVariant(text);
            // A number is read here, the Hungarian way: what cannot be read
            // is refused with a message the user understands, before the
            // field's own conversion would refuse it in its own words.
            if (isNumberField(f) && value.isValid()) {
                const std::optional<platform::Decimal> number = platform::Decimal::parseHungarian(text);
                // For an Integer field the number must equal its truncated self: 12,5 truncates to
                // 12 and is refused.
                if (!number || (f->type() == FieldType::Integer && *number != number->truncated())) {
                    refuse(std::make_exception_ptr(platform::UserError(QStringLiteral("Érvénytelen bevitt érték!"))));
                    return;
                }
                value = QVariant::fromValue(*number);
            }
        }
        write(value);
    }

private:
    void applyMask(Field* f)
    {
        // The mask given by the window goes before the field's own.
        const QString wanted = !m_maskText.isEmpty() ? m_maskText : f ? fieldEditMask(*f) : QString();
        // This has to run before the early return below: two fields without a mask want the same
        // mask text, yet one may be a number and the other not.
        applyNumberValidator(f, wanted);
        if (wanted == m_mask.text()) return;
        m_mask = platform::EditMask(wanted);
        m_edit->setInputMask(m_mask.inputMask());
    }

    // A number field without a mask refuses what is no number as it is
    // typed. A validator the window set itself is left alone.
    void applyNumberValidator(Field* f, const QString& mask)
    {
        const bool wanted = isNumberField(f) && mask.isEmpty();
        if (m_edit->validator() && m_edit->validator() != m_numbers) return;
        if (!wanted) {
            // The validator is only taken off the edit, not deleted, so a later number field can
            // use it again.
            if (m_numbers) m_edit->setValidator(nullptr);
            return;
        }
        if (!m_numbers) m_numbers = new NumberValidator(this);
        m_numbers->setWholeNumbers(f->type() == FieldType::Integer);
        if (m_edit->validator() != m_numbers) m_edit->setValidator(m_numbers);
    }

    QLineEdit* m_edit;
    QPointer<NumberValidator> m_numbers;
    QString m_maskText;
    platform::EditMask m_mask;
    QString m_shown; // the text show() left in the control
};

// The whole text is written when the memo loses the focus or the dataset asks for it; each change
// before that only makes sure the record is in edit state.
class MemoBinder : public FieldBinder {
public:
    MemoBinder(QPlainTextEdit* memo, Dataset* ds, const QString& name)
        : FieldBinder(memo, ds, name)
        , m_memo(memo)
    {
        // textChanged also fires for setPlainText(), so m_showing keeps a text set by show() from
        // starting an edit.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            if (!updating() && !m_showing) beginEdit();
        });
        memo->installEventFilter(this);
        refresh();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_memo && event->type() == QEvent::FocusOut) flush();
        // Returning false lets the memo handle the event itself as well.
        return false;
    }

protected:
    void show(Field* f) override
    {
        const QString text = f ? f->asString() : QString();
        // Replacing the text would reset the cursor and the undo history, so an equal one is left
        // alone.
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

// Shows the field with its display format and never writes, having no input to take.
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
        // clicked comes from the user only; setChecked() in show() does not raise it, so showing a
        // value cannot write it back.
        connect(box, &QCheckBox::clicked, this, [this](bool on) { write(on); });
        refresh();
    }

protected:
    void show(Field* f) override { m_box->setChecked(f && f->asBool()); }

private:
    QCheckBox* m_box;
};

// The editor cannot be empty, so its minimum date stands for null: show() sets it for a null or
// invalid date and flush() writes null for it. The minimum date itself therefore cannot be stored
// through this control.
class DateEditBinder : public FieldBinder {
public:
    DateEditBinder(QDateEdit* edit, Dataset* ds, const QString& name)
        : FieldBinder(edit, ds, name)
        , m_edit(edit)
    {
        // Qt shows this text in place of the minimum date, but only when it is not empty; a single
        // blank makes a null date look empty.
        if (m_edit->specialValueText().isEmpty()) m_edit->setSpecialValueText(QStringLiteral(" "));
        // Dates read the Hungarian way whatever the process locale.
        m_edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!updating()) beginEdit();
        });
        connect(edit, &QDateEdit::editingFinished, this, [this] { flush(); });
        edit->installEventFilter(this);
        refresh();
    }

    // The editor itself takes a day or month that cannot be as a nearer one
    // without a word (2026.02.30 turns into 2026.02.03, 02.29 of a common
    // year into 02.28). The binder follows the two digits typed into the day
    // or the month; when the editor does not show what was typed, the date
    // is refused with a message and the field's date comes back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The key sent on below passes through this filter again; m_keyInside lets that second
        // pass reach the editor.
        if (watched != m_edit || m_keyInside) return false;
        if (event->type() == QEvent::FocusIn) m_typed.clear();
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Read before the editor gets the key, because it may move on to the next section once
        // this one is full.
        const QDateTimeEdit::Section section = m_edit->currentSection();
        const bool digit = key->text().size() == 1 && key->text().at(0).isDigit()
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool dateSection = section == QDateTimeEdit::DaySection || section == QDateTimeEdit::MonthSection
            || section == QDateTimeEdit::YearSection;
        // Any other key, such as an arrow or Backspace, breaks the run of digits, so what was
        // typed so far can no longer be compared.
        if (!digit || !dateSection) {
            m_typed.clear();
            return false;
        }
        const int width = section == QDateTimeEdit::YearSection ? 4 : 2;
        // A new section or a full buffer starts a new number: after "12" in the month, a further
        // digit typed there begins again from one digit.
        if (section != m_typedSection || m_typed.size() >= width) m_typed.clear();
        m_typedSection = section;
        m_typed += key->text();
        m_keyInside = true;
        // The editor handles the key now, so that its section text can be compared with the typed
        // digits right afterwards.
        QCoreApplication::sendEvent(m_edit, event);
        m_keyInside = false;
        // Over a selected date the editor does not take a new year at all
        // (2027 typed, 2026 kept): the four digits typed are the year.
        if (section == QDateTimeEdit::YearSection) {
            if (m_typed.size() == 4 && m_edit->sectionText(section).toInt() != m_typed.toInt()) {
                const QDate shown = m_edit->date();
                const QDate wanted(m_typed.toInt(), shown.month(), shown.day());
                // The new year must give a real date within the editor's range: 2027 typed over
                // 2024.02.29 would make 2027.02.29, which does not exist, and is refused.
                if (wanted.isValid() && wanted >= m_edit->minimumDate() && wanted <= m_edit->maximumDate()) {
                    m_edit->setDate(wanted);
                    m_edit->setCurrentSection(QDateTimeEdit::YearSection);
                } else {
                    const QString text = QStringLiteral("%1.%2.%3.").arg(m_typed, m_edit->sectionText(QDateTimeEdit::MonthSection),
                                                                     m_edit->sectionText(QDateTimeEdit::DaySection));
                    m_typed.clear();
                    refuse(std::make_exception_ptr(platform::UserError(QStringLiteral("Nem létező dátum: %1").arg(text))));
                }
            }
            // The editor has already had this key through sendEvent(); returning false would
            // deliver it a second time.
            return true;
        }
        // Only a finished pair of digits is judged. With 30 typed as a day of February the editor
        // shows 03, and 3 differs from 30, so the date is refused.
        if (m_typed.size() == 2 && m_edit->sectionText(section).toInt() != m_typed.toInt()) {
            const QString year = m_edit->sectionText(QDateTimeEdit::YearSection);
            // When the month is at fault the day is left out of the message: 13 typed as the month
            // of 2026 reads "2026.13.".
            const QString month = section == QDateTimeEdit::MonthSection ? m_typed : m_edit->sectionText(QDateTimeEdit::MonthSection);
            const QString day = section == QDateTimeEdit::DaySection ? m_typed : QString();
            m_typed.clear();
            refuse(std::make_exception_ptr(platform::UserError(
                QStringLiteral("Nem létező dátum: %1.%2.%3").arg(year, month, day.isEmpty() ? QString() : day + u'.'))));
        }
        return true;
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
        // Null is compared as an invalid QDate, so an untouched empty field equals itself and is
        // not written.
        if ((value.isValid() ? d : QDate()) == current) return;
        write(value);
    }

private:
    QDateEdit* m_edit;
    QString m_typed; // digits typed into the day or month so far
    QDateTimeEdit::Section m_typedSection = QDateTimeEdit::NoSection;
    bool m_keyInside = false;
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

// Offers the records of a second dataset: the display field is what the user sees, and the key
// field, kept as item data, is what gets written. The list is built again whenever the lookup's
// rows or structure change.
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
        // activated is raised by the user's choice only, so setCurrentIndex() in show() does not
        // write.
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
        // Both fields are needed; with a closed lookup or an unknown name the list stays empty.
        Field* key = m_lookup && m_lookup->isActive() ? m_lookup->findField(m_key) : nullptr;
        Field* text = m_lookup && m_lookup->isActive() ? m_lookup->findField(m_display) : nullptr;
        if (key && text)
            for (int r = 0; r < m_lookup->recordCount(); ++r)
                m_combo->addItem(platform::formatValue(m_lookup->valueAt(r, text->index())),
                                 m_lookup->valueAt(r, key->index()));
        // Clearing lost the selection, and the first item added to an empty combo becomes current
        // by itself. Showing the field again selects its own item, or none.
        refresh();
    }

    QComboBox* m_combo;
    QPointer<Dataset> m_lookup;
    QString m_key;
    QString m_display;
};

// Offers a fixed list, where m_values holds at each position what is written for the item there.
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
        // An item without a value of its own stands for its text: items A, B, C with values 1, 2
        // give 1, 2, "C".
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

// Ties buttons to values by their position in group->buttons(), so the set of buttons should stay
// as it was when the binder was made.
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
            // A button added to the group later may have no value; clicking it then writes
            // nothing.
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

// With an empty editMask the field's own mask applies, if it has one. As with the other bind
// functions, the returned binder belongs to the control and the caller must not delete it while
// the control still uses it.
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

// The values must follow the order of group->buttons(), not the buttons' ids.
FieldBinder* bindRadioGroup(QButtonGroup* group, Dataset* dataset, const QString& field, const QVariantList& values)
{
    return new RadioGroupBinder(group, dataset, field, values);
}

} // namespace platform::ui
