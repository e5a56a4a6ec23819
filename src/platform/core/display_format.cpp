/*
 * Turns numbers, dates, times and QVariants into text by format strings. A number format is split
 * into sections, the chosen section is scanned into a NumberLayout, the value is rounded to that
 * layout's decimals, and a second walk over the same section weaves the digits in. Dates and times
 * take one walk over runs of equal letters, which may step once into the formats held by
 * FormatSettings. formatValue() picks the road by the type of the QVariant, while the functions
 * taking raw characters bypass Decimal and must give the same text as the long road. No state is
 * kept between calls beyond the default settings and the name tables.
 */
#include "platform/core/display_format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

// The object is built on the first call from the struct's own default values and lives until the
// program ends, so callers may hold on to the reference.
const FormatSettings& FormatSettings::hungarian()
{
    static const FormatSettings settings;
    return settings;
}

namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }
bool isPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// The sections of a number format, split at ';' outside quotes.
std::vector<QString> numberSections(const QString& format)
{
    // Starting with one empty section means sections[0] exists even for a format without ';'.
    std::vector<QString> out(1);
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out.emplace_back();
            continue;
        }
        // The quotes themselves stay in the section, because scanNumberSection() and
        // applyNumberSection() each track them again. An unclosed quote takes the rest of the
        // format with it, any ';' included.
        out.back().append(c);
    }
    return out;
}

// What a number section asks for.
struct NumberLayout {
    int placeholders = 0;     // every 0 and #
    int integerPlaces = 0;    // placeholders before the decimal point
    int forcedInteger = 0;    // integer places (counted from the point) that show 0 when empty
    int forcedDecimals = 0;   // decimals always shown
    bool grouped = false;
    std::vector<bool> skip;   // characters not copied (blanks standing for digit groups)
};

// Measures a section before a digit is written, since rounding and the handling of surplus digits
// depend on the total of placeholders. "###,###,##0.00##" gives 13 placeholders, 9 integer places,
// 1 forced integer place, 2 forced decimals and grouping.
NumberLayout scanNumberSection(const QString& s)
{
    NumberLayout l;
    l.skip.assign(size_t(s.size()), false);
    int decimalIndex = -1;
    // INT_MAX stands for "no 0 seen", so a section made only of # fails the comparison below and
    // forces no integer digit.
    int firstZero = INT_MAX;
    int lastZero = 0;
    std::vector<int> pendingBlanks; // blanks after an integer placeholder
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (isQuote(c)) {
            quote = c;
            pendingBlanks.clear();
        } else if (isPlaceholder(c)) {
            if (c == QLatin1Char('0')) {
                firstZero = std::min(firstZero, l.placeholders);
                // Counted one past the placeholder, so that subtracting the decimal index gives a
                // number of decimals directly.
                lastZero = l.placeholders + 1;
            }
            ++l.placeholders;
            // Blanks turn into digit groups only once another integer placeholder follows them. In
            // "### ### ##0" both blanks are skipped, while in "#0 %" the '%' clears the pending
            // blank and it is copied as text.
            if (decimalIndex < 0 && !pendingBlanks.empty()) {
                l.grouped = true;
                for (int b : pendingBlanks) l.skip[size_t(b)] = true;
            }
            pendingBlanks.clear();
        } else if (c == QLatin1Char(' ') && decimalIndex < 0 && l.placeholders > 0) {
            pendingBlanks.push_back(i);
        } else {
            pendingBlanks.clear();
            // Only the first point fixes the split between integer places and decimals. A comma
            // asks for grouping wherever it stands, even after the point.
            if (c == QLatin1Char('.') && decimalIndex < 0) decimalIndex = l.placeholders;
            else if (c == QLatin1Char(',')) l.grouped = true;
        }
    }
    if (decimalIndex < 0) decimalIndex = l.placeholders;
    l.integerPlaces = decimalIndex;
    // Every place from the first 0 up to the point is forced, whatever stands between: "#0##" has
    // its first 0 at index 1 of 4, so 3 places show a 0 when the value has no digit there.
    l.forcedInteger = firstZero < decimalIndex ? decimalIndex - firstZero : 0;
    l.forcedDecimals = std::max(0, lastZero - decimalIndex);
    return l;
}

