// Stock kept by the database: the triggers on document lines, serial rows and shelf rows.

#include <gtest/gtest.h>

#include "stock_db.h"

using stocktest::StockDb;

namespace {

// Movement types of the reference seed: 0 none, 1 receipt, 2 issue, 3 transfer,
// 4 receipt sale, 5 delivery note, 6 invoice.
constexpr int kNone = 0, kIn = 1, kOut = 2, kTransfer = 3, kSale = 4, kDelivery = 5, kInvoice = 6;

// One database serves the whole suite and nothing is rolled back between tests, so rows of earlier
// tests stay. What keeps the tests apart is the item number: a test takes a new one from s_item
// and reads stock for that item alone. Settings in _setup_main are shared by all items, so a test
// that changes them must put them back before it ends.
class StockTriggers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new StockDb("schema_stock_trigger"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    StockDb& db() { return *s_db; }

    // A fresh item with 10 pieces at 100 in warehouse 1.
    int stockedItem()
    {
        // The counter is raised before use, so the first item is 1001 and no number comes up twice
        // in the run.
        const int item = ++s_item;
        // Header and line both name warehouse 1 as target; the value 1000 over 10 pieces gives the
        // average of 100.
        db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
        return item;
    }

    static StockDb* s_db;
    static int s_item;
};

StockDb* StockTriggers::s_db = nullptr;
int StockTriggers::s_item = 1000;

// Every case starts from a fresh item with 10 pieces in warehouse 1 and posts one line, so the
// expected numbers read as 10 plus or minus the quantity. For example, a transfer of 3 from
// warehouse 1 to 2 leaves "7" and "3". Free stock must follow stock on hand in all the cases,
// because nothing here reserves goods.
TEST_F(StockTriggers, EachKindMovesStockInItsDirection)
{
    // The expected stocks are texts as the stock readers return them. "none" for warehouse 2
    // demands that no stock row was created there, which is stricter than a stock of zero.
    struct Case {
        const char* name;
        int kind, movementType, lineSource, lineTarget;
        const char* quantity;
        int mainDocumentOnly;
        const char* inWarehouse1;
        const char* inWarehouse2;
    };
    // Kind and movement type are varied separately because both take part in the decision. Kinds 7
    // and 9 both come with kOut, yet 7 takes 2 or 4 pieces out and 9 takes nothing, while kind 7
    // with kNone still issues. The mainDocumentOnly flag stops a line whose kind would otherwise
    // move goods: the invoice for 2 pieces leaves 10 with the flag and 8 without it.
    const Case cases[] = {
        {"goods receipt", 1, kIn, 0, 1, "5", 0, "15", "none"},
        {"receipt ignores a stale source warehouse", 1, kIn, 2, 1, "5", 0, "15", "none"},
        {"purchase ticket", 14, kIn, 0, 1, "5", 0, "15", "none"},
        {"goods issue", 7, kOut, 1, 0, "4", 0, "6", "none"},
        {"issue ignores a stale target warehouse", 7, kOut, 1, 2, "4", 0, "6", "none"},
        {"issue without movement type follows its kind", 7, kNone, 1, 0, "4", 0, "6", "none"},
        {"transfer", 6, kTransfer, 1, 2, "3", 0, "7", "3"},
        {"transfer within one warehouse", 6, kTransfer, 1, 1, "3", 0, "10", "none"},
        {"receipt sale", 3, kSale, 1, 0, "2", 0, "8", "none"},
        {"delivery note", 4, kDelivery, 1, 0, "2", 0, "8", "none"},
        {"invoice", 5, kInvoice, 1, 0, "2", 0, "8", "none"},
        {"export invoice", 18, kOut, 1, 0, "2", 0, "8", "none"},
        {"work sheet", 25, kOut, 1, 0, "2", 0, "8", "none"},
        {"picking delivery note moves like a delivery note", 104, kDelivery, 1, 0, "2", 0, "8", "none"},
        {"picking transfer", 106, kTransfer, 1, 2, "3", 0, "7", "3"},
        {"picking receipt before activation", 101, kIn, 0, 1, "5", 0, "10", "none"},
        {"invoice line from a delivery note", 5, kInvoice, 1, 0, "2", 1, "10", "none"},
        {"proforma", 9, kOut, 1, 0, "2", 0, "10", "none"},
        {"quote", 10, kOut, 1, 0, "2", 0, "10", "none"},
        {"supplier order", 11, kOut, 1, 0, "2", 0, "10", "none"},
        {"customer order", 12, kOut, 1, 0, "2", 0, "10", "none"},
        {"request for quote", 15, kOut, 1, 0, "2", 0, "10", "none"},
        {"acceptance ticket", 17, kOut, 1, 0, "2", 0, "10", "none"},
        {"hotel booking", 57, kNone, 1, 0, "2", 0, "10", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int item = stockedItem();
        // Header and line get the same warehouses, so a stale warehouse in a case is present on
        // both, and the value is "0", as only quantities are checked here.
        db().line(db().header(c.kind, c.movementType, c.lineSource, c.lineTarget), item, c.quantity, c.lineSource,
                  c.lineTarget, "0", c.mainDocumentOnly);
        EXPECT_EQ(db().stock(item, 1), c.inWarehouse1);
        EXPECT_EQ(db().freeStock(item, 1), c.inWarehouse1);
        EXPECT_EQ(db().stock(item, 2), c.inWarehouse2);
    }
}

TEST_F(StockTriggers, PreviewRowsMoveNothing)
{
    // The item is taken without opening stock, so "none" proves that the preview line did not even
    // create a stock row.
    const int item = ++s_item;
    const int header = db().header(1, kIn, 0, 1, "_prev_raktar_mozgas_fej");
    db().line(header, item, "5", 0, 1, "500", 0, "_prev_raktar_mozgas");
    EXPECT_EQ(db().stock(item, 1), "none");
    // a preview shares the key sequence of the saved documents
    EXPECT_LT(header, db().header(1, kIn, 0, 1));
}

// A single issue line is followed through a change of quantity, a refused change, a change of
// warehouse and its deletion. At each step the stock must equal what it would be if the line had
// been written that way from the start.
TEST_F(StockTriggers, ChangedAndDeletedLinesCorrectTheStock)
{
    const int item = stockedItem();
    const int issue = db().line(db().header(7, kOut, 1, 0), item, "4", 1, 0);
    EXPECT_EQ(db().stock(item, 1), "6");

    // Raising the issue from 4 to 7 takes 3 more pieces, so 6 becomes 3. The line's own record of
    // the new stock must be rewritten too, not left at the 6 noted on insert.
    db().scalar("UPDATE raktar_mozgas SET mennyiseg = 7 WHERE kod = $1", {std::to_string(issue)});
    EXPECT_EQ(db().stock(item, 1), "3");
    EXPECT_EQ(db().scalar("SELECT trim_scale(forras_raktar_ujkeszlet) FROM raktar_mozgas WHERE kod = $1",
                          {std::to_string(issue)}),
              "3");

    // With its own 7 pieces given back the line could draw on 10, so 12 is too many. The refusal
    // of a changed line carries the name raktar_mozgas_ch1, unlike a new line that asks too much,
    // which is refused under a tetel_raktar name. The failed update must leave the stock at 3.
    const auto tooMuch = db().attempt("UPDATE raktar_mozgas SET mennyiseg = 12 WHERE kod = $1", {std::to_string(issue)});
    ASSERT_TRUE(tooMuch);
    EXPECT_EQ(tooMuch->constraint, "raktar_mozgas_ch1");
    EXPECT_EQ(db().stock(item, 1), "3");

    // moving the line to another warehouse takes it back from the first
    db().line(db().header(1, kIn, 0, 2), item, "8", 0, 2);
    // Warehouse 2 has just received 8. Moving the issue of 7 returns warehouse 1 to 10 and leaves
    // 8 - 7 = 1 in warehouse 2.
    db().scalar("UPDATE raktar_mozgas SET forras_raktar_kod = 2 WHERE kod = $1", {std::to_string(issue)});
    EXPECT_EQ(db().stock(item, 1), "10");
    EXPECT_EQ(db().stock(item, 2), "1");

    // The deletion has to give the 7 pieces back to the warehouse the line names now, so warehouse
    // 2 returns to 8.
    db().scalar("DELETE FROM raktar_mozgas WHERE kod = $1", {std::to_string(issue)});
    EXPECT_EQ(db().stock(item, 2), "8");
}

// After 10 in and 8 out, 2 pieces remain, so the receipt can be lowered by at most 2. Lowering it
// to 5 would need 5 pieces back and deleting it would need 10; both are refused.
TEST_F(StockTriggers, ShrinkingOrDeletingAReceiptWhoseGoodsLeftIsRefused)
{
    const int item = ++s_item;
    const int receipt = db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
    db().line(db().header(7, kOut, 1, 0), item, "8", 1, 0);

    const auto shrink = db().attempt("UPDATE raktar_mozgas SET mennyiseg = 5 WHERE kod = $1", {std::to_string(receipt)});
    ASSERT_TRUE(shrink);
    EXPECT_EQ(shrink->constraint, "raktar_mozgas_ch1");
    const auto remove = db().attempt("DELETE FROM raktar_mozgas WHERE kod = $1", {std::to_string(receipt)});
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->constraint, "raktar_mozgas_ch1");

    // Lowering the receipt from 10 to 9 takes back one of the 2 remaining pieces, which leaves 1.
    // This shows that the rule depends on the stock left and does not lock a receipt once goods
    // have been issued.
    db().scalar("UPDATE raktar_mozgas SET mennyiseg = 9 WHERE kod = $1", {std::to_string(receipt)});
    EXPECT_EQ(db().stock(item, 1), "1");
}

// The constraint name tells which side of the line failed: tetel_raktar_ch3 for goods leaving the
// source warehouse, tetel_raktar_ch1 for a negative quantity on the target warehouse. Both
// attempts ask for 11 of 10 pieces.
TEST_F(StockTriggers, IssueBeyondStockIsRefusedByName)
{
    const int item = stockedItem();
    const auto issue = db().attempt(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) VALUES ($1, $2, 11, 1)",
        {std::to_string(db().header(5, kInvoice, 1, 0)), std::to_string(item)});
    ASSERT_TRUE(issue);
    // 23514 is PostgreSQL's code for a check violation, so the refusal reaches the caller in the
    // same form as that of a declared CHECK.
    EXPECT_EQ(issue->sqlstate, "23514");
    EXPECT_EQ(issue->constraint, "tetel_raktar_ch3");
    EXPECT_EQ(db().stock(item, 1), "10");

