// The turnover viewer's movement list on the generated firm: the item with
// the most lines over "Összes mozgás", once for every warehouse and once for
// the warehouse that item moves most in. The program's whole road (the
// statement built from the filters, the read-only query opened, the computed
// unit values, the grid model with every cell of every row read) against the
// same statement sent bare by PQexecParams with every value read, the two
// interleaved turn by turn. Prints the ratio (goal: at most 2x) and the
// round trips of one open, which must not grow with the rows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QtWidgets/QApplication>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "interleave.h"
#include "item_list_run.h"
#include "items/rules/tetel_forgalom.h"
#include "platform/db/value.h"
#include "platform/widgets/dataset_model.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

PGconn* g_bare = nullptr;
items::TetelForgalom* g_forgalom = nullptr;
platform::ui::DatasetModel* g_model = nullptr;

struct Case {
    std::string what;
    int raktar = 0;
    benchsupport::Times ours, baseline;
    std::string sql;
    std::vector<std::string> values;
    int roundTrips = 0;
    int rows = 0;
};
std::vector<Case> g_cases;

void ours(const Case& c)
{
    g_forgalom->szuro.raktarKod = c.raktar;
    g_forgalom->FrissitMozgas();
    size_t n = 0;
    for (int r = 0; r < g_model->rowCount(); ++r)
        for (int col = 0; col < g_model->columnCount(); ++col)
            n += size_t(g_model->data(g_model->index(r, col)).toString().size());
    benchmark::DoNotOptimize(n);
}

// The statement bare, every value read (the list benchmarks' baseline).
void bare(const Case& c) { itemlistbench::bare(c.sql, c.values); }

void capture(Case& c)
{
    c.roundTrips = benchsupport::countStatements({g_forgalom->RkmozgZReadOnlyQuery().connection()->handle()},
                                                 [&c] { ours(c); });
    c.rows = g_forgalom->RkmozgZReadOnlyQuery().recordCount();
    QVariantList values;
    c.sql = g_forgalom->RkmozgZReadOnlyQuery().boundSql(&values).toStdString();
    c.values.clear();
    for (const QVariant& v : values) c.values.push_back(platform::db::valueToPg(v).toStdString());
}

void BM_ItemTurnover(benchmark::State& state)
{
    Case& c = g_cases[size_t(state.range(0))];
    int turn = 0;
    for (auto _ : state) {
        auto o = [&] { benchsupport::timed(c.ours, [&] { ours(c); }); };
        auto b = [&] { benchsupport::timed(c.baseline, [&] { bare(c); }); };
        if (++turn % 2) {
            o();
            b();
        } else {
            b();
            o();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::ScaleDatabase db("item_turnover");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    g_bare = db.connect();
    itemlistbench::g_bare = g_bare;

    const std::string tetel = testsupport::execScalar(
        g_bare, "SELECT tetel_kod FROM raktar_mozgas GROUP BY tetel_kod ORDER BY count(*) DESC, tetel_kod LIMIT 1");
    const std::string raktar = testsupport::execScalar(
        g_bare, "SELECT w FROM (SELECT cel_raktar_kod AS w FROM raktar_mozgas WHERE tetel_kod = " + tetel
                    + " UNION ALL SELECT forras_raktar_kod FROM raktar_mozgas WHERE tetel_kod = " + tetel
                    + ") m WHERE w <> 0 GROUP BY w ORDER BY count(*) DESC, w LIMIT 1");

    items::TetelForgalom forgalom(dm);
    forgalom.szuro.tetelKod = std::stoi(tetel);
    forgalom.szuro.idoszak = items::ForgalomIdoszak::Osszes;
    g_forgalom = &forgalom;
    forgalom.Frissit();
    platform::ui::DatasetModel model(&forgalom.RkmozgZReadOnlyQuery());
    model.setColumns(items::forgalomOszlopok());
    g_model = &model;

    g_cases.resize(2);
    g_cases[0].what = "item turnover, every warehouse";
    g_cases[1].what = "item turnover, one warehouse";
    g_cases[1].raktar = raktar.empty() ? 0 : std::stoi(raktar);
    for (Case& c : g_cases) {
        capture(c);
        std::printf("%s: item %s, warehouse %d, %d lines\n", c.what.c_str(), tetel.c_str(), c.raktar, c.rows);
    }

    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < int(g_cases.size()); ++i)
        benchmark::RegisterBenchmark(g_cases[size_t(i)].what.c_str(), BM_ItemTurnover)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::Times ours, baseline;
    for (const Case& c : g_cases) {
        benchsupport::printRatio(c.what.c_str(), c.ours, c.baseline, 2.0);
        ours.wall += c.ours.wall;
        ours.cpu += c.ours.cpu;
        baseline.wall += c.baseline.wall;
        baseline.cpu += c.baseline.cpu;
    }
    int roundTrips = 0;
    for (const Case& c : g_cases) roundTrips = std::max(roundTrips, c.roundTrips);
    if (baseline.wall > 0)
        std::printf("ratio item turnover: %sx (goal <= 2x)\n", benchsupport::fixed(ours.wall / baseline.wall, 2).c_str());
    std::printf("round trips per open, item turnover: %d (baseline 1)\n", roundTrips);
    benchmark::Shutdown();
    PQfinish(g_bare);
    return benchsupport::baselineStatus();
}
