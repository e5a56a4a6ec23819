/*
 * Tests how document numbers are formatted and allocated. Most tests call next(), which asks the
 * numbering service for the following number of a key, year and warehouse; the service raises the
 * counter in szszb_max, journals the number in szszb and returns it as text. Both writes belong to
 * the caller's transaction, so a rollback undoes them together. An empty string means that no
 * number could be given, whereas a broken connection arrives as an exception. The last test lets
 * eight threads allocate from one database and checks that the committed numbers are consecutive.
 */
#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../../../bench/statement_trace.h"
#include "data/bizonylatszam_kiosztas_error.h"
#include "data/dm.h"
#include "data/numbering_service.h"
#include "data/dm_connection.h"
#include "print_qstring.h"
#include "platform/db/transaction.h"
#include "support/db_params.h"
#include "support/test_dm.h"

using platform::db::Transaction;
using testsupport::TestDm;

namespace {

QString one(TDM& dm, const QString& sql, const QVariantList& params = {})
{
    const auto r = mainConnectionOf(dm).exec(sql, params);
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<none>");
}

// The key becomes part of the column name, since a column cannot be a bound parameter; only the
// prefix is bound. A key without such a column makes the statement fail. There is no WHERE, so the
// whole settings table is updated.
void setPrefix(TDM& dm, int key, const QString& prefix)
{
    mainConnectionOf(dm).exec(QStringLiteral("UPDATE _setup_main SET bizonylat_betujel_%1 = $1").arg(key), {prefix});
}

} // namespace

TEST(NumberFormat, TableOfCases)
{
    struct Case {
        const char* prefix;
        int counter;
        bool yearFirst;
        bool seven;
        bool perWarehouse;
        int warehouse;
        int year;
        const char* expected;
    };
    // With the year first, the parts are prefix and year, then the warehouse, then the counter:
    // SZ, 2024, 3 and 123 give SZ2024/3/0000123. Otherwise the counter leads and the year ends the
    // number. The warehouse appears only when the option is on and its code is not 0. Padding
    // fills up to seven digits, and a counter of 0 gives an empty string.
    const Case cases[] = {
        {"SZ", 123, true, true, false, 0, 2024, "SZ2024/0000123"},
        {"SZ", 123, true, true, true, 3, 2024, "SZ2024/3/0000123"},
        {"SZ", 123, true, true, true, 0, 2024, "SZ2024/0000123"},   // per warehouse, no warehouse given
        {"SZ", 123, true, true, false, 3, 2024, "SZ2024/0000123"},  // warehouse without the option
        {"", 12, false, false, false, 0, 2024, "12/2024"},          // production runs
        {"", 12, false, false, true, 4, 2024, "12/4/2024"},
        {"", 5, true, true, false, 0, 2025, "2025/0000005"},        // work-sheet reference, cash vouchers
        {"SZ", 1, true, true, false, 0, 2025, "SZ2025/0000001"},
        {"SZ", 9999999, true, true, false, 0, 2024, "SZ2024/9999999"},
        {"K", 7, true, false, false, 0, 2024, "K2024/7"},
        {"SZ", 0, true, true, false, 0, 2024, ""},
        {"", 3, true, true, false, 0, 0, "0/0000003"},              // document without a date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(NumberingService::FormatBizszam(QString::fromUtf8(c.prefix), c.counter, c.yearFirst, c.seven, c.perWarehouse,
                                     c.warehouse, c.year),
                  QString::fromUtf8(c.expected));
    }
}

