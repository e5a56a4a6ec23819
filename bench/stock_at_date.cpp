// The stock list over the generated firm: all of warehouse 1 a year back,
// the value list at weighted average, every item in use. The program's road
// (filters → statement with its values, saved and opened in the read-only
// query, every value of every row read, the valuation's calculated fields
// included) against the same statement and values sent bare, turn by turn;
// and against one pass over the movement lines (their count and the four
// summed columns), the floor any stock at a date stands on, shown without a
// goal (the list reads far more than one pass does). The plan is
// printed once with what it should be: one scan of the lines, one aggregate,
// no SubPlan and no function call per item.
#include <cstdio>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include "bare_query.h"
#include "data/update_scripts.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "lists/stock/keszlet_lista.h"
#include "no_boxes.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kRounds = 5;
int g_failed = 0;

using benchsupport::Bare;
using benchsupport::readAll;

void printPlan(PGconn* c, const Bare& b)
{
    PGresult* r = b.exec(c, "EXPLAIN (ANALYZE, BUFFERS) ");
    if (!benchsupport::baselineOk(r, "explain")) {
        PQclear(r);
        return;
    }
    int aggregates = 0, lineScans = 0;
    bool subPlan = false;
    std::printf("plan of the stock at a date:\n");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray line(PQgetvalue(r, i, 0));
        std::printf("  %s\n", line.constData());
        // A parallel plan splits the one aggregate into its partial and final steps.
        if (line.contains("Aggregate") && !line.contains("Partial")) ++aggregates;
        if (line.contains("SubPlan")) subPlan = true;
        if (line.contains(" on raktar_mozgas rm")) ++lineScans;
    }
    PQclear(r);
    // the per-item aggregate of the lines, and the one of the warehouse rows
    const bool ok = aggregates <= 2 && !subPlan && lineScans == 1;
    std::printf("plan: %d aggregate(s), %d scan(s) of the lines, SubPlan %s: %s\n", aggregates, lineScans,
                subPlan ? "yes" : "no", ok ? "as planned" : "NOT as planned");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // The list saves its statement in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("stock_at_date");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    // The copy brought up to this program's schema as its start-up would an
    // installed firm (the generated firm may be older than the update scripts).
    if (!scriptsOf(dm).QueryingUpdateScript()) {
        std::printf("FAILED: the generated firm could not be brought up to date\n");
        return 1;
    }
    PGconn* bare = db.connect();

    lists::KeszletKeres k;
    k.datum = lists::szerverDatum(mainConnectionOf(dm)).addYears(-1);
    k.raktarak = {analyses::JeloltSor{1, QStringLiteral("1"), true, 0}};
    k.fajtaNev.fill(analyses::uresFajtaNev());
    k.lista = 0;
    k.ertekelesmod = 0;
    k.teljesseg = 2;
    lists::KeszletLista lista(&mainConnectionOf(dm));
    const auto ours = [&] { return lista.run(k).isEmpty(); };
    if (!ours()) {
        std::printf("FAILED: the stock list did not run\n");
        return 1;
    }
    const qint64 oursValues = readAll(lista.query());
    const Bare b(lista.query());
    int rows = 0;
    const qint64 bareValues = readAll(bare, b, rows);
    std::printf("stock at a date: %d rows, %lld values (bare %lld)\n", rows, static_cast<long long>(oursValues),
                static_cast<long long>(bareValues));
    if (rows == 0 || lista.query().recordCount() != rows) {
        std::printf("FAILED: the two sides read different rows\n");
        ++g_failed;
    }
    printPlan(bare, b);

    benchsupport::Times t_ours, t_base, t_pass;
    benchsupport::turnByTurn(
        kRounds, t_ours,
        [&] {
            if (!ours()) ++g_failed;
            readAll(lista.query());
        },
        t_base, [&] { readAll(bare, b, rows); });
    benchsupport::printRatio("stock at a date", t_ours, t_base, 1.5);

    // One pass over the lines: the least any stock at a date has to read.
    const benchsupport::BareStatement pass(
        QStringLiteral("SELECT count(*), sum(mennyiseg), sum(netto_osszeg_huf), sum(forras_raktar_atlagar), "
                       "sum(forras_raktar_fifo_ar) FROM raktar_mozgas"),
        {});
    benchsupport::Times t_ours2;
    int passRows = 0;
    benchsupport::turnByTurn(
        kRounds, t_ours2,
        [&] {
            if (!ours()) ++g_failed;
            readAll(lista.query());
        },
        t_pass, [&] { benchsupport::readAllBare(bare, pass, passRows, "one pass"); });
    benchsupport::printFigure("stock at a date to one pass over the lines", t_ours2, t_pass);

    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
