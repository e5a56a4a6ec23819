// The average-cost replay (atlagar_tetel) keeps a busy item's running figures
// in memory and writes only what changed; it must leave exactly what booking
// the lines one by one leaves (atlagar_tetel_soronkent in average_replay.sql):
// the same stock, average and FIFO figures on every line, the same stock rows
// and the same layers in the same order, every value at its stored scale.

#include <sstream>

#include <gtest/gtest.h>

#include "stock_db.h"

using stocktest::StockDb;

namespace {

class AverageReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new StockDb("schema_stock_average_replay");
        s_db->script(testsupport::readSourceFile("tests/database/schema_stock/average_replay.sql"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    StockDb& db() { return *s_db; }

    struct Outcome {
        std::string lines;
        std::string state;
    };
    // What a replay function leaves for the item, undone afterwards.
    Outcome replayed(const std::string& function, int item)
    {
        const std::string it = std::to_string(item);
        db().scalar("BEGIN");
        Outcome o;
        o.lines = db().scalar("SELECT " + function + "($1)", {it});
        o.state = db().scalar("SELECT atlagar_allapot($1)", {it});
        db().scalar("ROLLBACK");
        return o;
    }
    // The first row of the state that differs, so that a failure names the line, stock row
    // or layer instead of printing the item's whole history twice.
    static void expectSameState(const std::string& got, const std::string& expected)
    {
        std::istringstream g(got), e(expected);
        std::string gl, el;
        for (int row = 1;; ++row) {
            const bool gMore = bool(std::getline(g, gl)), eMore = bool(std::getline(e, el));
            if (!gMore && !eMore) return;
            if (!gMore || !eMore || gl != el) {
                ADD_FAILURE() << "row " << row << "\n  replayed:     " << (gMore ? gl : "(none)")
                              << "\n  line by line: " << (eMore ? el : "(none)");
                return;
            }
        }
    }
    void expectSameAsLineByLine(int item)
    {
        const Outcome expected = replayed("atlagar_tetel_soronkent", item);
        const Outcome got = replayed("atlagar_tetel", item);
        EXPECT_EQ(got.lines, expected.lines);
        expectSameState(got.state, expected.state);
        // and the replay changed something to compare
        EXPECT_NE(expected.state, db().scalar("SELECT atlagar_allapot($1)", {std::to_string(item)}));
    }

    static StockDb* s_db;
};

StockDb* AverageReplay::s_db = nullptr;

TEST_F(AverageReplay, LeavesWhatBookingLineByLineLeaves)
{
    struct Case {
        const char* what;
        const char* seed;
        const char* lines;
        const char* receipts; // share of receipts among the lines
    };
    const Case cases[] = {
        {"mostly receipts: layers taken from the oldest, averages over many receipts", "0.11", "300", "0.8"},
        {"receipts and issues in balance: stock crossing zero in every warehouse", "0.23", "300", "0.55"},
        {"mostly issues: stock below zero, negative layers filled by the receipts", "0.37", "300", "0.3"},
        {"a few lines", "0.41", "12", "0.5"},
    };
    int item = 9400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++item;
        db().scalar("SELECT atlagar_mozgasok($1, $2, $3, $4)",
                    {std::to_string(item), c.seed, c.lines, c.receipts});
        expectSameAsLineByLine(item);
        // replayed for good, then a movement dated before most of the others: the stored
        // layers are partly kept, partly rewritten
        db().scalar("SELECT atlagar_tetel($1)", {std::to_string(item)});
        db().scalar("UPDATE _setup_main SET minusz_keszlet = 1");
        db().line(db().header(5, 2, 1, 0), item, "3", 1, 0);
        db().line(db().header(1, 1, 0, 2), item, "2", 0, 2, "222");
        db().scalar("UPDATE raktar_mozgas_fej SET datum = '2024-01-05' WHERE kod IN"
                    " (SELECT fej_kod FROM raktar_mozgas WHERE tetel_kod = $1 ORDER BY kod DESC LIMIT 2)",
                    {std::to_string(item)});
        db().scalar("UPDATE _setup_main SET minusz_keszlet = 0");
        expectSameAsLineByLine(item);
    }
}

TEST_F(AverageReplay, HandMadeMovements)
{
    const int t = 9500;
    const std::string ts = std::to_string(t);
    db().scalar("UPDATE _setup_main SET minusz_keszlet = 1");
    const auto dated = [&](int header, const char* day, const char* time) {
        db().scalar("UPDATE raktar_mozgas_fej SET datum = $2, ido = $3 WHERE kod = $1", {std::to_string(header), day, time});
        return header;
    };
    // warehouse 1: 10 at 100, then 10 at 300, an issue of 15 and 14 more that run it below zero
    db().line(dated(db().header(1, 1, 0, 1), "2024-03-01", "08:00"), t, "10", 0, 1, "1000");
    db().line(dated(db().header(1, 1, 0, 1), "2024-03-02", "08:00"), t, "10", 0, 1, "3000");
    db().line(dated(db().header(5, 2, 1, 0), "2024-03-03", "08:00"), t, "15", 1, 0);
    const int shortIssue = db().line(dated(db().header(5, 2, 1, 0), "2024-03-04", "08:00"), t, "14", 1, 0);
    // a receipt that brings it back through zero, and one of no value
    const int throughZero = db().line(dated(db().header(1, 1, 0, 1), "2024-03-05", "08:00"), t, "3", 0, 1, "600");
    db().line(dated(db().header(1, 1, 0, 1), "2024-03-06", "08:00"), t, "4", 0, 1, "0");
    // a transfer of 2 into warehouse 2 at the source's cost, and a receipt there
    db().line(dated(db().header(2, 3, 1, 2), "2024-03-07", "08:00"), t, "2", 1, 2);
    db().line(dated(db().header(1, 1, 0, 2), "2024-03-08", "08:00"), t, "5", 0, 2, "1500.55");
    // a return to the supplier (a negative receipt) and a customer's storno that brings back
    // the issue of the 4th at the cost it left with
    db().line(dated(db().header(1, 1, 0, 2), "2024-03-09", "08:00"), t, "-1", 0, 2, "-250");
    const int storno = db().line(dated(db().header(5, 2, 1, 0), "2024-03-10", "08:00"), t, "-8", 1, 0);
    db().scalar("UPDATE raktar_mozgas SET forras_raktar_atlagar = 123.4567, forras_raktar_fifo_ar = 99.5 WHERE kod = $1",
                {std::to_string(storno)});
    // warehouse 3 gets stock by transfer and its stock row is lost afterwards
    db().line(dated(db().header(2, 3, 2, 3), "2024-03-11", "08:00"), t, "1.3333", 2, 3);
    // and, written last, a receipt dated before everything else
    db().line(dated(db().header(1, 1, 0, 1), "2024-02-01", "08:00"), t, "7", 0, 1, "777.77");
    db().scalar("DELETE FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 3", {ts});
    db().scalar("UPDATE _setup_main SET minusz_keszlet = 0");
    expectSameAsLineByLine(t);

    db().scalar("SELECT atlagar_tetel($1)", {ts});
    const auto figures = [&](int line, const char* columns) {
        return db().scalar(std::string("SELECT concat_ws('/', ") + columns + ") FROM raktar_mozgas WHERE kod = $1",
                           {std::to_string(line)});
    };
    // the back-dated receipt comes first: 7 at 111.11, then 10 at 100 and 10 at 300 average
    // 104.5747 and 176.9544; the issue of 14 finds 12 in the layers (2 at 100, 10 at 300) and
    // values the 2 beyond them at the last cost
    EXPECT_EQ(figures(shortIssue, "trim_scale(forras_raktar_atlagar), trim_scale(forras_raktar_ujkeszlet),"
                                  " forras_raktar_fifo_ertek"),
              "176.9544/-2/3800.00");
    // 3 at 600 onto -2 at 176.9544 leaves 1 at (600 - 2 * 176.9544) / 1
    EXPECT_EQ(figures(throughZero, "cel_raktar_atlagar, trim_scale(cel_raktar_ujkeszlet)"), "246.0912/1");
    // the storno comes back at the costs it carries, leaving the average alone
    EXPECT_EQ(figures(storno, "forras_raktar_atlagar, forras_raktar_fifo_ertek, trim_scale(forras_raktar_ujkeszlet)"),
              "123.4567/-796.00/11");
    EXPECT_EQ(db().scalar("SELECT trim_scale(keszlet) || '/' || trim_scale(atl_mennyiseg) FROM tetel_raktar"
                          " WHERE tetel_kod = $1 AND raktar_kod = 3",
                          {ts}),
              "0/1.3333");
}

TEST_F(AverageReplay, WritesNothingWhenNothingChanged)
{
    const int t = 9600;
    const std::string ts = std::to_string(t);
    db().scalar("SELECT atlagar_mozgasok($1, 0.5, 200, 0.55)", {ts});
    db().scalar("SELECT atlagar_tetel($1)", {ts});
    // a second replay finds every figure right: no line, stock row or layer is written again
    db().scalar("BEGIN");
    EXPECT_EQ(db().scalar("SELECT atlagar_tetel($1)", {ts}), db().scalar(
        "SELECT count(*) FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
        " WHERE rm.tetel_kod = $1 AND rm.csak_fobizonylat_tetel = 0 AND bizonylat_keszlet_irany(f.bizonylat_fajta,"
        " (SELECT tipus FROM mozgasnem WHERE kod = f.mozgasnem_kod)) <> 0", {ts}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM raktar_mozgas WHERE tetel_kod = $1 AND xmin::text = txid_current()::text",
                          {ts}),
              "0");
    for (const char* table : {"tetel_raktar", "tetel_raktar_fifo"})
        EXPECT_EQ(db().scalar(std::string("SELECT count(*) FROM ") + table
                                  + " WHERE tetel_kod = $1 AND xmin::text = txid_current()::text",
                              {ts}),
                  "0")
            << table;
    db().scalar("ROLLBACK");
}

} // namespace
