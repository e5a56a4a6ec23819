// The stock-movement document browser on the generated firm: a month of
// stock documents by the program's whole road (the statement built and
// opened, the stock value per document, the calculated fields, the lines of
// the selected document, a grid model with every cell of every row read)
// against the same two statements sent bare over libpq with every value
// read, the two interleaved turn by turn. Prints milliseconds, the ratio
// (goal: at most 2x) and the statements of one open.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QtWidgets/QApplication>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "doc_save_run.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "interleave.h"
#include "item_list_run.h"
#include "platform/db/value.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

using namespace documents::registers;

namespace {

PGconn* g_bare = nullptr;
RaktarmozgasBizonylatok* g_lista = nullptr;
platform::ui::DatasetModel* g_model = nullptr;

struct Statement {
    std::string sql;
    std::vector<std::string> values;
};

Statement bound(const platform::db::Query& q)
{
    Statement s;
    QVariantList values;
    s.sql = q.boundSql(&values).toStdString();
    for (const QVariant& v : values) s.values.push_back(platform::db::valueToPg(v).toStdString());
    return s;
}

// What the grid does for every row: every cell's text.
void readGrid()
{
    size_t n = 0;
    const int rows = g_model->rowCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < g_model->columnCount(); ++c) n += size_t(g_model->data(g_model->index(r, c)).toString().size());
    benchmark::DoNotOptimize(n);
}

void ours()
{
    g_lista->Frissit();
    readGrid();
}

Statement g_fej, g_tetelek;
benchsupport::Times g_ours{}, g_baseline{};

void BM_StockBrowser_Interleaved(benchmark::State& state)
{
    int turn = 0;
    for (auto _ : state) {
        auto program = [&] { benchsupport::timed(g_ours, [] { ours(); }); };
        auto baseline = [&] {
            benchsupport::timed(g_baseline, [] {
                itemlistbench::bare(g_fej.sql, g_fej.values);
                itemlistbench::bare(g_tetelek.sql, g_tetelek.values);
            });
        };
        if (++turn % 2) {
            program();
            baseline();
        } else {
            baseline();
            program();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    docsavebench::NoBoxes boxes;
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("stock_browser");
    platform::db::ConnectionParams params = testsupport::connectionParams(db.name());
    params.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(params);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
    g_bare = db.connect();
    itemlistbench::g_bare = g_bare;

    RaktarmozgasBizonylatok lista(dm);
    g_lista = &lista;
    platform::ui::DatasetModel model(&lista.raktar_mozgas_fej_ZReadOnlyQuery);
    g_model = &model;
    // The last full month on the stock-posting date.
    const QDate ma = QDate::currentDate();
    const QDate elso = QDate(ma.year(), ma.month(), 1).addMonths(-1);
    lista.Szuro.datum1 = elso;
    lista.Szuro.datum2 = elso.addMonths(1).addDays(-1);
    lista.FormShow();
    g_fej = bound(lista.raktar_mozgas_fej_ZReadOnlyQuery);
    g_tetelek = bound(lista.raktar_mozgas_ZReadOnlyQuery);
    const int rows = lista.raktar_mozgas_fej_ZReadOnlyQuery.recordCount();
    const int open = benchsupport::countStatements({mainConnectionOf(dm).handle()}, [] { ours(); });
    std::printf("statements stock browser month: %d per open (%d rows)\n", open, rows);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("stock browser month", BM_StockBrowser_Interleaved)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("stock browser month", g_ours, g_baseline, 2.0);
    benchmark::Shutdown();
    g_lista = nullptr;
    g_model = nullptr;
    PQfinish(g_bare);
    g_bare = nullptr;
    return benchsupport::baselineStatus();
}
