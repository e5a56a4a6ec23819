/*
 * Parses an edit mask into a row of slots and moves text between its typed, stored and displayed
 * forms. The constructor does the parsing once; afterwards the const methods only read the slots.
 * apply() and editText() both go through fill(), which lays the text into cells running parallel
 * to the slots, a null QChar marking an empty one. apply() then enforces the required slots and
 * builds the value, editText() writes the full picture with blanks, and inputMask() translates the
 * slots into Qt's own mask language.
 */
#include "platform/core/edit_mask.h"

namespace platform {

EditMask::EditMask(const QString& mask, const FormatSettings& fs)
    : m_mask(mask)
{
    // The last two unescaped ';' separate the save flag and the blank.
    std::vector<int> separators;
    // An escaped character is stepped over, so "\;" does not count as a separator.
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == QLatin1Char('\\')) ++i;
        else if (mask[i] == QLatin1Char(';')) separators.push_back(i);
    }
    int end = int(mask.size());
    if (separators.size() >= 2) {
        // Counting from the end leaves earlier ';' in the mask body as literals. For "000;0;_" the
        // body is "000", literals are not saved and the blank is '_'.
        const int s1 = separators[separators.size() - 2], s2 = separators.back();
        end = s1;
        const QString save = mask.mid(s1 + 1, s2 - s1 - 1);
        m_saveLiterals = !save.startsWith(QLatin1Char('0'));
        // With nothing after the last ';' the default blank stays.
        if (s2 + 1 < mask.size()) m_blank = mask[s2 + 1];
    } else if (separators.size() == 1) {
        end = separators[0];
        m_saveLiterals = !mask.mid(end + 1).startsWith(QLatin1Char('0'));
    }

    // The case mode runs on from slot to slot until the next mark changes it, so each slot keeps a
    // copy of the mode in force at its place.
    Case letterCase = Case::Keep;
    for (int i = 0; i < end; ++i) {
        const QChar c = mask[i];
        Slot slot;
        slot.letterCase = letterCase;
        switch (c.unicode()) {
        // The marks use `continue`, which goes on to the next mask character without adding a
        // slot. '!' holds for the whole mask wherever it stands.
        case '!': m_rightAlign = true; continue;
        case '>':
            if (i + 1 < end && mask[i + 1] == QLatin1Char('<')) {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = Case::Upper;
            }
            continue;
        case '<': letterCase = Case::Lower; continue;
        case '\\':
            if (i + 1 >= end) continue;
            slot.literal = mask[++i];
            break;
        case 'L': slot.kind = Kind::Letter; slot.required = true; break;
        case 'l': slot.kind = Kind::Letter; break;
        case 'A': slot.kind = Kind::AlphaNum; slot.required = true; break;
        case 'a': slot.kind = Kind::AlphaNum; break;
        case 'C': slot.kind = Kind::Any; slot.required = true; break;
        case 'c': slot.kind = Kind::Any; break;
        case '0': slot.kind = Kind::Digit; slot.required = true; break;
        case '9': slot.kind = Kind::Digit; break;
        case '#': slot.kind = Kind::DigitOrSign; break;
        case '_': slot.literal = QLatin1Char(' '); break;
        // Separators are resolved here once, so later changes to the settings do not reach an
        // existing mask.
        case '/': slot.literal = fs.dateSeparator; break;
        case ':': slot.literal = fs.timeSeparator; break;
        default: slot.literal = c; break;
        }
        m_slots.push_back(slot);
    }
}

bool EditMask::fits(const Slot& slot, QChar c) const
{
    // Digits are ASCII only, while isLetter() takes any Unicode letter, accented ones included.
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (slot.kind) {
    case Kind::Letter: return c.isLetter();
    case Kind::AlphaNum: return c.isLetter() || digit;
    case Kind::Any: return !c.isSpace();
    case Kind::Digit: return digit;
    case Kind::DigitOrSign: return digit || c == QLatin1Char('+') || c == QLatin1Char('-');
    case Kind::Literal: return c == slot.literal;
    }
    return false;
}

