#include "platform/password/password.h"

#include <gtest/gtest.h>

TEST(Password, HashVerifiesOnlyTheSameText)
{
    const QString h = platform::hashPassword(QStringLiteral("Jelszó-1"));
    EXPECT_FALSE(h.contains(QStringLiteral("Jelszó")));
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("Jelszó-1"), h));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("jelszó-1"), h));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral(""), h));
    // Two hashes of one password differ (salted), both verify.
    EXPECT_NE(h, platform::hashPassword(QStringLiteral("Jelszó-1")));
}

TEST(Password, ClearTextStoredValueNeverMatches)
{
    // A value that is not a hash (say, a clear password left in an old row)
    // must not let anybody in, not even with that same text.
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral(""), QStringLiteral("")));
}