// Writes the digits into the section. The layout must come from this very section, as `skip` is
// indexed by its characters, and fracDigits needs a digit for each decimal that will be shown.
// intDigits is empty for a zero integer part.
QString applyNumberSection(const QString& s, const NumberLayout& l, const QString& intDigits,
                           const QString& fracDigits, bool minus, const FormatSettings& fs)
{
    int shownDecimals = l.forcedDecimals;
    // Walks back over trailing zeros but stops at the forced decimals. With "0.00##" the fraction
    // "5000" shows 2 decimals and "5040" shows 3.
    for (int d = int(fracDigits.size()); d > shownDecimals; --d)
        if (fracDigits[d - 1] != QLatin1Char('0')) {
            shownDecimals = d;
            break;
        }
    const int len = int(intDigits.size());

    QString out;
    if (minus) out.append(QLatin1Char('-'));
    // Writes the digit of integer place p (1 = units), if it shows.
    auto putInteger = [&](int p) {
        QChar ch;
        if (p <= len) ch = intDigits[len - p];
        else if (p <= l.forcedInteger) ch = QLatin1Char('0');
        else return;
        out.append(ch);
        // The separator follows places 4, 7, 10 and so on, and only after a digit was really
        // written, because the return above leaves first. A short number therefore gets no leading
        // separator.
        if (l.grouped && p > 1 && (p - 1) % 3 == 0) out.append(fs.thousandSeparator);
    };
    // Writes the digits that lie left of place fromPlace; with 0 that is the whole integer part.
    auto putExcess = [&](int fromPlace) {
        for (int p = len; p > fromPlace; --p) putInteger(p);
    };

    int placeholder = 0;
    bool pointSeen = false;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out.append(c);
            continue;
        }
        if (isQuote(c)) {
            quote = c;
        } else if (isPlaceholder(c)) {
            if (placeholder < l.integerPlaces) {
                const int p = l.integerPlaces - placeholder;
                // For 12345 under "##0" the first placeholder is place 3, so the digits of places
                // 5 and 4 go out here before its own.
                if (placeholder == 0) putExcess(p); // more digits than placeholders: all at the first
                putInteger(p);
            } else {
                const int d = placeholder - l.integerPlaces + 1;
                if (d <= shownDecimals) out.append(fracDigits[d - 1]);
            }
            ++placeholder;
        } else if (c == QLatin1Char('.')) {
            if (pointSeen) continue;
            pointSeen = true;
            // A section such as ".00" has no integer placeholder to carry the integer digits, so
            // they are written just before the point.
            if (l.integerPlaces == 0) putExcess(0);
            // With no decimal to show the separator is dropped too: 5 under "0.##" reads "5".
            if (shownDecimals > 0) out.append(fs.decimalSeparator);
        } else if (c == QLatin1Char(',') || l.skip[size_t(i)]) {
            continue;
        } else {
            out.append(c);
        }
    }
    // A section of plain text has no spot for digits, so they follow the text. For a zero value
    // there are none, which lets a zero section consist of words alone.
    if (l.placeholders == 0 && !pointSeen) putExcess(0);
    return out;
}

// The name tables are UTF-8 and indexed from 0, while QDate counts months and weekdays from 1,
// hence the "- 1" where they are read.
const char* const kMonthsShort[] = {"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.",
                                    "júl.", "aug.", "szept.", "okt.", "nov.", "dec."};
const char* const kMonthsLong[] = {"január", "február", "március", "április", "május", "június",
                                   "július", "augusztus", "szeptember", "október", "november", "december"};
