// The database layer against plain libpq on the same statements, in the same
// run: reading 100,000 rows through TZReadOnlyQuery against PQexec, and
// 10,000 inserts posted through a dataset against a prepared INSERT. Prints
// both ratios at the end (goals: reading at most 1.5x, inserting at most 2x).
#include <cstdlib>
#include <map>

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include "data/z_query.h"
#include "platform/db/connection.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using platform::Decimal;
using platform::db::Connection;

constexpr int kReadRows = 100000;
constexpr int kInserts = 10000;
const char* const kReadSql = "SELECT kod, nev, ar, datum FROM bench_t ORDER BY kod";

testsupport::TestDatabase* g_db = nullptr;

Connection& connection()
{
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
    qlonglong sum = 0;
    qsizetype chars = 0;
    Decimal total;
    qint64 days = 0;
};

void BM_Read_PlainLibpq(benchmark::State& state)
{
    PGconn* pg = connection().handle();
    for (auto _ : state) {
        Sink sink;
        PGresult* r = PQexec(pg, kReadSql);
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i) {
            sink.sum += std::strtoll(PQgetvalue(r, i, 0), nullptr, 10);
            sink.chars += QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1)).size();
            sink.total += Decimal::fromPg(std::string_view(PQgetvalue(r, i, 2), size_t(PQgetlength(r, i, 2))));
            sink.days += QDate::fromString(QString::fromLatin1(PQgetvalue(r, i, 3), PQgetlength(r, i, 3)),
                                           QStringLiteral("yyyy-MM-dd")).toJulianDay();
        }
        PQclear(r);
        if (n != kReadRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sink);
    }
}

void BM_Read_TZReadOnlyQuery(benchmark::State& state)
{
    TZReadOnlyQuery q(&connection());
    q.sql().setText(QString::fromLatin1(kReadSql));
    for (auto _ : state) {
        Sink sink;
        q.open();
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

void truncateInserts(benchmark::State& state)
{
    state.PauseTiming();
    connection().exec(QStringLiteral("TRUNCATE bench_ins RESTART IDENTITY"));
    state.ResumeTiming();
}

void BM_Insert_PlainPrepared(benchmark::State& state)
{
    PGconn* pg = connection().handle();
    PQclear(PQprepare(pg, "bench_plain_ins", "INSERT INTO bench_ins (nev, ar, datum) VALUES ($1, $2, $3)", 3, nullptr));
    for (auto _ : state) {
        truncateInserts(state);
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray nev = "Tétel " + QByteArray::number(i);
            const std::string ar = (Decimal(i) * Decimal(12345) / Decimal(10000)).toPg();
            const QByteArray datum = QDate(2024, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
            const char* values[] = {nev.constData(), ar.c_str(), datum.constData()};
            PGresult* r = PQexecPrepared(pg, "bench_plain_ins", 3, values, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK) state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
        }
    }
}

void BM_Insert_Dataset(benchmark::State& state)
{
    TZQuery q(&connection());
    q.sql().setText(QStringLiteral("SELECT kod, nev, ar, datum FROM bench_ins WHERE false"));
    q.setUpdateTable(QStringLiteral("bench_ins"));
    for (auto _ : state) {
        truncateInserts(state);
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
    }
}

BENCHMARK(BM_Read_PlainLibpq)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Read_TZReadOnlyQuery)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Insert_PlainPrepared)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert_Dataset)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the time per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0) perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_db_layer", false);
    g_db = &db;
    connection();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const std::string& ours, const std::string& base, const char* what, double goal) {
        const auto a = reporter.perIteration.find(ours), b = reporter.perIteration.find(base);
        if (a == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0) return;
        std::printf("ratio %s: %.2fx (goal <= %.1fx)\n", what, a->second / b->second, goal);
    };
    ratio("BM_Read_TZReadOnlyQuery/iterations:5", "BM_Read_PlainLibpq/iterations:5", "read 100,000 rows, TZReadOnlyQuery / PQexec", 1.5);
    ratio("BM_Insert_Dataset/iterations:3", "BM_Insert_PlainPrepared/iterations:3", "10,000 inserts, dataset post / prepared INSERT", 2.0);
    benchmark::Shutdown();
    return 0;
}
