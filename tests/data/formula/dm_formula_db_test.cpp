// The bracket-formula look-ups against a real database built from the schema
// and the seed (price kinds 1 "Kiskereskedelmi ár" and 2 "Nagykereskedelmi ár").

#include "data/dm_formula.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/db_fixture.h"
#include "support/test_database.h"

using platform::Decimal;

namespace {

Decimal D(const char* s) { return *Decimal::parse(std::string_view(s)); }

// One database serves the whole suite, while each test opens its own connection, so a test may
// close that connection without disturbing the next. The rows are shared, so a test must leave
// them as it found them.
class DmFormulaDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<testsupport::TestDatabase>("dm_formula");
        PGconn* c = s_db->connect();
        // Every item gets a price row per kind from the database itself; a
        // second kind under the retail name shows which one a name picks.
        s_item = std::stoi(testsupport::execScalar(
            c, "INSERT INTO tetel (lang_0000040e) VALUES ('Csavar') RETURNING kod"));
        // This kind repeats the name of kind 1 but must lose to it. Its net price is set to 9999
        // below, so a look-up that picks the wrong row shows up at once.
        s_dupKind = std::stoi(testsupport::execScalar(
            c, "INSERT INTO egysegarak (lang_0000040e) VALUES ('Kiskereskedelmi ár') RETURNING kod"));
        const std::string item = std::to_string(s_item);
        // An UPDATE that matches no row raises no error, so these statements rely on the price
        // rows already being there. The net price 1234.5 is an exact tie: halves to even gives
        // 1234, where rounding up would give 1235.
        testsupport::execScalar(c, "UPDATE tetel_egysegar SET egysegar = 1234.5, egysegar_brutto = 1567.815,"
                                   " afa_kulcs = 1 WHERE tetel_kod = " + item + " AND egysegar_kod = 1");
        testsupport::execScalar(c, "UPDATE tetel_egysegar SET egysegar = 1000.6, egysegar_brutto = 1270.762"
                                   " WHERE tetel_kod = " + item + " AND egysegar_kod = 2");
        testsupport::execScalar(c, "UPDATE tetel_egysegar SET egysegar = 9999 WHERE tetel_kod = " + item +
                                       " AND egysegar_kod = " + std::to_string(s_dupKind));
        PQfinish(c);
    }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        conn = std::make_unique<platform::db::Connection>(QStringLiteral("ZConnection"), dbtest::paramsFor(*s_db));
        conn->connect();
    }

    inline static std::unique_ptr<testsupport::TestDatabase> s_db;
    inline static int s_item = 0;
    inline static int s_dupKind = 0;
    std::unique_ptr<platform::db::Connection> conn;
};

TEST_F(DmFormulaDb, VariableEvaluationReadsTheNamedKindsPrice)
{
    struct Case {
        const char* name;
        int item;
        std::int64_t expected;
    } cases[] = {
        {"Kiskereskedelmi ár", s_item, 1234},   // the lower of the two kinds, halves to even
        {"Nagykereskedelmi ár", s_item, 1001},
        {"kiskereskedelmi ár", s_item, 0},      // names match exactly
        {"Nincs ilyen", s_item, 0},
        {"Kiskereskedelmi ár", 999999, 0},      // no such item
        {"x' OR '1'='1", s_item, 0},
    };
    // A result of 0 stands for an unknown name as well as for a missing item. The name with quote
    // marks must be compared as plain text, so it matches no kind and also gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(TDMFormula::VariableEvaluation(*conn, QString::fromUtf8(c.name), c.item), c.expected) << c.name;
}

TEST_F(DmFormulaDb, VariableEvaluationGivesZeroOnADatabaseError)
{
    // The Connection object stays alive and only its link is closed, so the look-up itself has to
    // turn the failure into 0.
    conn->disconnect();
    EXPECT_EQ(TDMFormula::VariableEvaluation(*conn, QStringLiteral("Kiskereskedelmi ár"), s_item), 0);
}

TEST_F(DmFormulaDb, GetValtozoErtekFillsThePriceOrMarksAnUnknownName)
{
    // One record serves all three calls, so each later check also proves that the values of the
    // call before were overwritten.
    TDMFormula::TEgysegar r;
    TDMFormula::GetValtozoErtek(*conn, QStringLiteral("Kiskereskedelmi ár"), s_item, r);
    EXPECT_EQ(r.netto, D("1234.5"));
    EXPECT_EQ(r.brutto, D("1567.815"));
    EXPECT_EQ(r.afa_kulcs, 1);
    EXPECT_EQ(r.deviza_nev, QStringLiteral("HUF"));

    TDMFormula::GetValtozoErtek(*conn, QStringLiteral("Nincs ilyen"), s_item, r);
    EXPECT_EQ(r.netto, Decimal(-99999999));
    EXPECT_EQ(r.brutto, Decimal(-99999999));

    TDMFormula::GetValtozoErtek(*conn, QStringLiteral("Nagykereskedelmi ár"), 999999, r);
    EXPECT_EQ(r.netto, Decimal(0));
    EXPECT_EQ(r.brutto, Decimal(0));
    EXPECT_EQ(r.deviza_nev, QStringLiteral("HUF"));
}

TEST_F(DmFormulaDb, FormulaEvaluationValuesBracketTermsOfTheItem)
{
    // A bracket term carries the price rounded to a whole number: 1000.6 counts as 1001, and 1001
    // * 1.5 = 1501.5. The unrounded price would give 1500.9.
    EXPECT_EQ(TDMFormula::FormulaEvaluation(*conn, QStringLiteral("[Nagykereskedelmi ár] * 1.5"), s_item),
              D("1501.5"));
    // The difference is 1234 - 1001 = 233, which goes to the ten 230, and one less is 229.
    EXPECT_EQ(TDMFormula::FormulaEvaluation(
                  *conn, QStringLiteral("Kerek9([Kiskereskedelmi ár] - [Nagykereskedelmi ár], 0)"), s_item),
              Decimal(229));
    EXPECT_EQ(TDMFormula::FormulaEvaluation(*conn, QStringLiteral("1234"), s_item), Decimal(0));
}

} // namespace
