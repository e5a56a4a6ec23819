/*
 * Pins down the Hungarian display text of numbers, dates, times and variants: decimal comma, blank
 * between thousands, dates with dots. Numbers run through a table of value, format and expected
 * text, while dates and variants are checked one by one. The last part covers the short road that
 * writes database text directly, and compares it with the result of reading the value first and
 * formatting that. One test switches the process-wide locale and has to set it back, since the
 * other tests share the process.
 */
#include <clocale>
#include <string>

#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include "platform/core/display_format.h"

using platform::Decimal;
using platform::formatDate;
using platform::formatDateTime;
using platform::formatNumber;
using platform::formatTime;
using platform::formatValue;

namespace {

// Goes from text to Decimal without a double in between, so 2.345 is exactly 2.345. The text must
// parse, as the result is dereferenced unchecked.
Decimal dec(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Plain C strings, taken as UTF-8 when the test runs, so a format or an expected text may hold
// accented letters.
struct NumberCase {
    const char* value;
    const char* format;
    const char* expected;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, FormatsDecimalExactly)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatNumber(QString::fromUtf8(c.format), dec(c.value)), QString::fromUtf8(c.expected))
        << c.value << " by \"" << c.format << '"';
}

// A 0 prints a digit in any case, a # only where there is one: 12 by "0.####" style gives "12", by
// "0.00" style "12,00". Halves go away from zero, so 2.345 gives 2,35 and -12.5 % gives -13 %.
// Rounding comes before the choice of section: -0.004 by "0.00;(0.00);'nulla'" rounds to zero and
// takes the third section, not the brackets. An empty second section falls back to the first with
// a minus sign, so -3 by "0;;'nulla'" is -3. Digits beyond the placeholders are kept: 123456789 by
// eight zeros prints all nine.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormat,
    ::testing::Values(
        // quantities and unit prices: up to four decimals, no trailing zeros
        NumberCase{"1234567.891", "###,###,##0.####", "1 234 567,891"},
        NumberCase{"1234567.8915", "###,###,##0.####", "1 234 567,8915"},
        NumberCase{"0.00005", "###,###,##0.####", "0,0001"},  // halves away from zero
        NumberCase{"0.00004", "###,###,##0.####", "0"},
        NumberCase{"12", "###,###,##0.####", "12"},
        NumberCase{"-0.5", "###,###,##0.####", "-0,5"},
        // amounts: two decimals always, four at most
        NumberCase{"-1234.5", "###,###,##0.00##", "-1 234,50"},
        NumberCase{"1234.56789", "###,###,##0.00##", "1 234,5679"},
        NumberCase{"0", "###,###,##0.00##", "0,00"},
        NumberCase{"999.995", "###,###,##0.00", "1 000,00"},
        NumberCase{"2.345", "0.00", "2,35"},
        NumberCase{"2.335", "0.00", "2,34"},
        NumberCase{"-2.345", "0.00", "-2,35"},
        NumberCase{"-0.001", "0.00", "0,00"},  // never "-0,00"
        NumberCase{"1234567890123456789012.25", "###,###,##0.00", "1 234 567 890 123 456 789 012,25"},
        // percentages: '%' is plain text
        NumberCase{"25", "#0 %", "25 %"},
        NumberCase{"0", "#0 %", "0 %"},
        NumberCase{"12.5", "#0 %", "13 %"},
        NumberCase{"-12.5", "#0 %", "-13 %"},
        NumberCase{"27", "###.## %", "27 %"},
        NumberCase{"5", "#,##0.00 %", "5,00 %"},
        // fixed-width codes
        NumberCase{"123", "00000000", "00000123"},
        NumberCase{"123456789", "00000000", "123456789"},
        NumberCase{"-42", "00000000", "-00000042"},
        // blanks between placeholders group the digits
        NumberCase{"1234.5", "### ### ##0.00", "1 234,50"},
        NumberCase{"1234", "### ### ### ##0", "1 234"},
        NumberCase{"-1234567.125", "### ### ### ##0.00", "-1 234 567,13"},
        NumberCase{"7.25", "# ##0.00", "7,25"},
        // literal text and empty positions
        NumberCase{"0", "###,###,###,### Byte", " Byte"},
        NumberCase{"2048", "###,###,###,### KByte", "2 048 KByte"},
        NumberCase{"12", "### nap", "12 nap"},
        NumberCase{"1.5", "###,##0.00 HUF", "1,50 HUF"},
        NumberCase{"0.5", "#.##", ",5"},
        NumberCase{"0", "#.##", ""},
        NumberCase{"5", "\"Összesen: \"0", "Összesen: 5"},
        NumberCase{"1234", "###,###,##0.", "1 234"},
        // sections
        NumberCase{"-5", "0.00;(0.00)", "(5,00)"},
        NumberCase{"5", "0.00;(0.00)", "5,00"},
        NumberCase{"0", "0.00;-0.00;'nulla'", "nulla"},
        NumberCase{"-0.004", "0.00;(0.00);'nulla'", "nulla"},
        NumberCase{"-3", "0;;'nulla'", "-3"},
        // no format: the plain value
        NumberCase{"1234.5", "", "1234,5"},
        NumberCase{"-0.125", "", "-0,125"}));

