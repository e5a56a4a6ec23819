// The room chart of a year on the generated hotel (bench/scale_hotel.sql:
// 200 rooms, 60,000 bookings over ten years): the program's whole road (the
// rooms and the year's cells read, the cell model filled, the level and the
// key of every cell read as the chart's drawing reads them) against the
// cells' statement sent bare by PQexecParams with every value read, the two
// interleaved turn by turn. Prints the ratio (goal: at most 1.5x) and
// whether the plan reaches the nights by their (datum, szobak_kod) index.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QtCore/QCoreApplication>

#include "bare_statement.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "hotel/chart/szobatukor.h"
#include "interleave.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

PGconn* g_bare = nullptr;
hotel::SzobatukorModel* g_model = nullptr;
int g_ev = 0;
benchsupport::Times g_ours, g_baseline;

qint64 ours()
{
    g_model->epites(g_ev);
    qint64 n = 0;
    for (int r = 0; r < g_model->rowCount(); ++r)
        for (int c = 0; c < g_model->columnCount(); ++c) {
            const QModelIndex i = g_model->index(r, c);
            n += g_model->data(i, hotel::SzobatukorModel::SzintSzerep).toInt()
                + g_model->data(i, hotel::SzobatukorModel::FoglalasSzerep).toInt();
        }
    return n;
}

void BM_RoomChart(benchmark::State& state)
{
    const benchsupport::BareStatement b(hotel::szobatukorSql(), {g_ev});
    int turn = 0;
    for (auto _ : state) {
        auto o = [&] { benchsupport::timed(g_ours, [] { benchmark::DoNotOptimize(ours()); }); };
        auto s = [&] {
            benchsupport::timed(g_baseline, [&] {
                int rows = 0;
                benchmark::DoNotOptimize(benchsupport::readAllBare(g_bare, b, rows, "room chart"));
            });
        };
        if (++turn % 2) {
            o();
            s();
        } else {
            s();
            o();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::ScaleDatabase db("room_chart", true);
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    g_bare = db.connect();

    // The last full year of the hotel.
    g_ev = std::stoi(testsupport::execScalar(g_bare, "SELECT extract(year FROM current_date)::integer - 1"));
    hotel::SzobatukorModel model(mainConnectionOf(dm));
    g_model = &model;
    model.epites(g_ev);
    int foglalt = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c) foglalt += model.cella(r, c).szint != 0 ? 1 : 0;
    std::printf("room chart: year %d, %d rooms, %d days, %d occupied cells\n", g_ev, model.rowCount(), model.columnCount(),
                foglalt);

    // The plan, once: the nights by their (datum, szobak_kod) index.
    const platform::db::Result plan =
        mainConnectionOf(dm).execPrepared(QStringLiteral("EXPLAIN ") + hotel::szobatukorSql(), {g_ev});
    bool byIndex = false;
    for (int i = 0; i < plan.rowCount(); ++i)
        byIndex = byIndex || plan.asString(i, 0).contains(QStringLiteral("_57_foglalas_szobak_datum_idx"));
    std::printf("explain room chart: nights %s _57_foglalas_szobak_datum_idx (datum, szobak_kod)\n", byIndex ? "by" : "NOT by");
    for (int i = 0; i < plan.rowCount(); ++i) std::printf("  %s\n", plan.asString(i, 0).toUtf8().constData());

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("room chart, one year", BM_RoomChart)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("room chart", g_ours, g_baseline, 1.5);
    benchmark::Shutdown();
    PQfinish(g_bare);
    return benchsupport::baselineStatus();
}
