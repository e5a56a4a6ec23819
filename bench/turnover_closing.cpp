// The turnover closing's yearly documents list on the generated firm: every
// document kind, every warehouse and every movement kind ticked, the year
// with the most documents. The program's whole road (the statement built
// from the choices and saved, the read-only query opened, the calculated
// kind caption, warehouse name and cash and card parts, every value of every
// row read) against the same statement sent bare by PQexecParams with every
// value read, the two interleaved turn by turn. Prints the ratio (goal: at
// most 1.5x) and whether the plan reaches the headers by their kind-and-date
// index.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QtCore/QCoreApplication>

#include "bare_query.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "interleave.h"
#include "scale_firm.h"
#include "settings/maintenance/turnover_closing.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

PGconn* g_bare = nullptr;
settings::TurnoverClosing* g_closing = nullptr;
settings::TurnoverOptions g_options;
benchsupport::Times g_ours, g_baseline;
int g_rows = 0;

void ours()
{
    g_closing->openDocuments(g_options);
    benchmark::DoNotOptimize(benchsupport::readAll(g_closing->documents()));
}

void bare(const benchsupport::Bare& b)
{
    int rows = 0;
    benchmark::DoNotOptimize(benchsupport::readAll(g_bare, b, rows));
    g_rows = rows;
}

void BM_TurnoverClosing(benchmark::State& state)
{
    g_closing->openDocuments(g_options);
    const benchsupport::Bare b(g_closing->documents());
    int turn = 0;
    for (auto _ : state) {
        auto o = [&] { benchsupport::timed(g_ours, [] { ours(); }); };
        auto s = [&] { benchsupport::timed(g_baseline, [&] { bare(b); }); };
        if (++turn % 2) {
            o();
            s();
        } else {
            s();
            o();
        }
    }
}

QList<int> codes(TDM& dm, const QString& sql)
{
    QList<int> out;
    const platform::db::Result r = mainConnectionOf(dm).exec(sql);
    for (int i = 0; i < r.rowCount(); ++i) out << int(r.asInteger(i, 0));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::ScaleDatabase db("turnover_closing");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    g_bare = db.connect();

    const std::string year = testsupport::execScalar(
        g_bare, "SELECT extract(year FROM kelte)::int FROM raktar_mozgas_fej WHERE kelte IS NOT NULL "
                "GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1");
    g_options.period = settings::TurnoverPeriod::Eves;
    g_options.ev = std::stoi(year);
    g_options.fajtaTetelek = {0, 1, 2, 3, 4, 5, 6, 7};
    g_options.raktarak = codes(dm, QStringLiteral("SELECT kod FROM raktar_nevek WHERE kod <> 0 ORDER BY kod"));
    g_options.mozgasnemek = codes(
        dm, QStringLiteral("SELECT kod FROM mozgasnem WHERE kod <> 0 AND hasznalatban = 1 AND sztorno = 0 ORDER BY kod"));
    g_options.mozgasnemekSzama = int(g_options.mozgasnemek.size());

    settings::TurnoverClosing closing(dm);
    g_closing = &closing;
    closing.openDocuments(g_options);
    std::printf("turnover closing: year %s, %d warehouses, %d movement kinds, %d documents\n", year.c_str(),
                int(g_options.raktarak.size()), int(g_options.mozgasnemek.size()), closing.documents().recordCount());

    // The plan, once: the headers of the kinds and the year by their index.
    QVariantList values;
    const QString sql = closing.documents().boundSql(&values);
    const platform::db::Result plan = mainConnectionOf(dm).exec(QStringLiteral("EXPLAIN ") + sql, values);
    bool byIndex = false;
    for (int i = 0; i < plan.rowCount(); ++i)
        byIndex = byIndex || plan.asString(i, 0).contains(QStringLiteral("raktar_mozgas_fej_fajta_kelte_idx"));
    std::printf("explain turnover closing: headers %s raktar_mozgas_fej_fajta_kelte_idx\n",
                byIndex ? "by" : "NOT by");
    if (!byIndex)
        for (int i = 0; i < plan.rowCount(); ++i) std::printf("  %s\n", plan.asString(i, 0).toUtf8().constData());

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("turnover closing, yearly documents", BM_TurnoverClosing)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("turnover closing", g_ours, g_baseline, 1.5);
    benchmark::Shutdown();
    PQfinish(g_bare);
    return benchsupport::baselineStatus();
}
