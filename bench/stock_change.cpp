// The stock-change analyser over a year of the generated firm: the
// program's road (five statements with their values opened in read-only
// queries, the retail price computed once per item inside them, the rows
// summed into the in-memory table with the total row) against the same five
// statements and values sent bare by PQexecParams with every value read,
// turn by turn. It prints how many statements a rebuild sends: five, none
// per item.
#include <cstdio>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "analyses/osszesito_lista.h"
#include "bare_query.h"
#include "custom/analysers/keszletvaltozas.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "no_boxes.h"
#include "platform/db/mem_table.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kRounds = 5;
int g_failed = 0;

using benchsupport::Bare;
using benchsupport::readAll;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The statements are saved in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("stock_change");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    const QDate datum2 = QDate::currentDate();
    const QDate datum1 = datum2.addYears(-1).addDays(1);
    custom::KeszletvaltozasLista lista(mainConnectionOf(dm));
    const auto road = [&] { lista.rebuild(datum1, datum2); };

    // The same five statements with their values, sent bare.
    const std::vector<analyses::SqlSzoveg> statements{
        custom::keszletvaltozasFajtaStatement(), custom::keszletvaltozasKeszletStatement(datum1, datum1, false),
        custom::keszletvaltozasBevetStatement(datum1, datum2), custom::keszletvaltozasKiadasStatement(datum1, datum2),
        custom::keszletvaltozasKeszletStatement(datum1, datum2, true)};
    std::vector<Bare> bares;
    int itemRows = 0;
    for (const analyses::SqlSzoveg& s : statements) {
        TZReadOnlyQuery q(&mainConnectionOf(dm));
        analyses::lekerdezesNyit(q, s, QStringLiteral("stock_change_bench.sql"));
        itemRows += q.recordCount();
        bares.emplace_back(q);
    }
    const auto baseline = [&] {
        int rows = 0;
        for (const Bare& b : bares) readAll(bare, b, rows);
    };

    road();
    const int perRebuild = benchsupport::countStatements({mainConnectionOf(dm).handle()}, road);
    std::printf("stock change: %d categories, %d item rows, statements per rebuild: %d (five, none per item)\n",
                int(lista.adat().sorok().size()) - 1, itemRows, perRebuild);
    if (lista.RxMemoryData().recordCount() != int(lista.adat().sorok().size()) || perRebuild != 5) {
        std::printf("FAILED: the rebuild did not read as planned\n");
        PQfinish(bare);
        return 1;
    }
    benchsupport::Times t_ours, t_base;
    benchsupport::turnByTurn(kRounds, t_ours, road, t_base, baseline);
    benchsupport::printRatio("stock change", t_ours, t_base, 1.5);
    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
