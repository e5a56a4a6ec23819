// The partner list's page (50 rows with the five look-up texts by
// sub-select) and its count, over 100,000 partners, unfiltered and by a name
// prefix, the program's way (the list built from its filters and opened
// through the query class, the count by the data module) against the same
// two statements sent bare over libpq, the two interleaved turn by turn in
// one run. Prints the ratio of each case (goal: at most 1.5x) and the plan
// of the prefix case, which must use the name index.
#include <cstdio>
#include <string>

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "support/test_dm.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "interleave.h"
#include "statement_trace.h"
#include "partners/partner_list.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

TDM* g_dm = nullptr;
PGconn* g_bare = nullptr;
partners::PartnerList* g_list = nullptr;

struct Case {
    const char* what;
    QString prefix; // empty: unfiltered
    benchsupport::Times ours, baseline;
    std::string page;   // the page statement as the program sends it
    int roundTrips = 0; // of one open the program's way
};
Case g_cases[] = {{"partner list, unfiltered", QString(), {}, {}, {}, 0},
                  {"partner list, name prefix", QStringLiteral("Kov"), {}, {}, {}, 0}};

// Opens the list once the program's way, counting its round trips and
// keeping the page statement it sent (its column list is the program's).
void capture(Case& c)
{
    g_list->filter.nev = c.prefix;
    c.roundTrips = benchsupport::countStatements({mainConnectionOf(*g_dm).handle()}, [] { g_list->RefreshData(true); });
    c.page = g_list->editor().query().boundSql().toStdString();
}

void loadFixture(TDM& dm)
{
    mainConnectionOf(dm).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, datareclimit, torzs_jog_partner_i, torzs_jog_partner_e, torzs_jog_partner_d)
  VALUES ('admin', 50, 1, 1, 1);
INSERT INTO uzletkoto (kod, nev, telepules, cim, megjegyzes) VALUES (1, 'Kiss Ádám', 'Eger', 'Fő u. 1', '');
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'Viszonteladók');
INSERT INTO partner (nev, fizetesmod, partner_csoport_kod, uzletkoto_kod, telepules, iszam, cim)
  SELECT (ARRAY['Kovács','Nagy','Tóth','Szabó','Horváth','Varga','Kiss','Molnár','Németh','Farkas'])[1 + g % 10]
         || ' ' || g, 1 + g % 2, g % 2, g % 2, 'Település ' || (g % 300), lpad((1000 + g % 9000)::text, 4, '0'),
         'Utca ' || g
    FROM generate_series(1, 100000) g;
ANALYZE;
)SQL"));
}

std::string baselinePage(bool prefix)
{
    return partners::partnerSelectLine().toStdString() + "\n  from partner\n  where (kod <> 0)\n"
           + (prefix ? "  and (upper(nev) like upper(CAST($1 AS text)))\n" : "")
           + "   and (hasznalatban = 1)\n  order by nev ASC\n  LIMIT 50";
}

std::string baselineCount(bool prefix)
{
    return std::string("select COUNT(*) as count\n  from partner\n  where (kod <> 0)\n")
           + (prefix ? "  and (upper(nev) like upper(CAST($1 AS text)))\n" : "") + "   and (hasznalatban = 1)";
}

void bare(const std::string& sql, const std::string& pattern, bool prefix)
{
    const char* values[] = {pattern.c_str()};
    PGresult* r = PQexecParams(g_bare, sql.c_str(), prefix ? 1 : 0, nullptr, prefix ? values : nullptr, nullptr,
                               nullptr, 0);
    benchsupport::baselineOk(r, sql.c_str());
    benchmark::DoNotOptimize(PQntuples(r));
    PQclear(r);
}

void BM_PartnerList_Interleaved(benchmark::State& state)
{
    Case& c = g_cases[state.range(0)];
    const bool prefix = !c.prefix.isEmpty();
    const std::string page = c.page, count = baselineCount(prefix);
    const std::string pattern = c.prefix.toUpper().toStdString() + "%";
    g_list->filter.nev = c.prefix;
    int turn = 0;
    for (auto _ : state) {
        auto ours = [&] {
            benchsupport::timed(c.ours, [&] {
                g_list->RefreshData(true);
                benchmark::DoNotOptimize(g_list->editor().OsszesSor);
            });
        };
        auto baseline = [&] {
            benchsupport::timed(c.baseline, [&] {
                bare(page, pattern, prefix);
                bare(count, pattern, prefix);
            });
        };
        // Alternate which side goes first, so that neither gains from the other's warm caches.
        if (++turn % 2) {
            ours();
            baseline();
        } else {
            baseline();
            ours();
        }
    }
}

BENCHMARK(BM_PartnerList_Interleaved)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

void printPrefixPlan()
{
    const std::string sql = "EXPLAIN " + baselinePage(true);
    const char* values[] = {"KOV%"};
    PGresult* r = PQexecParams(g_bare, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
    std::printf("plan of the prefix page:\n");
    for (int i = 0; i < PQntuples(r); ++i) std::printf("  %s\n", PQgetvalue(r, i, 0));
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_partner_list");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    g_dm = &dm;
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);
    g_bare = db.connect();

    partners::PartnerList list(dm);
    g_list = &list;
    list.FormShow();
    std::printf("rows listed: %d of %d\n", list.query().recordCount(), list.editor().OsszesSor);
    printPrefixPlan();
    for (Case& c : g_cases) capture(c);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Case& c : g_cases) {
        benchsupport::printRatio(c.what, c.ours, c.baseline, 1.5);
        std::printf("round trips per open, %s: %d (baseline 2)\n", c.what, c.roundTrips);
    }
    benchmark::Shutdown();
    PQfinish(g_bare);
    return benchsupport::baselineStatus();
}
