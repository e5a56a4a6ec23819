#include <gtest/gtest.h>

#include "data/dm.h"
#include "support/test_dm.h"

using testsupport::TestDm;

TEST(DataModule, ConnectsToTheTestDatabaseAndIsTheInstance)
{
    TestDm t("dm_basic");
    EXPECT_TRUE(TDM::hasInstance());
    EXPECT_EQ(&TDM::instance(), &t.dm());
    EXPECT_TRUE(t->ZConnection.isConnected());
    EXPECT_FALSE(t->ZConnection_behind.isConnected());
    EXPECT_EQ(t->ZConnection_behind.params().database, t->ZConnection.params().database);
    EXPECT_EQ(t->ZConnection.name(), "ZConnection");
    EXPECT_EQ(t->ZConnection_behind.isolationLevel(), platform::db::IsolationLevel::Serializable);
    EXPECT_EQ(t->ZConnection_nonAutoCommit.isolationLevel(), platform::db::IsolationLevel::Serializable);
    EXPECT_EQ(t->ZConnection.isolationLevel(), platform::db::IsolationLevel::ReadCommitted);
    EXPECT_EQ(t->ZConnection.exec("SELECT count(*) FROM tulajdonos").value(0, 0).toInt(), 1);
}

TEST(DataModule, NoInstanceAfterItIsGone)
{
    {
        TestDm t("dm_gone");
    }
    EXPECT_FALSE(TDM::hasInstance());
    EXPECT_THROW(TDM::instance(), std::logic_error);
}