    // a negative receipt (return to the supplier) beyond the stock
    const auto giveBack = db().attempt(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, cel_raktar_kod) VALUES ($1, $2, -11, 1)",
        {std::to_string(db().header(1, kIn, 0, 1)), std::to_string(item)});
    ASSERT_TRUE(giveBack);
    EXPECT_EQ(giveBack->constraint, "tetel_raktar_ch1");

    // a return (negative issue) raises the stock even when it was low
    db().line(db().header(5, kInvoice, 1, 0), item, "-2", 1, 0);
    EXPECT_EQ(db().stock(item, 1), "12");
}

TEST_F(StockTriggers, NegativeStockSettingLetsIssuesThrough)
{
    const int item = stockedItem();
    // The table is emptied first so that the inserted row is the only setting the triggers can
    // find.
    db().scalar("DELETE FROM _setup_main");
    db().scalar("INSERT INTO _setup_main (minusz_keszlet) VALUES (1)");
    // Issuing 12 of 10 pieces leaves -2, which the test on issues beyond stock shows to be refused
    // without this setting.
    db().line(db().header(7, kOut, 1, 0), item, "12", 1, 0);
    EXPECT_EQ(db().stock(item, 1), "-2");
    // Without a settings row negative stock is refused again, which the next attempt proves on an
    // item already at -2. The deletion also stops the setting from reaching later tests in the
    // shared database.
    db().scalar("DELETE FROM _setup_main");
    const auto again = db().attempt(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) VALUES ($1, $2, 1, 1)",
        {std::to_string(db().header(7, kOut, 1, 0)), std::to_string(item)});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->constraint, "tetel_raktar_ch3");
}

