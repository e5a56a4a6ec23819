// Document numbers handed out per second by 1, 4 and 8 workstations at once,
// each number in its own committed transaction (as a document save takes
// it), against the same count of a plain floor in the same run: one counter
// row raised and the number journalled in a copy of the journal table, in
// one statement, as the program must do with every number. Both sides run
// three times, interleaved level by level; one ratio line per level (goal: at
// most 1.3x the plain floor). A third side sends the program's own statement
// bare (its text read back from the server, prepared on each workstation's
// session): AddNewBizszam2 against it is what the program's layers add, the
// bare statement against the floor is the server's own extra work (the
// counter's conditions and the journal probe).
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "statement_trace.h"
#include "support/test_dm.h"
#include "data/numbering_service.h"
#include "data/dm_connection.h"
#include "platform/db/transaction.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "interleave.h"

namespace {

constexpr int kMaxStations = 8;
constexpr int kNumbersPerRun = 1600; // shared by the threads of a run
constexpr int kRounds = 3;
const int kLevels[] = {1, 4, 8};

testsupport::TestDatabase* g_db = nullptr;
std::vector<std::unique_ptr<testsupport::OwnedDm>> g_stations;

void setUpStations()
{
    auto params = testsupport::connectionParams(g_db->name());
    params.applicationName = QStringLiteral("lumaro-bench");
    for (int i = 0; i < kMaxStations; ++i) {
        g_stations.push_back(std::make_unique<testsupport::OwnedDm>(params));
    }
    auto& c = mainConnectionOf(g_stations.front()->dm());
    c.execScript(QStringLiteral(
        "CREATE TABLE bench_counter (id integer PRIMARY KEY, szam integer NOT NULL);"
        "INSERT INTO bench_counter VALUES (1, 0);"
        // The floor's journal: the program's journal table's columns, key,
        // checks and defaults, so that a journal row costs the same.
        "CREATE TABLE bench_journal (LIKE szszb INCLUDING ALL);"
        "UPDATE _setup_main SET bizonylat_betujel_5 = 'SZ';"));
    // The first allocation creates the counter row, as the first invoice of a
    // year does; the measured ones find it.
    c.exec(QStringLiteral("SELECT szszb_kiosztas(5, 0, 2024)"));
}

// One statement prepared on the thread's workstation, run once per
// iteration in its own committed transaction, returning one row.
void runPreparedPerTransaction(benchmark::State& state, const char* name, const char* text, int nValues,
                               const char* const* values)
{
    PGconn* pg = mainConnectionOf(g_stations[size_t(state.thread_index())]->dm()).handle();
    benchsupport::baselineDone(PQprepare(pg, name, text, 0, nullptr), name);
    for (auto _ : state) {
        benchsupport::baselineDone(PQexec(pg, "BEGIN"), "BEGIN");
        PGresult* r = PQexecPrepared(pg, name, nValues, values, nullptr, nullptr, 0);
        if (!benchsupport::baselineOk(r, name) || PQntuples(r) != 1) state.SkipWithError("baseline statement failed");
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 0));
        PQclear(r);
        benchsupport::baselineDone(PQexec(pg, "COMMIT"), "COMMIT");
    }
    benchsupport::baselineDone(PQexec(pg, (std::string("DEALLOCATE ") + name).c_str()), "DEALLOCATE");
    state.SetItemsProcessed(state.iterations());
}

// The floor: the counter raised and the number journalled in one statement,
// the two rows the program writes with each number.
void BM_PlainUpdateReturning(benchmark::State& state)
{
    runPreparedPerTransaction(state, "bench_plain_counter",
                              "WITH u AS (UPDATE bench_counter SET szam = szam + 1 WHERE id = 1 RETURNING szam),"
                              " j AS (INSERT INTO bench_journal (bizonylat_fajta, ev, szam, raktar_kod, datum, ido)"
                              " SELECT 5, 2024, u.szam, 0, current_date, localtime FROM u RETURNING szam)"
                              " SELECT szam FROM j",
                              0, nullptr);
}

// The program's numbering statement as the server holds it, read back after
// the program prepared it on the first workstation, and the count of its
// parameters.
std::string g_programStatement;
int g_programParameters = 0;

void readProgramStatement()
{
    PGconn* pg = mainConnectionOf(g_stations.front()->dm()).handle();
    PGresult* r = PQexec(pg, "SELECT statement, coalesce(cardinality(parameter_types), 0) FROM pg_prepared_statements "
                             "WHERE statement LIKE 'WITH u AS (UPDATE szszb_max %' LIMIT 1");
    if (benchsupport::baselineOk(r, "pg_prepared_statements") && PQntuples(r) == 1) {
        g_programStatement = PQgetvalue(r, 0, 0);
        g_programParameters = std::atoi(PQgetvalue(r, 0, 1));
    }
    PQclear(r);
    if (g_programStatement.empty()) {
        std::printf("the program's numbering statement was not found among the prepared ones\n");
        benchsupport::baselineDone(nullptr, "program statement");
    }
}

