/*
 * Checks decimal arithmetic, rounding, parsing and text output in two ways: against tables of
 * hand-written results, and against the same operation carried out directly on the backend number.
 * Most values enter as text through D(), pass through one operation and are compared as plain
 * text, so that a wrong digit shows in the failure message. The backend comparisons exist because
 * short values take quicker routes that must end in the same value as the general one. The tests
 * share no data; the process locale is the one global setting changed here, and a guard object
 * puts it back.
 */
#include "platform/decimal/decimal.h"
#include "platform/decimal/decimal_backend.h"
#include "platform/decimal/decimal_text.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using platform::Decimal;
using platform::RoundingMode;

namespace {

// Takes the value out of the optional without looking, so the text must be one that parse()
// accepts. Cases that expect a refusal call parse() themselves and test the result first.
Decimal D(const char* s) { return *Decimal::parse(std::string_view(s)); }

// A negative count of decimals rounds to the left of the point: 1250 at -2 is rounded to whole
// hundreds.
struct RoundCase {
    const char* value;
    int decimals;
    RoundingMode mode;
    const char* expected;
};

class DecimalRounding : public ::testing::TestWithParam<RoundCase> {};

// Comparing text rather than values also pins down the output form: rounded() leaves no padding,
// so 0.00005 at four decimals is expected as "0", not "0.0000".
TEST_P(DecimalRounding, RoundsAsExpected)
{
    const auto& c = GetParam();
    EXPECT_EQ(D(c.value).rounded(c.decimals, c.mode).toStdString(), c.expected)
        << c.value << " at " << c.decimals;
}

// Ties are what separate the modes. Under HalfEven 10.125 goes to 10.12 because 2 is even, while
// 10.135 goes to 10.14 because 3 is odd; 1250 at -2 is 12.5 hundreds and so becomes 1200. HalfUp
// sends a tie away from zero on both sides, hence -2.5 to -3. Up also means away from zero
// (-1234.561 to -1234.57), whereas Floor and Ceiling follow the number line.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalRounding,
    ::testing::Values(RoundCase{"10.125", 2, RoundingMode::HalfEven, "10.12"},
                      RoundCase{"10.135", 2, RoundingMode::HalfEven, "10.14"},
                      RoundCase{"-2.5", 0, RoundingMode::HalfEven, "-2"},
                      RoundCase{"2.5", 0, RoundingMode::HalfEven, "2"},
                      RoundCase{"3.5", 0, RoundingMode::HalfEven, "4"},
                      RoundCase{"2.5", 0, RoundingMode::HalfUp, "3"},
                      RoundCase{"-2.5", 0, RoundingMode::HalfUp, "-3"},
                      RoundCase{"2.4999", 0, RoundingMode::HalfUp, "2"},
                      RoundCase{"1234.5678", 2, RoundingMode::Down, "1234.56"},
                      RoundCase{"-1234.561", 2, RoundingMode::Up, "-1234.57"},
                      RoundCase{"-1.01", 0, RoundingMode::Floor, "-2"},
                      RoundCase{"1.01", 0, RoundingMode::Ceiling, "2"},
                      RoundCase{"1250", -2, RoundingMode::HalfEven, "1200"},
                      RoundCase{"1350", -2, RoundingMode::HalfEven, "1400"},
                      RoundCase{"1234", -1, RoundingMode::HalfUp, "1230"},
                      RoundCase{"0.00005", 4, RoundingMode::HalfEven, "0"},
                      RoundCase{"0", 2, RoundingMode::Up, "0"}));

