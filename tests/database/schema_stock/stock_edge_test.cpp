// Stock triggers at their edges: lines without quantity, FIFO layers under negative stock, and
// two workstations saving the same items at once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "stock_db.h"

using stocktest::StockDb;

namespace {

constexpr int kIn = 1, kOut = 2;

class StockEdges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new StockDb("schema_stock_edges"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    StockDb& db() { return *s_db; }

    std::string layers(int item, int warehouse)
    {
        return db().scalar("SELECT coalesce(trim_scale(sum(mennyiseg))::text, '0') FROM tetel_raktar_fifo"
                           " WHERE tetel_kod = $1 AND raktar_kod = $2",
                           {std::to_string(item), std::to_string(warehouse)});
    }
    std::string average(int item, int warehouse)
    {
        return db().scalar("SELECT trim_scale(atl_atlagar) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2",
                           {std::to_string(item), std::to_string(warehouse)});
    }
    void allowNegativeStock(bool on) { db().scalar("UPDATE _setup_main SET minusz_keszlet = $1", {on ? "1" : "0"}); }

    static StockDb* s_db;
    static int s_item;
};

StockDb* StockEdges::s_db = nullptr;
int StockEdges::s_item = 5000;

TEST_F(StockEdges, LineWithoutQuantityMovesNothingAndKeepsTheAverage)
{
    struct Case {
        const char* name;
        const char* columns; // quantity and value as the INSERT names them
        const char* values;
    };
    const Case cases[] = {
        {"quantity left to its default", "netto_osszeg_huf", "50"},
        {"quantity NULL", "mennyiseg, netto_osszeg_huf", "NULL, 50"},
        {"quantity zero with a value", "mennyiseg, netto_osszeg_huf", "0, 50"},
        {"quantity and value zero", "mennyiseg, netto_osszeg_huf", "0, 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int item = ++s_item;
        db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
        for (int warehouseRole = 0; warehouseRole < 2; ++warehouseRole) {
            // a receipt into warehouse 1, then an issue from it
            const bool receipt = warehouseRole == 0;
            const int header = receipt ? db().header(1, kIn, 0, 1) : db().header(7, kOut, 1, 0);
            const auto refused = db().attempt(std::string("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, ")
                                                  + (receipt ? "cel_raktar_kod, " : "forras_raktar_kod, ") + c.columns
                                                  + ") VALUES ($1, $2, 1, " + c.values + ")",
                                              {std::to_string(header), std::to_string(item)});
            EXPECT_FALSE(refused) << (refused ? refused->sqlstate : "");
            EXPECT_EQ(db().stock(item, 1), "10");
            EXPECT_EQ(average(item, 1), "100");
            EXPECT_EQ(layers(item, 1), "10");
        }
        // a later quantity books the line and its value; zero again takes the goods back out,
        // like any lowered receipt, at the average
        const int header = db().header(1, kIn, 0, 1);
        const int line = db().line(header, item, "0", 0, 1, "500");
        db().scalar("UPDATE raktar_mozgas SET mennyiseg = 10 WHERE kod = $1", {std::to_string(line)});
        EXPECT_EQ(db().stock(item, 1), "20");
        EXPECT_EQ(average(item, 1), "75");
        db().scalar("UPDATE raktar_mozgas SET mennyiseg = 0 WHERE kod = $1", {std::to_string(line)});
        EXPECT_EQ(db().stock(item, 1), "10");
        EXPECT_EQ(average(item, 1), "75");
        EXPECT_EQ(layers(item, 1), "10");
    }
}

TEST_F(StockEdges, FifoLayersAddUpToTheStockThroughNegativeStock)
{
    allowNegativeStock(true);
    const int item = ++s_item;
    struct Step {
        const char* name;
        bool receipt;
        const char* quantity;
        const char* value;
        const char* stock;
    };
    const Step steps[] = {
        {"issue from nothing", false, "5", "0", "-5"},
        {"receipt covers it", true, "10", "1000", "5"},
        {"issue beyond the layers", false, "8", "0", "-3"},
        {"receipt too small to cover", true, "1", "120", "-2"},
        {"second issue while negative", false, "2", "0", "-4"},
        {"receipt covers both", true, "6", "600", "2"},
    };
    std::vector<int> lines;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        lines.push_back(s.receipt ? db().line(db().header(1, kIn, 0, 1), item, s.quantity, 0, 1, s.value)
                                  : db().line(db().header(7, kOut, 1, 0), item, s.quantity, 1, 0));
        EXPECT_EQ(db().stock(item, 1), s.stock);
        EXPECT_EQ(layers(item, 1), s.stock);
    }
    // the covering receipt's goods are what is left, at its cost
    EXPECT_EQ(db().scalar("SELECT string_agg(trim_scale(mennyiseg) || '@' || trim_scale(egysegar), ' ' ORDER BY kod)"
                          " FROM tetel_raktar_fifo WHERE tetel_kod = $1 AND raktar_kod = 1",
                          {std::to_string(item)}),
              "2@100");

    // changed and deleted lines keep them in step too
    db().scalar("UPDATE raktar_mozgas SET mennyiseg = 9 WHERE kod = $1", {std::to_string(lines[2])});
    EXPECT_EQ(db().stock(item, 1), "1");
    EXPECT_EQ(layers(item, 1), "1");
    db().scalar("DELETE FROM raktar_mozgas WHERE kod = $1", {std::to_string(lines[5])});
    EXPECT_EQ(db().stock(item, 1), "-5");
    EXPECT_EQ(layers(item, 1), "-5");
    db().scalar("DELETE FROM raktar_mozgas WHERE kod = $1", {std::to_string(lines[0])});
    EXPECT_EQ(db().stock(item, 1), "0");
    EXPECT_EQ(layers(item, 1), "0");
    allowNegativeStock(false);
}

TEST_F(StockEdges, NumericColumnsRefuseNotANumber)
{
    const int item = ++s_item;
    db().line(db().header(1, kIn, 0, 1), item, "10", 0, 1, "1000");
    const std::string receipt = std::to_string(db().header(1, kIn, 0, 1));
    const std::string issue = std::to_string(db().header(7, kOut, 1, 0));
    const std::string it = std::to_string(item);
    struct Case {
        std::string sql;
        const char* constraint; // "" when any check may name it
    };
    const Case cases[] = {
        {"INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) VALUES (" + issue + ", " + it
             + ", 'NaN', 1)",
         ""},
        {"INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, cel_raktar_kod, netto_osszeg_huf) VALUES (" + receipt
             + ", " + it + ", 1, 1, 'NaN')",
         ""},
        {"INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, netto_egysegar) VALUES (-1, " + it + ", 1, 'NaN')",
         "raktar_mozgas_netto_egysegar_szam"},
        {"UPDATE raktar_mozgas_fej SET deviza_arfolyam = 'NaN' WHERE kod = " + receipt,
         "raktar_mozgas_fej_deviza_arfolyam_szam"},
        {"UPDATE tetel_raktar SET keszlet = 'NaN' WHERE tetel_kod = " + it, "tetel_raktar_keszlet_szam"},
        {"UPDATE tetel_raktar SET minimum_keszlet = 'NaN' WHERE tetel_kod = " + it, "tetel_raktar_minimum_keszlet_szam"},
        {"INSERT INTO tetel_raktar_fifo (tetel_kod, raktar_kod, mennyiseg, egysegar) VALUES (" + it + ", 1, 1, 'NaN')",
         "tetel_raktar_fifo_egysegar_szam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto refused = db().attempt(c.sql);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->sqlstate, "23514");
        if (*c.constraint) {
            EXPECT_EQ(refused->constraint, c.constraint);
        }
    }
    EXPECT_EQ(db().stock(item, 1), "10");

    // every numeric column of the document and stock tables has its check
    EXPECT_EQ(db().scalar("SELECT coalesce(string_agg(c.relname || '.' || a.attname, ' '), '')"
                          "  FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0"
                          "   AND NOT a.attisdropped AND a.atttypid = 'numeric'::regtype"
                          " WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'"
                          "   AND (c.relname ~ '^(_prev_)?raktar_mozgas' OR c.relname ~ '^kesziteslista'"
                          "        OR c.relname ~ '^tetel_raktar' OR c.relname IN ('tetel_foglalas', 'tetel_rendeles'))"
                          "   AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid AND k.contype = 'c'"
                          "                     AND k.conkey = ARRAY[a.attnum] AND pg_get_constraintdef(k.oid) ~ 'NaN')"),
              "");
}

// Two workstations save documents naming the same items in opposite order, each line its own
// statement, as the program posts them. Neither may be chosen as a deadlock victim.
TEST_F(StockEdges, SavesNamingItemsInOppositeOrderDoNotDeadlock)
{
    const int first = ++s_item, second = ++s_item;
    db().line(db().header(1, kIn, 0, 1), first, "100", 0, 1, "1000");
    db().line(db().header(1, kIn, 0, 1), second, "100", 0, 1, "1000");
    const int headerA = db().header(7, kOut, 1, 0), headerB = db().header(7, kOut, 1, 0);

    struct Outcome {
        std::string error;
    };
    const auto save = [&](int header, int a, int b, Outcome& out) {
        PGconn* c = db().database().connect();
        const auto run = [&](const std::string& sql) {
            PGresult* r = PQexec(c, sql.c_str());
            const auto st = PQresultStatus(r);
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && out.error.empty())
                out.error = std::string(PQresultErrorField(r, PG_DIAG_SQLSTATE) ? PQresultErrorField(r, PG_DIAG_SQLSTATE)
                                                                                 : "?")
                    + " " + PQresultErrorMessage(r);
            PQclear(r);
        };
        const auto line = [&](int item) {
            run("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) VALUES ("
                + std::to_string(header) + ", " + std::to_string(item) + ", 1, 1)");
        };
        run("BEGIN");
        line(a);
        // give the other workstation time to book its first line
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        line(b);
        run(out.error.empty() ? "COMMIT" : "ROLLBACK");
        PQfinish(c);
    };
    Outcome a, b;
    std::thread ta(save, headerA, first, second, std::ref(a));
    std::thread tb(save, headerB, second, first, std::ref(b));
    ta.join();
    tb.join();
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(db().stock(first, 1), "98");
    EXPECT_EQ(db().stock(second, 1), "98");
}

} // namespace

