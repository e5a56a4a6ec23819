#pragma once

#include <vector>

#include <QtCore/QString>

#include "platform/core/format_settings.h"

namespace platform {

// An edit mask as the program's layouts write it: "mask;save;blank", e.g.
// ">L;1;_", "00;2;_", "!90:00;1;_", ">L/99/9/9;1;_".
//
// Mask characters:
//   L l   letter (upper case: required, lower case: optional)
//   A a   letter or digit
//   C c   any character
//   0 9   digit (0 required, 9 optional)
//   #     digit or sign, optional
//   > <   what follows is turned into upper / lower case; "<>" ends that
//   !     optional positions left empty stand at the front (right-aligned)
//   \     the next character is literal
//   _     a literal blank
//   / :   the date and time separators of the settings
//   other characters are literals.
// Second field: "0" keeps the literals out of the stored value, anything
// else (or no field) keeps them in. Third field: the blank character the
// control shows in empty positions (default "_").
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask, const FormatSettings& settings = FormatSettings::hungarian());

    bool isEmpty() const { return m_slots.empty(); }
    const QString& text() const { return m_mask; }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }

    struct Result {
        bool ok = false;
        QString value;          // what goes into the field
        int errorPosition = -1; // first position that is missing or does not fit
    };
    // Reads what the user typed (with or without the literals; blanks and
    // the blank character mark empty positions) into the value to store:
    // case rules applied, literals kept or dropped, empty optional positions
    // left out. Not ok when a required position is empty, a character does
    // not fit its position or there is more text than positions.
    Result apply(const QString& typed) const;

    // What the control shows for a stored value: every position, the blank
    // character where the value has nothing. A value the mask cannot read is
    // returned as is.
    QString editText(const QString& value) const;

    // The same mask for QLineEdit::setInputMask.
    QString inputMask() const;

private:
    enum class Kind { Literal, Letter, AlphaNum, Any, Digit, DigitOrSign };
    enum class Case { Keep, Upper, Lower };
    struct Slot {
        Kind kind = Kind::Literal;
        bool required = false;
        Case letterCase = Case::Keep;
        QChar literal;
    };
    bool fits(const Slot& slot, QChar c) const;
    QChar cased(const Slot& slot, QChar c) const;
    // Positions filled from the text (null QChar: empty); false with the
    // position of the first misfit.
    bool fill(const QString& typed, std::vector<QChar>& cells, int& errorPosition) const;
    bool fillSegment(size_t first, size_t last, const QString& chunk, std::vector<QChar>& cells, int& errorPosition) const;

    QString m_mask;
    std::vector<Slot> m_slots;
    bool m_saveLiterals = true;
    bool m_rightAlign = false;
    QChar m_blank = QLatin1Char('_');
};

} // namespace platform