TEST(NumberFormatLocale, DoesNotFollowTheProcessLocale)
{
    // A copy of the default, taken before it is replaced, so that it can be put back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's default locale and the C library's are separate settings, so both are switched. Where
    // the system does not have this locale, setlocale() changes nothing and only Qt's side is
    // German.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // German would group with dots, 1.234.567,50; the blanks show that the formatter uses its own
    // signs. The comma alone would prove nothing, since both languages use it.
    EXPECT_EQ(formatNumber(QStringLiteral("###,###,##0.00"), dec("1234567.5")), QStringLiteral("1 234 567,50"));
    EXPECT_EQ(formatValue(QVariant(0.1), QStringLiteral("0.00")), QStringLiteral("0,10"));
    EXPECT_EQ(formatValue(QVariant(1.5)), QStringLiteral("1,5"));
    // EXPECT rather than ASSERT above makes sure these two lines are reached even when a
    // comparison fails.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

TEST(DateFormat, Formats)
{
    // Month and day have one digit each, so the padded forms (03, 05) and the short ones (3, 5)
    // can be told apart.
    const QDate d(2024, 3, 5);
    // 45 milliseconds, to show that zzz pads to three digits: 045.
    const QDateTime dt(d, QTime(14, 7, 9, 45));
    EXPECT_EQ(formatDate(QStringLiteral("yyyy.mm.dd"), d), QStringLiteral("2024.03.05"));
    EXPECT_EQ(formatDate(QStringLiteral("yyyy-mm-dd"), d), QStringLiteral("2024-03-05"));
    EXPECT_EQ(formatDate(QStringLiteral("yyyymmdd"), d), QStringLiteral("20240305"));
    // The slash is not literal: it stands for the date separator, which is a dot here. The hyphen
    // two lines up is printed as it is.
    EXPECT_EQ(formatDate(QStringLiteral("yyyy/mm/dd"), d), QStringLiteral("2024.03.05"));
    EXPECT_EQ(formatDate(QStringLiteral("yy.m.d."), d), QStringLiteral("24.3.5."));
    EXPECT_EQ(formatDate(QStringLiteral("yyyy. mmmm d., dddd"), d), QStringLiteral("2024. március 5., kedd"));
    EXPECT_EQ(formatDate(QStringLiteral("mmm ddd"), d), QStringLiteral("márc. K"));
    // Without a format the date closes with a dot, unlike yyyy.mm.dd, which prints just what it
    // names.
    EXPECT_EQ(formatDate(QString(), d), QStringLiteral("2024.03.05."));
    // Quoted text is copied untouched, so its letters are not taken for date parts.
    EXPECT_EQ(formatDate(QStringLiteral("'Kelt: 'yyyy.mm.dd."), d), QStringLiteral("Kelt: 2024.03.05."));
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:mm:ss"), dt), QStringLiteral("14:07:09"));  // mm after hh: minutes
    EXPECT_EQ(formatDateTime(QStringLiteral("hh:nn:ss"), dt), QStringLiteral("14:07:09"));
    EXPECT_EQ(formatDateTime(QStringLiteral("yyyy.mm.dd hh:nn:ss"), dt), QStringLiteral("2024.03.05 14:07:09"));
    EXPECT_EQ(formatDateTime(QStringLiteral("h:n:s.zzz"), dt), QStringLiteral("14:7:9.045"));
    // Five d's give the default short date and t the time without seconds.
    EXPECT_EQ(formatDateTime(QStringLiteral("ddddd t"), dt), QStringLiteral("2024.03.05. 14:07"));
    EXPECT_EQ(formatDateTime(QStringLiteral("c"), dt), QStringLiteral("2024.03.05. 14:07:09"));
    // With "c" the time is left out at exactly midnight, so a date and time without a time part
    // shows as a plain date.
    EXPECT_EQ(formatDateTime(QStringLiteral("c"), QDateTime(d, QTime(0, 0))), QStringLiteral("2024.03.05."));
    EXPECT_EQ(formatTime(QStringLiteral("hh.nn"), QTime(9, 5)), QStringLiteral("09.05"));
    // An invalid date gives empty text whatever the format, with no separators left standing.
    EXPECT_EQ(formatDate(QStringLiteral("yyyy.mm.dd"), QDate()), QString());
}

TEST(ValueFormat, ByType)
{
    // A null variant and, at the end, a NaN both show as nothing, so a cell without a value stays
    // blank.
    EXPECT_EQ(formatValue(QVariant()), QString());
    EXPECT_EQ(formatValue(QVariant::fromValue(dec("1000.5")), QStringLiteral("###,###,##0.00")), QStringLiteral("1 000,50"));
    // Without a format a number is not grouped: 1000,5 here, against 1 000,50 with one.
    EXPECT_EQ(formatValue(QVariant::fromValue(dec("1000.5"))), QStringLiteral("1000,5"));
    EXPECT_EQ(formatValue(QVariant(qlonglong(1234567)), QStringLiteral("###,###,##0")), QStringLiteral("1 234 567"));
    EXPECT_EQ(formatValue(QVariant(qlonglong(42))), QStringLiteral("42"));
    EXPECT_EQ(formatValue(QVariant(QDate(2020, 1, 2))), QStringLiteral("2020.01.02."));
    EXPECT_EQ(formatValue(QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)))), QStringLiteral("2020.01.02. 03:04:05"));
    EXPECT_EQ(formatValue(QVariant(QTime(3, 4, 5))), QStringLiteral("03:04:05"));
    // For a boolean the format is two texts parted by a semicolon, the first for true and the
    // second for false.
    EXPECT_EQ(formatValue(QVariant(true), QStringLiteral("Igen;Nem")), QStringLiteral("Igen"));
    EXPECT_EQ(formatValue(QVariant(false), QStringLiteral("Igen;Nem")), QStringLiteral("Nem"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("Ábel"))), QStringLiteral("Ábel"));
    EXPECT_EQ(formatValue(QVariant(std::nan(""))), QString());
}

