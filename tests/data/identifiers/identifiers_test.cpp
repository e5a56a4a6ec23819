/*
 * Table-driven tests of the IniFunct checks for Hungarian identifiers, of the pad range check and
 * remark splitter, and of the company form and integer helpers. The tables hold plain C strings,
 * which the TEST_P bodies turn into QString and pass on, comparing the result with the expected
 * code, text or flag. The three number checks give 0 for a valid number and a negative code for a
 * failing rule, while the pad check returns its findings as text. Where the current day decides
 * the result, kToday is passed in.
 */
#include "data/ini_funct_identifiers.h"

#include <gtest/gtest.h>

using platform::Decimal;

namespace {

// The literals hold Hungarian letters and Arabic-Indic digits, so they have to be decoded as
// UTF-8.
QString Q(const char* s) { return QString::fromUtf8(s); }

struct CheckCase {
    const char* text;
    int expected;
};

// --- Tax number --------------------------------------------------------------

class Adoszam : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Adoszam, GivesTheFirstFailingRule)
{
    EXPECT_EQ(IniFunct::CheckAdoszam(Q(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Codes: -1 length, -2 a character that is not a digit, -3 VAT code, -4 county code, -5 check
// digit. The check digit is the eighth: with the weights 9, 7, 3, 1, 9, 7, 3 the digits 1234567
// add up to 144, and 6 brings that to 150, a multiple of ten. So 12345676 passes and 12345677
// gives -5. The length is 11 bare or 13 with separators; 2468013-2-41 has 12 characters and gives
// -1.
INSTANTIATE_TEST_SUITE_P(
    Table, Adoszam,
    ::testing::Values(
        CheckCase{"12345676241", 0}, CheckCase{"12345676-2-41", 0}, CheckCase{"12345676/2/41", 0},
        CheckCase{"12345676x2x41", 0},  // separators are not examined
        CheckCase{"24680132-2-41", 0},
        // 24680135 has a wrong check digit in both spellings
        CheckCase{"24680135-2-41", -5}, CheckCase{"24680135/2/41", -5},
        CheckCase{"2468013-2-41", -1}, CheckCase{"", -1}, CheckCase{"123456762410", -1},
        CheckCase{"1234567a241", -2}, CheckCase{"1234567a-2-41", -2}, CheckCase{"12345676-2-4 ", -2},
        // VAT code 3 (or anything but 1, 2, 4, 5) fails even with a right check digit
        CheckCase{"12345676341", -3}, CheckCase{"12345676041", -3}, CheckCase{"12345676641", -3},
        CheckCase{"12345676141", 0}, CheckCase{"12345676441", 0}, CheckCase{"12345676541", 0},
        // county codes: 2-20, 22-44 and 51
        CheckCase{"12345676201", -4}, CheckCase{"12345676202", 0}, CheckCase{"12345676220", 0},
        CheckCase{"12345676221", -4}, CheckCase{"12345676222", 0}, CheckCase{"12345676244", 0},
        CheckCase{"12345676245", -4}, CheckCase{"12345676251", 0}, CheckCase{"12345676252", -4},
        CheckCase{"12345677241", -5}));

// --- Social-security number ------------------------------------------------------

class TajSzam : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TajSzam, GivesTheFirstFailingRule)
{
    EXPECT_EQ(IniFunct::CheckTajSzam(Q(GetParam().text)), GetParam().expected) << GetParam().text;
}

// The first eight digits are weighted 3 and 7 in turn, and the last digit of the sum must be the
// ninth digit: 98765432 gives 212, hence 2, so 987654322 passes and 987654321 gives -3. Note that
// -3 means the check digit here, not the VAT code as in the table above.
INSTANTIATE_TEST_SUITE_P(
    Table, TajSzam,
    ::testing::Values(CheckCase{"987654322", 0}, CheckCase{"987 654 322", 0}, CheckCase{"987-654-322", 0},
                      CheckCase{"111111110", 0},
                      CheckCase{"987 654 321", -3}, CheckCase{"987-654-321", -3}, CheckCase{"987654321", -3},
                      CheckCase{"98765432", -1}, CheckCase{"9876543220", -1}, CheckCase{"", -1},
                      CheckCase{"98765432a", -2}, CheckCase{"98a 654 322", -2}));

// --- Tax identification number ----------------------------------------------------

// 58420 days after 1867.01.01
const QDate kToday(2026, 12, 13);

class AdoazonositoJel : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AdoazonositoJel, GivesTheFirstFailingRule)
{
    EXPECT_EQ(IniFunct::CheckAdoazonositoJel(Q(GetParam().text), kToday), GetParam().expected)
        << GetParam().text;
}

// Digits two to six count the days since 1867.01.01, and the last digit is the sum of position
// times digit, modulo 11: 830000123 gives 8+6+7+16+27 = 64, which leaves 9. 7300001239 breaks two
// rules, as its sum 63 leaves 8, yet it gives -3: the leading 8 is judged before the check digit.
INSTANTIATE_TEST_SUITE_P(
    Table, AdoazonositoJel,
    ::testing::Values(CheckCase{"8300001239", 0},
                      CheckCase{"8584201238", 0},   // born today
                      CheckCase{"8584211233", -5},  // born tomorrow, check digit right
                      CheckCase{"830000123", -1}, CheckCase{"83000012390", -1}, CheckCase{"", -1},
                      CheckCase{"83000012a9", -2}, CheckCase{"830000123 ", -2},
                      CheckCase{"7300001239", -3}, CheckCase{"8300001238", -4}));

// A remainder of 10 cannot be written as one digit, so each of the ten possible endings must give
// -4. Here 8+6+7+16+72 = 109 = 9 * 11 + 10.
TEST(AdoazonositoJelRemainderTen, NeverMatchesAnyDigit)
{
    // 830000128: sum of i * digit i leaves 10 after division by 11
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_EQ(IniFunct::CheckAdoazonositoJel(QStringLiteral("830000128") + QLatin1Char(d), kToday), -4) << d;
}

TEST(AdoazonositoJelToday, TomorrowsNumberPassesTomorrow)
{
    // The table expects -5 for this number on kToday; only the day passed in differs.
    EXPECT_EQ(IniFunct::CheckAdoazonositoJel(QStringLiteral("8584211233"), kToday.addDays(1)), 0);
    // Day 30000 falls in 1949, so the result does not depend on when the test runs.
    EXPECT_EQ(IniFunct::CheckAdoazonositoJel(QStringLiteral("8300001239")), 0) << "today's date by default";
}

// --- Strict-accountability pads ------------------------------------------------------

struct PadCase {
    const char* first;
    const char* last;
    const char* taxId;
    const char* quantity;
    // Marks in a fixed order, each followed by one blank; empty when nothing is wrong.
    const char* expected;
};

class SzszbTomb : public ::testing::TestWithParam<PadCase> {};

TEST_P(SzszbTomb, CollectsTheMarksInOrder)
{
    const PadCase& c = GetParam();
    EXPECT_EQ(IniFunct::CheckSzszbTomb(QStringLiteral("SZ"), Q(c.first), Q(c.last), QStringLiteral("Kiss Péter"),
                                       Q(c.taxId), *Decimal::parse(std::string_view(c.quantity)), kToday),
              Q(c.expected))
        << c.first << ".." << c.last << " / " << c.quantity;
}

// The sheet count is last minus first plus one, divided by the quantity and rounded with halves to
// the even neighbour. 50, 25 and 1 sheets per pad pass in this table. In the last row 1 / 3 rounds
// to 0, so the sheet mark joins the marks for the tax id and the equal ends.
INSTANTIATE_TEST_SUITE_P(
    Table, SzszbTomb,
    ::testing::Values(
        PadCase{"A0000001", "A0000050", "8300001239", "1", ""},            // 50 sheets
        PadCase{"A0000001", "A0000050", "8300001239", "2", ""},            // 25 each
        PadCase{"A0000001", "A0000050", "8300001239", "50", ""},           // single sheets
        PadCase{"A0000001", "A0000050", "8300001239", "3", "[Fajta hiba] "},  // 17
        PadCase{"A0000001", "A0000101", "8300001239", "2", ""},            // 50.5 goes to 50
        PadCase{"A0000001", "A0000049", "8300001239", "2", "[Fajta hiba] "},  // 24.5 goes to 24
        PadCase{"A0000001", "A0000050", "8300001239", "0", "[Fajta hiba] "},  // no quantity
        PadCase{"A0000001", "A0000050", "8300001238", "1", "[Adó azonosító hiba] "},
        PadCase{"A0000001", "A0000050", "", "1", "[Adó azonosító hiba] "},
        PadCase{"A0000007", "A0000007", "8300001239", "1", "[Kezdete és vége azonos hiba] "},
        PadCase{"Axxxxxxx", "A0000050", "8300001239", "1", "[Fajta hiba] "},  // first counts as 0: 51 sheets
        PadCase{"A0000007", "A0000007", "x", "3",
                "[Adó azonosító hiba] [Fajta hiba] [Kezdete és vége azonos hiba] "}));

struct ParseCase {
    const char* remark;
    const char* kod;
    const char* szam1;
    const char* szam2;
    const char* neve;
    const char* adoazon;
};

class SzszbAdatok : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SzszbAdatok, SplitsTheRemark)
{
    const ParseCase& c = GetParam();
    const IniFunct::Tszszbadatok d = IniFunct::ParseSzszbAdatok(Q(c.remark));
    EXPECT_EQ(d.szszb_kod, Q(c.kod)) << c.remark;
    EXPECT_EQ(d.szszb_szam1, Q(c.szam1)) << c.remark;
    EXPECT_EQ(d.szszb_szam2, Q(c.szam2)) << c.remark;
    EXPECT_EQ(d.kapcsolattarto_neve, Q(c.neve)) << c.remark;
    EXPECT_EQ(d.kapcsolattarto_adoazon, Q(c.adoazon)) << c.remark;
}

// An empty name keeps its place between the semicolons, so the tax id is still read from the third
// part. A third serial number, as in A1-A2-A3, is dropped, and absent parts come back empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SzszbAdatok,
    ::testing::Values(
        ParseCase{"SZ A0000001-A0000050;Kiss Péter;8300001239", "SZ", "A0000001", "A0000050", "Kiss Péter",
                  "8300001239"},
        ParseCase{"SZ A0000001-A0000050;;8300001239", "SZ", "A0000001", "A0000050", "", "8300001239"},
        ParseCase{"SZ A1-A2-A3;n;t", "SZ", "A1", "A2", "n", "t"},
        ParseCase{"SZ A0000001;n", "SZ", "A0000001", "", "n", ""},
        ParseCase{"SZ", "SZ", "", "", "", ""}, ParseCase{"", "", "", "", "", ""}));