// The lines are posted in a fixed order because each average builds on the one before. In
// warehouse 1, 1000 for 10 pieces gives 100, and 3000 for 10 more gives 4000 / 20 = 200. The issue
// and the transfer are posted with value 0 and still record 200, so goods leave at the warehouse's
// average and do not change it.
TEST_F(StockTriggers, LinesRecordStockAndMovingAverage)
{
    const int item = ++s_item;
    const int first = db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
    const int second = db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "3000");
    const int issue = db().line(db().header(7, kOut, 1, 0), item, "5", 1, 0, "0");
    const int transfer = db().line(db().header(6, kTransfer, 1, 2), item, "5", 1, 2, "0");
    // Warehouse 2 holds 5 pieces at 200 from the transfer. Ten more without value spread that 1000
    // over 15 pieces, which gives 66.6667.
    const int free = db().line(db().header(1, kIn, 0, 2), item, "10", 0, 2, "0");
    // The value -400 is 2 pieces at the average of 200, so the average stays 200 while the stock
    // falls from 10 to 8.
    const int back = db().line(db().header(1, kIn, 0, 1), item, "-2", 0, 1, "-400");

    // The four fields are new stock and average of the source, then new stock and average of the
    // target, with "-" for NULL. An issue therefore reads "15 200 - -": the target side must stay
    // empty, not zero.
    const std::string columns = "SELECT coalesce(trim_scale(forras_raktar_ujkeszlet)::text, '-') || ' ' ||"
                                " coalesce(trim_scale(forras_raktar_atlagar)::text, '-') || ' ' ||"
                                " coalesce(trim_scale(cel_raktar_ujkeszlet)::text, '-') || ' ' ||"
                                " coalesce(trim_scale(cel_raktar_atlagar)::text, '-') FROM raktar_mozgas WHERE kod = $1";
    EXPECT_EQ(db().scalar(columns, {std::to_string(first)}), "- - 10 100");
    EXPECT_EQ(db().scalar(columns, {std::to_string(second)}), "- - 20 200");
    EXPECT_EQ(db().scalar(columns, {std::to_string(issue)}), "15 200 - -");
    // a transfer carries the source's average into the target
    EXPECT_EQ(db().scalar(columns, {std::to_string(transfer)}), "10 200 5 200");
    // goods received without value lower the average
    EXPECT_EQ(db().scalar(columns, {std::to_string(free)}), "- - 15 66.6667");
    // a negative receipt leaves like an issue, at the average
    EXPECT_EQ(db().scalar(columns, {std::to_string(back)}), "8 200 - -");
    // The stock row must agree with the last line booked on warehouse 1: average 200 over 8
    // pieces.
    EXPECT_EQ(db().scalar("SELECT trim_scale(atl_atlagar) || '/' || trim_scale(atl_mennyiseg) FROM tetel_raktar"
                          " WHERE tetel_kod = $1 AND raktar_kod = 1",
                          {std::to_string(item)}),
              "200/8");
}