// The texts written straight from the database's text: each one as the
// value read from that text shows, and the forms they do not take left to
// the value (false).
struct TextCase {
    char kind; // 'n' number, 'd' date, 't' time
    const char* text;
    // A null pointer is not the same as an empty text: it says that the short road must refuse the
    // input.
    const char* expected; // nullptr: not taken
};

class DisplayFromText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayFromText, ShowsAsTheValueReadFromIt)
{
    const TextCase& c = GetParam();
    const std::string text(c.text);
    // A mark that no formatter would produce. On refusal the output must still hold it, because
    // the caller then goes on to format the value and must not find half a text there.
    QString out = QStringLiteral("untouched");
    const bool taken = c.kind == 'n' ? platform::formatNumberText(text.data(), int(text.size()), out)
                       : c.kind == 'd' ? platform::formatDateText(text.data(), int(text.size()), out)
                                       : platform::formatTimeText(text.data(), int(text.size()), out);
    if (!c.expected) {
        EXPECT_FALSE(taken);
        EXPECT_EQ(out, QStringLiteral("untouched"));
        return;
    }
    // Stops here if the text was refused, since the comparisons below would then only report the
    // mark.
    ASSERT_TRUE(taken);
    EXPECT_EQ(out, QString::fromUtf8(c.expected));
    // The value's road gives the same text.
    if (c.kind == 'n') {
        // Second check, against the general formatter with an empty format. The two roads have to
        // agree, so a change to the default form must be made in both.
        EXPECT_EQ(formatNumber(QString(), dec(c.text)), out);
    } else if (c.kind == 'd') {
        EXPECT_EQ(formatDate(QString(), QDate::fromString(QString::fromLatin1(c.text), QStringLiteral("yyyy-MM-dd"))), out);
    } else {
        // QTime holds milliseconds, so the database's six decimals are cut to three:
        // 14:07:09.999999 becomes 14:07:09.999. Text of more than 8 characters has a fraction and
        // needs the longer pattern.
        const QString t = QString::fromLatin1(c.text).left(12);
        EXPECT_EQ(formatTime(QString(), QTime::fromString(t, t.size() > 8 ? QStringLiteral("hh:mm:ss.z") : QStringLiteral("hh:mm:ss"))),
                  out);
    }
}