TEST(Decimal, ArithmeticIsExact)
{
    // Binary floating point leaves a small remainder in this sum; a decimal type must give exactly
    // zero.
    EXPECT_TRUE((D("0.1") + D("0.2") - D("0.3")).isZero());
    EXPECT_EQ((D("19.99") * 3).toStdString(), "59.97");
    EXPECT_EQ((D("1234.5678") * D("27")).toStdString(), "33333.3306");
    EXPECT_EQ((D("10") / D("4")).toStdString(), "2.5");
    // A third has no finite decimal form, so the product is not promised to be exactly 1; rounding
    // to two decimals absorbs the difference in the last kept digits.
    EXPECT_EQ((D("1") / D("3") * 3).rounded(2).toStdString(), "1");
    // A default-constructed Decimal is zero, and dividing by it must throw instead of yielding an
    // infinity.
    EXPECT_THROW(D("1") / Decimal(), std::domain_error);
}

TEST(Decimal, ParsingTable)
{
    // A null expected text means that the reader must refuse the input. The flag picks the reader:
    // the Hungarian one takes a decimal comma and blanks between groups, and also a plain point,
    // as in -12.5.
    struct Case { const char* text; bool hungarian; const char* expected; };
    const Case cases[] = {
        {"1234.50", false, "1234.5"},   {"-0.0001", false, "-0.0001"}, {" 42 ", false, "42"},
        {"1e3", false, "1000"},         {"abc", false, nullptr},       {"", false, nullptr},
        {"1.2.3", false, nullptr},      {"nan", false, nullptr},       {"inf", false, nullptr},
        {"1 234,50", true, "1234.5"},   {"-12.5", true, "-12.5"},      {"1\u00a0000,01", true, "1000.01"},
        {"1,2,3", true, nullptr},       {"12a", true, nullptr},
    };
    for (const auto& c : cases) {
        const auto d = c.hungarian ? Decimal::parseHungarian(QString::fromUtf8(c.text))
                                   : Decimal::parse(std::string_view(c.text));
        if (!c.expected) {
            EXPECT_FALSE(d.has_value()) << c.text;
        } else {
            // ASSERT leaves the test here, because the next line dereferences the optional and
            // must not run on an empty one.
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(d->toStdString(), c.expected) << c.text;
        }
    }
}

TEST(Decimal, Formatting)
{
    EXPECT_EQ(D("1234.5").toHungarian(2), QStringLiteral("1 234,50"));
    EXPECT_EQ(D("-1234567.891").toHungarian(2), QStringLiteral("-1 234 567,89"));
    // Rounding has to come before grouping: 999.995 carries over to 1000.00, and only then does
    // the whole part have a fourth digit that needs a separator.
    EXPECT_EQ(D("999.995").toHungarian(2), QStringLiteral("1 000,00"));
    EXPECT_EQ(D("12").toHungarian(0), QStringLiteral("12"));
    // toString() with a count pads with zeros up to that count, while toStdString() below writes
    // only the digits the value needs and never an exponent here.
    EXPECT_EQ(D("1234.5").toString(4), QStringLiteral("1234.5000"));
    EXPECT_EQ(D("0.000123").toStdString(), "0.000123");
    EXPECT_EQ(D("120000").toStdString(), "120000");
}

