#include <gtest/gtest.h>

#include "platform/core/one_of.h"

using platform::oneOf;

TEST(OneOf, TrueOnlyForAMemberOfTheSet)
{
    EXPECT_TRUE(oneOf(5, {3, 5, 16}));
    EXPECT_FALSE(oneOf(4, {3, 5, 16}));
    EXPECT_FALSE(oneOf(0, std::initializer_list<int>{}));
    // A wider value against int members: compared as numbers, not truncated.
    EXPECT_TRUE(oneOf(qlonglong(13), {4, 13}));
    EXPECT_FALSE(oneOf(qlonglong(4) + (qlonglong(1) << 32), {4, 13}));
    static_assert(oneOf(2, {1, 2}), "usable in constant expressions");
}
