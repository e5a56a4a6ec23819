// The average-cost replay: the moving-average rule line by line, and the
// check on scratch copies that only its own session sees.

#include <gtest/gtest.h>

#include "platform/core/user_error.h"
#include "settings/maintenance/average_cost_check.h"
#include "support/firm_fixture.h"

namespace {

using platform::Decimal;
using settings::AverageCostLine;
using settings::AverageCostStock;

// Tests the moving-average replay on two levels: ReplayAverageCost on lines and stocks held in
// memory, and AverageCostCheck on a test database. In memory, the replay returns one result per
// line and also updates the stock map passed to it, so both are checked. In the database, an item
// is chosen first, then replayed and listed, and the real tables are compared before and after.
Decimal avgDec(const char* t) { return *Decimal::parse(std::string_view(t)); }

TEST(AverageCostReplay, ReceiptsIssuesTransfersAndTheEdges)
{
    std::map<int, AverageCostStock> stock{{1, {}}, {2, {}}};
    // After the first number come source warehouse, target warehouse, quantity and value;
    // warehouse 0 means none. Warehouse 1 goes 10 at 100, then 1000 / 20 = 50, then 15, 10 and 8
    // pieces, still at 50. Warehouse 2 ends with the 5 transferred pieces at 50.
    const std::vector<AverageCostLine> lines{
        {1, 0, 1, 10, 1000},  // receipt 10 at 100
        {2, 0, 1, 10, 0},     // zero-value receipt: the average halves
        {3, 1, 0, 5, 0},      // issue: average unchanged
        {4, 1, 2, 5, 0},      // transfer at the source's average
        {5, 0, 1, -2, -100},  // negative receipt: an issue of 2 from 1
    };
    const auto r = settings::ReplayAverageCost(lines, stock);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].cel_atlagar, Decimal(100));
    EXPECT_EQ(r[1].cel_atlagar, Decimal(50));
    EXPECT_EQ(r[1].cel_ujkeszlet, Decimal(20));
    EXPECT_TRUE(r[2].forras && !r[2].cel);
    EXPECT_EQ(r[2].forras_ujkeszlet, Decimal(15));
    EXPECT_EQ(r[2].forras_atlagar, Decimal(50));
    EXPECT_EQ(r[3].forras_ujkeszlet, Decimal(10));
    EXPECT_EQ(r[3].cel_ujkeszlet, Decimal(5));
    EXPECT_EQ(r[3].cel_atlagar, Decimal(50));
    // A negative receipt is reported on the source side, although its line names warehouse 1 as
    // the target.
    EXPECT_TRUE(r[4].forras && !r[4].cel);
    EXPECT_EQ(r[4].forras_ujkeszlet, Decimal(8));
    EXPECT_EQ(r[4].forras_atlagar, Decimal(50));
    EXPECT_EQ(stock[1].mennyiseg, Decimal(8));
    EXPECT_EQ(stock[2].atlagar, Decimal(50));
}

TEST(AverageCostReplay, QuantityToZeroKeepsTheLastAverageAndValuesAtFourDecimals)
{
    // Warehouse 1 starts at -3 pieces with average 0, so the receipt of 3 in the second line makes
    // the new quantity 0 and leaves nothing to divide by. The average then reported is the last
    // one computed, 10 / 3 = 3.3333 from the line before, although that line belonged to warehouse
    // 2.
    std::map<int, AverageCostStock> stock{{1, {Decimal(-3), Decimal(0)}}, {2, {}}};
    const std::vector<AverageCostLine> lines{
        {1, 0, 2, 3, 10},  // 3.3333 in warehouse 2
        {2, 0, 1, 3, 90},  // brings warehouse 1 to 0: the average stays 3.3333
    };
    const auto r = settings::ReplayAverageCost(lines, stock);
    EXPECT_EQ(r[0].cel_atlagar, avgDec("3.3333"));
    EXPECT_EQ(r[1].cel_ujkeszlet, Decimal(0));
    EXPECT_EQ(r[1].cel_atlagar, avgDec("3.3333"));
    // A warehouse without a stock row reads as 0 and keeps nothing.
    std::map<int, AverageCostStock> none;
    // Warehouse 5 is not in the map: the line still gets its average, 30 / 2 = 15, but the replay
    // must not add an entry for it.
    const auto n = settings::ReplayAverageCost({{7, 0, 5, 2, 30}}, none);
    EXPECT_EQ(n[0].cel_atlagar, Decimal(15));
    EXPECT_TRUE(none.empty());
}