// Two receipts make two layers, 10 pieces at 100 and 10 at 300, and the later lines use them up in
// that order. The columns read like those of the average test, but hold FIFO value and FIFO unit
// price, first for the source and then for the target.
TEST_F(StockTriggers, IssuesTakeTheOldestLayersAtFifoCost)
{
    const int item = ++s_item;
    db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
    db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "3000");
    const std::string columns = "SELECT coalesce(trim_scale(forras_raktar_fifo_ertek)::text, '-') || ' ' ||"
                                " coalesce(trim_scale(forras_raktar_fifo_ar)::text, '-') || ' ' ||"
                                " coalesce(trim_scale(cel_raktar_fifo_ertek)::text, '-') || ' ' ||"
                                " coalesce(trim_scale(cel_raktar_fifo_ar)::text, '-') FROM raktar_mozgas WHERE kod = $1";
    // Twelve pieces empty the first layer and take 2 from the second: 1000 + 600 = 1600, or
    // 133.3333 a piece. Eight pieces at 300 stay behind.
    const int first = db().line(db().header(5, kInvoice, 1, 0), item, "12", 1, 0);
    EXPECT_EQ(db().scalar(columns, {std::to_string(first)}), "1600 133.3333 - -");
    // a transfer carries its FIFO cost into the target as a layer of its own
    const int moved = db().line(db().header(6, kTransfer, 1, 2), item, "4", 1, 2);
    // The transfer takes 4 of the remaining pieces, 1200 in value, and records the same cost on
    // both sides.
    EXPECT_EQ(db().scalar(columns, {std::to_string(moved)}), "1200 300 1200 300");
    // Issuing the 4 pieces from warehouse 2 must cost 300 each, which proves that the layer made
    // by the transfer can itself be consumed.
    const int rest = db().line(db().header(7, kOut, 2, 0), item, "4", 2, 0);
    EXPECT_EQ(db().scalar(columns, {std::to_string(rest)}), "1200 300 - -");
    // Of the 20 pieces received in warehouse 1, 12 were sold and 4 transferred, so 4 at 300
    // remain. Taking the lowest price would expose a leftover of the layer at 100.
    EXPECT_EQ(db().scalar("SELECT trim_scale(sum(mennyiseg)) || '@' || trim_scale(min(egysegar)) FROM tetel_raktar_fifo"
                          " WHERE tetel_kod = $1 AND raktar_kod = 1",
                          {std::to_string(item)}),
              "4@300");
}

