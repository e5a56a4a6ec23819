/*
 * Checks the number helpers of IniFunct: rounding, amounts in words, lenient parsing, digit
 * grouping, currency conversion and the split of a sum into banknotes and coins. Amounts are
 * written as text and parsed into Decimal by D, so no binary fraction blurs the halves on which
 * the rounding cases depend. The conversion test supplies its own rate function, which also counts
 * how often it is called.
 */
#include "data/ini_funct_numbers.h"

#include <gtest/gtest.h>

#include "platform/db/db_error.h"

using platform::Decimal;

namespace {

// The parse result is dereferenced at once, so the literal must be a readable number.
Decimal D(const char* s) { return *Decimal::parse(std::string_view(s)); }
QString U(const char* s) { return QString::fromUtf8(s); }

struct RoundCase {
    int code;
    const char* value;
    const char* expected;
};

class RoundDecimals : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundDecimals, RoundsByTheCode)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(IniFunct::RoundDecimals(c.code, D(c.value)).toStdString(), c.expected)
        << "code " << c.code << " value " << c.value;
}

// The results are compared as text, so 1.005 with two decimals has to read 1 and not 1.00. Code
// -50 treats halves differently from the decimal codes: 12.5 / 5 = 2.5 goes to 3 and gives 15,
// where the even neighbour would give 10, and negative values mirror this.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundDecimals,
    ::testing::Values(
        // decimals, halves to the even neighbour
        RoundCase{0, "2.5", "2"}, RoundCase{0, "3.5", "4"}, RoundCase{0, "-2.5", "-2"},
        RoundCase{2, "10.125", "10.12"}, RoundCase{2, "10.135", "10.14"}, RoundCase{1, "0.25", "0.2"},
        RoundCase{4, "1.23456", "1.2346"}, RoundCase{2, "1.005", "1"}, RoundCase{6, "0.1234565", "0.123456"},
        // to five units
        RoundCase{-50, "12.4", "10"}, RoundCase{-50, "12.5", "15"}, RoundCase{-50, "17.49", "15"},
        RoundCase{-50, "17.5", "20"}, RoundCase{-50, "-12.5", "-15"}, RoundCase{-50, "-17.5", "-20"},
        RoundCase{-50, "1231", "1230"}, RoundCase{-50, "1232", "1230"}, RoundCase{-50, "1233", "1235"},
        RoundCase{-50, "1237", "1235"}, RoundCase{-50, "1238", "1240"}, RoundCase{-50, "1240", "1240"},
        RoundCase{-50, "0", "0"},
        // codes that are not rounding codes
        RoundCase{-500, "1233", "0"}, RoundCase{-1, "15", "0"}));

struct WordsCase {
    const char* amount;
    const char* expected;
};

class AmountInWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWords, SpellsTheAmount)
{
    const WordsCase& c = GetParam();
    EXPECT_EQ(IniFunct::AmountInWords(D(c.amount)), U(c.expected)) << c.amount;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AmountInWords,
    ::testing::Values(WordsCase{"0", " "}, WordsCase{"0.5", "  50/100"}, WordsCase{"15", "tizenöt "},
                      WordsCase{"20", "husz "}, WordsCase{"21", "huszonegy "}, WordsCase{"100", "egyszáz "},
                      WordsCase{"1000", "egyezer- "}, WordsCase{"1250", "egyezer-kettőszázötven "},
                      WordsCase{"200000", "kettőszázezer "}, WordsCase{"2000000", "kettőmillió "},
                      WordsCase{"100000000", "egyszázmillió "}, WordsCase{"12.05", "tizenkettő  05/100"},
                      WordsCase{"38768", "harmincnyolcezer-hétszázhatvannyolc "},
                      WordsCase{"-3.5", "mínusz három  50/100"},
                      WordsCase{"999999999.99",
                                "kilencszázkilencvenkilencmillió"
                                "kilencszázkilencvenkilencezer-kilencszázkilencvenkilenc  99/100"},
                      WordsCase{"1000000000", ""}, WordsCase{"-1000000000", ""},
                      // cents that round up carry into the units
                      WordsCase{"0.999", "egy "}, WordsCase{"0.125", "  12/100"}));