// Monday first, as QDate::dayOfWeek counts.
const char* const kDaysShort[] = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};
const char* const kDaysLong[] = {"hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat", "vasárnap"};

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Appends `v` with at least two digits, as twoDigits() writes it; the usual
// day, month, hour and minute without a text of its own.
void appendTwoDigits(QString& out, int v)
{
    // Two digits can't hold such a value, for instance the negative remainder of a year before 1,
    // so the general conversion writes it.
    if (v < 0 || v > 99) {
        out.append(twoDigits(v));
        return;
    }
    out.append(QChar(u'0' + v / 10));
    out.append(QChar(u'0' + v % 10));
}

// Walks the format run by run and appends to `out`. The date must be valid, because month and
// weekday index the name tables. `depth` is 0 for the caller's format and 1 inside a format taken
// from the settings, where "ddddd", "t" and "c" write nothing; otherwise a settings format
// containing such a code would recurse without end.
void appendDateTime(QString& out, const QString& format, const QDate& date, const QTime& time,
                    const FormatSettings& fs, int depth)
{
    // Tells whether the last code was an hour, which makes the next m a minute: in "hh:mm" the m
    // run is minutes, in "yyyy.mm" it is the month.
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (isQuote(c)) {
            const int end = format.indexOf(c, i + 1);
            // Without a closing quote the rest of the format is literal, and the index then moves
            // past the end and stops the loop.
            const int stop = end < 0 ? int(format.size()) : end;
            out.append(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // Runs are matched without regard to case, so "YYYY.MM.DD" works like "yyyy.mm.dd".
        const QChar lc = c.toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == lc) ++n;
        const char k = lc.isLetter() ? char(lc.unicode()) : 0;
        switch (k) {
        case 'y':
            // One or two y give the last two digits of the year; three or more give the full year,
            // padded to four.
            if (n <= 2) appendTwoDigits(out, date.year() % 100);
            else out.append(QString::number(date.year()).rightJustified(4, QLatin1Char('0')));
            break;
        case 'm':
            if (afterHour) {
                if (n == 1) out.append(QString::number(time.minute()));
                else appendTwoDigits(out, time.minute());
            } else if (n == 1) {
                out.append(QString::number(date.month()));
            } else if (n == 2) {
                appendTwoDigits(out, date.month());
            } else {
                out.append(QString::fromUtf8((n == 3 ? kMonthsShort : kMonthsLong)[date.month() - 1]));
            }
            break;
        case 'd':
            if (n == 1) out.append(QString::number(date.day()));
            else if (n == 2) appendTwoDigits(out, date.day());
            else if (n <= 4) out.append(QString::fromUtf8((n == 3 ? kDaysShort : kDaysLong)[date.dayOfWeek() - 1]));
            else if (depth == 0) appendDateTime(out, fs.shortDateFormat, date, time, fs, depth + 1);
            break;
        case 'h':
            if (n == 1) out.append(QString::number(time.hour()));
            else appendTwoDigits(out, time.hour());
            break;
        case 'n':
            if (n == 1) out.append(QString::number(time.minute()));
            else appendTwoDigits(out, time.minute());
            break;
        case 's':
            if (n == 1) out.append(QString::number(time.second()));
            else appendTwoDigits(out, time.second());
            break;
        case 'z':
            // Below three letters the milliseconds are a plain number, so 7 ms reads "7"; from
            // three on it is "007".
            out.append(n < 3 ? QString::number(time.msec()) : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')));
            break;
        case 't':
            if (depth == 0) appendDateTime(out, n == 1 ? fs.shortTimeFormat : fs.longTimeFormat, date, time, fs, depth + 1);
            break;
        case 'c':
            if (depth == 0) {
                appendDateTime(out, fs.shortDateFormat, date, time, fs, depth + 1);
                // At exactly midnight only the date is written, without a trailing blank.
                if (time != QTime(0, 0)) {
                    out.append(QLatin1Char(' '));
                    appendDateTime(out, fs.longTimeFormat, date, time, fs, depth + 1);
                }
            }
            break;
        default:
            for (int j = 0; j < n; ++j) {
                if (c == QLatin1Char('/')) out.append(fs.dateSeparator);
                else if (c == QLatin1Char(':')) out.append(fs.timeSeparator);
                else out.append(c);
            }
            i += n;
            continue; // literals leave the hour mark alone ("hh:mm")
        }
        // Any code other than the hour ends the minute reading, so in "hh:mm mm" the second run is
        // the month again.
        afterHour = k == 'h';
        i += n;
    }
}

} // namespace