// A storno copies the cancelled line with its quantity negated and its cost prices kept.
TEST_F(StockTriggers, StornoOfAnIssueBringsGoodsBackAtTheirCost)
{
    const int item = ++s_item;
    db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
    const int sale = db().line(db().header(5, kInvoice, 1, 0), item, "4", 1, 0);
    // This receipt makes the present average differ from the sale's cost: 6 pieces at 100 and 10
    // at 300 average 225. Without it, a return booked at the current average would also show 100
    // and the test could not tell the two apart.
    db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "3000");
    // The insert names both cost columns, so the new line arrives with prices already filled in,
    // and the trigger has to keep them. The stock goes 10 - 4 + 10 + 4 = 20.
    const int storno = std::stoi(db().scalar(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, forras_raktar_atlagar,"
        " forras_raktar_fifo_ar) SELECT $1, tetel_kod, -mennyiseg, forras_raktar_kod, forras_raktar_atlagar,"
        " forras_raktar_fifo_ar FROM raktar_mozgas WHERE kod = $2 RETURNING kod",
        {std::to_string(db().header(5, kInvoice, 1, 0)), std::to_string(sale)}));
    EXPECT_EQ(db().stock(item, 1), "20");
    // The value takes the sign of the quantity: -4 pieces at 100 make -400.
    EXPECT_EQ(db().scalar("SELECT trim_scale(forras_raktar_atlagar) || ' ' || trim_scale(forras_raktar_fifo_ar) || ' '"
                          " || trim_scale(forras_raktar_fifo_ertek) FROM raktar_mozgas WHERE kod = $1",
                          {std::to_string(storno)}),
              "100 100 -400");
    // the returned goods form a FIFO layer of their own at their old cost
    EXPECT_EQ(db().scalar("SELECT trim_scale(egysegar) FROM tetel_raktar_fifo WHERE rm_kod = $1", {std::to_string(storno)}),
              "100");
}

