/*
 * Checks the owner line and the movement description in the forms that read their names from the
 * database. The suite shares one test database, and each test opens its own connection and starts
 * with an empty tulajdonos table. The tests insert the rows they need and then compare the whole
 * Hungarian sentence.
 */
#include "data/ini_funct_names.h"

#include <gtest/gtest.h>

#include "platform/db/db_fixture.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class OwnerTextsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = std::make_unique<testsupport::TestDatabase>("ini_funct_names"); }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        conn = std::make_unique<platform::db::Connection>(QStringLiteral("ZConnection"),
                                                      dbtest::paramsFor(*s_db));
        conn->connect();
        // The database outlives a single test, so an owner row left by an earlier one would break
        // the case without an owner and clash with the fixed kod 1.
        conn->exec(QStringLiteral("delete from tulajdonos"));
    }

    inline static std::unique_ptr<testsupport::TestDatabase> s_db;
    std::unique_ptr<platform::db::Connection> conn;
};

TEST_F(OwnerTextsDb, TulajdonosLineFromTheOwnerRow)
{
    EXPECT_EQ(IniFunct::GetTulajdonosLine(*conn), U("Tulajdonos:  - "));  // no owner row yet
    conn->exec(QStringLiteral("insert into tulajdonos (kod, nev1, telepules) values (1, $1, $2)"),
               {U("Minta O'Kft."), U("Győr")});
    EXPECT_EQ(IniFunct::GetTulajdonosLine(*conn), U("Tulajdonos: Minta O'Kft. - Győr"));
}

TEST_F(OwnerTextsDb, MovementDescriptionReadsOwnerAndWarehouses)
{
    conn->exec(QStringLiteral("insert into tulajdonos (kod, nev1) values (1, $1)"), {U("Minta Kft.")});
    conn->exec(QStringLiteral("insert into raktar_nevek (kod, lang_0000040e) values (901, $1), (902, $2)"),
               {U("Központi"), U("Bolt")});
    EXPECT_EQ(IniFunct::GetMovementDescription(*conn, 1, 901, 902),
              U("Ez a mozgás a Minta Kft. \"Központi\" raktárából a Minta Kft. \"Bolt\" raktárába mozgat "
                "tételeket."));
    // Warehouse 0 stands for a partner company and needs no row in raktar_nevek.
    EXPECT_EQ(IniFunct::GetMovementDescription(*conn, 1, 0, 902),
              U("Ez a mozgás egy partnercég raktárából a Minta Kft. \"Bolt\" raktárába mozgat tételeket."));
    EXPECT_TRUE(IniFunct::GetMovementDescription(*conn, 1, 0, 0).isEmpty());
    // SetUp does not clear this table, so the test removes its own rows. The checks above are
    // EXPECT and not ASSERT, which would leave the function before this line.
    conn->exec(QStringLiteral("delete from raktar_nevek where kod in (901, 902)"));
}

} // namespace
