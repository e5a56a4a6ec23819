// The database layer against plain libpq on the same statements, turn by
// turn in one run: reading 100,000 rows through TZReadOnlyQuery against
// PQexec, and 10,000 inserts posted through a dataset against a prepared
// INSERT, each side's inserts in one transaction (so that no fsync hides the
// layer's cost). Prints wall and client CPU time and the ratios.
#include <cstdlib>

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include "data/z_query.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using platform::Decimal;
using platform::db::Connection;

// Must equal the 100000 written into generate_series in connection(); both read sides count their
// rows against it and mark the run as failed on a mismatch.
constexpr int kReadRows = 100000;
constexpr int kInserts = 10000;
const char* const kReadSql = "SELECT kod, nev, ar, datum FROM bench_t ORDER BY kod";

// Points at main's local database object and has to be set before the first connection() call,
// which reads the database name through it.
testsupport::TestDatabase* g_db = nullptr;

Connection& connection()
{
    // The static's initialiser runs on the first call only, so connecting and filling the tables
    // happen once. Both sides then share this one session, and neither gains from different server
    // settings.
    static Connection* conn = [] {
        platform::db::ConnectionParams p = testsupport::connectionParams(g_db->name());
        p.applicationName = QStringLiteral("lumaro-bench");
        auto* c = new Connection(QStringLiteral("BenchConnection"), p);
        c->connect();
        c->execScript(QStringLiteral(
            "CREATE TABLE bench_t (kod serial PRIMARY KEY, nev text, ar numeric(18,4), datum date);"
            "INSERT INTO bench_t (nev, ar, datum) SELECT 'Tétel ' || g, g * 1.2345, DATE '2024-01-01' + g % 365 "
            "FROM generate_series(1, 100000) g;"
            "CREATE TABLE bench_ins (kod serial PRIMARY KEY, nev text, ar numeric(18,4), datum date);"
            "ANALYZE bench_t;"));
        return c;
    }();
    return *conn;
}

// What a caller does with each row: the values in their program types.
struct Sink {
    // Every value read ends up in one of these totals, and DoNotOptimize on the whole struct keeps
    // the compiler from dropping the conversions being measured.
    qlonglong sum = 0;
    qsizetype chars = 0;
    Decimal total;
    qint64 days = 0;
};

void readPlain(benchmark::State& state)
{
    PGconn* pg = connection().handle();
    {
        Sink sink;
        PGresult* r = PQexec(pg, kReadSql);
        benchsupport::baselineOk(r, "read");
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i) {
            sink.sum += std::strtoll(PQgetvalue(r, i, 0), nullptr, 10);
            sink.chars += QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1)).size();
            sink.total += Decimal::fromPg(std::string_view(PQgetvalue(r, i, 2), size_t(PQgetlength(r, i, 2))));
            const char* d = PQgetvalue(r, i, 3); // yyyy-mm-dd
            // Turns n digits starting at offset at into a number, skipping the hyphens at offsets
            // 4 and 7: for 2024-03-09 the three calls give 2024, 3 and 9. It relies on ISO date
            // output and on a column without nulls, which the fill guarantees.
            auto num = [d](int at, int n) {
                int v = 0;
                for (int k = 0; k < n; ++k) v = v * 10 + (d[at + k] - '0');
                return v;
            };
            sink.days += QDate(num(0, 4), num(5, 2), num(8, 2)).toJulianDay();
        }
        PQclear(r);
        if (n != kReadRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sink);
    }
}

void readQuery(benchmark::State& state, TZReadOnlyQuery& q)
{
    {
        Sink sink;
        q.open();
        // The fields are looked up by name once, after open(), and the same references are read on
        // every row, so the loop doesn't pay for name look-ups.
        auto& kod = q.fieldByName(QStringLiteral("kod"));
        auto& nev = q.fieldByName(QStringLiteral("nev"));
        auto& ar = q.fieldByName(QStringLiteral("ar"));
        auto& datum = q.fieldByName(QStringLiteral("datum"));
        int n = 0;
        for (; !q.eof(); q.next(), ++n) {
            sink.sum += kod.asInteger();
            sink.chars += nev.asString().size();
            sink.total += ar.asDecimal();
            sink.days += datum.asDate().toJulianDay();
        }
        q.close();
        if (n != kReadRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sink);
    }
}

// Restarting the serial as well makes each side insert into the same empty table with kod counting
// from 1.
void truncateInserts() { connection().exec(QStringLiteral("TRUNCATE bench_ins RESTART IDENTITY")); }