// Units have a stock of their own, booked by rows that hang on a document line. The line supplies
// item, warehouse and direction, and the unit row adds only the unit and its quantity, so the same
// insert raises the stock under a receipt and lowers it under a sale.
TEST_F(StockTriggers, SerialRowsKeepUnitStock)
{
    const int item = ++s_item;
    const int a = db().unit("SN-A-" + std::to_string(item)), b = db().unit("SN-B-" + std::to_string(item));
    // The key is returned so that a single unit row can be changed or deleted later; most calls
    // ignore it.
    const auto unitRow = [&](int line, int unit, const char* quantity, int mainDocumentOnly = 0) {
        return db().scalar("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, csak_fobizonylat_tetel)"
                           " VALUES ($1, $2, $3, $4) RETURNING kod",
                           {std::to_string(line), std::to_string(unit), quantity, std::to_string(mainDocumentOnly)});
    };
    const int receipt = db().line(db().header(1, kIn, 0, 1), item, "2", 0, 1);
    unitRow(receipt, a, "1");
    const std::string bRow = unitRow(receipt, b, "1");
    EXPECT_EQ(db().unitStock(item, 1, a), "1");
    EXPECT_EQ(db().unitStock(item, 1, b), "1");

    const int sale = db().line(db().header(5, kInvoice, 1, 0), item, "1", 1, 0);
    unitRow(sale, a, "1");
    // A unit that has been sold keeps its row at "0" and does not go back to "none".
    EXPECT_EQ(db().unitStock(item, 1, a), "0");

    // The item still has one piece, so the line itself is accepted. The unit row is what fails,
    // because unit a was already sold.
    const int again = db().line(db().header(5, kInvoice, 1, 0), item, "1", 1, 0);
    const auto twice = db().attempt("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg)"
                                    " VALUES ($1, $2, 1)",
                                    {std::to_string(again), std::to_string(a)});
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->constraint, "tetel_raktar_egyedi_ch3");

    // a unit split taken over from a delivery note, and units on a quote, move nothing
    unitRow(again, b, "1", 1);
    unitRow(db().line(db().header(10, kOut, 1, 0), item, "1", 1, 0), b, "1");
    EXPECT_EQ(db().unitStock(item, 1, b), "1");

    // a changed unit row books the difference
    db().scalar("UPDATE raktar_mozgas_egyedi SET mennyiseg = 3 WHERE kod = $1", {bRow});
    EXPECT_EQ(db().unitStock(item, 1, b), "3");
    db().scalar("DELETE FROM raktar_mozgas_egyedi WHERE kod = $1", {bRow});
    EXPECT_EQ(db().unitStock(item, 1, b), "0");

    // deleting the sale line gives its unit back
    db().scalar("DELETE FROM raktar_mozgas WHERE kod = $1", {std::to_string(sale)});
    EXPECT_EQ(db().unitStock(item, 1, a), "1");
}

