/*
 * Checks how EditMask turns typed text into a stored value and a stored value back into the text
 * shown for editing. A table of cases runs through apply(), each giving either the shaped value or
 * the position of the first fault. Separate tests read the mask's own fields, change the date
 * separator through FormatSettings, and compare inputMask() with the mask string Qt understands.
 * The last test concerns UserError alone and uses no mask.
 */
#include <gtest/gtest.h>

#include "platform/core/edit_mask.h"
#include "platform/core/user_error.h"

using platform::EditMask;

namespace {

// One row of the table. Depending on ok, either value or errorPosition is compared; the other is
// only a filler ("" or -1).
struct MaskCase {
    const char* mask;
    const char* typed;
    bool ok;
    const char* value;    // stored value when ok
    // Counted from zero: "123" under the two digits of "00" fails at 2, the first character with
    // no place left.
    int errorPosition;    // when not ok
};

class EditMaskApply : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskApply, ChecksAndShapesTypedText)
{
    const MaskCase& c = GetParam();
    // No settings are passed, so the rows with "/" rely on the default date separator being ".".
    const EditMask mask(QString::fromUtf8(c.mask));
    const EditMask::Result r = mask.apply(QString::fromUtf8(c.typed));
    EXPECT_EQ(r.ok, c.ok) << c.mask << " / \"" << c.typed << '"';
    if (c.ok) EXPECT_EQ(r.value, QString::fromUtf8(c.value)) << c.mask << " / " << c.typed;
    else EXPECT_EQ(r.errorPosition, c.errorPosition) << c.mask << " / " << c.typed;
}

// Error positions are places in the mask after alignment. "ab" under "!CCCC" fills places 2 and 3,
// so the first empty one is 0; "-5" under "##0" fills 0 and 1 and leaves 2 empty. Literals left
// out are supplied: "b1234" under ">L/00/0/0" becomes "B.12.3.4".
INSTANTIATE_TEST_SUITE_P(
    Cases, EditMaskApply,
    ::testing::Values(
        MaskCase{">L;1;_", "b", true, "B", -1},
        MaskCase{">L;1;_", "ő", true, "Ő", -1},
        MaskCase{">L;1;_", "1", false, "", 0},
        MaskCase{">L;1;_", "bc", false, "", 1},
        MaskCase{">L;1;_", "", true, "", -1},  // nothing typed: an empty value
        MaskCase{"00;2;_", "07", true, "07", -1},
        MaskCase{"00;2;_", "7", false, "", 1},
        MaskCase{"00;2;_", "7_", false, "", 1},
        MaskCase{"00;2;_", "a7", false, "", 0},
        MaskCase{"00;2;_", "123", false, "", 2},
        MaskCase{"<LL;1;_", "AB", true, "ab", -1},
        MaskCase{"!90:00;1;_", "9:30", true, "9:30", -1},
        MaskCase{"!90:00;1;_", "09:30", true, "09:30", -1},
        MaskCase{"!90:00;1;_", " 9:30", true, "9:30", -1},
        MaskCase{"!90:00;0;_", "12:45", true, "1245", -1},
        MaskCase{"!90:00;1;_", "9:3", false, "", 3},  // right-aligned: the 3 stands last
        // "/" is the date separator, "." in Hungarian
        MaskCase{">L/99/9/9;1;_", "a.1.2.3", true, "A.1.2.3", -1},
        MaskCase{">L/99/9/9;1;_", "a.12.3.4", true, "A.12.3.4", -1},
        MaskCase{">L/99/9/9;1;_", "a.123.3.4", false, "", 4},
        MaskCase{">L/00/0/0;1;_", "b1234", true, "B.12.3.4", -1},
        MaskCase{"!CCCC;1;_", "ab", false, "", 0},
        MaskCase{"!CCCC;1;_", "ab-1", true, "ab-1", -1},
        MaskCase{"AAAAAAAA;1;_", "AB123456", true, "AB123456", -1},
        MaskCase{"AAAAAAAA;1;_", "AB12", false, "", 4},
        MaskCase{"AAAAAAAA;1;_", "AB-12345", false, "", 2},
        MaskCase{"##0;1;_", "-50", true, "-50", -1},
        MaskCase{"##0;1;_", "-5", false, "", 2},  // left-aligned: the last digit is missing
        MaskCase{"\\A00;1;_", "A12", true, "A12", -1},
        MaskCase{"\\A00;0;_", "12", true, "12", -1},
        MaskCase{"", "bármi", true, "bármi", -1}));