namespace {

// What another session finds locked while one transaction has locked its items' stock: the
// whole stock (no booking may share it), single items, and how many advisory locks the
// transaction holds. Up to the bound each item has a lock of its own; past it (all calls of the
// transaction counted) the whole stock is taken alone and no item lock is added, so that no
// count of items runs the server's lock table out (64 locks a connection and some spare room:
// a stock count of 192,000 items once could not be saved).
TEST_F(StockEdges, ItemLocksUpToTheBoundThenTheWholeStockAlone)
{
    const struct {
        const char* name;
        const char* bound; // the session's bound, "" for the program's
        std::vector<std::string> calls;
        bool wholeStockAlone;
        int itemLocks;
    } cases[] = {
        {"a few items", "", {"'{3,1,2,2,NULL}'"}, false, 3},
        {"no item", "", {"'{}'"}, false, 0},
        {"more items than the lock table holds", "", {"ARRAY(SELECT generate_series(1, 200000))"}, true, 0},
        {"the bound reached in a second call", "", {"ARRAY(SELECT generate_series(1, 600))",
                                                    "ARRAY(SELECT generate_series(601, 1200))"}, true, 600},
        {"exactly the session's bound", "3", {"'{1,2,3}'"}, false, 3},
        {"past the session's bound", "2", {"'{1,2,3}'"}, true, 0},
        {"a later call once the whole stock is held", "2", {"'{1,2,3}'", "'{4}'"}, true, 0},
    };
    PGconn* other = db().database().connect();
    const auto otherGets = [&](const std::string& sql) {
        PGresult* r = PQexec(other, ("SELECT " + sql).c_str());
        const bool got = PQresultStatus(r) == PGRES_TUPLES_OK && std::string(PQgetvalue(r, 0, 0)) == "t";
        PQclear(r);
        return got;
    };
    const std::string pid = db().scalar("SELECT pg_backend_pid()");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().scalar("BEGIN");
        if (*c.bound) db().scalar(std::string("SET LOCAL lumaro.keszlet_tetelek_hatara = ") + c.bound);
        for (const std::string& items : c.calls)
            EXPECT_NO_THROW(db().scalar("SELECT keszlet_tetelek_zarolasa(" + items + "::integer[])"));
        EXPECT_EQ(otherGets("pg_try_advisory_xact_lock_shared(4705916300000001)"), !c.wholeStockAlone);
        EXPECT_EQ(otherGets("pg_try_advisory_xact_lock(470591630, 2)"), c.itemLocks == 0);
        EXPECT_EQ(db().scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 2 AND pid = $1",
                              {pid}),
                  std::to_string(c.itemLocks));
        // The bookings that follow take the stock lock as the items' locks left it.
        EXPECT_NO_THROW(db().scalar("SELECT keszlet_zarolas()"));
        db().scalar("ROLLBACK");
    }
    PQfinish(other);
}

} // namespace