// Shelf rows take item, warehouse and direction from their document line, as unit rows do. They
// are kept in two tables: tetel_raktar_polc by shelf, and tetel_raktar_polc_csomag, where the
// expiry date is recorded as well.
TEST_F(StockTriggers, ShelfRowsKeepShelfStockAndPackages)
{
    const int item = ++s_item;
    const auto shelfRow = [&](int line, const char* shelf, const char* quantity, const char* expiry) {
        db().scalar("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg, lejarat) VALUES ($1, $2, $3, $4)",
                    {std::to_string(line), shelf, quantity, expiry});
    };
    const int receipt = db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1);
    shelfRow(receipt, "A-1", "6", "2027-01-31");
    shelfRow(receipt, "A-2", "4", "2027-03-31");
    const int issue = db().line(db().header(4, kDelivery, 1, 0), item, "2", 1, 0);
    // The issue names the same shelf and expiry date as the receipt, so it draws on that package:
    // 6 - 2 = 4.
    shelfRow(issue, "A-1", "2", "2027-01-31");

    const auto shelves = db().rows("SELECT polc_cim, trim_scale(mennyiseg) FROM tetel_raktar_polc"
                                   " WHERE tetel_kod = $1 AND raktar_kod = 1 ORDER BY polc_cim",
                                   {std::to_string(item)});
    ASSERT_EQ(shelves.size(), 2u);
    EXPECT_EQ(shelves[0], (std::vector<std::string>{"A-1", "4"}));
    EXPECT_EQ(shelves[1], (std::vector<std::string>{"A-2", "4"}));
    EXPECT_EQ(db().scalar("SELECT trim_scale(mennyiseg) || ' ' || lejarat::date FROM tetel_raktar_polc_csomag"
                          " WHERE tetel_kod = $1 AND polc_cim = 'A-1'",
                          {std::to_string(item)}),
              "4 2027-01-31");

    // The shelf row alone is deleted and the issue line stays, so shelf A-1 returns to 6 through
    // the shelf trigger and not through the line's deletion.
    db().scalar("DELETE FROM raktar_mozgas_polc WHERE rm_kod = $1", {std::to_string(issue)});
    EXPECT_EQ(db().scalar("SELECT trim_scale(mennyiseg) FROM tetel_raktar_polc WHERE tetel_kod = $1 AND polc_cim = 'A-1'",
                          {std::to_string(item)}),
              "6");

    // a transfer puts its goods on the shelves of the target warehouse
    const int moved = db().line(db().header(6, kTransfer, 1, 2), item, "3", 1, 2);
    shelfRow(moved, "C-1", "3", "2027-03-31");
    EXPECT_EQ(db().scalar("SELECT raktar_kod || ' ' || trim_scale(mennyiseg) FROM tetel_raktar_polc"
                          " WHERE tetel_kod = $1 AND polc_cim = 'C-1'",
                          {std::to_string(item)}),
              "2 3");
}