void insertPlain(benchmark::State& state)
{
    PGconn* pg = connection().handle();
    // The transaction is opened on the connection that owns pg, so the raw libpq inserts below run
    // inside it.
    platform::db::Transaction tx(connection());
    for (int i = 0; i < kInserts; ++i) {
        const QByteArray nev = "Tétel " + QByteArray::number(i);
        // Same arithmetic as in insertDataset, so both sides store equal amounts: i = 7 gives 7 *
        // 12345 / 10000 = 8.6415.
        const std::string ar = (Decimal(i) * Decimal(12345) / Decimal(10000)).toPg();
        const QByteArray datum = QDate(2024, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        // These are bare pointers into the three locals above, which must stay alive until
        // PQexecPrepared returns. Null length and format arrays mean NUL-terminated text
        // parameters.
        const char* values[] = {nev.constData(), ar.c_str(), datum.constData()};
        PGresult* r = PQexecPrepared(pg, "bench_plain_ins", 3, values, nullptr, nullptr, 0);
        // The message belongs to the result, so it is used before PQclear.
        if (!benchsupport::baselineOk(r, "bench_plain_ins")) state.SkipWithError(PQresultErrorMessage(r));
        PQclear(r);
    }
    tx.commit();
}

void insertDataset(TZQuery& q)
{
    platform::db::Transaction tx(connection());
    q.open();
    auto& nev = q.fieldByName(QStringLiteral("nev"));
    auto& ar = q.fieldByName(QStringLiteral("ar"));
    auto& datum = q.fieldByName(QStringLiteral("datum"));
    for (int i = 0; i < kInserts; ++i) {
        q.append();
        nev.setAsString(QStringLiteral("Tétel ") + QString::number(i));
        ar.setAsDecimal(Decimal(i) * Decimal(12345) / Decimal(10000));
        datum.setAsDate(QDate(2024, 1, 1).addDays(i % 365));
        q.post();
    }
    q.close();
    tx.commit();
}

// Summed over all rounds by the benchmarks and read by main once they have finished.
benchsupport::Times g_readPlain, g_readQuery, g_insPlain, g_insDataset;

// Rounds alternate which side goes first.
void BM_Read(benchmark::State& state)
{
    TZReadOnlyQuery q(&connection());
    q.sql().setText(QString::fromLatin1(kReadSql));
    int round = 0;
    for (auto _ : state) {
        if (round++ % 2 == 0) {
            benchsupport::timed(g_readPlain, [&] { readPlain(state); });
            benchsupport::timed(g_readQuery, [&] { readQuery(state, q); });
        } else {
            benchsupport::timed(g_readQuery, [&] { readQuery(state, q); });
            benchsupport::timed(g_readPlain, [&] { readPlain(state); });
        }
    }
}

void BM_Insert(benchmark::State& state)
{
    // Prepared once before the loop, so parsing stays out of the timed inserts; insertPlain runs
    // the statement by this name on the same connection.
    benchsupport::baselineDone(PQprepare(connection().handle(), "bench_plain_ins",
                                         "INSERT INTO bench_ins (nev, ar, datum) VALUES ($1, $2, $3)", 3, nullptr),
                               "bench_plain_ins");
    TZQuery q(&connection());
    // WHERE false fetches the columns without any rows, so the dataset starts empty and holds only
    // what is appended.
    q.sql().setText(QStringLiteral("SELECT kod, nev, ar, datum FROM bench_ins WHERE false"));
    q.setUpdateTable(QStringLiteral("bench_ins"));
    int round = 0;
    for (auto _ : state) {
        const bool plainFirst = round++ % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            // Runs before each side but outside timed(), so clearing the table counts for neither.
            truncateInserts();
            // In round 0 plainFirst is true, so side 0 is plain and side 1 the dataset; in round 1
            // it is false and the two swap.
            if ((side == 0) == plainFirst) benchsupport::timed(g_insPlain, [&] { insertPlain(state); });
            else benchsupport::timed(g_insDataset, [&] { insertDataset(q); });
        }
    }
}

// Fixed, even iteration counts let each side go first equally often: three times each here, twice
// each for the inserts.
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
BENCHMARK(BM_Insert)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_db_layer", false);
    g_db = &db;
    // Forces the connection and the table fill now, before any benchmark starts its clock.
    connection();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The layer's times come first and the libpq times second, so the ratio reads as layer over
    // baseline.
    benchsupport::printRatio("read 100,000 rows, TZReadOnlyQuery / PQexec", g_readQuery, g_readPlain, 1.1);
    benchsupport::printRatio("10,000 inserts in a transaction, dataset post / prepared INSERT", g_insDataset, g_insPlain, 2.0);
    return benchsupport::baselineStatus();
}
