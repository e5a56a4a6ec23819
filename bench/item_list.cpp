// The item list over 200,000 items (prices, barcodes, categories, stock in
// three warehouses): the program's whole road (the statement built from the
// filter panel, TetelZQuery opened with its count, the computed fields of
// the rows a grid shows, the grid model filled) against the same two
// statements sent bare over libpq with every value read, the two
// interleaved turn by turn. Prints milliseconds and the ratio of each case
// (goal: at most 2x), and the plans of the name cases.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "items/tetel_torzs.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/dataset_model.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

PGconn* g_bare = nullptr;
items::TetelTorzs* g_torzs = nullptr;
platform::ui::DatasetModel* g_model = nullptr;

struct Case {
    const char* what;
    std::function<void(items::TetelTorzs&)> set;
    benchsupport::Times ours, baseline;
    std::string page, count;
    std::vector<std::string> values;
};

std::vector<Case> g_cases;

void loadFixture(TDM& dm)
{
    dm.ZConnection.execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, datareclimit) VALUES ('admin', 50);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központ', 1), (2, 'Bolt', 1), (3, 'Bizomány', 3);
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e)
  SELECT 1000 + g, 1 + g % 3, 'Fajta ' || g FROM generate_series(1, 30) g;
-- The price and default barcode rows are written in one go below: row by
-- row the triggers' statements keep the plans they made while the tables
-- were empty, and every row would scan what came before it.
ALTER TABLE tetel DISABLE TRIGGER tetel_tr_vonalkod;
ALTER TABLE tetel DISABLE TRIGGER tetel_tr_egysegar_sorok;
INSERT INTO tetel (lang_0000040e, sor2, vonalkod, szoveges_kod, tetel_tipus, hasznalatban, afa_kulcs,
                   mennyisegi_egyseg, tetel_azonosito_kod, fajta1, utolsobeszerzesiar)
  SELECT (ARRAY['Kalapács','Csavar','Szög','Fogó','Kalap nagy','Zsinór','Ábécé','Öntöző','Csempe','Olaj'])[1 + g % 10]
         || ' ' || g, 'Sor ' || (g % 1000), '599' || lpad(g::text, 10, '0'), 'SZK' || g,
         CASE WHEN g % 25 = 0 THEN 0 ELSE 1 END, 1 + g % 3, 1, 1, '1234', 1001 + 3 * (g % 10), g % 5000
    FROM generate_series(1, 200000) g;
ANALYZE tetel;
INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett) SELECT kod, vonalkod, 1 FROM tetel WHERE kod <> 0;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT t.kod, e.kod, 0, 0, t.afa_kulcs FROM tetel t, egysegarak e WHERE t.kod <> 0;
ALTER TABLE tetel ENABLE TRIGGER tetel_tr_vonalkod;
ALTER TABLE tetel ENABLE TRIGGER tetel_tr_egysegar_sorok;
ANALYZE;
UPDATE tetel_egysegar SET egysegar = 100 + tetel_kod % 900, egysegar_brutto = round((100 + tetel_kod % 900) * 1.27, 4)
 WHERE egysegar_kod = 1;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad)
  SELECT t.kod, r, (t.kod + r) % 7, (t.kod + r) % 7 FROM tetel t, generate_series(1, 3) r WHERE t.kod <> 0 AND t.kod % 2 = 0;
ANALYZE;
)SQL"));
}

// The count statement the data module derives from a list statement.
QStringList countLines(QStringList lines)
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
void capture(Case& c)
{
    c.set(*g_torzs);
    g_torzs->RefreshData(false);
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
    if (values.size() != cvalues.size()) std::fprintf(stderr, "%s: count takes other values\n", c.what);
}

void bare(const std::string& sql, const std::vector<std::string>& values)
{
    std::vector<const char*> p;
    for (const std::string& v : values) p.push_back(v.c_str());
    PGresult* r = PQexecParams(g_bare, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    size_t sum = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) sum += size_t(PQgetlength(r, i, j)) + size_t(*PQgetvalue(r, i, j));
    benchmark::DoNotOptimize(sum);
    PQclear(r);
}

// What the grid does: the rows on screen, every column, computed ones too.
void fillGrid()
{
    const int rows = std::min(g_model->rowCount(), 50);
    size_t n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < g_model->columnCount(); ++c) n += size_t(g_model->data(g_model->index(r, c)).toString().size());
    benchmark::DoNotOptimize(n);
}

void BM_ItemList_Interleaved(benchmark::State& state)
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

void printPlan(const Case& c)
{
    const std::string sql = "EXPLAIN " + c.page;
    std::vector<const char*> p;
    for (const std::string& v : c.values) p.push_back(v.c_str());
    PGresult* r = PQexecParams(g_bare, sql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    std::printf("plan of %s:\n", c.what);
    for (int i = 0; i < PQntuples(r); ++i) std::printf("  %s\n", PQgetvalue(r, i, 0));
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestDatabase db("bench_item_list");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    TDM dm(p);
    dm.ZConnection.connect();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);
    g_bare = db.connect();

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
    g_cases.push_back({"item list, first page", reset, {}, {}, {}, {}, {}});
    g_cases.push_back({"item list, name prefix",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.szuro.nev = QStringLiteral("Kalap");
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({"item list, word search",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.kornyezet.teljesKereses = true;
                           t.szuro.nev = QStringLiteral("nagy 123");
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({"item list, stock mode 1",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.szuro.keszletMod = 1;
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({"item list, last page",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.editor().Lap = std::max(1, t.pageCount());
                       },
                       {}, {}, {}, {}, {}});
    g_cases.push_back({"item list, limit off",
                       [reset](items::TetelTorzs& t) {
                           reset(t);
                           t.editor().LimitKi = true;
                       },
                       {}, {}, {}, {}, {}});
    for (Case& c : g_cases) capture(c);
    printPlan(g_cases[1]);
    printPlan(g_cases[2]);

    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < int(g_cases.size()); ++i)
        benchmark::RegisterBenchmark(g_cases[size_t(i)].what, BM_ItemList_Interleaved)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(i == 5 ? 3 : 20);
    benchmark::RunSpecifiedBenchmarks();
    for (const Case& c : g_cases) benchsupport::printRatio(c.what, c.ours, c.baseline, 2.0);
    benchmark::Shutdown();
    PQfinish(g_bare);
    return 0;
}