// Chooses the section by sign first, then again after rounding, since only the rounded digits tell
// whether the value shows as zero. Each change of section needs a new scan, because a layout fits
// only its own section.
QString formatNumber(const QString& format, const Decimal& value, const FormatSettings& fs)
{
    if (format.isEmpty()) {
        QString s = value.toString();
        s.replace(QLatin1Char('.'), fs.decimalSeparator);
        return s;
    }
    const std::vector<QString> sections = numberSections(format);
    const bool negative = value.isNegative();
    QString section = sections[0];
    bool minus = negative;
    // A negative section carries its own sign: -5 under "0;(0)" becomes "(5)", with no minus
    // added.
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        minus = false;
    }
    NumberLayout layout = scanNumberSection(section);
    const int decimals = layout.placeholders - layout.integerPlaces;
    // Rounding the absolute value makes half-up mean away from zero on both sides: 2.5 and -2.5
    // both give the digit 3 without decimals, and the sign is added later.
    const QString absText = value.abs().toString(decimals, RoundingMode::HalfUp);
    QString digits = absText;
    if (digits.remove(QLatin1Char('.')).count(QLatin1Char('0')) == digits.size()) {
        // Zero after rounding: the zero section when there is one, never "-0".
        minus = false;
        if (sections.size() > 2 && !sections[2].isEmpty()) {
            section = sections[2];
            layout = scanNumberSection(section);
        } else if (negative && section != sections[0]) {
            section = sections[0];
            layout = scanNumberSection(section);
        }
    }
    const int shownDecimals = layout.placeholders - layout.integerPlaces;
    // The digits made above serve again unless another section took over
    // with another number of decimals.
    const QString text = shownDecimals == decimals ? absText : value.abs().toString(shownDecimals, RoundingMode::HalfUp);
    const int dot = text.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? text : text.left(dot);
    const QString fracDigits = dot < 0 ? QString() : text.mid(dot + 1);
    // Clearing a lone 0 leaves the choice to the layout: 0.5 shows as ",5" under "#.##" and as
    // "0,5" under "0.##".
    if (intDigits == QLatin1String("0")) intDigits.clear();
    return applyNumberSection(section, layout, intDigits, fracDigits, minus, fs);
}

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs)
{
    if (!value.isValid()) return {};
    QString out;
    // "c" drops the time at midnight. formatValue() avoids that by passing a full date and time
    // format of its own.
    appendDateTime(out, format.isEmpty() ? QStringLiteral("c") : format, value.date(), value.time(), fs, 0);
    return out;
}

QString formatDate(const QString& format, const QDate& value, const FormatSettings& fs)
{
    if (!value.isValid()) return {};
    QString out;
    appendDateTime(out, format.isEmpty() ? fs.shortDateFormat : format, value, QTime(0, 0), fs, 0);
    return out;
}

QString formatTime(const QString& format, const QTime& value, const FormatSettings& fs)
{
    if (!value.isValid()) return {};
    QString out;
    // Date codes in a time format still need a valid date to index the name tables, so a fixed one
    // is passed.
    appendDateTime(out, format.isEmpty() ? fs.longTimeFormat : format, QDate(1899, 12, 30), value, fs, 0);
    return out;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the two digits at `s`, or -1.
int twoDigitsAt(const char* s)
{
    // Nothing here checks the length; callers must know that both characters exist.
    return isDigit(s[0]) && isDigit(s[1]) ? (s[0] - '0') * 10 + (s[1] - '0') : -1;
}

} // namespace