class AverageCostCheckDb : public testsupport::FirmTest {
protected:
    AverageCostCheckDb() : FirmTest("average_cost") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(testsupport::warehouseWithGoodsSql(0)
                          + QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                           "mennyisegi_egyseg) VALUES (101, 'Szolgáltatás', 0, 1, 1, 1);\n"
                                           "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, datum, ido) VALUES "
                                           "(1, 1, '2024-01-01', '08:00'), (2, 1, '2024-01-02', '08:00');\n"
                                           "INSERT INTO raktar_mozgas (kod, fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                           "cel_raktar_kod, netto_osszeg_huf, csak_fobizonylat_tetel) VALUES "
                                           "(11, 1, 100, 10, 0, 1, 1000, 0), (12, 2, 100, 10, 0, 1, 3000, 0), "
                                           "(13, 2, 100, 99, 0, 1, 5, 1);\n"
                                           "UPDATE tetel_raktar SET atl_mennyiseg = 0, atl_atlagar = 0 WHERE tetel_kod = 100;\n"));
    }
    // Joins the stored quantities and averages of both real tables into one text, so a single
    // comparison shows whether a replay wrote to them.
    QString realRows()
    {
        return scalar("SELECT string_agg(concat_ws(':', kod, cel_raktar_ujkeszlet, cel_raktar_atlagar), ',' ORDER BY kod) "
                      "FROM raktar_mozgas")
               + scalar("SELECT string_agg(concat_ws(':', atl_mennyiseg, atl_atlagar), ',') FROM tetel_raktar");
    }
};

TEST_F(AverageCostCheckDb, ReplaysOnSessionCopiesOnlyAndARerunContinues)
{
    const QString before = realRows();
    settings::AverageCostCheck check(conn());
    EXPECT_THROW(check.chooseItem(101), platform::UserError);
    // A refused item leaves nothing chosen.
    EXPECT_EQ(check.itemCode(), 0);
    check.chooseItem(100);
    check.replay();
    platform::db::Result l = check.list();
    ASSERT_EQ(l.rowCount(), 2); // the main-document-only line is neither copied nor listed
    // Row 1 is movement 12: 10 + 10 = 20 pieces, worth (1000 + 3000) / 20 = 200 each.
    EXPECT_EQ(l.asDecimal(1, QStringLiteral("cel_raktar_ujkeszlet")), Decimal(20));
    EXPECT_EQ(l.asDecimal(1, QStringLiteral("cel_raktar_atlagar")), Decimal(200));
    // The rerun goes on from the copies: 20 more at the same values.
    check.replay();
    l = check.list();
    EXPECT_EQ(l.asDecimal(1, QStringLiteral("cel_raktar_ujkeszlet")), Decimal(40));
    EXPECT_EQ(realRows(), before);

    // Another session (another workstation) sees no copies of this one.
    platform::db::Connection other(QStringLiteral("other"), conn().params());
    other.connect();
    // This one is listed without a replay, so its copy still shows the value stored in the real
    // row, while the first session stays at 40.
    settings::AverageCostCheck second(other);
    second.chooseItem(100);
    EXPECT_EQ(second.list().asDecimal(1, QStringLiteral("cel_raktar_ujkeszlet")),
              *Decimal::parse(scalar("SELECT cel_raktar_ujkeszlet FROM raktar_mozgas WHERE kod = 12")));
    EXPECT_EQ(check.list().asDecimal(1, QStringLiteral("cel_raktar_ujkeszlet")), Decimal(40));
}

} // namespace