// The values the program binds: the key, the warehouse (none), the year and
// the key of the production runs' counter (which has no last number).
const char* const kProgramValues[] = {"5", "0", "2024", "50"};

void BM_BareStatement(benchmark::State& state)
{
    if (g_programParameters < 1 || g_programParameters > int(std::size(kProgramValues))) {
        state.SkipWithError("the program's numbering statement takes unknown parameters");
        benchsupport::baselineDone(nullptr, "program statement parameters");
        return;
    }
    runPreparedPerTransaction(state, "bench_bare_number", g_programStatement.c_str(), g_programParameters,
                              kProgramValues);
}

void BM_AddNewBizszam2(benchmark::State& state)
{
    TDM& dm = g_stations[size_t(state.thread_index())]->dm();
    const QDate date(2024, 6, 1);
    for (auto _ : state) {
        platform::db::Transaction tr(mainConnectionOf(dm));
        const QString number = numberingOf(dm).AddNewBizszam2(5, true, date, true, false, 0);
        if (number.isEmpty()) state.SkipWithError("no number");
        tr.commit();
        benchmark::DoNotOptimize(number);
    }
    state.SetItemsProcessed(state.iterations());
}

// Real time of every run, by "<kind>/<level>".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.iterations <= 0 || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const std::string kind = name.substr(0, name.find('/'));
            seconds[kind + "/" + std::to_string(r.threads)] += r.real_accumulated_time;
            counts[kind + "/" + std::to_string(r.threads)] += r.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
    std::map<std::string, long long> counts;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_numbering", true);
    g_db = &db;
    setUpStations();
    for (int round = 0; round < kRounds; ++round) {
        for (int level : kLevels) {
            const int perThread = kNumbersPerRun / level;
            benchmark::RegisterBenchmark("plain", BM_PlainUpdateReturning)
                ->Threads(level)->Iterations(perThread)->UseRealTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("AddNewBizszam2", BM_AddNewBizszam2)
                ->Threads(level)->Iterations(perThread)->UseRealTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("bare", BM_BareStatement)
                ->Threads(level)->Iterations(perThread)->UseRealTime()->Unit(benchmark::kMillisecond);
        }
    }
    // Round trips of one number in its own transaction, once the statements
    // are prepared (the plain side: BEGIN, the update with its journal row, COMMIT).
    {
        TDM& dm = g_stations.front()->dm();
        auto one = [&] {
            platform::db::Transaction tr(mainConnectionOf(dm));
            numberingOf(dm).AddNewBizszam2(5, true, QDate(2024, 6, 1), true, false, 0);
            tr.commit();
        };
        one();
        std::printf("round trips per number: AddNewBizszam2 %d, plain counter and journal row 3\n",
                    benchsupport::countStatements({mainConnectionOf(dm).handle()}, one));
        readProgramStatement();
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int level : kLevels) {
        const std::string l = std::to_string(level);
        const double ours = reporter.seconds["AddNewBizszam2/" + l], plain = reporter.seconds["plain/" + l];
        const long long nOurs = reporter.counts["AddNewBizszam2/" + l], nPlain = reporter.counts["plain/" + l];
        if (ours <= 0 || plain <= 0 || nOurs == 0 || nPlain == 0) continue;
        const double perSecOurs = double(nOurs) / ours, perSecPlain = double(nPlain) / plain;
        std::printf("numbers per second with %d connection(s): AddNewBizszam2 %s, plain counter and journal row %s\n",
                    level, benchsupport::fixed(perSecOurs, 0).c_str(), benchsupport::fixed(perSecPlain, 0).c_str());
        std::printf("ratio document numbers, %d connection(s), AddNewBizszam2 / plain counter and journal row: %sx "
                    "(goal <= 1.3x)\n",
                    level, benchsupport::fixed(perSecPlain / perSecOurs, 2).c_str());
        const double bare = reporter.seconds["bare/" + l];
        const long long nBare = reporter.counts["bare/" + l];
        if (bare <= 0 || nBare == 0) continue;
        const double perSecBare = double(nBare) / bare;
        std::printf("document numbers, %d connection(s): AddNewBizszam2 / its own statement sent bare %sx (the "
                    "program's layers); the bare statement / plain counter and journal row %sx (the server's "
                    "own extra work)\n",
                    level, benchsupport::fixed(perSecBare / perSecOurs, 2).c_str(),
                    benchsupport::fixed(perSecPlain / perSecBare, 2).c_str());
    }
    g_stations.clear();
    benchmark::Shutdown();
    return benchsupport::baselineStatus();
}