// Short values (up to 18 significant digits) and long ones are written
// alike: plain digits, no trailing zeros; fixed decimals pad or round.
TEST(Decimal, TextOfShortAndLongValues)
{
    // Each value is checked twice: plain is what toStdString() must give, fixed is what
    // toString(decimals) must give.
    struct Case {
        const char* value;
        const char* plain;
        int decimals;
        const char* fixed;
    };
    // The rows sit on both sides of the 18-digit border: 999999999999999999 has 18 digits,
    // 1000000000000000000 has 19. The fixed form takes a tie away from zero, so -2.5 at 0 gives -3
    // where HalfEven would give -2. A negative value that rounds to nothing loses its sign: -1e-3
    // at 2 is "0.00", not "-0.00".
    const Case cases[] = {
        {"0.05", "0.05", 2, "0.05"},
        {"-0.05", "-0.05", 3, "-0.050"},
        {"7", "7", 0, "7"},
        {"-0.000000000000000001", "-0.000000000000000001", 18, "-0.000000000000000001"},
        {"0.0000000000000000001", "0.0000000000000000001", 18, "0.000000000000000000"},
        {"999999999999999999", "999999999999999999", 2, "999999999999999999.00"},
        {"1000000000000000000", "1000000000000000000", 1, "1000000000000000000.0"},
        {"123456789.123456789", "123456789.123456789", 4, "123456789.1235"},
        {"-2.5", "-2.5", 0, "-3"},
        {"1e-30", "0.000000000000000000000000000001", 2, "0.00"},
        {"12345678901234567890.5", "12345678901234567890.5", 1, "12345678901234567890.5"},
        {"0.3333333333333333333333333333", "0.3333333333333333333333333333", 3, "0.333"},
        {"-1e-3", "-0.001", 2, "0.00"},
        // Digits on the edges of the backend's eight-digit limbs.
        {"100000000.00000001", "100000000.00000001", 8, "100000000.00000001"},
        {"10000000000000000.1", "10000000000000000.1", 1, "10000000000000000.1"},
        {"0.10000000000000001", "0.10000000000000001", 17, "0.10000000000000001"},
        {"1000000000000000001", "1000000000000000001", 0, "1000000000000000001"},
        {"12345678.1234567891", "12345678.1234567891", 10, "12345678.1234567891"},
        {"-80000000", "-80000000", 2, "-80000000.00"},
        {"0.00000001", "0.00000001", 8, "0.00000001"},
        {"99999999.99999999", "99999999.99999999", 8, "99999999.99999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.value).toStdString(), c.plain) << c.value;
        EXPECT_EQ(D(c.value).toString(c.decimals), QString::fromLatin1(c.fixed)) << c.value << " at " << c.decimals;
    }
    // A quotient carries far more digits than a parsed literal here, so this takes the fixed form
    // through a long value that has to be cut to 20 decimals.
    EXPECT_EQ((D("1") / D("3")).toString(20), QStringLiteral("0.33333333333333333333"));
}

// The plain text appended with a chosen decimal sign: the same digits as
// toStdString(), the sign swapped, whatever the value's size.
TEST(Decimal, PlainTextAppendedWithTheDecimalSign)
{
    // Holds the Decimal itself rather than its text, so that rows can also carry computed values
    // such as 2 / 3, whose last kept digit is rounded up to 7.
    struct Case {
        Decimal value;
        char point;
        const char* expected;
    };
    const Case cases[] = {
        {D("0"), ',', "0"},
        {D("-0.00"), ',', "0"},
        {D("12.5000"), ',', "12,5"},
        {D("-1234.5"), ',', "-1234,5"},
        {D("-7"), ',', "-7"},
        {D("0.05"), ',', "0,05"},
        {D("-0.000000000000000001"), ',', "-0,000000000000000001"},
        {D("999999999999999999"), ',', "999999999999999999"},
        {D("-123456789.123456789"), ',', "-123456789,123456789"},
        {D("1000000000000000000"), ',', "1000000000000000000"},
        {D("-12345678901234567890.5"), ',', "-12345678901234567890,5"},
        {D("1e-30"), ',', "0,000000000000000000000000000001"},
        {D("120000"), ',', "120000"},
        {D("2") / D("3"), ',', "0,666666666666666666666666666666666666666666666666667"},
        {D("-10") / D("4"), ',', "-2,5"},
        {D("19.99") * 3, '.', "59.97"},
    };
    for (const auto& c : cases) {
        // The string starts non-empty to show that the function appends and leaves what was
        // already there.
        QString out = QStringLiteral("x");
        platform::appendDecimalText(out, c.value, c.point);
        EXPECT_EQ(out.toStdString(), std::string("x") + c.expected);
        std::string plain = c.value.toStdString();
        // Swapping the point in toStdString()'s output and expecting the same text ties the two
        // writers together: a change in one that the other does not follow fails here.
        for (char& ch : plain)
            if (ch == '.') ch = c.point;
        EXPECT_EQ(plain, c.expected);
    }
}

// A server's short numeric text is read without the backend's text reader:
// the value must be the one that reader gives, whatever the sign, the zeros
// around and the count of digits (the short reading stops at 18).
TEST(Decimal, ShortTextsReadAsTheBackendReadsThem)
{
    // The list mixes signed zeros, missing digits before or after the point, leading and trailing
    // zeros, and digit counts on both sides of 18. In "10.000000000000000000" the length comes
    // from trailing zeros alone.
    for (const char* s : {"0", "-0", "0.0000", "-0.0000", "+7.25", "00012.30", "5.", ".5", "-.5", "123.4500",
                          "-1234567.8900", "999999999999999999", "-999999999.999999999", "9999999999999999999",
                          "0.000000000000000001", "0.0000000000000000001", "100", "1000000.00000001", "1234.0000",
                          "-1234.5000", "120.10", "0.10", "-5000.000000", "99999999999999.9900", "10.000000000000000000"}) {
        const Decimal read = D(s);
        // Built straight from the backend's own reading of the text, so parse() has no part in the
        // reference value.
        const Decimal backend{Decimal::Backend(Decimal::Backend::Number(s))};
        EXPECT_EQ(read, backend) << s;
        EXPECT_EQ(read.toStdString(), backend.toStdString()) << s;
        // Matters most for "-0" and "-0.0000", where the reading must not leave a sign that the
        // backend's zero does not report.
        EXPECT_EQ(read.sign(), backend.sign()) << s;
        // Calculates on with both values, since two numbers may print alike and still behave
        // differently in later arithmetic if they are built differently inside.
        EXPECT_EQ((read * 3 / 7).toStdString(), (backend * 3 / 7).toStdString()) << s;
    }
}

// Up to eight decimals the short reading makes the backend's limbs itself
// (eight digits a limb): every count of decimals with whole parts that take
// none, one, two and three limbs, the digits on and around the limbs' edges.
TEST(Decimal, ShortTextsOnTheLimbEdgesAsTheBackend)
{
    using Number = Decimal::Backend::Number;
    for (const char* digits : {"1", "7", "10", "99999999", "100000000", "12345678", "123456789", "1000000000000000",
                               "9999999999999999", "10000000000000000", "12345678901234567", "999999999999999999",
                               "100000000000000000", "100000001", "800000000000000001"}) {
        const std::string all(digits);
        for (int decimals = 0; decimals <= 8 && decimals < int(all.size()) + 9; ++decimals) {
            for (const char* sign : {"", "-"}) {
                std::string s = all;
                // Pads with zeros so that one digit is left before the point. For "7" with three
                // decimals, 3 - 1 + 1 = 3 zeros give "0007", and the point inserted at 4 - 3 = 1
                // makes it "0.007".
                if (decimals >= int(s.size())) s.insert(0, std::string(size_t(decimals) - s.size() + 1, '0'));
                if (decimals > 0) s.insert(s.size() - size_t(decimals), ".");
                // The sign goes in last, because the two steps above count digits from the length
                // of the string and a minus would shift the result by one.
                s.insert(0, sign);
                const Decimal read = D(s.c_str());
                const Number backend(s);
                const Number& mine = read.backend();
                // Scientific form with 60 places shows digits beyond those that plain text would
                // print, so a stray digit far down the number is caught.
                EXPECT_EQ(mine.str(60, std::ios_base::scientific), backend.str(60, std::ios_base::scientific)) << s;
                // The order is the decimal exponent of the leading digit. Limbs filled with the
                // right digits but placed at the wrong exponent or left unnormalised would show
                // here.
                EXPECT_EQ(mine.backend().order(), backend.backend().order()) << s;
                // Subtraction lines the limbs of both numbers up, so a zero difference confirms
                // that they agree as operands and not only as text. Number(...) turns the result
                // into a plain value before a member is called on it.
                EXPECT_TRUE(Number(mine - backend).is_zero()) << s;
                // Multiplies twice, with a small factor between, so that the limbs made by the
                // short reading go through carries and shifts of the exponent just as the
                // backend's own do.
                EXPECT_EQ(Number(mine * Number("0.0000001") * mine).str(60, std::ios_base::scientific),
                          Number(backend * Number("0.0000001") * backend).str(60, std::ios_base::scientific))
                    << s;
                EXPECT_EQ(read.toStdString(), Decimal(Decimal::Backend(backend)).toStdString()) << s;
            }
        }
    }
}

// Texts the short reading refuses or hands on: a lone sign or point, two
// points, signs inside, 19 and more significant digits (read by the general
// reader, to the same value the backend gives), blanks around.
TEST(Decimal, ShortReadingEdgesTable)
{
    struct Case { const char* text; const char* expected; };
    // A null expected text again means refusal. The last refused row is a digit outside ASCII,
    // which takes several bytes in UTF-8 and must not count as a digit. Leading zeros are not
    // significant: the row of zeros ending in 1 is longer than 18 characters but has one
    // significant digit.
    const Case cases[] = {
        {"+", nullptr},         {"-", nullptr},           {".", nullptr},          {"-.", nullptr},
        {"1..2", nullptr},      {"1-2", nullptr},         {"--1", nullptr},        {"1e", nullptr},
        {"1 2", nullptr},       {"0x10", nullptr},        {"1,5", nullptr},        {"١", nullptr},
        {"\t-0012.500\n", "-12.5"}, {"+0.000", "0"},      {"000000000000000000000001", "1"},
        {"1234567890123456789", "1234567890123456789"},
        {"-1234567890.123456789012", "-1234567890.123456789012"},
        {"0.0000000000000000000012", "0.0000000000000000000012"},
        {"99999999999999999999999999999999.99", "99999999999999999999999999999999.99"},
        {"1.5e2", "150"},
    };
    for (const auto& c : cases) {
        const auto d = Decimal::parse(std::string_view(c.text));
        if (!c.expected) {
            EXPECT_FALSE(d.has_value()) << c.text;
            // A refused text has no value, so the checks below, which dereference the optional,
            // are skipped.
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toStdString(), c.expected) << c.text;
    }
}

// The old way of each operation, by the backend alone: a division keeps 50
// significant digits of the backend's quotient, a rounding goes through the
// scaled value. The short ways must give the very same values.
Decimal backendQuotient(const Decimal& a, const Decimal& b)
{
    using Number = Decimal::Backend::Number;
    // The casts pick the backend's own division instead of any operator of Decimal; otherwise the
    // test would compare the code with itself. The next line cuts the quotient by printing it and
    // reading the text back, which also rounds the last kept digit. The divisor must not be zero;
    // the caller skips those pairs.
    Number q = static_cast<const Number&>(a.backend()) / static_cast<const Number&>(b.backend());
    return Decimal(Decimal::Backend(Number(q.str(50, std::ios_base::scientific))));
}

// Shifts the point right by decimals, cuts the number into whole part and fraction, decides from
// the fraction whether to step away from zero, and shifts back. For -2.5 at 0 the whole part is -2
// and the fraction 0.5: HalfEven stays at -2, HalfUp steps to -3. The count must be zero or more,
// since the scale loop does nothing for a negative one.
Decimal backendRounded(const Decimal& v, int decimals, RoundingMode mode)
{
    using Number = Decimal::Backend::Number;
    const Number& x = v.backend();
    if (x.is_zero()) return Decimal();
    Number scale(1);
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const Number scaled = x * scale;
    Number ip = boost::multiprecision::trunc(scaled);
    // The fraction is taken without its sign, so the comparisons with a half below serve positive
    // and negative values alike.
    const Number frac = boost::multiprecision::abs(scaled - ip);
    // Read from the value and not from the whole part, which is zero for something like -0.3 and
    // could no longer tell the direction.
    const bool negative = x.sign() < 0;
    const Number half("0.5");
    bool away = false;
    // A value that is already exact at this precision stays put in every mode; without this test
    // Up would turn 3 into 4.
    if (!frac.is_zero()) switch (mode) {
        case RoundingMode::HalfEven:
            // On a tie the whole part decides: halving an odd number leaves a fraction, so 3 / 2 =
            // 1.5 differs from its truncation 1 and 3.5 goes to 4, while 2 / 2 = 1 does not and
            // 2.5 stays at 2.
            away = frac > half || (frac == half && boost::multiprecision::trunc(ip / 2) != ip / 2);
            break;
        case RoundingMode::HalfUp: away = frac >= half; break;
        case RoundingMode::Down: break;
        case RoundingMode::Up: away = true; break;
        // Truncation has already moved a negative value up towards zero, so Floor needs a step
        // only for negatives and Ceiling only for positives.
        case RoundingMode::Floor: away = negative; break;
        case RoundingMode::Ceiling: away = !negative; break;
        }
    if (away) ip += negative ? Number(-1) : Number(1);
    return Decimal(Decimal::Backend(ip / scale));
}

TEST(Decimal, ShortDivisionAndRoundingAsTheBackend)
{
    // Divisors such as 127, 3 and 7 give quotients that never end, powers of ten only move the
    // point, and the longest values go past or just reach 18 digits.
    const char* values[] = {"0", "1", "-1", "2.5", "-2.5", "0.125", "10", "100", "127", "3", "7", "0.3",
                            "-1234.5678", "999999999999999999", "0.000000000000000001", "1234567890.12345678",
                            "19.99", "0.0005", "-0.0015", "80", "1.27", "1e20", "0.33333333333333333333333"};
    for (const char* x : values)
        for (const char* y : values) {
            if (D(y).isZero()) continue;
            EXPECT_EQ(D(x) / D(y), backendQuotient(D(x), D(y))) << x << " / " << y;
            // The text is compared as well as the value, since writing the quotient out has its
            // own path for short and long numbers.
            EXPECT_EQ((D(x) / D(y)).toStdString(), backendQuotient(D(x), D(y)).toStdString()) << x << " / " << y;
        }
    const RoundingMode modes[] = {RoundingMode::HalfEven, RoundingMode::HalfUp, RoundingMode::Down,
                                  RoundingMode::Up,       RoundingMode::Floor,  RoundingMode::Ceiling};
    for (const char* x : values)
        for (const char* extra : {"", "5", "05", "49", "51", "0001"}) {
            // The value with more digits after it, so that ties and near-ties come up.
            std::string text = x;
            // Whole numbers get a point first, so "10" with "5" becomes 10.5 and "2.5" with "49"
            // becomes 2.549. Texts with an exponent are left alone, because digits added after the
            // e would change the exponent or make the text unreadable.
            if (*extra && text.find('e') == std::string::npos)
                text += (text.find('.') == std::string::npos ? "." : "") + std::string(extra);
            const Decimal v = D(text.c_str());
            for (RoundingMode m : modes)
                for (int decimals : {0, 1, 2, 3, 4, 6, 18})
                    EXPECT_EQ(v.rounded(decimals, m).toStdString(), backendRounded(v, decimals, m).toStdString())
                        << text << " at " << decimals << " mode " << int(m);
        }
}

// Products of short values as the backend multiplies them.
TEST(Decimal, ShortProductsAsTheBackend)
{
    // The factors are short, but their products need not be: 999999999999999999 squared has 36
    // digits and does not fit in 64 bits, so the multiplication must still be exact when a quick
    // integer route cannot hold the result.
    const char* values[] = {"0",      "1",     "-1",        "0.9",       "0.95",  "105.0500", "-2.5",
                            "0.0001", "99999999.99999999", "123456789", "1e-10", "999999999999999999",
                            "0.12345678", "1000000", "-0.00000001", "12345.6789", "1e20"};
    using Number = Decimal::Backend::Number;
    for (const char* x : values)
        for (const char* y : values) {
            // The backend's own product serves as the reference; the casts keep Decimal's operator
            // out of it.
            const Number expected = static_cast<const Number&>(D(x).backend()) * static_cast<const Number&>(D(y).backend());
            const Decimal got = D(x) * D(y);
            EXPECT_EQ(got, Decimal(Decimal::Backend(expected))) << x << " * " << y;
            EXPECT_EQ(got.toStdString(), Decimal(Decimal::Backend(expected)).toStdString()) << x << " * " << y;
        }
}

TEST(Decimal, ScaledIsTheRoundedValueAsAWholeNumber)
{
    // out is the value times ten to the power of decimals, rounded to a whole number, or nullopt
    // where scaled() must decline to answer.
    struct Case {
        const char* value;
        int decimals;
        RoundingMode mode;
        std::optional<std::int64_t> out;
    };
    // 1234.565 at 2 is 123456.5, a tie that stays on the even 123456, while 1234.5651 lies past
    // the half and gives 123457. The limit of 18 digits applies to the input:
    // 0.1234567890123456789 is declined although its result would be just 12. The range of the
    // result counts too: 92233720368547758 scales to 9223372036854775800, which still fits in 64
    // signed bits, and one more does not. Decimals of 18 are accepted, 19 and -1 are declined.
    const Case cases[] = {
        {"0", 2, RoundingMode::HalfEven, 0},
        {"-0.004", 2, RoundingMode::HalfEven, 0},
        {"-0.005", 2, RoundingMode::HalfEven, 0},
        {"-0.015", 2, RoundingMode::HalfEven, -2},
        {"0.025", 2, RoundingMode::HalfEven, 2},
        {"0.025", 2, RoundingMode::HalfUp, 3},
        {"-0.025", 2, RoundingMode::HalfUp, -3},
        {"1234.565", 2, RoundingMode::HalfEven, 123456},
        {"1234.5651", 2, RoundingMode::HalfEven, 123457},
        {"-12.5", 2, RoundingMode::HalfEven, -1250},
        {"385.4567", 6, RoundingMode::HalfEven, 385456700},
        {"0.123456789012345678", 2, RoundingMode::HalfEven, 12},
        {"0.1234567890123456789", 2, RoundingMode::HalfEven, std::nullopt},  // 19 digits
        {"-1.999", 2, RoundingMode::Down, -199},
        {"-1.991", 2, RoundingMode::Floor, -200},
        {"1.991", 2, RoundingMode::Ceiling, 200},
        {"1.991", 2, RoundingMode::Up, 200},
        {"99999999999999.9999", 2, RoundingMode::HalfEven, 10000000000000000},
        {"92233720368547758", 2, RoundingMode::HalfEven, 9223372036854775800},
        {"-92233720368547758", 2, RoundingMode::HalfEven, -9223372036854775800},
        {"92233720368547759", 2, RoundingMode::HalfEven, std::nullopt},  // 64 bits exceeded
        {"1e20", 2, RoundingMode::HalfEven, std::nullopt},
        {"123456789012345678.9", 2, RoundingMode::HalfEven, std::nullopt},  // 19 digits
        {"1", 19, RoundingMode::HalfEven, std::nullopt},
        {"1", -1, RoundingMode::HalfEven, std::nullopt},
        {"7", 18, RoundingMode::HalfEven, 7000000000000000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D(c.value).scaled(c.decimals, c.mode), c.out) << c.value << " at " << c.decimals;
        // Whenever it answers, it is rounded()'s value.
        if (c.out)
            EXPECT_EQ(Decimal(*c.out) / Decimal::pow10(c.decimals), D(c.value).rounded(c.decimals, c.mode)) << c.value;
    }
}

TEST(Decimal, PostgresNumericRoundTrip)
{
    for (const char* s : {"0", "-1234.5000", "99999999999999.9999", "0.0001"}) {
        const Decimal d = Decimal::fromPg(s);
        // The round trip is compared by value, so it does not require that the trailing zeros of
        // -1234.5000 come back.
        EXPECT_EQ(Decimal::fromPg(d.toPg()), d) << s;
    }
    // NaN is a legal PostgreSQL numeric but has no Decimal counterpart. Here the refusal is an
    // exception, where parse() answers with an empty optional.
    EXPECT_THROW(Decimal::fromPg("NaN"), std::invalid_argument);
}

TEST(Decimal, ConversionsAndOrdering)
{
    // The nearest double is not exactly 0.1; the conversion must give the short decimal and not
    // the long binary expansion.
    EXPECT_EQ(Decimal::fromDouble(0.1), D("0.1"));
    // The conversion cuts towards zero; rounding or flooring would give -13.
    EXPECT_EQ(D("-12.9").toInt64(), -12);
    EXPECT_LT(D("-0.01"), Decimal());
    EXPECT_GT(D("10.001"), D("10"));
    // A value outside the 64-bit range must throw instead of wrapping round or being clamped.
    EXPECT_THROW(D("1e30").toInt64(), std::overflow_error);
}

} // namespace