QChar EditMask::cased(const Slot& slot, QChar c) const
{
    // QChar converts one character to one character, so a cell still holds exactly one afterwards.
    if (slot.letterCase == Case::Upper) return c.toUpper();
    if (slot.letterCase == Case::Lower) return c.toLower();
    return c;
}

// Fills the slots from `first` up to but not including `last`, a range without literals because
// fill() cuts at them. On failure errorPosition is a slot index and the cells may be partly
// written.
bool EditMask::fillSegment(size_t first, size_t last, const QString& chunk, std::vector<QChar>& cells,
                           int& errorPosition) const
{
    const size_t count = last - first;
    auto isEmptyMark = [this](QChar c) { return c == m_blank || c == QLatin1Char(' '); };
    // Equal length is read as a picture of the segment: "1 2" over three slots leaves the middle
    // one empty instead of closing the gap.
    if (size_t(chunk.size()) == count) {
        // One character per position, blanks marking the empty ones.
        for (size_t k = 0; k < count; ++k) {
            const QChar c = chunk[qsizetype(k)];
            if (isEmptyMark(c)) continue;
            if (!fits(m_slots[first + k], c)) {
                errorPosition = int(first + k);
                return false;
            }
            cells[first + k] = cased(m_slots[first + k], c);
        }
        return true;
    }
    QString chars;
    for (QChar c : chunk)
        if (!isEmptyMark(c)) chars.append(c);
    if (size_t(chars.size()) > count) {
        // Too many characters are reported at the slot just after the segment, which may be one
        // past the last slot.
        errorPosition = int(last);
        return false;
    }
    // For "12" in three slots the text starts at the first slot, or at the second when the mask
    // aligns right.
    const size_t start = m_rightAlign ? first + count - size_t(chars.size()) : first;
    for (qsizetype k = 0; k < chars.size(); ++k) {
        const size_t at = start + size_t(k);
        if (!fits(m_slots[at], chars[k])) {
            errorPosition = int(at);
            return false;
        }
        cells[at] = cased(m_slots[at], chars[k]);
    }
    return true;
}

bool EditMask::fill(const QString& typed, std::vector<QChar>& cells, int& errorPosition) const
{
    cells.assign(m_slots.size(), QChar());
    // With the literals in the text, each run of positions between them
    // takes the text between them.
    std::vector<std::pair<size_t, int>> literalAt; // slot, index in typed
    // Moves forward only, so the literals must occur in the text in mask order.
    int from = 0;
    bool literalsFound = true;
    for (size_t s = 0; s < m_slots.size() && literalsFound; ++s) {
        if (m_slots[s].kind != Kind::Literal) continue;
        const int at = typed.indexOf(m_slots[s].literal, from);
        if (at < 0) literalsFound = false;
        else {
            literalAt.emplace_back(s, at);
            from = at + 1;
        }
    }
    // Under "99.99" the text "5.7" is cut at the point, putting 5 in slot 0 and 7 in slot 3, or in
    // slots 1 and 4 with right alignment. Cutting at literals lets a short part stay in its own
    // segment.
    if (literalsFound && !literalAt.empty()) {
        size_t firstSlot = 0;
        int textFrom = 0;
        for (const auto& [slot, at] : literalAt) {
            if (!fillSegment(firstSlot, slot, typed.mid(textFrom, at - textFrom), cells, errorPosition)) return false;
            firstSlot = slot + 1;
            textFrom = at + 1;
        }
        return fillSegment(firstSlot, m_slots.size(), typed.mid(textFrom), cells, errorPosition);
    }
    if (literalAt.empty() && literalsFound) return fillSegment(0, m_slots.size(), typed, cells, errorPosition);

    // Without (all) the literals: position by position.
    qsizetype j = 0;
    // This road takes values stored without literals: "20240305" under "0000.00.00" steps over
    // both points. A literal that does stand at its place is consumed with its slot.
    for (size_t s = 0; s < m_slots.size(); ++s) {
        const Slot& slot = m_slots[s];
        if (slot.kind == Kind::Literal) {
            if (j < typed.size() && typed[j] == slot.literal) ++j;
            continue;
        }
        if (j >= typed.size()) break;
        const QChar c = typed[j++];
        // A blank uses up its slot and leaves it empty, so the characters after it keep their
        // places.
        if (c == m_blank || c == QLatin1Char(' ')) continue;
        if (!fits(slot, c)) {
            errorPosition = int(s);
            return false;
        }
        cells[s] = cased(slot, c);
    }
    // Blanks left over at the end are harmless, but any other surplus character is refused, with
    // the slot count as position.
    for (; j < typed.size(); ++j)
        if (typed[j] != m_blank && typed[j] != QLatin1Char(' ')) {
            errorPosition = int(m_slots.size());
            return false;
        }
    return true;
}