TEST(EditMask, ReadsItsFields)
{
    const EditMask keep(QStringLiteral(">L;1;_"));
    EXPECT_TRUE(keep.savesLiterals());
    EXPECT_EQ(keep.blank(), QLatin1Char('_'));
    EXPECT_FALSE(EditMask(QStringLiteral("!90:00;0;*")).savesLiterals());
    EXPECT_EQ(EditMask(QStringLiteral("!90:00;0;*")).blank(), QLatin1Char('*'));
    // A mask without the second field keeps its literals.
    EXPECT_TRUE(EditMask(QStringLiteral("00")).savesLiterals());
    EXPECT_TRUE(EditMask().isEmpty());
}

TEST(EditMask, SeparatorsFollowTheSettings)
{
    platform::FormatSettings slashes;
    slashes.dateSeparator = QLatin1Char('/');
    const EditMask pallet(QStringLiteral(">L/99/9/9;1;_"), slashes);
    EXPECT_EQ(pallet.apply(QStringLiteral("a/12/3/4")).value, QStringLiteral("A/12/3/4"));
    // The separator from the settings must reach the Qt mask too, or the editor and apply() would
    // disagree.
    EXPECT_EQ(pallet.inputMask(), QStringLiteral(">A/00/0/0;_"));
}

TEST(EditMask, EditTextShowsEveryPosition)
{
    // The stored 1 belongs to a two-place group, so a blank fills the second place and the later
    // digits stay in their columns.
    EXPECT_EQ(EditMask(QStringLiteral(">L/99/9/9;1;_")).editText(QStringLiteral("A.1.2.3")), QStringLiteral("A.1_.2.3"));
    EXPECT_EQ(EditMask(QStringLiteral("!90:00;1;_")).editText(QStringLiteral("9:30")), QStringLiteral("_9:30"));
    EXPECT_EQ(EditMask(QStringLiteral("00;2;_")).editText(QString()), QStringLiteral("__"));
    // The value was stored without its literal, so the colon has to be put back from the mask.
    EXPECT_EQ(EditMask(QStringLiteral("!90:00;0;_")).editText(QStringLiteral("1245")), QStringLiteral("12:45"));
}

TEST(EditMask, TranslatesToQtInputMasks)
{
    EXPECT_EQ(EditMask(QStringLiteral(">L;1;_")).inputMask(), QStringLiteral(">A;_"));
    // Digits swap their meaning: here 0 is required and 9 optional, while in a Qt input mask 9 is
    // required and 0 optional.
    EXPECT_EQ(EditMask(QStringLiteral("00;2;_")).inputMask(), QStringLiteral("99;_"));
    EXPECT_EQ(EditMask(QStringLiteral("!90:00;1;_")).inputMask(), QStringLiteral("09:99;_"));
    EXPECT_EQ(EditMask(QStringLiteral(">L/99/9/9;1;_")).inputMask(), QStringLiteral(">A.00.0.0;_"));
    // Qt gets no counterpart of "!", so right alignment is left to apply() and editText().
    EXPECT_EQ(EditMask(QStringLiteral("!CCCC;1;_")).inputMask(), QStringLiteral("XXXX;_"));
    // The backslash must survive, since a bare A would mean a letter position to Qt.
    EXPECT_EQ(EditMask(QStringLiteral("\\A00;1;_")).inputMask(), QStringLiteral("\\A99;_"));
    EXPECT_EQ(EditMask().inputMask(), QString());
}

TEST(UserError, CarriesTextAndCaption)
{
    try {
        throw platform::UserError(QStringLiteral("A mennyiségi egység mező nem maradhat üresen!"),
                                  QStringLiteral("Tétel felviteli hiba"));
    } catch (const std::exception& e) {
        // Caught as the base class, as a general handler would do; the cast shows that the caption
        // is still reachable from there.
        const auto* u = dynamic_cast<const platform::UserError*>(&e);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->caption(), QStringLiteral("Tétel felviteli hiba"));
        EXPECT_STREQ(e.what(), "A mennyiségi egység mező nem maradhat üresen!");
    }
}

} // namespace
