// The partner price on its longest road (category rules of the partner's
// group of 300 rules and 50 item prices, partner discounts with a turnover limit, a euro price converted into
// forint) for 1,000 item-partner pairs, against the same statements sent bare
// over libpq, the two interleaved pair by pair in one run. Prints the ratio
// (goal: at most 1.5x) and the statements one price takes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "support/test_dm.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "data/price_service.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "baseline_check.h"
#include "interleave.h"

namespace {

using platform::Decimal;
using Clock = std::chrono::steady_clock;

// kItems by kPartners gives the 1,000 pairs of one iteration. Both numbers also go into the
// fixture script, so the benchmark loops cover exactly the items and partners inserted there.
constexpr int kItems = 100;
constexpr int kPartners = 10;

// The benchmark function receives only its State, so it reaches what main builds through these
// pointers. They must be set before the benchmarks run, and they point at objects that live until
// main returns.
testsupport::TestDatabase* g_db = nullptr;
TDM* g_dm = nullptr;
PGconn* g_bare = nullptr;
// Seconds per side, summed over the iterations and divided in main to give the ratio.
double g_subjectSeconds = 0;
double g_baselineSeconds = 0;
long g_pairs = 0;

// Fills the database so that a price cannot stop early. Items carry categories 101 to 106, so of
// the 300 rules only the first three match; the other 297 ask for 201. The item prices start at
// quantity 100 while 3 is priced. Each partner has one document of 1,500,000 dated today, which
// passes the 1,000,000 limit of the second discount.
void loadFixture(TDM& dm)
{
    dminfo::FajtaTeszt(mainConnectionOf(dm));
    // Bound by reference and read only in the loop below, after FajtaTeszt has run, so the script
    // gets the codes as they stand then.
    const auto& u = IniFunct::MainTable.UresFajtaKod;
    // The order of the statements matters: price list 3 is there before the items, and the UPDATE
    // only changes rows of tetel_egysegar that exist by then. Item 1 gets 3.5 net and 4.445 gross.
    // The rates end on 2024-02-09 with 380 + 1500 % 20 = 380, which any later date finds as the
    // latest one. The closing ANALYZE gives the planner statistics on the new rows.
    QString script = QStringLiteral(R"SQL(
INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró');
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek)
  SELECT 'EUR', DATE '2020-01-01' + g, 380 + g % 20 FROM generate_series(0, 1500) g;
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (3, 'EUR lista', 'EUR', 1);
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e)
  SELECT 100 + n, n, 'A' || n FROM generate_series(1, 6) n;
INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
  SELECT g, 'Tétel ' || g, 1, 101, 102, 103, 104, 105, 106 FROM generate_series(1, {items}) g;
UPDATE tetel_egysegar SET egysegar = 2.5 + tetel_kod, egysegar_brutto = (2.5 + tetel_kod) * 1.27
 WHERE egysegar_kod = 3;
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'Viszonteladók');
INSERT INTO partner_csoport_egysegarak (partner_csoport_kod, egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
VALUES (1, 3, 1.2, 101, {u2}, {u3}, {u4}, {u5}, {u6}),
       (1, 3, 1.1, 101, 102, {u3}, {u4}, {u5}, {u6}),
       (1, 3, 1.05, 101, 102, 103, {u4}, {u5}, {u6}),
       (1, 3, 1.3, 201, {u2}, {u3}, {u4}, {u5}, {u6});
-- A group as firms keep it: 300 rules, most for other categories, and 50
-- item prices whose band the priced quantity misses, so that every price
-- still goes on to the rules and reads all of them.
INSERT INTO partner_csoport_egysegarak (partner_csoport_kod, egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
  SELECT 1, 3, 1 + g / 1000.0, 201, {u2}, {u3}, {u4}, {u5}, {u6} FROM generate_series(1, 296) g;
INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, mennyiseg1, mennyiseg2, kampany_kod)
  SELECT 1, g, 1, 100, 0, 0 FROM generate_series(1, 50) g;
INSERT INTO partner (kod, nev, partner_csoport_kod)
  SELECT 1000 + g, 'Partner ' || g, 1 FROM generate_series(1, {partners}) g;
INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod, netto_limit) VALUES
  (1, 10, '10 %', 0, 0), (2, 3, '3 % milliótól', 0, 1000000);
INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) SELECT kod, k FROM partner, (VALUES (1), (2)) v(k)
 WHERE kod > 1000;
INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, datum, netto_arbevetel_vegosszeg_huf)
  SELECT 5, kod, current_date, 1500000 FROM partner WHERE kod > 1000;
ANALYZE;
)SQL");
    // The marks count from 1 and the array from 0: {u2} takes u[1] and {u6} takes u[5]. There is
    // no {u1}, as each rule names its first category outright.
    for (int level = 2; level <= 6; ++level)
        script.replace(QStringLiteral("{u%1}").arg(level), QString::number(u[size_t(level - 1)]));
    script.replace(QStringLiteral("{items}"), QString::number(kItems));
    script.replace(QStringLiteral("{partners}"), QString::number(kPartners));
    // Runs only once every mark is replaced; one left in braces would be a syntax error in the
    // SQL.
    mainConnectionOf(dm).execScript(script);
}

// ---- The baseline: the statements one price on this road sends, bare ----------------------------

struct Bare {
    const char* name;
    const char* sql;
};

// Looked up by name, so the order here is free, but the parameter order of each entry must match
// its call in barePrice. The casts on the parameters fix their types, because they are prepared
// without any and sent as text. In b_group a bound of null or 0 is open, so a band of 100 to 0
// means from 100 upwards and quantity 3 misses it.
const Bare kStatements[] = {
    {"b_settings", "SELECT arazasimod, arazasimod_alap_listaar, projektkezeles FROM _setup_main LIMIT 1"},
    {"b_item", "SELECT t.akcios, t.fajta1, t.fajta2, t.fajta3, t.fajta4, t.fajta5, t.fajta6,"
               "       t.forditottan_adozhat, t.afa_kulcs, coalesce(a.afakulcs, 0)"
               "  FROM tetel t LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs WHERE t.kod = $1::int"},
    {"b_partner", "SELECT partner_csoport_kod, afa_mentes_forgalom, afa_mentes_forgalom_eu, adoszam,"
                  "       forditott_ados_nyiltkozat FROM partner WHERE kod = $1::int"},
    {"b_campaign", "SELECT count(*)"
                   "  FROM partner_csoport_tetel p LEFT JOIN partner_csoport_tetel_kampany k ON k.kod = p.kampany_kod"
                   " WHERE p.partner_csoport_kod = $1::int AND p.tetel_kod = $2::int"
                   "   AND (k.datum1 IS NULL OR k.datum1 <= $3::date) AND (k.datum2 IS NULL OR k.datum2 >= $3::date)"},
    {"b_group", "SELECT min(coalesce(p.egysegar, 0)::numeric(16,2))"
                "  FROM partner_csoport_tetel p LEFT JOIN partner_csoport_tetel_kampany k ON k.kod = p.kampany_kod"
                " WHERE p.partner_csoport_kod = $1::int AND p.tetel_kod = $2::int"
                "   AND (k.datum1 IS NULL OR k.datum1 <= $3::date) AND (k.datum2 IS NULL OR k.datum2 >= $3::date)"
                "   AND (p.mennyiseg1 IS NULL OR p.mennyiseg1 = 0 OR p.mennyiseg1 <= $4::numeric)"
                "   AND (p.mennyiseg2 IS NULL OR p.mennyiseg2 = 0 OR p.mennyiseg2 >= $4::numeric)"},
    {"b_quote_n", "SELECT count(*)"
                  "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
                  " WHERE f.bizonylat_fajta = 10 AND f.rendben = 2"
                  "   AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0"
                  "   AND f.partner_kod = $1::int AND rm.tetel_kod = $2::int"
                  "   AND f.datum1 <= $3::date AND f.datum2 >= $3::date"},
    {"b_quote", "SELECT rm.netto_egysegar, rm.brutto_egysegar, rm.afakulcs, f.deviza_nev"
                "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
                " WHERE f.bizonylat_fajta = 10 AND f.rendben = 2"
                "   AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0"
                "   AND f.partner_kod = $1::int AND rm.tetel_kod = $2::int"
                "   AND f.datum1 <= $3::date AND f.datum2 >= $3::date"
                " AND rm.mennyiseg <= $4::numeric ORDER BY rm.mennyiseg DESC, rm.kod DESC LIMIT 1"},
    {"b_rules", "SELECT egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6"
                "  FROM partner_csoport_egysegarak WHERE partner_csoport_kod = $1::int ORDER BY kod"},
    {"b_price", "SELECT te.egysegar, te.egysegar_brutto, te.afa_kulcs, e.deviza_nev"
                "  FROM tetel_egysegar te JOIN egysegarak e ON e.kod = te.egysegar_kod"
                " WHERE te.tetel_kod = $1::int AND te.egysegar_kod = $2::int"},
    {"b_discount", "SELECT k.kedvezmeny, k.fizetesmod, k.netto_limit"
                   "  FROM partner_kedvezmeny pk JOIN kedvezmeny k ON k.kod = pk.kedvezmeny_kod"
                   " WHERE pk.partner_kod = $1::int ORDER BY pk.kod"},
    {"b_turnover", "SELECT coalesce(sum(netto_arbevetel_vegosszeg_huf), 0) FROM raktar_mozgas_fej"
                   " WHERE partner_kod = $1::int AND bizonylat_fajta IN (3, 5)"
                   "   AND datum BETWEEN date_trunc('year', current_date)::date"
                   "                 AND (date_trunc('year', current_date) + interval '1 year - 1 day')::date"},
    {"b_rate", "SELECT datum, huf_ertek FROM deviza_arfolyam"
               " WHERE deviza_nev = $1 AND datum <= $2::date AND huf_ertek <> 0"
               " ORDER BY datum DESC, kod DESC LIMIT 1"},
};

