// The customer invoice register over the generated firm's three years, as
// the full list and as the list of invoices not settled in full: the
// program's road (filter state → statement with its values, opened in the
// read-only query with the report's settings, the currency totals and every
// row's calculated fields read) against the same statement and values sent
// bare by PQexecParams with every value of every row read, turn by turn. The
// plan of the full list is printed once with what it should be: the period's
// payments and the lines' costs each aggregated once and joined to the
// invoices set to set, no SubPlan or nested loop run per invoice.
#include <cstdio>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "analyses/registers/vevoi_szla_nyilv.h"
#include "bare_query.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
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

bool scanOf(const QByteArray& line, const char* table)
{
    const QByteArray on = QByteArray(" on ") + table;
    return line.contains(on + ' ') || line.endsWith(on);
}

void printPlan(PGconn* c, const Bare& b)
{
    PGresult* r = b.exec(c, "EXPLAIN ");
    if (!benchsupport::baselineOk(r, "explain")) {
        PQclear(r);
        return;
    }
    int paymentScans = 0, lineScans = 0, aggregates = 0, hashJoins = 0, mergeJoins = 0;
    bool subPlan = false, nestedLoop = false;
    std::printf("plan of the full invoice register:\n");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray line(PQgetvalue(r, i, 0));
        std::printf("  %s\n", line.constData());
        // A parallel plan splits an aggregate into its partial and final steps.
        if (line.contains("Aggregate") && !line.contains("Partial")) ++aggregates;
        if (line.contains("Hash") && line.contains("Join")) ++hashJoins;
        if (line.contains("Merge") && line.contains("Join")) ++mergeJoins;
        if (line.contains("SubPlan")) subPlan = true;
        if (line.contains("Nested Loop")) nestedLoop = true;
        if (scanOf(line, "penzeszkoz_iktato")) ++paymentScans;
        if (scanOf(line, "raktar_mozgas")) ++lineScans;
    }
    PQclear(r);
    // The payments, the line costs and the printed names: one aggregate
    // each, joined set to set (hash or merge join on the key), never looked
    // up per invoice.
    const bool ok = paymentScans == 1 && lineScans == 1 && aggregates == 3 && !subPlan && !nestedLoop;
    std::printf("plan: %d scan(s) of the payments, %d of the lines, %d aggregate(s), %d hash join(s), %d merge join(s), "
                "nested loop %s, SubPlan %s: %s\n",
                paymentScans, lineScans, aggregates, hashJoins, mergeJoins, nestedLoop ? "yes" : "no",
                subPlan ? "yes" : "no", ok ? "as planned" : "NOT as planned");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The lists save their statements in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("invoice_register");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    // The window as a user leaves it after choosing the list kind: three
    // years of documents and payments, settled by now, due ones only, in
    // partner order; the full list shows the storno pairs too.
    analyses::VevoiSzamlaSzuro sz;
    sz.datum2 = sz.datum4 = QDate::currentDate();
    sz.datum1 = sz.datum3 = sz.datum2.addYears(-3);
    sz.datum5 = QDateTime::currentDateTime();
    sz.sorrend = 1;

    struct Case {
        const char* what;
        int listaFajta;
        bool sztorno;
    } cases[] = {
        {"invoice register full", 0, true},
        {"invoice register unpaid", 1, false},
    };

    for (const Case& c : cases) {
        analyses::VevoiSzamlaSzuro s = sz;
        s.listaFajta = c.listaFajta;
        s.sztornozott = s.sztornozo = c.sztorno;
        analyses::VevoiSzamlaNyilvantartas reg(&mainConnectionOf(dm));
        TZReadOnlyQuery& q = reg.szamlak();
        const auto ours = [&] {
            reg.Nyomtatas_elotti_szurobeallitasok(s);
            return readAll(q);
        };
        // One run first: the statement as the road builds it, and a warm cache.
        const qint64 oursValues = ours();
        const Bare b(q);
        int rows = 0;
        const qint64 bareValues = readAll(bare, b, rows);
        std::printf("%s: %d rows, %lld values (bare %lld)\n", c.what, rows, static_cast<long long>(oursValues),
                    static_cast<long long>(bareValues));
        if (rows == 0 || q.recordCount() != rows) {
            std::printf("FAILED: %s: the two sides read different rows\n", c.what);
            ++g_failed;
            continue;
        }
        if (c.listaFajta == 0) printPlan(bare, b);
        benchsupport::Times t_ours, t_base;
        benchsupport::turnByTurn(kRounds, t_ours, ours, t_base, [&] { readAll(bare, b, rows); });
        benchsupport::printRatio(c.what, t_ours, t_base, 1.5);
    }
    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
