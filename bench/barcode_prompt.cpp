// The barcode prompt on the generated firm (200,000 items, each with its
// barcode): 10,000 searches by the program's road (the search logic, the
// item query with its statement, the grid model read cell by cell as the
// grid shows it) against the same look-up sent bare with PQexecParams and
// every value read, the two interleaved in turns. The first searches are not
// timed, so that both sides run on the server's generic plan. Prints both
// times, the ratio (goal: at most 1.5x) and the generic plan of the look-up,
// which must scan the barcode index.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>

#include <libpq-fe.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "items/vonalkod_bekeres.h"
#include "platform/widgets/dataset_model.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kSearches = 10000;
constexpr int kTurn = 250;
constexpr int kWarmUp = 20;

const char* kBare = "SELECT lang_0000040e as nev, sor2, sor3, sor4, szoveges_kod, kod from tetel where hasznalatban = 1 "
                    "and (tetel.kod in (SELECT tetel_kod FROM tetel_vonalkod WHERE vonalkod = CAST($1 AS text)))";

std::string barcode(int g)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "599%010d", g);
    return buf;
}

// The plan the server keeps for the look-up once it is generic.
bool printPlan(PGconn* c)
{
    PQclear(PQexec(c, "SET plan_cache_mode = force_generic_plan"));
    PGresult* p = PQprepare(c, "vk_plan", kBare, 1, nullptr);
    benchsupport::baselineDone(p, "prepare");
    const char* v = "5990000000001";
    // EXPLAIN takes no parameters of its own: the value goes in as a literal.
    char* literal = PQescapeLiteral(c, v, std::strlen(v));
    const std::string explain = std::string("EXPLAIN EXECUTE vk_plan(") + (literal ? literal : "NULL") + ")";
    PQfreemem(literal);
    PGresult* r = PQexec(c, explain.c_str());
    bool index = false;
    if (benchsupport::baselineOk(r, "explain")) {
        std::printf("plan of the barcode look-up (generic):\n");
        for (int i = 0; i < PQntuples(r); ++i) {
            std::printf("  %s\n", PQgetvalue(r, i, 0));
            if (std::strstr(PQgetvalue(r, i, 0), "tetel_vonalkod_ix_vonalkod")) index = true;
        }
    }
    PQclear(r);
    PQclear(PQexec(c, "DEALLOCATE vk_plan"));
    PQclear(PQexec(c, "RESET plan_cache_mode"));
    std::printf("barcode index scanned: %s\n", index ? "yes" : "NO");
    return index;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::ScaleDatabase db("barcode_prompt");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> pickItem(1, 200000);
    std::vector<std::string> codes;
    codes.reserve(kSearches + kWarmUp);
    for (int i = 0; i < kSearches + kWarmUp; ++i) codes.push_back(barcode(pickItem(rng)));

    items::VonalkodKereso kereso(&mainConnectionOf(dm));
    platform::ui::DatasetModel model(&kereso.ZQuery_vk());
    std::vector<platform::ui::GridColumn> columns;
    for (const char* f : {"nev", "sor2", "sor3", "sor4", "kod", "szoveges_kod"}) {
        platform::ui::GridColumn c;
        c.fieldName = QLatin1String(f);
        c.title = QLatin1String(f);
        if (c.fieldName == QLatin1String("kod")) c.displayFormat = QStringLiteral("00000000");
        columns.push_back(c);
    }
    model.setColumns(columns);
    long found = 0, foundBare = 0;
    auto ours = [&](const std::string& code) {
        kereso.keres(QString::fromStdString(code));
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) found += model.data(model.index(r, c)).toString().size() > 0;
        found += kereso.valasztottKod() != 0;
    };
    auto baseline = [&](const std::string& code) {
        const char* v = code.c_str();
        PGresult* r = PQexecParams(bare, kBare, 1, nullptr, &v, nullptr, nullptr, 0);
        if (benchsupport::baselineOk(r, "look-up"))
            for (int i = 0; i < PQntuples(r); ++i)
                for (int c = 0; c < PQnfields(r); ++c) foundBare += std::strlen(PQgetvalue(r, i, c)) > 0;
        PQclear(r);
    };
    for (int i = 0; i < kWarmUp; ++i) {
        ours(codes[size_t(i)]);
        baseline(codes[size_t(i)]);
    }
    const int perSearch = benchsupport::countStatements({mainConnectionOf(dm).handle()}, [&] { ours(codes[0]); });
    std::printf("round trips per search: %d (bare 1)\n", perSearch);
    benchsupport::Times t, b;
    for (int start = kWarmUp; start < kWarmUp + kSearches; start += kTurn) {
        const int end = std::min(start + kTurn, kWarmUp + kSearches);
        benchsupport::timed(t, [&] {
            for (int i = start; i < end; ++i) ours(codes[size_t(i)]);
        });
        benchsupport::timed(b, [&] {
            for (int i = start; i < end; ++i) baseline(codes[size_t(i)]);
        });
    }
    std::printf("%d searches; cells read %ld, values read bare %ld\n", kSearches, found, foundBare);
    benchsupport::printRatio("barcode prompt", t, b, 1.5);
    const bool index = printPlan(bare);
    PQfinish(bare);
    (void)argc;
    (void)argv;
    const int status = benchsupport::baselineStatus();
    return status != 0 ? status : (index ? 0 : 1);
}
