#pragma once

// The item-list cases of the list benchmarks, run on whatever firm the
// benchmark opened: the program's whole road (the statement built from the
// filter panel, TetelZQuery opened with its count, the computed fields of
// the rows a grid shows, the grid model filled) against the same two
// statements sent bare over libpq with every value read, the two
// interleaved turn by turn. Prints milliseconds and the ratio of each case
// (goal: at most 2x), and the plans of the name cases with whether they scan
// an index.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "interleave.h"
#include "statement_trace.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/widgets/dataset_model.h"

class TDM;

namespace itemlistbench {

inline PGconn* g_bare = nullptr;
inline items::TetelTorzs* g_torzs = nullptr;
inline platform::ui::DatasetModel* g_model = nullptr;

struct Case {
    std::string what;
    std::function<void(items::TetelTorzs&)> set;
    benchsupport::Times ours, baseline;
    std::string page, count;
    std::vector<std::string> values;
    int roundTrips = 0; // of one open the program's way
};

inline std::vector<Case> g_cases;

// The count statement the data module derives from a list statement.
inline QStringList countLines(QStringList lines)
{
    lines[0] = QStringLiteral("select COUNT(*) as count");
    bool from = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed().toUpper();
        if (!from) {
            if (t.startsWith(QStringLiteral("FROM"))) from = true;
            else lines[i].clear();
            continue;
        }
        if (t.startsWith(QStringLiteral("ORDER")) || t.startsWith(QStringLiteral("LIMIT"))) lines[i].clear();
    }
    return lines;
}

// Runs our side once and keeps the statements it sent for the baseline.
inline void capture(Case& c)
{
    c.set(*g_torzs);
    c.roundTrips = benchsupport::countStatements({g_torzs->TetelZQuery().connection()->handle()},
                                                 [] { g_torzs->RefreshData(false); });
    TZQuery& q = g_torzs->TetelZQuery();
    QVariantList values;
    c.page = q.boundSql(&values).toStdString();
    platform::db::Query cq;
    cq.sql().setLines(countLines(q.sql().lines()));
    cq.assignParams(q);
    QVariantList cvalues;
    c.count = cq.boundSql(&cvalues).toStdString();
    c.values.clear();
    for (const QVariant& v : values) c.values.push_back(platform::db::valueToPg(v).toStdString());
    if (values.size() != cvalues.size()) std::fprintf(stderr, "%s: count takes other values\n", c.what.c_str());
}

inline void bare(const std::string& sql, const std::vector<std::string>& values)
{
    std::vector<const char*> p;
    for (const std::string& v : values) p.push_back(v.c_str());
    PGresult* r = PQexecParams(g_bare, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    benchsupport::baselineOk(r, sql.c_str());
    size_t sum = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) sum += size_t(PQgetlength(r, i, j)) + size_t(*PQgetvalue(r, i, j));
    benchmark::DoNotOptimize(sum);
    PQclear(r);
}

// What the grid does: the rows on screen, every column, computed ones too.
inline void fillGrid()
{
    const int rows = std::min(g_model->rowCount(), 50);
    size_t n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < g_model->columnCount(); ++c) n += size_t(g_model->data(g_model->index(r, c)).toString().size());
    benchmark::DoNotOptimize(n);
}

inline void BM_ItemList_Interleaved(benchmark::State& state)
{
    Case& c = g_cases[size_t(state.range(0))];
    capture(c);
    int turn = 0;
    for (auto _ : state) {
        auto ours = [&] {
            benchsupport::timed(c.ours, [&] {
                c.set(*g_torzs);
                g_torzs->RefreshData(false);
                fillGrid();
            });
        };
        auto baseline = [&] {
            benchsupport::timed(c.baseline, [&] {
                bare(c.page, c.values);
                bare(c.count, c.values);
            });
        };
        if (++turn % 2) {
            ours();
            baseline();
        } else {
            baseline();
            ours();
        }
    }
}

inline void printPlan(const Case& c)
{
    const std::string sql = "EXPLAIN " + c.page;
    std::vector<const char*> p;
    for (const std::string& v : c.values) p.push_back(v.c_str());
    PGresult* r = PQexecParams(g_bare, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    std::printf("plan of %s:\n", c.what.c_str());
    bool index = false;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::printf("  %s\n", PQgetvalue(r, i, 0));
        if (std::strstr(PQgetvalue(r, i, 0), "Index")) index = true;
    }
    std::printf("index scan in %s: %s\n", c.what.c_str(), index ? "yes" : "NO");
    PQclear(r);
}



// Runs the cases on `dm` (connected, user set) with `bare` as the baseline's
// connection to the same database (closed at the end); `prefix` names the
// cases in the output.
inline void run(TDM& dm, PGconn* bare, int& argc, char** argv, const char* prefix)
{
    g_bare = bare;
    g_cases.clear();
    items::TetelTorzs torzs(dm);
    torzs.setInteractive(false);
    g_torzs = &torzs;
    torzs.FormShow();
    platform::ui::DatasetModel model(&torzs.TetelZQuery());
    model.setColumns(items::TetelTorzs::tetelProfile().columns);
    g_model = &model;
    std::printf("items listed: %d of %d\n", torzs.TetelZQuery().recordCount(), torzs.OsszesSor());

    auto reset = [](items::TetelTorzs& t) {
        t.szures_torles();
        t.kornyezet.teljesKereses = false;
        t.editor().LimitKi = false;
        t.editor().Lap = 1;
    };
    g_cases.push_back({std::string(prefix) + ", first page", reset, {}, {}, {}, {}, {}});
    g_cases.push_back({std::string(prefix) + ", name prefix",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.szuro.nev = QStringLiteral("Kalap");
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({std::string(prefix) + ", word search",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.kornyezet.teljesKereses = true;
                           t.szuro.nev = QStringLiteral("nagy 123");
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({std::string(prefix) + ", stock mode 1",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.szuro.keszletMod = 1;
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({std::string(prefix) + ", last page",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.editor().Lap = std::max(1, t.pageCount());
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({std::string(prefix) + ", limit off",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.editor().LimitKi = true;
                       },
                       {}, {}, {}, {}, {}});
    for (Case& c : g_cases) capture(c);
    printPlan(g_cases[0]);
    printPlan(g_cases[1]);
    printPlan(g_cases[2]);

    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < int(g_cases.size()); ++i)
        benchmark::RegisterBenchmark(g_cases[size_t(i)].what.c_str(), BM_ItemList_Interleaved)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(i == 5 ? 3 : 20);
    benchmark::RunSpecifiedBenchmarks();
    for (const Case& c : g_cases) {
        benchsupport::printRatio(c.what.c_str(), c.ours, c.baseline, 2.0);
        std::printf("round trips per open, %s: %d (baseline 2)\n", c.what.c_str(), c.roundTrips);
    }
    benchmark::Shutdown();
    PQfinish(g_bare);
    g_bare = nullptr;
}

} // namespace itemlistbench