EditMask::Result EditMask::apply(const QString& typed) const
{
    Result r;
    if (isEmpty()) {
        r.ok = true;
        r.value = typed;
        return r;
    }
    std::vector<QChar> cells;
    if (!fill(typed, cells, r.errorPosition)) return r;
    bool anything = false;
    for (size_t s = 0; s < m_slots.size(); ++s)
        anything = anything || (m_slots[s].kind != Kind::Literal && !cells[s].isNull());
    // This test comes before the required slots are checked, so a field can be left or made empty
    // even under a mask like "0000".
    if (!anything) {
        // Nothing typed: an empty value, whatever the mask requires.
        r.ok = true;
        return r;
    }
    for (size_t s = 0; s < m_slots.size(); ++s) {
        const Slot& slot = m_slots[s];
        if (slot.kind == Kind::Literal) {
            // Empty optional slots add nothing to the value, so it can be shorter than the mask.
            if (m_saveLiterals) r.value.append(slot.literal);
        } else if (!cells[s].isNull()) {
            r.value.append(cells[s]);
        } else if (slot.required) {
            r.errorPosition = int(s);
            // The value collected so far is dropped, so a failed result carries no partial text.
            r.value.clear();
            return r;
        }
    }
    r.ok = true;
    return r;
}

QString EditMask::editText(const QString& value) const
{
    if (isEmpty()) return value;
    std::vector<QChar> cells;
    int error = -1;
    // A value that does not fit the mask is shown unchanged, so the user sees what is stored.
    if (!fill(value, cells, error)) return value;
    QString out;
    for (size_t s = 0; s < m_slots.size(); ++s) {
        // Each slot gives one character, so positions in this text match slot indexes.
        if (m_slots[s].kind == Kind::Literal) out.append(m_slots[s].literal);
        else out.append(cells[s].isNull() ? m_blank : cells[s]);
    }
    return out;
}

QString EditMask::inputMask() const
{
    if (isEmpty()) return {};
    // Characters with a meaning in Qt's mask language; as literals they need a backslash.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
    QString out;
    Case current = Case::Keep;
    for (const Slot& slot : m_slots) {
        // A case mark is written only where the mode changes; '!' switches case conversion off in
        // Qt's masks.
        if (slot.letterCase != current) {
            out.append(slot.letterCase == Case::Upper ? QLatin1Char('>')
                       : slot.letterCase == Case::Lower ? QLatin1Char('<') : QLatin1Char('!'));
            current = slot.letterCase;
        }
        switch (slot.kind) {
        case Kind::Literal:
            if (special.contains(slot.literal)) out.append(QLatin1Char('\\'));
            out.append(slot.literal);
            break;
        case Kind::Letter: out.append(slot.required ? QLatin1Char('A') : QLatin1Char('a')); break;
        case Kind::AlphaNum: out.append(slot.required ? QLatin1Char('N') : QLatin1Char('n')); break;
        case Kind::Any: out.append(slot.required ? QLatin1Char('X') : QLatin1Char('x')); break;
        // The two digit marks trade places: Qt requires a digit for '9' and permits one for '0',
        // the reverse of the masks parsed here.
        case Kind::Digit: out.append(slot.required ? QLatin1Char('9') : QLatin1Char('0')); break;
        case Kind::DigitOrSign: out.append(QLatin1Char('#')); break;
        }
    }
    out.append(QLatin1Char(';')).append(m_blank);
    return out;
}

} // namespace platform
