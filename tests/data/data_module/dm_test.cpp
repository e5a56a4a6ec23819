/*
 * Checks the data module's life: while a TestDm exists, TDM::instance() is its module and the main
 * connection is open; once it is destroyed, asking for the instance throws.
 */
#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "support/test_dm.h"

using testsupport::TestDm;

TEST(DataModule, ConnectsToTheTestDatabaseAndIsTheInstance)
{
    TestDm t("dm_basic");
    EXPECT_TRUE(TDM::hasInstance());
    EXPECT_EQ(&TDM::instance(), &t.dm());
    EXPECT_TRUE(mainConnectionOf(t.dm()).isConnected());
    // This connection starts closed, but its parameters already name the main connection's
    // database.
    EXPECT_FALSE(behindConnectionOf(t.dm()).isConnected());
    EXPECT_EQ(behindConnectionOf(t.dm()).params().database, mainConnectionOf(t.dm()).params().database);
    EXPECT_EQ(mainConnectionOf(t.dm()).name(), "ZConnection");
    EXPECT_EQ(behindConnectionOf(t.dm()).isolationLevel(), platform::db::IsolationLevel::Serializable);
    EXPECT_EQ(clockConnectionOf(t.dm()).isolationLevel(), platform::db::IsolationLevel::Serializable);
    EXPECT_EQ(mainConnectionOf(t.dm()).isolationLevel(), platform::db::IsolationLevel::ReadCommitted);
    EXPECT_EQ(mainConnectionOf(t.dm()).exec("SELECT count(*) FROM tulajdonos").value(0, 0).toInt(), 1);
}

TEST(DataModule, NoInstanceAfterItIsGone)
{
    {
        // The block destroys the module before the checks below.
        TestDm t("dm_gone");
    }
    EXPECT_FALSE(TDM::hasInstance());
    EXPECT_THROW(TDM::instance(), std::logic_error);
}