TEST(NumberFormat, PrefixesFromTheSettings)
{
    TestDm t("num_prefix");
    setPrefix(t.dm(), 5, QStringLiteral("SZ"));
    // The leading blank is stored on purpose of the look-up below, which must return "R" without
    // it.
    setPrefix(t.dm(), 1, QStringLiteral(" R"));
    setPrefix(t.dm(), 105, QStringLiteral("E"));
    EXPECT_EQ(numberingOf(t.dm()).GetBetujel(5), "SZ");
    EXPECT_EQ(numberingOf(t.dm()).GetBetujel(1), "R");
    EXPECT_EQ(numberingOf(t.dm()).GetBetujel(105), "E");
    // A prefix left unset, and the keys in the following loop, read as an empty string and not as
    // an error; their numbers then begin with the year or the counter.
    EXPECT_EQ(numberingOf(t.dm()).GetBetujel(4), "");
    for (int key : {925, 99, 101, 50, 21, 0})
        EXPECT_EQ(numberingOf(t.dm()).GetBetujel(key), "") << key;
    // The counter is passed in, so nothing is allocated: only the prefix of the key is looked up
    // and the number formatted.
    EXPECT_EQ(numberingOf(t.dm()).AddNewBizszam_calc(5, 123, true, true, false, 0, 2024), "SZ2024/0000123");
    EXPECT_EQ(numberingOf(t.dm()).AddNewBizszam_calc(5, 123, true, true, true, 3, 2024), "SZ2024/3/0000123");
    EXPECT_EQ(numberingOf(t.dm()).AddNewBizszam_calc(925, 8, true, true, false, 0, 2024), "2024/0000008");
    EXPECT_EQ(numberingOf(t.dm()).AddNewBizszam_calc(99, 8, true, true, false, 0, 2024), "2024/0000008");
    EXPECT_EQ(numberingOf(t.dm()).AddNewBizszam_calc(50, 12, false, false, false, 0, 2024), "12/2024");
    EXPECT_EQ(numberingOf(t.dm()).AddNewBizszam_calc(5, 0, true, true, false, 0, 2024), "");
}

class Numbering : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = std::make_unique<TestDm>("num_alloc");
        setPrefix(dm(), 5, QStringLiteral("SZ"));
    }
    TDM& dm() { return t->dm(); }
    // The key picks the layout. Production runs turn both flags off and give "1/2024"; other keys
    // turn both on and give the year first with seven digits. The year is taken from the date.
    QString next(int key, const QDate& date, bool perWarehouse = false, int warehouse = 0)
    {
        return numberingOf(dm()).AddNewBizszam2(key, key != TDM::kBizszamGyartas, date, key != TDM::kBizszamGyartas,
                                                perWarehouse, warehouse);
    }
    std::unique_ptr<TestDm> t;
};

