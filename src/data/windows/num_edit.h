#pragma once

#include <stdexcept>

#include <QtWidgets/QLineEdit>

#include "platform/decimal/decimal.h"

// The text of a numeric edit is not a number.
class EConvertError : public std::invalid_argument {
public:
    explicit EConvertError(const QString& text);
};

// A plain edit for numbers. Only digits, the decimal comma (typed as "," or
// ".", once, when AllowDec) and the sign change ("-" negates the value
// wherever the caret is, when AllowNeg) can be typed; the bounds apply when
// they are set, not while the user types. A new control shows "0".
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The text as a number (decimal comma). Throws EConvertError when the
    // text is not one (an empty text included).
    platform::Decimal eValue() const;
    // Shows the value in its shortest form, or rounded to a whole number
    // (halves to the even neighbour) when AllowDec is off.
    void setEValue(const platform::Decimal& value);
    // The whole number the text starts with (its sign kept): "12,5" gives
    // 12, "-12,5" gives -12, an empty or non-numeric text 0. Never throws.
    int iValue() const;
    void setIValue(int value);

    bool AllowDec() const { return m_allowDec; }
    void setAllowDec(bool on) { m_allowDec = on; }
    bool AllowNeg() const { return m_allowNeg; }
    void setAllowNeg(bool on) { m_allowNeg = on; }
    const platform::Decimal& MinValue() const { return m_min; }
    const platform::Decimal& MaxValue() const { return m_max; }
    // Stores the bound; a current value beyond it becomes the bound when
    // the bound lies inside the other one.
    void setMinValue(const platform::Decimal& value);
    void setMaxValue(const platform::Decimal& value);

    static constexpr QChar DecimalSeparator = QLatin1Char(',');

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool currentValue(platform::Decimal& value) const;
    bool m_allowDec = true;
    bool m_allowNeg = true;
    platform::Decimal m_min;
    platform::Decimal m_max;
};
