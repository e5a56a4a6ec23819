// The combined sales, order and stock statistics over the generated firm's
// last 90 days, every row ("minden sor"): the program's road (filter →
// statement with its values, saved and opened in the read-only query, the
// calculated fields of every row read, the clipboard text built) against the
// same statement and values sent bare by PQexecParams with every value of
// every row read, turn by turn. The plan is printed once with what it should
// be: the warehouse group's stock aggregated once and hash-joined, the sales
// documents found through raktar_mozgas_fej_fajta_kelte_idx.
#include <cstdio>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "bare_query.h"
#include "custom/statistics/osszevont_statisztika.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/windows/ini_funct_widgets.h"
#include "interleave.h"
#include "no_boxes.h"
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
    PGresult* r = b.exec(c, "EXPLAIN ");
    if (!benchsupport::baselineOk(r, "explain")) {
        PQclear(r);
        return;
    }
    int stockAggregates = 0;
    bool hashJoin = false, kindDateIndex = false, inStock = false;
    std::printf("plan of the combined statistics:\n");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray line(PQgetvalue(r, i, 0));
        std::printf("  %s\n", line.constData());
        if (line.contains("Hash") && line.contains("Join")) hashJoin = true;
        if (line.contains("raktar_mozgas_fej_fajta_kelte_idx")) kindDateIndex = true;
        // The aggregate right above the stock table's scan is the stock sub-select's.
        if (line.contains("Aggregate")) inStock = true;
        if (inStock && line.contains(" on tetel_raktar")) {
            ++stockAggregates;
            inStock = false;
        }
    }
    PQclear(r);
    const bool ok = stockAggregates == 1 && hashJoin && kindDateIndex;
    std::printf("plan: stock aggregated %d time(s), hash join %s, kind and date index %s: %s\n", stockAggregates,
                hashJoin ? "yes" : "no", kindDateIndex ? "yes" : "no", ok ? "as planned" : "NOT as planned");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The statement is saved in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("combined_statistics");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    custom::OsszevontSzuro sz;
    sz.datum2 = QDate::currentDate();
    sz.datum1 = sz.datum2.addDays(-90);
    sz.fajtaNev.fill(QStringLiteral("< üres >"));
    sz.teljesseg = custom::Teljesseg::MindenSor;
    custom::OsszevontStatisztika stat(&mainConnectionOf(dm));
    TZReadOnlyQuery& q = stat.TetelekZReadOnlyQuery();
    qint64 textSize = 0;
    const auto road = [&] {
        stat.run(sz);
        readAll(q);
        IniFunct::DatasetExportRows rows(q);
        textSize = IniFunct::BuildExportText(rows, true).size();
    };

    road();
    // LUMARO_BENCH_TEXT names a file for the clipboard text of the first
    // run (UTF-8), to compare two builds' texts byte for byte.
    if (const QByteArray to = qgetenv("LUMARO_BENCH_TEXT"); !to.isEmpty()) {
        QFile f(QFile::decodeName(to));
        IniFunct::DatasetExportRows rows(q);
        if (!f.open(QIODevice::WriteOnly) || f.write(IniFunct::BuildExportText(rows, true).toUtf8()) < 0) {
            std::printf("FAILED: cannot write %s\n", to.constData());
            return 1;
        }
    }
    const qint64 oursValues = readAll(q);
    const Bare b(q);
    int rows = 0;
    const qint64 bareValues = readAll(bare, b, rows);
    std::printf("combined statistics: %d rows, %lld values (bare %lld), clipboard text %lld characters\n", rows,
                static_cast<long long>(oursValues), static_cast<long long>(bareValues), static_cast<long long>(textSize));
    if (rows == 0 || q.recordCount() != rows) {
        std::printf("FAILED: the two sides read different rows\n");
        PQfinish(bare);
        return 1;
    }
    printPlan(bare, b);
    benchsupport::Times t_ours, t_base;
    benchsupport::turnByTurn(kRounds, t_ours, road, t_base, [&] { readAll(bare, b, rows); });
    benchsupport::printRatio("combined statistics", t_ours, t_base, 1.5);
    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