TEST_F(Numbering, CountsPerKeyAndYearAndJournalsEveryNumber)
{
    const QDate d(2024, 5, 10);
    EXPECT_EQ(next(5, d), "SZ2024/0000001");
    EXPECT_EQ(next(5, d), "SZ2024/0000002");
    EXPECT_EQ(next(1, d), "2024/0000001");
    // The two cash desk keys and key 1 each start at 1, so they count separately. The texts are
    // identical all the same: without a prefix, a number is unique only together with its key.
    EXPECT_EQ(next(PenztarBizszamKey(1), d), "2024/0000001");
    EXPECT_EQ(next(PenztarBizszamKey(-1), d), "2024/0000001");
    EXPECT_EQ(next(TDM::kBizszamHivszam, d), "2024/0000001");
    EXPECT_EQ(next(TDM::kBizszamGyartas, d), "1/2024");
    EXPECT_EQ(next(5, QDate(2025, 1, 2)), "SZ2025/0000001"); // a new year starts at 1
    // Allocating for 2025 in between does not disturb 2024, which goes on from 2.
    EXPECT_EQ(next(5, d), "SZ2024/0000003");
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb WHERE bizonylat_fajta = 5"), "4");
    // The journal's datum is the day of allocation, not the document date of 10 May 2024.
    EXPECT_EQ(one(dm(), "SELECT string_agg(szam::text, ',' ORDER BY szam) FROM szszb "
                        "WHERE bizonylat_fajta = 5 AND ev = 2024 AND datum = current_date"),
              "1,2,3");
    EXPECT_EQ(one(dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5 AND ev = 2024 AND raktar_kod = 0"), "3");
}

// Once the counter row exists, a number costs one statement while the
// row is locked: no savepoint, no second round trip.
TEST_F(Numbering, ANumberOfAnExistingCounterIsOneStatement)
{
    const QDate d(2024, 5, 10);
    EXPECT_EQ(next(5, d), "SZ2024/0000001");
    EXPECT_EQ(next(5, d), "SZ2024/0000002"); // both statements prepared
    // Opened before the counted call, so that starting and committing the transaction are not part
    // of the count.
    Transaction tr(mainConnectionOf(dm()));
    QString number;
    EXPECT_EQ(benchsupport::countStatements({mainConnectionOf(dm()).handle()}, [&] { number = next(5, d); }), 1);
    EXPECT_EQ(number, "SZ2024/0000003");
    tr.commit();
    EXPECT_EQ(one(dm(), "SELECT string_agg(szam::text, ',' ORDER BY szam) FROM szszb WHERE bizonylat_fajta = 5"),
              "1,2,3");
    EXPECT_EQ(one(dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5 AND ev = 2024"), "3");
}

// The statement is prepared while the journal is nearly empty and then
// serves a year of numbers: the journal probe must stay a look-up of the one
// next number, not read every number of the year (which grew with each one).
TEST_F(Numbering, TheJournalProbeReadsOneNumberHoweverLongTheYear)
{
    const QDate d(2024, 5, 10);
    // Eight calls go past the five executions after which PostgreSQL may keep a generic plan for a
    // prepared statement, so the plan can be settled while the journal holds only a few rows.
    for (int i = 1; i <= 8; ++i) ASSERT_EQ(next(5, d), QStringLiteral("SZ2024/%1").arg(i, 7, 10, QLatin1Char('0')));
    // A long year journalled meanwhile (numbers far above the counter's).
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido) "
        "SELECT 5, 2024, g, 0, current_date, localtime FROM generate_series(1000, 6000) g"));
    // The statistics function used below counts for the current transaction only, so the
    // allocation and the reading must share one. A probe that scanned the whole year would return
    // the 5001 inserted entries as well and exceed the limit of 2.
    Transaction tr(mainConnectionOf(dm()));
    EXPECT_EQ(next(5, d), "SZ2024/0000009");
    const int read = one(dm(), "SELECT pg_stat_get_xact_tuples_returned('szszb_pkey'::regclass)").toInt();
    EXPECT_LE(read, 2);
    tr.commit();
}

TEST_F(Numbering, RolledBackSaveGivesTheNumberBack)
{
    const QDate d(2024, 5, 10);
    EXPECT_EQ(next(5, d), "SZ2024/0000001");
    {
        // Leaves scope without a commit, which rolls back both allocations.
        Transaction tr(mainConnectionOf(dm()));
        EXPECT_EQ(next(5, d), "SZ2024/0000002");
        EXPECT_EQ(next(1, d), "2024/0000001");
        // the save fails after the allocation
    }
    // The one remaining entry is number 1, allocated outside any explicit transaction and
    // therefore kept.
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb"), "1");
    // Key 1 had no counter before, so the rollback removes its new row altogether and not just the
    // increment.
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb_max WHERE bizonylat_fajta = 1"), "0");
    Transaction tr(mainConnectionOf(dm()));
    EXPECT_EQ(next(5, d), "SZ2024/0000002");
    tr.commit();
}

TEST_F(Numbering, PerWarehouseThroughTheLinkedWarehouse)
{
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (3, 'Fő'), (4, 'Bolt'); "));
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_nevek (kod, lang_0000040e, kapcsolt_raktar) VALUES (7, 'Bizományi', 3)"));
    const QDate d(2024, 2, 1);
    EXPECT_EQ(next(5, d, true, 3), "SZ2024/3/0000001");
    EXPECT_EQ(next(5, d, true, 7), "SZ2024/3/0000002"); // counts with its linked warehouse
    EXPECT_EQ(next(5, d, true, 4), "SZ2024/4/0000001");
    EXPECT_EQ(next(5, d, false, 7), "SZ2024/0000001");   // not per warehouse: the common sequence
    // Warehouse 0 with the option on falls back to the common sequence, so it follows the 1 given
    // on the line before.
    EXPECT_EQ(next(5, d, true, 0), "SZ2024/0000002");
    // The number asked for by warehouse 7 is journalled under 3, the warehouse whose counter it
    // used.
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb WHERE raktar_kod = 7"), "0");
    EXPECT_EQ(one(dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5 AND raktar_kod = 3"), "2");
}

TEST_F(Numbering, EmptyCounterTableIsFilledFromTheRegister)
{
    // Holds four sequences. For kind 5, warehouse 0, 2024 the highest number is 41 with only two
    // rows, so seeding by a row count would give a wrong start.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod) VALUES "
        "(5, 2024, 40, 0), (5, 2024, 41, 0), (4, 2024, 9, 0), (5, 2023, 77, 0), (5, 2024, 5, 2)"));
    ASSERT_EQ(one(dm(), "SELECT count(*) FROM szszb_max"), "0");
    // Asking for key 4 seeds all four sequences with their highest numbers, but only its own moves
    // on, from 9 to 10. The others stay at 77, 41 and 5 until they are used.
    EXPECT_EQ(next(4, QDate(2024, 3, 3)), "2024/0000010");
    // the whole register went into the counter table at once
    EXPECT_EQ(one(dm(), "SELECT string_agg(bizonylat_fajta || '/' || raktar_kod || '/' || ev || '=' || szam, ' ' "
                        "ORDER BY bizonylat_fajta, raktar_kod, ev) FROM szszb_max"),
              "4/0/2024=10 5/0/2023=77 5/0/2024=41 5/2/2024=5");
    EXPECT_EQ(next(5, QDate(2024, 3, 3)), "SZ2024/0000042");
    EXPECT_EQ(next(5, QDate(2024, 3, 3), true, 2), "SZ2024/2/0000006");
}

TEST_F(Numbering, ACounterRowReadingZeroIsSeededFromTheRegister)
{
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2024, 12)"));
    // A counter of 0 counts as not yet seeded: the highest journalled number, 12, is taken over
    // and 13 is given. The existing row is updated, so the count below stays at 1.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, 2024, 0)"));
    EXPECT_EQ(next(5, QDate(2024, 6, 1)), "SZ2024/0000013");
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb_max WHERE bizonylat_fajta = 5"), "1");
}