// --- Company form, integers ---------------------------------------------------------------

struct NameCase {
    const char* name;
    bool company;
};

class CompanyForm : public ::testing::TestWithParam<NameCase> {};

TEST_P(CompanyForm, IsFoundAnywhereAfterABlank)
{
    EXPECT_EQ(IniFunct::HasCompanyFormSuffix(Q(GetParam().name)), GetParam().company) << GetParam().name;
}

// A name that begins with a form, such as Kft Bolt or Eva Trade, is refused because no blank
// stands before it.
INSTANTIATE_TEST_SUITE_P(Table, CompanyForm,
                         ::testing::Values(NameCase{"Példa Kereskedelmi Kft.", true}, NameCase{"Példa Bt", true},
                                           NameCase{"Minta Zrt.", true}, NameCase{"Minta nyrt", true},
                                           NameCase{"Minta Kkt", true}, NameCase{"Szép rt", true},
                                           NameCase{"Kovács János ev.", true}, NameCase{"Kovács János EC", true},
                                           NameCase{"Bolt EVA", true}, NameCase{"Eva Trade", false},
                                           NameCase{"Kft Bolt", false}, NameCase{"Kert", false},
                                           NameCase{"Kovács János", false}, NameCase{"", false}));

struct IntCase {
    const char* text;
    bool isInt;
    int intValue;
    bool isInt64;
    std::int64_t int64Value;
};