// The picking receipt is activated by turning its header into a receipt and writing its
// main-document-only lines again (same keys) with their shelf rows.
TEST_F(StockTriggers, ActivatedPickingReceiptBooksLinesUnitsAndShelves)
{
    // The item has no earlier stock, so "none" below shows that the picking receipt booked
    // nothing, neither for the line nor for its unit.
    const int item = ++s_item;
    const int unit = db().unit("LOT-" + std::to_string(item));
    const int header = db().header(101, kIn, 0, 1);
    // The final 1 marks the line as main-document-only, so it stays unbooked even after the header
    // becomes kind 1, until it is written again without the mark.
    const int line = db().line(header, item, "5", 0, 1, "500", 1);
    db().scalar("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, $2, 5)",
                {std::to_string(line), std::to_string(unit)});
    db().scalar("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES ($1, 'B-1', 5)", {std::to_string(line)});
    EXPECT_EQ(db().stock(item, 1), "none");
    EXPECT_EQ(db().unitStock(item, 1, unit), "none");

    const std::string h = std::to_string(header);
    db().scalar("UPDATE raktar_mozgas_fej SET bizonylat_fajta = bizonylat_fajta - 100 WHERE kod = " + h);
    // Rows left from an earlier preview of this header would otherwise be inserted again with the
    // copy made next.
    db().scalar("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = " + h);
    // SELECT * without a column list matches columns by position, so the preview table must keep
    // the column order of the saved one. The kod values are copied too, which lets the shelf and
    // unit rows find their line again.
    db().scalar("INSERT INTO _prev_raktar_mozgas SELECT * FROM raktar_mozgas WHERE csak_fobizonylat_tetel = 1 AND fej_kod = " + h);
    // The shelf rows are copied and then deleted while the lines still exist, because both
    // statements find them through the lines' keys.
    db().scalar("INSERT INTO _prev_raktar_mozgas_polc SELECT * FROM raktar_mozgas_polc"
                " WHERE rm_kod IN (SELECT kod FROM raktar_mozgas WHERE fej_kod = " + h + ")");
    db().scalar("DELETE FROM raktar_mozgas_polc WHERE rm_kod IN (SELECT kod FROM raktar_mozgas WHERE fej_kod = " + h + ")");
    db().scalar("DELETE FROM raktar_mozgas WHERE csak_fobizonylat_tetel = 1 AND fej_kod = " + h);
    // The mark is cleared in the copy, so the lines come back as ones that move stock.
    db().scalar("UPDATE _prev_raktar_mozgas SET csak_fobizonylat_tetel = 0 WHERE fej_kod = " + h);
    // The lines go in before their shelf rows, whose statement looks up the keys in raktar_mozgas
    // and would copy nothing otherwise.
    db().scalar("INSERT INTO raktar_mozgas SELECT * FROM _prev_raktar_mozgas WHERE fej_kod = " + h);
    db().scalar("INSERT INTO raktar_mozgas_polc SELECT * FROM _prev_raktar_mozgas_polc"
                " WHERE rm_kod IN (SELECT kod FROM raktar_mozgas WHERE fej_kod = " + h + ")");

    // Each stock must be 5, not 0 or 10, so the deletion and reinsertion book the goods exactly
    // once. The unit row was never written again by the steps above, yet its stock must appear
    // too.
    EXPECT_EQ(db().stock(item, 1), "5");
    EXPECT_EQ(db().unitStock(item, 1, unit), "5");
    EXPECT_EQ(db().scalar("SELECT trim_scale(mennyiseg) FROM tetel_raktar_polc WHERE tetel_kod = $1 AND polc_cim = 'B-1'",
                          {std::to_string(item)}),
              "5");
    // The value survives the copy: 500 for 5 pieces gives 100.
    EXPECT_EQ(db().scalar("SELECT trim_scale(atl_atlagar) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 1",
                          {std::to_string(item)}),
              "100");
}

// The header decides whether its lines count, so a change to the header alone has to book or take
// back lines that were not touched. One line of 3 pieces moves between 7 and 10 as its header
// changes kind, and deleting the header gives the goods back like deleting the line.
TEST_F(StockTriggers, HeaderChangesRebookTheLines)
{
    const int item = stockedItem();
    const int picking = db().header(104, kDelivery, 1, 0);
    db().line(picking, item, "3", 1, 0);
    EXPECT_EQ(db().stock(item, 1), "7");
    // activation of a picking delivery note changes nothing in stock
    db().scalar("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 4 WHERE kod = $1", {std::to_string(picking)});
    EXPECT_EQ(db().stock(item, 1), "7");
    // turned into a quote it no longer moves stock
    db().scalar("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 10 WHERE kod = $1", {std::to_string(picking)});
    EXPECT_EQ(db().stock(item, 1), "10");
    db().scalar("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 4 WHERE kod = $1", {std::to_string(picking)});
    EXPECT_EQ(db().stock(item, 1), "7");
    db().scalar("DELETE FROM raktar_mozgas_fej WHERE kod = $1", {std::to_string(picking)});
    EXPECT_EQ(db().stock(item, 1), "10");

    // lines stored before their header move stock once the header is there
    const std::string key = db().scalar("SELECT nextval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'))");
    // The key is drawn from the header sequence, but no header row exists yet. The line is
    // accepted and waits without moving stock.
    db().line(std::stoi(key), item, "4", 1, 0);
    EXPECT_EQ(db().stock(item, 1), "10");
    // This header names no warehouse, so the 4 pieces leave warehouse 1 on the strength of the
    // line's own source: 10 - 4 = 6.
    db().scalar("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, mozgasnem_kod) VALUES ($1, 7, $2)",
                {key, std::to_string(kOut)});
    EXPECT_EQ(db().stock(item, 1), "6");
}

} // namespace
