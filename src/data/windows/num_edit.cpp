/*
 * Holds a number as the text of a line edit, with no separate copy of the value. setEValue writes
 * the decimal comma form, eValue checks and parses it back, and currentValue turns its exception
 * into a false result for the bound setters and the sign change. The key filter covers typing
 * only, so pasted text is judged when it is read. The bounds act once, inside their setters.
 */
#include "data/windows/num_edit.h"

#include <algorithm>
#include <limits>

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>

// The message is stored as UTF-8, so what() has to be decoded as UTF-8 before it is shown.
EConvertError::EConvertError(const QString& text)
    : std::invalid_argument(("'" + text + "' nem érvényes szám").toStdString())
{
}

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setText(QStringLiteral("0"));
}

platform::Decimal TNumEdit::eValue() const
{
    const QString t = text().trimmed();
    // Only the program's own form: an optional sign, digits, one decimal
    // comma; no digit groups.
    static const QRegularExpression re(QStringLiteral("^-?(\\d+(,\\d*)?|,\\d+)$"));
    // "12,5", "12," and "-,5" pass; "", "-", "+5", "1.5" and "1 000" throw.
    if (!re.match(t).hasMatch()) throw EConvertError(t);
    QString machine = t;
    // The short forms are completed before parsing: "12," becomes "12", ",5" becomes "0.5", and
    // "-,5" becomes "-.5" and then "-0.5".
    machine.replace(DecimalSeparator, u'.');
    if (machine.endsWith(u'.')) machine.chop(1);
    if (machine.startsWith(QLatin1String("-."))) machine.insert(1, u'0');
    if (machine.startsWith(u'.')) machine.prepend(u'0');
    const auto d = platform::Decimal::parse(machine);
    if (!d) throw EConvertError(t);
    return *d;
}

void TNumEdit::setEValue(const platform::Decimal& value)
{
    // With AllowDec off, 2.5 shows as 2 and 3.5 as 4.
    QString t = m_allowDec ? value.toString() : value.rounded(0, platform::RoundingMode::HalfEven).toString();
    t.replace(u'.', DecimalSeparator);
    setText(t);
}

int TNumEdit::iValue() const
{
    const QString t = text().trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    qint64 v = 0;
    for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i) {
        v = v * 10 + (t.at(i).unicode() - '0');
        // Checking after each digit keeps v far from the qint64 limit. A magnitude above
        // 2147483647 gives 0, with a minus sign too.
        if (v > std::numeric_limits<int>::max()) return 0;
    }
    return int(negative ? -v : v);
}

void TNumEdit::setIValue(int value)
{
    setText(QString::number(value));
}

// On false `value` is untouched, because eValue throws before the assignment.
bool TNumEdit::currentValue(platform::Decimal& value) const
{
    try {
        value = eValue();
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

void TNumEdit::setMinValue(const platform::Decimal& value)
{
    m_min = value;
    platform::Decimal v;
    // With a maximum of 100 and "3" shown, a minimum of 5 changes the text to "5". The maximum
    // counts as stored at this moment, so the order of the two setters can matter.
    if (currentValue(v) && v < value && value < m_max) setEValue(value);
}

void TNumEdit::setMaxValue(const platform::Decimal& value)
{
    m_max = value;
    platform::Decimal v;
    if (currentValue(v) && v > value && value > m_min) setEValue(value);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    // Keys that type nothing (caret movement, Enter, Tab) and shortcuts are
    // the edit's own.
    if (typed.isEmpty() || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab
        || e->key() == Qt::Key_Escape || (e->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QChar c = typed.at(0);
    // Backspace can carry a control character as its text, so it gets past the empty-text test and
    // is let through by its key code.
    if (e->key() == Qt::Key_Backspace || (c.isDigit() && c.unicode() < 128)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (c == u',' || c == u'.') {
        if (m_allowDec && !text().contains(DecimalSeparator)) insert(QString(DecimalSeparator));
        e->accept();
        return;
    }
    if (c == u'-') {
        platform::Decimal v;
        if (m_allowNeg && currentValue(v)) {
            // setEValue replaces the text and sends the caret to the end, so the position is taken
            // first: "12" with the caret at 1 becomes "-12" with the caret at 2.
            const int caret = cursorPosition();
            setEValue(-v);
            // The caret keeps its place among the digits: one place to the
            // right for the new sign, one to the left when it went away.
            const int moved = (-v) > platform::Decimal(0) ? caret - 1 : caret + 1;
            setCursorPosition(std::clamp(moved, 0, int(text().size())));
        }
        e->accept();
        return;
    }
    e->accept(); // anything else is dropped
}