class IntegerTests : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerTests, ConvertOrRefuse)
{
    const IntCase& c = GetParam();
    // Both start at -1 so that a refusal shows: the table expects 0 then, which means the
    // functions must write their output even when they return false.
    int i = -1;
    std::int64_t l = -1;
    EXPECT_EQ(IniFunct::StrToIntChecked(Q(c.text), i), c.isInt) << c.text;
    EXPECT_EQ(i, c.intValue) << c.text;
    EXPECT_EQ(IniFunct::StrToInt64Checked(Q(c.text), l), c.isInt64) << c.text;
    EXPECT_EQ(l, c.int64Value) << c.text;
    EXPECT_EQ(IniFunct::IsInteger(Q(c.text)), c.isInt) << c.text;
    EXPECT_EQ(IniFunct::IsInt64(Q(c.text)), c.isInt64) << c.text;
}

// Empty text counts as a valid 0. The long numbers sit on the last value that fits each width and
// the first that does not. The lowest int is written as -2147483647 - 1 because the literal
// 2147483648 does not fit int, and the minus sign is not part of a literal.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerTests,
    ::testing::Values(IntCase{"", true, 0, true, 0}, IntCase{"123", true, 123, true, 123},
                      IntCase{"-42", true, -42, true, -42}, IntCase{"+7", true, 7, true, 7},
                      IntCase{"007", true, 7, true, 7},
                      IntCase{"2147483647", true, 2147483647, true, 2147483647},
                      IntCase{"2147483648", false, 0, true, 2147483648LL},
                      IntCase{"-2147483648", true, -2147483647 - 1, true, -2147483648LL},
                      IntCase{"-2147483649", false, 0, true, -2147483649LL},
                      IntCase{"9223372036854775807", false, 0, true, INT64_MAX},
                      IntCase{"9223372036854775808", false, 0, false, 0},
                      IntCase{"-9223372036854775808", false, 0, true, INT64_MIN},
                      IntCase{"-9223372036854775809", false, 0, false, 0},
                      IntCase{"99999999999999999999999", false, 0, false, 0},
                      IntCase{"12a", false, 0, false, 0}, IntCase{" 12", false, 0, false, 0},
                      IntCase{"-", false, 0, false, 0}, IntCase{"1.5", false, 0, false, 0},
                      IntCase{"١٢", false, 0, false, 0}));

TEST(DigitsOnly, AcceptsOnlyZeroToNine)
{
    EXPECT_TRUE(IniFunct::IsDigitsOnly(QString()));
    EXPECT_TRUE(IniFunct::IsDigitsOnly(QStringLiteral("0123456789")));
    EXPECT_FALSE(IniFunct::IsDigitsOnly(QStringLiteral("12 3")));
    EXPECT_FALSE(IniFunct::IsDigitsOnly(QStringLiteral("-1")));
    // Unicode classes this character as a decimal digit, so a test built on QChar::isDigit would
    // let it through.
    EXPECT_FALSE(IniFunct::IsDigitsOnly(Q("١")));
}

TEST(NemKod, IsAlwaysOne) { EXPECT_EQ(IniFunct::GetNemKod(), 1); }

} // namespace