TEST(RoundHalfUp, HalvesUpAboveZeroToEvenBelow)
{
    EXPECT_EQ(IniFunct::RoundHalfUp(D("2.5")), 3);
    EXPECT_EQ(IniFunct::RoundHalfUp(D("0.5")), 1);
    EXPECT_EQ(IniFunct::RoundHalfUp(D("2.4999")), 2);
    EXPECT_EQ(IniFunct::RoundHalfUp(D("-2.5")), -2);
    // This case tells the two rules apart: rounding halves up would give -3, the even neighbour is
    // -4. For -2.5 both give -2.
    EXPECT_EQ(IniFunct::RoundHalfUp(D("-3.5")), -4);
    EXPECT_EQ(IniFunct::RoundHalfUp(D("-3.6")), -4);
}

TEST(SafeConversions, UnreadableTextGivesZero)
{
    EXPECT_EQ(IniFunct::StrToIntSafe(QStringLiteral("42")), 42);
    EXPECT_EQ(IniFunct::StrToIntSafe(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(IniFunct::StrToIntSafe(QStringLiteral("4a")), 0);
    EXPECT_EQ(IniFunct::StrToIntSafe(QString()), 0);
    // The text is a proper number but too large for int, and it gives 0 like unreadable text.
    EXPECT_EQ(IniFunct::StrToIntSafe(QStringLiteral("99999999999")), 0);
    // A blank may separate thousands and a comma may be the decimal sign; the next line shows that
    // a point is read as well.
    EXPECT_EQ(IniFunct::StrToFloatSafe(QStringLiteral("1 234,5")), D("1234.5"));
    EXPECT_EQ(IniFunct::StrToFloatSafe(QStringLiteral(" 12.25 ")), D("12.25"));
    EXPECT_EQ(IniFunct::StrToFloatSafe(QStringLiteral("abc")), Decimal(0));
    EXPECT_EQ(IniFunct::StrToFloatSafe(QString()), Decimal(0));
}

TEST(DigitGrouping, GroupThousandsAndFormatDigits12)
{
    struct Case {
        const char* in;
        const char* grouped;
        const char* digits12;
    };
    // Characters are grouped in threes from the right, and a minus sign or comma takes up a place
    // like a digit. The second format has twelve places: 7654321 fills seven and leaves five
    // underscores, while 12345678901234 loses its first two digits.
    const Case cases[] = {
        {"7654321", "7 654 321", "___ __7 654 321"},
        {"-654321", "- 654 321", "___ __- 654 321"},
        {"1,5", "1,5", "___ ___ ___ 1,5"},
        {"123", "123", "___ ___ ___ 123"},
        {"9876", "9 876", "___ ___ __9 876"},
        {"12345678901234", "12 345 678 901 234", "345 678 901 234"},
        {"", "", "___ ___ ___ ___"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFunct::GroupThousands(QString::fromLatin1(c.in)), QString::fromLatin1(c.grouped)) << c.in;
        EXPECT_EQ(IniFunct::FormatDigits12(QString::fromLatin1(c.in)), QString::fromLatin1(c.digits12)) << c.in;
    }
}

TEST(SmallNumberHelpers, RightStrInRangeMarkup)
{
    EXPECT_EQ(IniFunct::RightStr(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(IniFunct::RightStr(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(IniFunct::RightStr(QStringLiteral("ab"), -1), QString());
    EXPECT_TRUE(IniFunct::InRangeInt(5, 10, 1));
    // Both bounds belong to the range, and the line above shows that they may come in either
    // order.
    EXPECT_TRUE(IniFunct::InRangeInt(10, 1, 10));
    EXPECT_FALSE(IniFunct::InRangeInt(11, 10, 1));
    // The margin is the markup as a share of the selling price: 25 / 125 = 20 percent, and 27 /
    // 127 = 21.2598 percent.
    EXPECT_EQ(IniFunct::MarkupToMargin(D("25")), D("20"));
    EXPECT_EQ(IniFunct::MarkupToMargin(D("27")).rounded(4).toStdString(), "21.2598");
    EXPECT_EQ(IniFunct::IfThenFloat(false, D("1.5"), D("2.5")), D("2.5"));
}

TEST(ConvertCurrency, GoesThroughForint)
{
    int lookups = 0;
    // The return type is spelled out because the branches return both Decimal and nullopt, from
    // which a lambda could not deduce one type.
    const IniFunct::RateLookup rates = [&](const QString& currency, const QDate& date) -> std::optional<Decimal> {
        ++lookups;
        EXPECT_EQ(date, QDate(2024, 3, 1));
        if (currency == QLatin1String("EUR")) return D("400.50");
        if (currency == QLatin1String("USD")) return D("360");
        if (currency == QLatin1String("XXX")) return D("0");
        return std::nullopt;
    };
    const QDate day(2024, 3, 1);
    EXPECT_EQ(IniFunct::ConvertCurrency(QStringLiteral("EUR"), QStringLiteral("HUF"), D("10"), day, rates), D("4005"));
    EXPECT_EQ(IniFunct::ConvertCurrency(QStringLiteral("HUF"), QStringLiteral("EUR"), D("4005"), day, rates), D("10"));
    // 36 EUR * 400.50 = 14418 forint, and 14418 / 360 = 40.05 USD. This takes two lookups, which
    // with one for each line above makes four.
    EXPECT_EQ(IniFunct::ConvertCurrency(QStringLiteral("EUR"), QStringLiteral("USD"), D("36"), day, rates),
              D("40.05"));
    EXPECT_EQ(lookups, 4);
    // An empty currency code counts as forint, so nothing is converted.
    EXPECT_EQ(IniFunct::ConvertCurrency(QString(), QStringLiteral("HUF"), D("12.5"), day, rates), D("12.5"));
    EXPECT_EQ(lookups, 4);  // forint is never looked up

    EXPECT_THROW(IniFunct::ConvertCurrency(QStringLiteral("GBP"), QString(), D("1"), day, rates),
                 platform::db::SilentAbort);
    // A rate of 0 is refused in the same way as a missing one; dividing by it would have no
    // result.
    EXPECT_THROW(IniFunct::ConvertCurrency(QString(), QStringLiteral("XXX"), D("1"), day, rates),
                 platform::db::SilentAbort);
}

TEST(Cimletezes, CountsAndText)
{
    // The sum is first rounded to five units, so 38768 is split as 38770. Counts run from 20000
    // down to 5, taking the largest piece that fits: after 20000, 10000, 5000, 2000, 1000, 500 and
    // 200 there remain 70, hence no 100, one 50 and one 20.
    EXPECT_EQ(IniFunct::CalcCimletezes(38768), (IniFunct::Cimletezes{1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(IniFunct::GetCimletezesText(38768),
              QStringLiteral("1db 20000; 1db 10000; 1db 5000; 1db 2000; 1db 1000; 1db 500; 1db 200; 1db 50; 1db 20; "));
    EXPECT_EQ(IniFunct::GetCimletezesText(40005), QStringLiteral("2db 20000; 1db 5; "));
    EXPECT_EQ(IniFunct::GetCimletezesText(65200), QStringLiteral("3db 20000; 1db 5000; 1db 200; "));
    // 3 rounds up to one coin of 5, while 2 rounds down to 0 and leaves the text empty.
    EXPECT_EQ(IniFunct::GetCimletezesText(3), QStringLiteral("1db 5; "));
    EXPECT_EQ(IniFunct::GetCimletezesText(2), QString());
    EXPECT_EQ(IniFunct::CalcCimletezes(-10), IniFunct::Cimletezes{});
}

} // namespace