TEST_F(Numbering, BeyondSevenDigitsIsRefusedAndChangesNothing)
{
    // Kind 5 stands one below the seven-digit limit and gets one more number; production runs
    // stand at the limit already.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, 2024, 9999998), (50, 2024, 9999999)"));
    EXPECT_EQ(next(5, QDate(2024, 1, 1)), "SZ2024/9999999");
    // PostgreSQL rejects further statements in a transaction after one has failed. The queries and
    // the allocation that follow the refusal therefore show that it left no error behind.
    Transaction tr(mainConnectionOf(dm()));
    EXPECT_EQ(next(5, QDate(2024, 1, 1)), "");
    // the caller's transaction is still usable for its own work and message
    EXPECT_EQ(one(dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5"), "9999999");
    // Only 9999999 was journalled; the refused number left no entry.
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb WHERE bizonylat_fajta = 5"), "1");
    EXPECT_EQ(next(TDM::kBizszamGyartas, QDate(2024, 1, 1)), "10000000/2024"); // production runs go on
    tr.commit();
    EXPECT_EQ(one(dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5"), "9999999");
}

TEST_F(Numbering, AJournalClashGivesNoNumber)
{
    // A number already in the register (written by other means) is never
    // handed out a second time.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, 2024, 3)"));
    // The counter at 3 would give 4 next, which this row already occupies.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2024, 4)"));
    EXPECT_EQ(next(5, QDate(2024, 1, 1)), "");
    // The counter is not moved past the clash: it stays at 3, and 5 is not tried instead.
    EXPECT_EQ(one(dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5"), "3");
}

TEST_F(Numbering, CallerRaisesItsMessageOnAnEmptyNumber)
{
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (1, 2024, 9999999)"));
    const auto save = [&] {
        Transaction tr(mainConnectionOf(dm()));
        // Work done before the number is requested. The exception leaves save() ahead of the
        // commit, so the transaction is rolled back and this row must be gone at the end.
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (7, 2024, 1)"));
        if (next(1, QDate(2024, 1, 1)).isEmpty())
            throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::raktarMozgas());
        tr.commit();
    };
    try {
        save();
        FAIL() << "no error";
    } catch (const EBizonylatszamKiosztasError& e) {
        EXPECT_EQ(e.message(), "Sikertelen raktármozgás bizonylatszám kiosztás !");
    }
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb WHERE bizonylat_fajta = 7"), "0");
}

TEST_F(Numbering, LostConnectionIsATypedErrorNotAnEmptyNumber)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    // A second session on the same database, needed to end the first one from outside while its
    // transaction is open.
    platform::db::Connection masik(QStringLiteral("Masik"), testsupport::connectionParams(t->database().name()));
    masik.connect();
    const QDate d(2024, 5, 10);
    {
        Transaction tr(c);
        EXPECT_EQ(next(5, d), "SZ2024/0000001");
        const int pid = int(c.exec(QStringLiteral("SELECT pg_backend_pid()")).asInteger(0, 0));
        // The second argument makes the server wait up to ten seconds for the session to end, so
        // the next call meets a connection that is already gone.
        masik.exec(QStringLiteral("SELECT pg_terminate_backend($1::integer, 10000)"), {pid});
        try {
            next(5, d);
            // Records the failure without leaving the test, unlike FAIL(), so the checks on the
            // connection state still run.
            ADD_FAILURE() << "no error";
        } catch (const EBizonylatszamKiosztasError& e) {
            // Not the counter's refusal: the connection is named.
            EXPECT_TRUE(e.kapcsolatHiba());
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Hiba a szerverkapcsolatban kommunikációs folyamat közben. (")))
                << e.message().toStdString();
            EXPECT_NE(e.message(), EBizonylatszamKiosztasError::bizonylatszam());
        }
    }
    // The session that broke under the transaction took it along.
    EXPECT_FALSE(c.inTransaction());
    // The session has to be closed and opened again explicitly. Number 1 was never committed, so
    // the journal is empty and the same number is given again.
    c.closeSession();
    c.connect();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb"), "0");
    EXPECT_EQ(next(5, d), "SZ2024/0000001");
}

TEST_F(Numbering, WithoutTheCounterTableAndTheRegisterCheck)
{
    const QDate d(2024, 4, 4);
    // AddNewBizszam, unlike AddNewBizszam2, leaves szszb_max empty, yet the second call still
    // continues from the first.
    EXPECT_EQ(numberingOf(dm()).AddNewBizszam(5, true, d, true, false, 0), "SZ2024/0000001");
    EXPECT_EQ(numberingOf(dm()).AddNewBizszam(5, true, d, true, false, 0), "SZ2024/0000002");
    EXPECT_EQ(one(dm(), "SELECT count(*) FROM szszb_max"), "0");
    // Returns the last allocated number and takes no new one. Once a header carries that number,
    // the answer is empty; kind 4, with nothing allocated, gives the same.
    EXPECT_EQ(numberingOf(dm()).TestCurrentBizszam(5, true, d, true, false, 0), "SZ2024/0000002");
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam) VALUES (5, 'SZ2024/0000002')"));
    EXPECT_EQ(numberingOf(dm()).TestCurrentBizszam(5, true, d, true, false, 0), "");
    EXPECT_EQ(numberingOf(dm()).TestCurrentBizszam(4, true, d, true, false, 0), "");
}

// Eight workstations save invoices at the same time, from a counter table
// without any row, each allocating 200 numbers in its own transactions; every
// seventh save fails after its allocation. The committed numbers must run
// 1, 2, 3, ... without a gap or a repeat.
TEST(NumberingConcurrency, EightConnectionsGiveConsecutiveNumbers)
{
    TestDm t("num_concurrent");
    setPrefix(t.dm(), 5, QStringLiteral("SZ"));
    // An empty counter table makes the stations compete for creating the first row too, not only
    // for raising it.
    ASSERT_EQ(one(t.dm(), "SELECT count(*) FROM szszb_max"), "0");
    constexpr int kWorkers = 8;
    constexpr int kPerWorker = 200;
    const auto params = testsupport::connectionParams(t.database().name());
    // Each station has a data module and connection of its own, connected here before any thread
    // starts; no connection is shared between threads.
    std::vector<std::unique_ptr<TDM>> stations;
    for (int i = 0; i < kWorkers; ++i) {
        stations.push_back(std::make_unique<TDM>(params));
        mainConnectionOf(*stations.back()).connect();
    }
    std::vector<std::vector<QString>> committed(kWorkers);
    std::atomic<int> failures{0}, rolledBack{0};
    // Holds the threads back until all have been created, so that their saves overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkers; ++i) {
        // i is copied because the loop goes on changing it; the rest is taken by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            TDM& dm = *stations[size_t(i)];
            for (int n = 0; n < kPerWorker; ++n) {
                try {
                    // Covers the allocation and the header insert, so a number lasts only if its
                    // document does. Leaving the round early without a commit rolls both back.
                    Transaction tr(mainConnectionOf(dm));
                    const QString number = numberingOf(dm).AddNewBizszam2(5, true, QDate(2024, 11, 5), true, false, 0);
                    if (number.isEmpty()) {
                        ++failures;
                        continue;
                    }
                    // the rest of the save, which sometimes fails
                    if ((n + i) % 7 == 3) {
                        tr.rollback();
                        ++rolledBack;
                        continue;
                    }
                    mainConnectionOf(dm).exec(QStringLiteral(
                        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam) VALUES (5, $1)"), {number});
                    tr.commit();
                    // Added only after the commit, so the list never holds a number that was
                    // rolled back. Each thread writes to its own vector, so no lock is needed.
                    committed[size_t(i)].push_back(number);
                } catch (const std::exception&) {
                    // An exception leaving the thread function would end the whole program, so it
                    // is counted here and checked after the join.
                    ++failures;
                }
            }
        });
    }
    go = true;
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(rolledBack.load(), 0);

    std::vector<QString> all;
    for (const auto& c : committed) all.insert(all.end(), c.begin(), c.end());
    // Subtracts only the planned rollbacks, which is why failures must be 0 first.
    const int total = kWorkers * kPerWorker - rolledBack.load();
    ASSERT_EQ(int(all.size()), total);
    // Sorting as text matches the numeric order because prefix and year are the same and the
    // counter is padded to seven digits.
    std::sort(all.begin(), all.end());
    for (int k = 0; k < total; ++k)
        ASSERT_EQ(all[size_t(k)], NumberingService::FormatBizszam(QStringLiteral("SZ"), k + 1, true, true, false, 0, 2024)) << k;
    // The counter ends at the number of committed saves, so the rolled-back ones used nothing up.
    EXPECT_EQ(one(t.dm(), "SELECT szam FROM szszb_max WHERE bizonylat_fajta = 5 AND ev = 2024"),
              QString::number(total));
    // Eight stations raced to create the counter, and a single row must result.
    EXPECT_EQ(one(t.dm(), "SELECT count(*) FROM szszb_max"), "1");
    // Row count, distinct numbers and highest number must all equal total; with numbers starting
    // at 1, that rules out both gaps and repeats.
    EXPECT_EQ(one(t.dm(), "SELECT count(*) || '/' || count(DISTINCT szam) || '/' || max(szam) FROM szszb"),
              QStringLiteral("%1/%1/%1").arg(total));
    EXPECT_EQ(one(t.dm(), "SELECT count(DISTINCT bizonylatszam) FROM raktar_mozgas_fej"), QString::number(total));
    // Closes the stations' connections while t, which provides the database, still exists.
    stations.clear();
}