// Works in two passes: the first only validates and measures, so every refusal leaves `out` as it
// was, and the second writes into space reserved once.
bool appendNumberText(const char* s, int len, QString& out, QChar decimalSeparator)
{
    // The forms Decimal::parse reads by its short road (at most 18
    // significant digits and 18 decimals), whose value then writes its
    // digits as they stand without the leading zeros of the integer part
    // and the trailing zeros of the fraction.
    int i = 0;
    const bool negative = len > 0 && s[0] == '-';
    if (negative) ++i;
    const int intStart = i;
    while (i < len && isDigit(s[i])) ++i;
    const int intEnd = i;
    // At least one digit must stand before the point, so ".5" is refused, as are "+5" and, further
    // down, "5." and "1e5".
    if (intEnd == intStart) return false;
    int fracStart = i, fracEnd = i;
    if (i < len && s[i] == '.') {
        fracStart = ++i;
        while (i < len && isDigit(s[i])) ++i;
        fracEnd = i;
        if (fracEnd == fracStart) return false;
    }
    if (i != len || fracEnd - fracStart > 18) return false;
    int intFirst = intStart; // first digit of the integer part that is not a leading zero
    while (intFirst < intEnd && s[intFirst] == '0') ++intFirst;
    // Zeros before the first non-zero digit don't count. "0.0012" starts with 4 fraction digits
    // and loses 2 in the loop below, leaving 2 significant ones.
    int significant = intEnd - intFirst + (fracEnd - fracStart);
    if (intFirst == intEnd)
        for (int k = fracStart; k < fracEnd && s[k] == '0'; ++k) --significant;
    if (significant > 18) return false;
    int fracLast = fracEnd; // past the last digit of the fraction that is not a trailing zero
    while (fracLast > fracStart && s[fracLast - 1] == '0') --fracLast;
    if (intFirst == intEnd && fracLast == fracStart) {
        out += QLatin1Char('0'); // zero, "-0.00" as well
        return true;
    }
    const int whole = intEnd - intFirst;
    const int frac = fracLast - fracStart;
    const qsizetype at = out.size();
    // Exact final size: "-1234.5000" needs 1 for the sign, 4 for the integer digits and 2 for the
    // separator and the 5, so 7 characters. The pointer is taken afterwards, since resizing may
    // move the buffer.
    out.resize(at + (negative ? 1 : 0) + (whole > 0 ? whole : 1) + (frac > 0 ? frac + 1 : 0));
    QChar* o = out.data() + at;
    if (negative) *o++ = QLatin1Char('-');
    if (whole == 0) *o++ = QLatin1Char('0');
    for (int k = intFirst; k < intEnd; ++k) *o++ = QLatin1Char(s[k]);
    if (frac > 0) {
        *o++ = decimalSeparator;
        for (int k = fracStart; k < fracLast; ++k) *o++ = QLatin1Char(s[k]);
    }
    return true;
}

bool formatNumberText(const char* s, int len, QString& out, const FormatSettings& fs)
{
    // The helper appends, whereas this function replaces, so a local string keeps `out` unchanged
    // on failure.
    QString text;
    if (!appendNumberText(s, len, text, fs.decimalSeparator)) return false;
    out = std::move(text);
    return true;
}

bool formatDateText(const char* s, int len, QString& out, const FormatSettings& fs)
{
    if (len != 10 || s[4] != '-' || s[7] != '-') return false;
    // The year is read as two pairs, 20 and 24 making 2024. QDate::isValid() then refuses days
    // such as 2023-02-29.
    const int century = twoDigitsAt(s), year = twoDigitsAt(s + 2), month = twoDigitsAt(s + 5), day = twoDigitsAt(s + 8);
    if (century < 0 || year < 0 || month < 0 || day < 0 || !QDate::isValid(century * 100 + year, month, day)) return false;
    // The direct copy below holds only for this one format; any other goes through formatDate().
    if (fs.shortDateFormat != QLatin1String("yyyy.mm.dd.")) {
        out = formatDate(QString(), QDate(century * 100 + year, month, day), fs);
        return true;
    }
    // The digits as they stand, each part closed by a point.
    out.resize(11);
    QChar* o = out.data();
    for (int k = 0; k < 10; ++k) *o++ = k == 4 || k == 7 ? QLatin1Char('.') : QLatin1Char(s[k]);
    *o = QLatin1Char('.');
    return true;
}

