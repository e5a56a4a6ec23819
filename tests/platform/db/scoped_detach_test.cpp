/*
 * Checks that a ScopedDetach silences an event handler for its scope and puts the old one back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/db/mem_table.h"
#include "platform/db/scoped_detach.h"

using namespace platform::db;

namespace {

TEST(ScopedDetach, DatasetEventOffForTheScopeOnly)
{
    MemTable lines;
    lines.addAutoIncField(QStringLiteral("kod"));
    lines.open();
    int afterPosts = 0;
    lines.events().afterPost = [&](Dataset&) { ++afterPosts; };
    auto post = [&] {
        lines.append();
        lines.post();
    };
    post();
    {
        ScopedDetach quiet(lines.events().afterPost);
        post();
        EXPECT_FALSE(lines.events().afterPost);
        // A handler set inside the scope gives way to the old one.
        lines.events().afterPost = [&](Dataset&) { afterPosts += 100; };
    }
    post();
    // Posts one and three count. Had the handler set inside the scope survived, the third would
    // have made it 101.
    EXPECT_EQ(afterPosts, 2);
    EXPECT_EQ(lines.recordCount(), 3);
}

} // namespace
