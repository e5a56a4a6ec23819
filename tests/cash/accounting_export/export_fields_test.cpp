// The fields of the fixed-width files: amounts to the even cent, texts cut
// from the side the format says, the decimal point option, empty dates and
// amounts that do not fit.

#include <gtest/gtest.h>

#include "cash/accounting_export/export_fields.h"
#include "platform/decimal/decimal.h"

namespace {

using cash::FieldEncoder;
using platform::Decimal;

// The text must be a valid number, since the parse result is dereferenced unchecked. Parsing from
// text keeps ties such as 1234.565 exact, which a double could not.
Decimal dec(const char* t) { return *Decimal::parse(std::string_view(t)); }

// The value is rounded to two decimals first, ties to the even cent, whatever the decimals
// argument says; that argument only adds zeros. So 1234.565 gives 1234,56, 1234.575 gives 1234,58,
// and 385.4567 with six decimals gives 385,460000.
TEST(ExportFields, AmountsGoToTheEvenCentAndAlignRight)
{
    struct Case {
        const char* value;
        int width;
        int decimals;
        bool point;
        const char* out;
    };
    const Case cases[] = {
        {"1234.565", 13, 2, false, "      1234,56"},
        {"1234.575", 13, 2, false, "      1234,58"},
        {"-12.5", 13, 2, false, "       -12,50"},
        {"1234.565", 13, 2, true, "      1234.56"},
        {"0", 13, 2, false, "         0,00"},
        {"-0.001", 13, 2, false, "         0,00"},
        {"385.4567", 11, 6, false, " 385,460000"},
        {"385.4567", 11, 6, true, " 385.460000"},
        {"99999999999.99", 14, 2, false, "99999999999,99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldEncoder(c.point).amount(dec(c.value), c.width, c.decimals), QString::fromLatin1(c.out)) << c.value;
}

TEST(ExportFields, AmountsAsTheGeneralTextOfTheirCents)
{
    // Short values (written from their cents) and long ones (through the
    // decimal text) alike: negatives, zeros, ties, many decimals, the widest.
    struct Case {
        const char* value;
        int width;
        int decimals;
        const char* out;
    };
    // The ties -0.005 and -0.025 go to 0,00 and -0,02, while -0.0051 is past the half and gives
    // -0,01. A value rounded to zero loses its minus sign. 92233720368547758 is the largest whole
    // amount whose cents still fit a signed 64-bit integer; the negative case after it is just
    // beyond that range.
    const Case cases[] = {
        {"0.05", 13, 2, "0,05"},
        {"-0.05", 13, 2, "-0,05"},
        {"-0.005", 13, 2, "0,00"},
        {"-0.0051", 13, 2, "-0,01"},
        {"0.015", 13, 2, "0,02"},
        {"-0.025", 13, 2, "-0,02"},
        {"7", 13, 2, "7,00"},
        {"-100", 13, 2, "-100,00"},
        {"123456.789123", 13, 2, "123456,79"},
        {"0.1234567890123456789", 13, 2, "0,12"},
        {"-0.0000000000000000000001", 13, 2, "0,00"},
        {"9999999999.995", 14, 2, "10000000000,00"},
        {"-999999999.99", 13, 2, "-999999999,99"},
        {"92233720368547758", 20, 2, "92233720368547758,00"},
        {"-92233720368547759", 21, 2, "-92233720368547759,00"},
        {"12345678901234567.89", 20, 2, "12345678901234567,89"},
        {"-12345678901234567890.125", 24, 2, "-12345678901234567890,12"},
        {"1e20", 24, 2, "100000000000000000000,00"},
        {"0.5", 11, 6, "0,500000"},
        {"-312.1234565", 11, 6, "-312,120000"},
        {"1.005", 22, 18, "1,000000000000000000"},
        {"-1.005", 23, 18, "-1,000000000000000000"},
        {"2", 25, 20, "2,00000000000000000000"},
    };
    for (const Case& c : cases) {
        // Right-aligned; the point option writes '.' for ','.
        QString out = QString::fromLatin1(c.out);
        // The table holds unpadded text, so "0,05" in a field of 13 gets nine spaces in front.
        out = QString(c.width - out.size(), u' ') + out;
        EXPECT_EQ(FieldEncoder(false).amount(dec(c.value), c.width, c.decimals), out) << c.value;
        EXPECT_EQ(FieldEncoder(true).amount(dec(c.value), c.width, c.decimals), out.replace(u',', u'.')) << c.value;
    }
}

TEST(ExportFields, AnAmountWiderThanItsFieldIsRefusedNotCut)
{
    // With two decimals these need 14, 14 and 7 characters, each one more than its field; the
    // minus sign counts too.
    const std::pair<const char*, int> cases[] = {{"12345678901", 13}, {"-1234567890.12", 13}, {"1000", 6}};
    for (const auto& [value, width] : cases) {
        try {
            FieldEncoder().amount(dec(value), width);
            ADD_FAILURE() << value << " fitted into " << width;
        } catch (const cash::FieldOverflow& e) {
            EXPECT_EQ(e.width(), width);
            // The exception carries the whole text, longer than the field, so a message can show
            // the real amount.
            EXPECT_GT(e.text().size(), width);
        }
    }
    // The record says which field it was.
    FieldEncoder enc;
    cash::RecordText r(enc);
    // The record counts its fields as they are added: text is 1, blank is 2, so the amount that
    // fails is field 3.
    r.text(QStringLiteral("00")).blank(3);
    try {
        r.amount(dec("123456789012"), 13);
        ADD_FAILURE() << "no overflow";
    } catch (const cash::FieldOverflowAt& e) {
        EXPECT_EQ(e.field, 3);
        EXPECT_EQ(e.text, QStringLiteral("123456789012,00"));
    }
}

TEST(ExportFields, TextsWholeNumbersDatesAndBlanks)
{
    // Ten A's and fifty B's: keeping the last 50 drops every A, while keeping the first 50 leaves
    // all the A's and forty B's.
    const QString sixty = QString(10, u'A') + QString(50, u'B');
    FieldEncoder comma(false), point(true);
    struct Case {
        const char* what;
        QString got;
        QString want;
    };
    // Whole numbers are cut to their last digits, 123456 to 23456, where an amount would be
    // refused. right follows the point option and left does not, so commas in left-aligned texts
    // stay. An empty date is written as 18991230, not as spaces.
    const Case cases[] = {
        {"right, short", comma.right(QStringLiteral("SZ,12/3"), 10), QStringLiteral("   SZ,12/3")},
        {"right, point option", point.right(QStringLiteral("SZ,12/3"), 10), QStringLiteral("   SZ.12/3")},
        {"right keeps the last", comma.right(sixty, 50), QString(50, u'B')},
        {"left keeps the first", FieldEncoder::left(sixty, 50), QString(10, u'A') + QString(40, u'B')},
        {"left pads behind", FieldEncoder::left(QStringLiteral("Kő"), 5), QStringLiteral("Kő   ")},
        {"left leaves commas", FieldEncoder::left(QStringLiteral("a,b"), 3), QStringLiteral("a,b")},
        {"whole", comma.whole(42, 5), QStringLiteral("   42")},
        {"whole keeps the last digits", comma.whole(123456, 5), QStringLiteral("23456")},
        {"whole negative", comma.whole(-7, 4), QStringLiteral("  -7")},
        {"date", FieldEncoder::date(QDate(2024, 3, 14)), QStringLiteral("20240314")},
        {"empty date", FieldEncoder::date(QDate()), QStringLiteral("18991230")},
        {"blank", FieldEncoder::blank(4), QStringLiteral("    ")},
        {"zero", comma.zero(13), QStringLiteral("         0,00")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ExportFields, RecordsAreWrittenInCodePage852WithCrLf)
{
    FieldEncoder enc;
    cash::RecordText r(enc);
    // Five characters padded to 6 and a number in 2 make the 8 characters checked below; CR and LF
    // are added only by line().
    r.left(QStringLiteral("ő Ű é"), 6).whole(5, 2);
    EXPECT_EQ(r.fields(), 2);
    EXPECT_EQ(r.str().size(), 8);
    // Each accented letter becomes a single byte in code page 852, so the widths counted in
    // characters also hold in the file.
    EXPECT_EQ(r.line(), QByteArray("\x8B \xEB \x82  5\r\n"));
}

} // namespace