// Prepared statements belong to their session, so this runs once, after g_bare is connected and
// before the first call of bare. Preparing also keeps parsing out of the timed part.
void prepareBare()
{
    for (const Bare& b : kStatements) {
        benchsupport::baselineDone(PQprepare(g_bare, b.name, b.sql, 0, nullptr), b.name);
    }
}

// Set to zero in main just before the one price that is counted; the later benchmark runs go on
// raising it, after the count has been printed.
int g_bareStatements = 0;

// Sends one prepared statement and waits for its whole result, so the time around it includes the
// round trip and the transfer of the rows. The pointers in params need to live only until the call
// returns. An empty list is allowed, as b_settings takes no parameter.
void bare(const char* name, std::initializer_list<const char*> params)
{
    std::vector<const char*> values(params);
    PGresult* r = PQexecPrepared(g_bare, name, int(values.size()), values.data(), nullptr, nullptr, 0);
    benchsupport::baselineOk(r, name);
    benchmark::DoNotOptimize(PQntuples(r));
    PQclear(r);
    ++g_bareStatements;
}

// Sends 14 statements: eight up to the rules, three price reads, then discount, turnover and rate.
// Group 1, price list 3, quantity 3 and the date 2024-02-01 repeat the fixture and the arguments
// given to GetPartnerEgysegar; a change there must be made here too, or the two sides no longer do
// the same work.
void barePrice(int item, int partner, const std::string& today)
{
    const std::string t = std::to_string(item), p = std::to_string(partner);
    bare("b_settings", {});
    bare("b_item", {t.c_str()});
    bare("b_partner", {p.c_str()});
    bare("b_campaign", {"1", t.c_str(), today.c_str()});
    bare("b_group", {"1", t.c_str(), today.c_str(), "3"});
    bare("b_quote_n", {p.c_str(), t.c_str(), "2024-02-01"});
    bare("b_quote", {p.c_str(), t.c_str(), "2024-02-01", "3"});
    bare("b_rules", {"1"});
    // The three matching rules all refer to price list 3, so the same row is read three times.
    for (int i = 0; i < 3; ++i) bare("b_price", {t.c_str(), "3"}); // one per rule taken
    bare("b_discount", {p.c_str()});
    bare("b_turnover", {p.c_str()});
    bare("b_rate", {"EUR", today.c_str()});
}

// ---- Statements one price takes, counted on the wire ----------------------------------------------