bool formatTimeText(const char* s, int len, QString& out, const FormatSettings& fs)
{
    if (len < 8 || s[2] != ':' || s[5] != ':') return false;
    const int hour = twoDigitsAt(s), minute = twoDigitsAt(s + 3), second = twoDigitsAt(s + 6);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    int ms = 0;
    if (len > 8) {
        // A fraction of a second: its first three digits are the milliseconds.
        if (s[8] != '.' || len == 9) return false;
        // Digits past the third are checked but dropped, so the fraction is cut and not rounded.
        for (int k = 9; k < len; ++k) {
            if (!isDigit(s[k])) return false;
            if (k < 12) ms = ms * 10 + (s[k] - '0');
        }
        // Fills a short fraction up to milliseconds: ".5" gives 5, then 50, then 500.
        for (int k = len; k < 12; ++k) ms *= 10;
    }
    if (fs.longTimeFormat != QLatin1String("hh:nn:ss")) {
        out = formatTime(QString(), QTime(hour, minute, second, ms), fs);
        return true;
    }
    out.resize(8);
    QChar* o = out.data();
    // ':' is a format code, so the separator comes from the settings, unlike the literal points of
    // the date.
    for (int k = 0; k < 8; ++k) *o++ = k == 2 || k == 5 ? fs.timeSeparator : QLatin1Char(s[k]);
    return true;
}

std::optional<Decimal> decimalFromDouble(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    char buf[64];
    // std::to_chars writes the shortest text that reads back as the same double and ignores the
    // locale; 64 characters are ample for it. nullopt is also returned if Decimal::parse() takes
    // no value from that text.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc()) return std::nullopt;
    return Decimal::parse(std::string_view(buf, size_t(res.ptr - buf)));
}

QString formatValue(const QVariant& value, const QString& format, const FormatSettings& fs)
{
    if (!value.isValid() || value.isNull()) return {};
    // Tested ahead of the switch because the id of a type registered at run time can't be a case
    // label.
    if (value.userType() == qMetaTypeId<Decimal>()) return formatNumber(format, value.value<Decimal>(), fs);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Without a format a whole number reads as its digits.
        if (format.isEmpty()) return QString::number(value.toLongLong());
        return formatNumber(format, Decimal(value.toLongLong()), fs);
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned 64-bit values can exceed the range of qlonglong, so they reach Decimal through
        // their digits.
        if (const auto d = Decimal::parse(QString::number(value.toULongLong()))) return formatNumber(format, *d, fs);
        return {};
    case QMetaType::Double:
    case QMetaType::Float:
        if (const auto d = decimalFromDouble(value.toDouble())) return formatNumber(format, *d, fs);
        return {};
    case QMetaType::QDate:
        return formatDate(format, value.toDate(), fs);
    case QMetaType::QDateTime:
        // The time is part of this default even at midnight, unlike the "c" format used by
        // formatDateTime().
        return formatDateTime(format.isEmpty() ? fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat : format,
                              value.toDateTime(), fs);
    case QMetaType::QTime:
        return formatTime(format, value.toTime(), fs);
    case QMetaType::Bool: {
        // The first ';' splits the texts, so "igen;nem" gives "igen" for true and "nem" for false.
        // A format without ';' is ignored.
        const int semi = format.indexOf(QLatin1Char(';'));
        if (semi < 0) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return value.toBool() ? format.left(semi) : format.mid(semi + 1);
    }
    default:
        return value.toString();
    }
}

} // namespace platform
