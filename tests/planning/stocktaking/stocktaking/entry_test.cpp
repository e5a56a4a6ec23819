// Count rows: one row per remark and price, exact sums under simultaneous
// entries, corrections, barcodes bound as values, the row count and deletes.

#include <thread>

#include "count_fixture.h"
#include "support/db_params.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/user_layouts.h"

namespace counttest {
namespace {

// Drives LeltarService against the fixture's database and compares the returned values with what
// SQL then finds in leltar. An entry goes through rogzit, which adds to a matching row or makes a
// new one and reports that row's total. The threaded test uses the overload that takes a
// connection, so two sessions compete for one row. The delete test also switches the global user
// id and must set it back to admin.
class CountEntry : public CountTest {};

TEST_F(CountEntry, EqualRemarkAndPriceAddToOneRowOtherwiseANewRow)
{
    struct Entry {
        const char* megj;
        int ar;
        int q;
        bool ujSor;
        // Total of the row the entry landed in, not of the item: 4 at price 10 stands alone
        // although 5 are already counted at price 0.
        int osszesen;
    };
    const Entry entries[] = {
        {"", 0, 2, true, 2},
        {"", 0, 3, false, 5},
        {"polc", 0, 1, true, 1},
        {"Polc", 0, 1, true, 1}, // remarks compare case by case
        {"", 10, 4, true, 4},
        {"", 0, -5, false, 0}, // a negative entry corrects
    };
    // The order matters because the totals build on each other: 2, then 2 + 3 = 5, and the last
    // entry brings the same row to 5 - 5 = 0.
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.megj);
        const LeltarRogzites r
            = LeltarService(dm()).rogzit({1, 100, Decimal(e.q), Decimal(e.ar), QString::fromUtf8(e.megj), LeltarFajta::Teljes});
        EXPECT_EQ(r.ujSor, e.ujSor);
        EXPECT_EQ(r.osszesen, Decimal(e.osszesen));
    }
    // The row corrected to zero is kept and counted.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM leltar WHERE raktar_kod = 1 AND tetel_kod = 100")), 4);
    const LeltarSorokSzama n = LeltarService(dm()).sorokSzama(1);
    EXPECT_EQ(n.db, 4);
    // 0 + 1 + 1 + 4 over the four rows.
    EXPECT_EQ(n.mennyiseg, Decimal(6));
    // The interim count of the same warehouse is a count of its own.
    enter(100, Decimal(7), 1, {}, Decimal(), LeltarFajta::Idokozi);
    EXPECT_EQ(LeltarService(dm()).sorokSzama(1, LeltarFajta::Idokozi).db, 1);
    EXPECT_EQ(LeltarService(dm()).sorokSzama(1).db, 4);
    // Filled by the table itself.
    EXPECT_FALSE(one(QStringLiteral("SELECT c_userid FROM leltar LIMIT 1")).isEmpty());
    EXPECT_FALSE(one(QStringLiteral("SELECT letrejott FROM leltar LIMIT 1")).isEmpty());
}

TEST_F(CountEntry, TwoConnectionsAddingToOneRowLoseNothing)
{
    // The row exists before the thread starts, so both sides add to it and neither has to create
    // it.
    enter(100, Decimal(0));
    auto work = [] {
        // A session of its own makes the additions meet in the database.
        platform::db::Connection other(QStringLiteral("peer"), testsupport::connectionParams(s_db->database().name()));
        other.connect();
        for (int i = 0; i < 500; ++i) LeltarService::rogzit(other, {1, 100, Decimal(1), Decimal(), {}, LeltarFajta::Teljes});
    };
    std::thread a(work);
    for (int i = 0; i < 500; ++i) enter(100, Decimal(1));
    // The sum is final only after the join: 0 + 500 + 500.
    a.join();
    EXPECT_EQ(one(QStringLiteral("SELECT sum(mennyiseg)::numeric(18,0)::text FROM leltar")), QStringLiteral("1000"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM leltar")), 1);
}

TEST_F(CountEntry, BarcodesAreValuesNotStatementText)
{
    LeltarService s(dm());
    EXPECT_EQ(s.vonalkodosTetelekSzama(QStringLiteral("5'9%")), 1);
    // A percent sign is no wildcard; as a pattern this would also find 5'9%.
    EXPECT_EQ(s.vonalkodosTetelekSzama(QStringLiteral("5%")), 0);
    EXPECT_EQ(s.vonalkodosTetelekSzama(QStringLiteral("KETTO")), 2);
    EXPECT_EQ(s.vonalkodosTetelekSzama(QStringLiteral("NINCS")), 0);
}

TEST_F(CountEntry, DeleteTakesTheCountOfOneWarehouseUpToAKeyAndNeedsTheRight)
{
    enter(100, Decimal(1), 1, QStringLiteral("a"));
    enter(100, Decimal(1), 2);
    enter(100, Decimal(1), 1, {}, Decimal(), LeltarFajta::Idokozi);
    // Taken before row b is typed, so b gets a higher key and stays outside the first delete.
    const int upTo = LeltarService(dm()).utolsoKod(1);
    enter(100, Decimal(1), 1, QStringLiteral("b")); // typed meanwhile
    EXPECT_EQ(LeltarService(dm()).torles(1, LeltarFajta::Teljes, QStringLiteral("Vakleltrkezels1"), upTo), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(raktar_kod || ':' || idokozi || ':' || coalesce(megjegyzes, ''), ',' "
                                 "ORDER BY kod) FROM leltar")),
              QStringLiteral("2:0:,1:1:,1:0:b"));
    // Without an upper key the delete reaches b as well.
    EXPECT_EQ(LeltarService(dm()).torles(1, LeltarFajta::Teljes, QStringLiteral("Vakleltrkezels1")), 1);

    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) "
                                                    "VALUES ('Bea', 'bea', 'x', 0, 1) ON CONFLICT DO NOTHING"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _setup (userid) SELECT 'bea' WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM _setup WHERE userid = 'bea')"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('bea', 'Vakleltrkezels1', -1) "
                                                    "ON CONFLICT DO NOTHING"));
    IniFunct::MainTable.UserId = QStringLiteral("bea");
    CloseMenuQuery(dm());
    EXPECT_THROW(LeltarService(dm()).torles(2, LeltarFajta::Teljes, QStringLiteral("Vakleltrkezels1")), LeltarJogHiba);
    // The user id is global state and would otherwise carry over into later tests.
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    CloseMenuQuery(dm());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM leltar WHERE raktar_kod = 2")), 1);
}

} // namespace
} // namespace counttest