// The short road takes numbers of up to 18 digits: 123456789012345678 passes, and one digit more
// is left to the value. Trailing zeros go, and the sign goes with a zero: -0.00 shows as 0. Dates
// are checked against the calendar, so 29 February passes in 2024 and not in 2023. A fraction of a
// second is cut, not rounded: 23:59:59.5 stays 23:59:59, where rounding would run into the next
// day. Anything after the plain form, such as a time zone or BC, is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayFromText,
    ::testing::Values(
        TextCase{'n', "0", "0"}, TextCase{'n', "0.0000", "0"}, TextCase{'n', "-0.00", "0"},
        TextCase{'n', "1234.5000", "1234,5"}, TextCase{'n', "-1234.5000", "-1234,5"}, TextCase{'n', "1200", "1200"},
        TextCase{'n', "1200.00", "1200"}, TextCase{'n', "0.0500", "0,05"}, TextCase{'n', "-0.0001", "-0,0001"},
        TextCase{'n', "007.10", "7,1"}, TextCase{'n', "123456789012345678", "123456789012345678"},
        TextCase{'n', "0.000000000000000001", "0,000000000000000001"},
        TextCase{'n', "12345678901234567.8", "12345678901234567,8"}, TextCase{'n', "1.00000000000000000", "1"},
        // More digits than the short road reads, or not the plain form.
        TextCase{'n', "1234567890123456789", nullptr}, TextCase{'n', "1.0000000000000000000", nullptr},
        TextCase{'n', "1.000000000000000000", nullptr}, TextCase{'n', "NaN", nullptr}, TextCase{'n', "", nullptr},
        TextCase{'n', "-", nullptr}, TextCase{'n', "1.", nullptr}, TextCase{'n', ".5", nullptr},
        TextCase{'n', "+1", nullptr}, TextCase{'n', "1e3", nullptr}, TextCase{'n', " 1", nullptr},
        TextCase{'n', "1.2.3", nullptr},
        TextCase{'d', "2026-11-03", "2026.11.03."}, TextCase{'d', "0099-01-31", "0099.01.31."},
        TextCase{'d', "2024-02-29", "2024.02.29."}, TextCase{'d', "2023-02-29", nullptr},
        TextCase{'d', "2026-13-01", nullptr}, TextCase{'d', "0000-01-01", nullptr},
        TextCase{'d', "2026-1-03", nullptr}, TextCase{'d', "2026-11-03 BC", nullptr}, TextCase{'d', "infinity", nullptr},
        TextCase{'d', "2026/11/03", nullptr},
        TextCase{'t', "00:00:00", "00:00:00"}, TextCase{'t', "14:07:09", "14:07:09"},
        TextCase{'t', "14:07:09.999999", "14:07:09"}, TextCase{'t', "23:59:59.5", "23:59:59"},
        TextCase{'t', "24:00:00", nullptr}, TextCase{'t', "14:60:00", nullptr}, TextCase{'t', "14:07:09.", nullptr},
        TextCase{'t', "14:07:09+01", nullptr}, TextCase{'t', "14:07", nullptr}, TextCase{'t', "1a:07:09", nullptr}));

} // namespace
