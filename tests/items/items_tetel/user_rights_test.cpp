// The logged user's item rights and receipt settings: each read names one
// fixed column, and an operation letter outside "i", "e", "d" is refused.

#include <stdexcept>

#include "items/rules/item_reads.h"
#include "tetel_fixture.h"

namespace {

using items::UserRight;
using items::UserSettingInt;

class UserRights : public TetelFixture {};

TEST_F(UserRights, EachRightReadsItsOwnColumn)
{
    struct Case {
        UserRight right;
        const char* column;
    };
    // Pairs each right with the one column it has to read.
    const Case cases[] = {
        {UserRight::TetelFelvitel, "torzs_jog_tetel_i"},  {UserRight::TetelModositas, "torzs_jog_tetel_e"},
        {UserRight::TetelTorles, "torzs_jog_tetel_d"},    {UserRight::FajtaFelvitel, "torzs_jog_fajta_i"},
        {UserRight::FajtaModositas, "torzs_jog_fajta_e"}, {UserRight::FajtaTorles, "torzs_jog_fajta_d"},
        {UserRight::TulajdonsagModositas, "torzs_jog_afa_e"},
    };
    QStringList all;
    for (const Case& c : cases) all << QStringLiteral("%1 = 0").arg(QLatin1String(c.column));
    for (const Case& c : cases) {
        // All listed columns are zeroed before one is set to 1. A right that reads a wrong column
        // then shows up twice: false for its own column and true for another.
        exec(QStringLiteral("UPDATE _setup SET %1 WHERE userid = 'teszt'").arg(all.join(QStringLiteral(", "))));
        EXPECT_FALSE(items::userRight(conn(), c.right)) << c.column;
        exec(QStringLiteral("UPDATE _setup SET %1 = 1 WHERE userid = 'teszt'").arg(QLatin1String(c.column)));
        // The address comparison is true only for the case whose column was just set, so seven
        // columns against seven rights give 49 checks.
        for (const Case& other : cases)
            EXPECT_EQ(items::userRight(conn(), other.right), &other == &c) << c.column << " set, " << other.column;
    }
}

TEST_F(UserRights, OperationLettersMapToTheirRightsAndOthersAreRefused)
{
    // The values alternate by letter and are opposite between the two groups: "i" is 1 for tetel
    // and 0 for fajta. A mixed-up letter or group therefore changes an answer.
    exec("UPDATE _setup SET torzs_jog_tetel_i = 1, torzs_jog_tetel_e = 0, torzs_jog_tetel_d = 1, "
         "torzs_jog_fajta_i = 0, torzs_jog_fajta_e = 1, torzs_jog_fajta_d = 0 WHERE userid = 'teszt'");
    EXPECT_TRUE(items::tetelJog(conn(), "i"));
    EXPECT_FALSE(items::tetelJog(conn(), "e"));
    EXPECT_TRUE(items::tetelJog(conn(), "d"));
    EXPECT_FALSE(items::fajtaJog(conn(), "i"));
    EXPECT_TRUE(items::fajtaJog(conn(), "e"));
    EXPECT_FALSE(items::fajtaJog(conn(), "d"));
    // The last two begin with a valid letter, so they show that the whole text has to match and
    // that it does not become part of the statement.
    for (const char* op : {"x", "", "i = 1 OR true", "i, userid"}) {
        EXPECT_THROW(items::tetelJog(conn(), op), std::invalid_argument) << op;
        EXPECT_THROW(items::fajtaJog(conn(), op), std::invalid_argument) << op;
    }
}

TEST_F(UserRights, ReceiptSettingsReadTheirOwnColumnsAndEmptyIsZero)
{
    // The NULL partner has to read as 0 while its neighbour reads 1. The second round turns this
    // round to 0 and 601, so a constant or a swapped column would fail.
    exec("UPDATE _setup SET nyugta_partnermezo_modosithato = 1, nyugta_default_partner = NULL WHERE userid = 'teszt'");
    EXPECT_EQ(items::userSettingInt(dm(), UserSettingInt::NyugtaPartnermezoModosithato), 1);
    EXPECT_EQ(items::userSettingInt(dm(), UserSettingInt::NyugtaDefaultPartner), 0);
    exec("UPDATE _setup SET nyugta_partnermezo_modosithato = 0, nyugta_default_partner = 601 WHERE userid = 'teszt'");
    EXPECT_EQ(items::userSettingInt(dm(), UserSettingInt::NyugtaPartnermezoModosithato), 0);
    EXPECT_EQ(items::userSettingInt(dm(), UserSettingInt::NyugtaDefaultPartner), 601);
}

} // namespace
