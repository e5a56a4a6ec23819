// The master-table editor opening one sorted page of 50 rows out of 100,000
// with the row count that drives its page buttons, its grid model reading
// every visible cell (offscreen), against the same two statements (the page
// and the count) sent bare over libpq and every cell read; the two
// interleaved turn by turn in one run. Prints the ratio (goal: at most 1.5x).
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>

#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/windows/master_editor.h"
#include "interleave.h"
#include "items/mennyisegi_egyseg_form.h"
#include "platform/widgets/dataset_model.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

constexpr int kRows = 100000;

TDM* g_dm = nullptr;
PGconn* g_bare = nullptr;
master::MasterEditor* g_editor = nullptr;
platform::ui::DatasetModel* g_model = nullptr;
std::string g_pageSql, g_countSql;
benchsupport::Times g_subject, g_baseline;

// The units window's own profile, read a page at a time.
master::MasterProfile unitsPaged()
{
    master::MasterProfile p = TMennyisegi_egysegForm::Profile();
    p.rowLimit = true;
    return p;
}

void loadFixture(TDM& dm)
{
    mainConnectionOf(dm).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, datareclimit) VALUES ('bench', 50);
INSERT INTO mennyisegi_egyseg (lang_0000040e, lang_00000409, lang_00000407, c_userid, c_date, c_time)
  SELECT 'Egység ' || md5(g::text), 'Unit ' || g, 'Einheit ' || g, 'bench', DATE '2024-01-01' + g % 300,
         TIME '08:00' + (g % 600) * INTERVAL '1 minute'
    FROM generate_series(1, %1) g;
CREATE INDEX mennyisegi_egyseg_bench_nev ON mennyisegi_egyseg (lang_0000040e);
ANALYZE mennyisegi_egyseg;
)SQL").arg(kRows));
}

// Every cell of the page, as the grid paints them.
void readGrid()
{
    int chars = 0;
    for (int r = 0; r < g_model->rowCount(); ++r)
        for (int c = 0; c < g_model->columnCount(); ++c)
            chars += int(g_model->data(g_model->index(r, c)).toString().size());
    benchmark::DoNotOptimize(chars);
}

void openEditor()
{
    g_editor->Frissit();
    readGrid();
}

void openBare()
{
    PGresult* page = PQexecParams(g_bare, g_pageSql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    benchsupport::baselineOk(page, "page");
    int chars = 0;
    for (int r = 0; r < PQntuples(page); ++r)
        for (int c = 0; c < PQnfields(page); ++c) chars += PQgetlength(page, r, c);
    PQclear(page);
    PGresult* count = PQexecParams(g_bare, g_countSql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (benchsupport::baselineOk(count, "count")) chars += std::atoi(PQgetvalue(count, 0, 0));
    PQclear(count);
    benchmark::DoNotOptimize(chars);
}

void BM_MasterPage_Interleaved(benchmark::State& state)
{
    for (auto _ : state) {
        benchsupport::Times subject, baseline;
        for (int turn = 0; turn < 20; ++turn) {
            // Alternate which side goes first, so that neither gains from the other's warm caches.
            if (turn % 2) {
                benchsupport::timed(subject, openEditor);
                benchsupport::timed(baseline, openBare);
            } else {
                benchsupport::timed(baseline, openBare);
                benchsupport::timed(subject, openEditor);
            }
        }
        state.SetIterationTime(subject.wall);
        g_subject.wall += subject.wall;
        g_subject.cpu += subject.cpu;
        g_baseline.wall += baseline.wall;
        g_baseline.cpu += baseline.cpu;
    }
}
BENCHMARK(BM_MasterPage_Interleaved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The figures print the same under any locale.
    std::setlocale(LC_NUMERIC, "C");
    testsupport::TestDatabase db("bench_master_page");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    g_dm = &dm;
    IniFunct::MainTable.UserId = QStringLiteral("bench");
    loadFixture(dm);

    master::MasterEditor editor(dm, unitsPaged(), {}, &mainConnectionOf(dm));
    g_editor = &editor;
    QTableView grid;
    platform::ui::DatasetModel model(&editor.query());
    model.setColumns(editor.profile().columns);
    grid.setModel(&model);
    model.followCurrent(grid.selectionModel());
    grid.resize(900, 700);
    grid.show();
    g_model = &model;
    // Sorted as the window opens: by the first column, ascending.
    editor.show();
    g_pageSql = editor.query().boundSql().toStdString();
    g_countSql = "select COUNT(*) as count\n  from mennyisegi_egyseg";
    std::printf("page %d of %d, %d rows shown of %d\n", editor.Lap, editor.pageCount(), model.rowCount(),
                editor.OsszesSor);
    std::printf("page statement: %s\n", g_pageSql.c_str());

    g_bare = db.connect();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("master page", g_subject, g_baseline, 1.5);
    benchmark::Shutdown();
    PQfinish(g_bare);
    return benchsupport::baselineStatus();
}
