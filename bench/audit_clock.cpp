// The audit log entry and the server clock read of the data module against
// the same statement over plain libpq on an open connection: TDM.AddLogItem
// against a prepared INSERT into _masterlog, TDM.GetDateTime against the same
// SELECT. The two sides run interleaved in batches inside one benchmark, so
// that both meet the same server state. Prints the time per call of each
// side and the ratios (goal: at most 2x each).
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "support/test_dm.h"
#include "data/ini_funct_settings.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "interleave.h"

namespace {

using Clock = std::chrono::steady_clock;

// Calls per side in one batch. With the 10 iterations registered at the end, a run makes 10 * 200
// = 2,000 calls of each side, and the two clock readings around a batch are spread over 200 calls.
constexpr int kBatch = 200;

// Benchmark functions receive only their State, so they reach the database and the data module
// through these two. Both point at locals of main and hold only while its inner block runs.
testsupport::TestDatabase* g_db = nullptr;
TDM* g_dm = nullptr;

// Connects on the first call, using the name in g_db, so g_db must be set before. main calls it
// once ahead of the benchmarks to keep the connect out of the timing. The object is never deleted;
// main disconnects it by hand.
platform::db::Connection& plain()
{
    static platform::db::Connection* conn = [] {
        auto* c = new platform::db::Connection(QStringLiteral("BenchPlain"), testsupport::connectionParams(g_db->name()));
        c->connect();
        return c;
    }();
    return *conn;
}

// Sums over all batches of one pair. calls grows once per pair of batches, so the same count
// divides either sum.
struct PairTimes {
    double baseNs = 0;
    double oursNs = 0;
    qint64 calls = 0;
};
std::map<std::string, PairTimes> g_times;

template <typename Base, typename Ours>
void interleaved(benchmark::State& state, const std::string& name, Base base, Ours ours)
{
    // The first use of a name creates a zeroed entry; a repeated run adds to it, so the averages
    // then cover the runs together.
    PairTimes& t = g_times[name];
    for (auto _ : state) {
        const auto b0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) base(i);
        // One reading ends the first batch and starts the second, so no time between the two goes
        // uncounted.
        const auto b1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) ours(i);
        const auto b2 = Clock::now();
        t.baseNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(b1 - b0).count());
        t.oursNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(b2 - b1).count());
        t.calls += kBatch;
    }
    // Nanoseconds per call, then microseconds: 60,000,000 ns over 2,000 calls is 30,000 ns, shown
    // as 30.
    state.counters["plain_us"] = t.baseNs / double(t.calls) / 1000.0;
    state.counters["tdm_us"] = t.oursNs / double(t.calls) / 1000.0;
}

void BM_AuditRow(benchmark::State& state)
{
    PGconn* pg = plain().handle();
    // Prepared before the timed loop, so each timed call sends only the statement's name and its
    // values.
    benchsupport::baselineDone(
        PQprepare(pg, "bench_log", "INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, $2, $3)", 3, nullptr),
        "bench_log");
    interleaved(
        state, "audit",
        [&](int i) {
            const QByteArray leiras = "Ár módosítva " + QByteArray::number(i);
            // values holds bare pointers, so leiras has to live until PQexecPrepared returns. No
            // lengths are passed, as text parameters are read up to their terminating zero.
            const char* values[] = {"anna", "TÉTEL, EGYSÉGÁR", leiras.constData()};
            PGresult* r = PQexecPrepared(pg, "bench_log", 3, values, nullptr, nullptr, 0);
            // The message belongs to the result and must be read before PQclear.
            if (!benchsupport::baselineOk(r, "bench_log")) state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
        },
        [&](int i) {
            auditOf(*g_dm).AddLogItem(QStringLiteral("TÉTEL, EGYSÉGÁR"), QStringLiteral("Ár módosítva ") + QString::number(i));
        });
}

void BM_ServerClock(benchmark::State& state)
{
    PGconn* pg = plain().handle();
    benchsupport::baselineDone(PQprepare(pg, "bench_clock", "SELECT date_trunc('second', LOCALTIMESTAMP)", 0, nullptr),
                               "bench_clock");
    QDateTime sink;
    interleaved(
        state, "clock",
        [&](int) {
            PGresult* r = PQexecPrepared(pg, "bench_clock", 0, nullptr, nullptr, nullptr, 0);
            if (!benchsupport::baselineOk(r, "bench_clock")) state.SkipWithError(PQresultErrorMessage(r));
            // Parsed into a QDateTime so that the baseline ends with the same type as the other
            // side's rec.DateTime.
            sink = QDateTime::fromString(QString::fromLatin1(PQgetvalue(r, 0, 0)), Qt::ISODate);
            PQclear(r);
        },
        [&](int) {
            TDateTimeRec rec;
            auditOf(*g_dm).GetDateTime(rec);
            sink = rec.DateTime;
        });
    // Keeps the compiler from dropping the assignments to sink as unused work.
    benchmark::DoNotOptimize(sink);
}

// A fixed count stops the library from choosing its own number of iterations by elapsed time.
BENCHMARK(BM_AuditRow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ServerClock)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_audit_clock");
    g_db = &db;
    {
        // Lives in an inner block so that the data module is gone before db is destroyed.
        testsupport::OwnedDm owned(testsupport::connectionParams(db.name()));
        g_dm = &owned.dm();
        IniFunct::MainTable.UserId = QStringLiteral("anna");
        plain();
        // Both sides start on open connections.
        auditOf(*g_dm).AddLogItem(QStringLiteral("BENCH"), QString());
        TDateTimeRec warm;
        auditOf(*g_dm).GetDateTime(warm);

        // Takes the library's own flags out of argv; a filter given there can leave one of the two
        // pairs unrun.
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        for (const auto& [name, what] : std::map<std::string, const char*>{
                 {"audit", "TDM.AddLogItem / plain INSERT into _masterlog"},
                 {"clock", "TDM.GetDateTime / plain SELECT LOCALTIMESTAMP"}}) {
            const PairTimes& t = g_times[name];
            // A pair that did not run has just been created empty by the lookup above; skipping it
            // avoids a division by zero.
            if (t.calls == 0 || t.baseNs <= 0) continue;
            std::printf("time %s: %s us plain, %s us TDM per call\n", what,
                        benchsupport::fixed(t.baseNs / double(t.calls) / 1000.0, 1).c_str(),
                        benchsupport::fixed(t.oursNs / double(t.calls) / 1000.0, 1).c_str());
            // Both sums cover the same number of calls, so they divide directly: 90 ms against 60
            // ms prints 1.50x. The figure is only printed and does not change the exit code.
            std::printf("ratio %s: %sx (goal <= 2x)\n", what, benchsupport::fixed(t.oursNs / t.baseNs, 2).c_str());
        }
        benchmark::Shutdown();
        plain().disconnect();
    }
    return benchsupport::baselineStatus();
}