int statementsPerPrice(TDM& dm, int item, int partner)
{
    // Counts by letting libpq write its protocol messages into a temporary file, which vanishes
    // when closed. Main has already priced the same pair once on this connection, so work done
    // only on a first call is not counted.
    FILE* trace = std::tmpfile();
    PQtrace(mainConnectionOf(dm).handle(), trace);
    TEgysegar r;
    pricesOf(dm).GetPartnerEgysegar(item, partner, 2, 0, true, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QStringLiteral("HUF"),
                          Decimal(3), r);
    // Tracing must end before the file is read and closed, or libpq would go on writing to a
    // closed stream.
    PQuntrace(mainConnectionOf(dm).handle());
    std::rewind(trace);
    int binds = 0;
    char line[8192];
    while (std::fgets(line, sizeof line, trace))
        if (std::strstr(line, "\tBind\t")) ++binds;
    std::fclose(trace);
    return binds;
}

// Each iteration prices every pair on both sides and times each call by itself, so the loops and
// the choice of turn stay out of both sums.
void BM_PartnerPrice_Interleaved(benchmark::State& state)
{
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const QDateTime docDate(QDate(2024, 2, 1), QTime(9, 0));
    for (auto _ : state) {
        double subject = 0, baseline = 0;
        // Runs on across items and starts again at 0 in each iteration. Pair 0, item 1 with
        // partner 1001, is even and starts with the baseline; pair 1 starts with the program's
        // side.
        int pair = 0;
        for (int item = 1; item <= kItems; ++item) {
            for (int partner = 1001; partner <= 1000 + kPartners; ++partner, ++pair) {
                // Alternate which side goes first, so that neither gains from the other's warm caches.
                auto runSubject = [&] {
                    const auto t0 = Clock::now();
                    TEgysegar r;
                    pricesOf(*g_dm).GetPartnerEgysegar(item, partner, 2, 0, true, docDate, QStringLiteral("HUF"), Decimal(3), r);
                    benchmark::DoNotOptimize(r);
                    subject += std::chrono::duration<double>(Clock::now() - t0).count();
                };
                auto runBaseline = [&] {
                    const auto t0 = Clock::now();
                    barePrice(item, partner, today);
                    baseline += std::chrono::duration<double>(Clock::now() - t0).count();
                };
                if (pair % 2) {
                    runSubject();
                    runBaseline();
                } else {
                    runBaseline();
                    runSubject();
                }
            }
        }
        // Manual timing needs this once per iteration, in seconds. Only the program's side is
        // reported to the library; the baseline shows up in the ratio alone.
        state.SetIterationTime(subject);
        g_subjectSeconds += subject;
        g_baselineSeconds += baseline;
        g_pairs += pair;
    }
}

// Five fixed iterations make 5,000 prices per side, instead of a number of runs chosen by the
// library.
BENCHMARK(BM_PartnerPrice_Interleaved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before owned and therefore destroyed after it, so the data module is gone before
    // its database is.
    testsupport::TestDatabase db("bench_partner_price");
    g_db = &db;
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    g_dm = &dm;
    loadFixture(dm);
    g_bare = db.connect();
    prepareBare();

    // The road taken: three rules priced, a discount, a euro price converted.
    TEgysegar check;
    pricesOf(dm).GetPartnerEgysegar(1, 1001, 2, 0, true, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QStringLiteral("HUF"),
                          Decimal(3), check);
    const int statements = statementsPerPrice(dm, 1, 1001);
    // Clears the counter so that the single barePrice below leaves exactly the statements of one
    // price, 14.
    g_bareStatements = 0;
    barePrice(1, 1001, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    std::printf("partner price of item 1 for partner 1001: net %s HUF, gross %s HUF\n",
                check.netto.toString().toStdString().c_str(), check.brutto.toString().toStdString().c_str());
    std::printf("statements per partner price: %d (baseline sends %d)\n", statements, g_bareStatements);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A filter on the command line can leave the benchmark out; the total is then 0 and no ratio
    // is printed.
    if (g_baselineSeconds > 0)
        std::printf("ratio partner price: %sx (goal <= 1.5x)\n", benchsupport::fixed(g_subjectSeconds / g_baselineSeconds, 2).c_str());
    benchmark::Shutdown();
    // Closed by hand, as no object owns this connection, and before db is destroyed at the end of
    // main.
    PQfinish(g_bare);
    // The ratio is only printed; missing the goal does not change the exit code.
    return benchsupport::baselineStatus();
}
