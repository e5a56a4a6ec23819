// Purchase planning over the generated firm with every warehouse ticked and
// minimum levels that put about 100,000 items on the list: the window's
// refresh without a screen (the statement built and run, the rows made, the
// planning table filled, the grid's model over it with every cell read)
// against the same statement and values sent bare by PQexecParams with every
// value of every row read, turn by turn. The plan is printed once with what it
// should be: one pass over the lines.
#include <cstdio>

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableView>

#include "support/test_dm.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "bare_statement.h"
#include "interleave.h"
#include "no_boxes.h"
#include "planning/orders/beszerzes_tervezes.h"
#include "planning/orders/window/beszerzes_tervezes_form.h"
#include "platform/db/mem_table.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "support/db_params.h"

namespace {

constexpr int kRounds = 5;
int g_failed = 0;

using Bare = benchsupport::BareStatement;

Bare bare(const planning::orders::Lekerdezes& l)
{
    QVariantList params;
    const QString text = planning::orders::pozicios(l, params);
    return Bare(text, params);
}

// Every cell of the grid as it would be drawn.
qint64 readGrid(QTableView* grid)
{
    QAbstractItemModel* m = grid->model();
    qint64 n = 0;
    const int rows = m->rowCount(), cols = m->columnCount();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            if (m->data(m->index(i, j), Qt::DisplayRole).isValid()) ++n;
    return n;
}

void printPlan(PGconn* c, const Bare& b)
{
    PGresult* r = b.exec(c, "EXPLAIN ");
    if (!benchsupport::baselineOk(r, "explain")) {
        PQclear(r);
        return;
    }
    int lineScans = 0;
    std::printf("plan of the planning statement:\n");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray line(PQgetvalue(r, i, 0));
        std::printf("  %s\n", line.constData());
        if (line.contains(" on raktar_mozgas ") || line.endsWith(" on raktar_mozgas")) ++lineScans;
    }
    PQclear(r);
    std::printf("plan: %d scan(s) of the lines: %s\n", lineScans, lineScans == 1 ? "as planned" : "NOT as planned");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The window saves its statement in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("purchase_planning");
    PGconn* conn = db.connect();
    // Minimum levels above the stock for every other item in every warehouse.
    benchsupport::scaleExec(conn, "UPDATE tetel_raktar SET minimum_keszlet = keszlet + 10 WHERE tetel_kod % 2 = 0");
    benchsupport::scaleExec(conn, "ANALYZE tetel_raktar");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");

    // The window as a buyer leaves it: every warehouse ticked, the minimum mode.
    planning::orders::TBeszerzesTervezesForm f(dm, mainConnectionOf(dm));
    const platform::db::Result wh =
        mainConnectionOf(dm).exec(QStringLiteral("SELECT kod, lang_0000040e FROM raktar_nevek WHERE kod <> 0 ORDER BY kod"));
    for (int i = 0; i < wh.rowCount(); ++i) {
        auto* it = new QListWidgetItem(wh.asString(i, 1), f.CheckListBox_raktar);
        it->setData(Qt::UserRole, int(wh.asInteger(i, 0)));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    for (QAction* a : f.Modok->actions())
        a->setChecked(a->data().toInt() == int(planning::orders::SzuksegletMod::Minimum));

    f.FrissitExecute();
    const qint64 oursValues = readGrid(f.DBGrid1);
    const Bare b = bare(planning::orders::keszletSzuksegletSql(f.keres()));
    int rows = 0;
    const qint64 bareValues = benchsupport::readAllBare(conn, b, rows, "planning");
    std::printf("purchase planning: %d rows, %lld cells (bare %lld values)\n", rows, static_cast<long long>(oursValues),
                static_cast<long long>(bareValues));
    if (rows == 0 || f.tabla().recordCount() != rows) {
        std::printf("FAILED: the two sides read different rows (%d and %d)\n", int(f.tabla().recordCount()), rows);
        PQfinish(conn);
        return 1;
    }
    printPlan(conn, b);
    benchsupport::Times t_ours, t_base;
    benchsupport::turnByTurn(
        kRounds, t_ours,
        [&] {
            f.FrissitExecute();
            readGrid(f.DBGrid1);
        },
        t_base, [&] { benchsupport::readAllBare(conn, b, rows, "planning"); });
    benchsupport::printRatio("purchase planning", t_ours, t_base, 1.5);
    PQfinish(conn);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