namespace {

// Restores the process locale however the test ends.
class LocaleGuard {
public:
    // With a null name setlocale() only reports the current setting. The text is copied into a
    // string because a later setlocale() call may overwrite the buffer it points to.
    LocaleGuard() : m_old(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, m_old.c_str()); }

private:
    std::string m_old;
};

TEST(Decimal, NumbersIgnoreTheProcessLocale)
{
    // Has to stand before the switch below, so that it records the earlier locale. The ASSERT
    // lines leave the function early, and the destructor runs then as well.
    LocaleGuard guard;
    // The users' locale writes "0,1"; QApplication switches it on.
    ASSERT_NE(std::setlocale(LC_ALL, "hu_HU.UTF-8"), nullptr) << "the Hungarian locale is not installed";
    // Makes sure the comma is really in force; otherwise the checks below would pass without
    // testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(Decimal::fromDouble(0.1), D("0.1"));
    EXPECT_EQ(Decimal::fromDouble(-1234.5678), D("-1234.5678"));
    // Large enough that a general-purpose number format would write it with an exponent, which
    // must be read back in full.
    EXPECT_EQ(Decimal::fromDouble(1e20), D("100000000000000000000"));
    // A double is taken at 15 significant digits, the count it holds reliably, so the result is
    // fifteen threes and not the noise that follows them.
    EXPECT_EQ(Decimal::fromDouble(1.0 / 3.0), D("0.333333333333333"));
    EXPECT_EQ(D("2.5").toDouble(), 2.5);
    EXPECT_EQ(D("1234.5").toString(2), QStringLiteral("1234.50"));
    EXPECT_EQ(Decimal::parse(std::string_view("1.5")), D("1.5"));
}

TEST(Decimal, NaNAndInfinityAreRefused)
{
    EXPECT_THROW(Decimal::fromDouble(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity()), std::invalid_argument);
    // The constructor that takes a backend value must refuse as well, or a NaN from a calculation
    // could enter there without passing fromDouble().
    EXPECT_THROW(Decimal(Decimal::Backend(std::numeric_limits<double>::quiet_NaN())), std::invalid_argument);
    EXPECT_THROW(Decimal(Decimal::Backend(-std::numeric_limits<double>::infinity())), std::invalid_argument);
    // These words are readable to many number parsers, so parse() has to turn them away explicitly
    // or by its grammar; it reports this with an empty optional, not an exception.
    for (const char* s : {"NaN", "Infinity", "-Infinity", "inf"}) EXPECT_FALSE(Decimal::parse(std::string_view(s))) << s;
}

} // namespace
