// The sales analyses over the generated firm's last 365 days with the
// comparison period: the statistics per item and per partner and the profit
// per item, each the program's road (panel state → statement with its
// values, saved and opened in the read-only query, the calculated fields of
// every row read) against the same statement and values sent bare by
// PQexecParams with every value of every row read, turn by turn. The plan of
// the statistics per item is printed once with what it should be: one pass
// over the lines hash-joined to the selected headers, one aggregate, no
// SubPlan run per group.
#include <cstdio>
#include <functional>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "analyses/osszesito_lista.h"
#include "analyses/sales/haszon_lista.h"
#include "bare_query.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "no_boxes.h"
#include "platform/db/value.h"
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
    int aggregates = 0, lineScans = 0;
    bool hashJoin = false, subPlan = false;
    std::printf("plan of the statistics per item:\n");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray line(PQgetvalue(r, i, 0));
        std::printf("  %s\n", line.constData());
        // A parallel plan splits the one aggregate into its partial and final steps.
        if (line.contains("Aggregate") && !line.contains("Partial")) ++aggregates;
        if (line.contains("Hash Join")) hashJoin = true;
        if (line.contains("SubPlan")) subPlan = true;
        if (line.contains(" on raktar_mozgas ") || line.endsWith(" on raktar_mozgas"))
            ++lineScans;
    }
    PQclear(r);
    const bool ok = aggregates == 1 && hashJoin && !subPlan && lineScans == 1;
    std::printf("plan: %d aggregate(s), %d scan(s) of the lines, hash join %s, SubPlan %s: %s\n", aggregates, lineScans,
                hashJoin ? "yes" : "no", subPlan ? "yes" : "no", ok ? "as planned" : "NOT as planned");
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
    benchsupport::ScaleDatabase db("sales_analyses");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    // The panel as a user leaves it: the last 365 days, every warehouse,
    // the kinds ticked by default.
    analyses::ErtekesitesSzuro sz;
    sz.datum2 = QDate::currentDate();
    sz.datum1 = sz.datum2.addDays(-365);
    const platform::db::Result wh = mainConnectionOf(dm).exec(QStringLiteral("SELECT kod, lang_0000040e FROM raktar_nevek ORDER BY kod"));
    for (int i = 0; i < wh.rowCount(); ++i) sz.raktarak << analyses::JeloltSor{int(wh.asInteger(i, 0)), wh.asString(i, 1), true, 0};
    sz.fajtaNev.fill(analyses::uresFajtaNev());

    struct Case {
        const char* what;
        std::function<bool()> ours;
        TZReadOnlyQuery* query;
    };
    analyses::OsszesitoLista perItem(analyses::OsszesitoMod::Ertekesites, &mainConnectionOf(dm));
    analyses::OsszesitoLista perPartner(analyses::OsszesitoMod::Ertekesites, &mainConnectionOf(dm));
    analyses::HaszonLista profit(&mainConnectionOf(dm));
    const auto statistics = [&](analyses::OsszesitoLista& lista, int fajta) {
        analyses::OsszesitesKeres k;
        k.fajta = fajta;
        k.szuro = sz;
        k.szuro.bizonylatok = analyses::panelAdat(analyses::PanelValtozat::Statisztika).kezdoBizonylatok;
        return lista.run(k, analyses::osszesitesFajtaFeliratok(k.mod, sz.fajtaNev),
                         analyses::osszesitesOszlopFeliratok(fajta, sz.sor2Cim, sz.sor3Cim, sz.sor4Cim));
    };
    const auto profitRun = [&] {
        analyses::HaszonKeres k;
        k.szuro = sz;
        k.szuro.bizonylatok = analyses::panelAdat(analyses::PanelValtozat::Haszon).kezdoBizonylatok;
        k.fajta = analyses::HaszonFajta::Tetel;
        k.beszerzesiArLathato = true;
        return profit.run(k, sz.fajtaNev);
    };
    Case cases[] = {
        {"sales statistics per item", [&] { return statistics(perItem, 0); }, &perItem.query()},
        {"sales statistics per partner", [&] { return statistics(perPartner, 7); }, &perPartner.query()},
        {"profit per item", profitRun, &profit.tetelek()},
    };

    for (Case& c : cases) {
        // One run first: the statement as the road builds it, and a warm cache.
        if (!c.ours()) {
            std::printf("FAILED: %s did not run\n", c.what);
            return 1;
        }
        const qint64 oursValues = readAll(*c.query);
        const Bare b(*c.query);
        int rows = 0;
        const qint64 bareValues = readAll(bare, b, rows);
        std::printf("%s: %d rows, %lld values (bare %lld)\n", c.what, rows, static_cast<long long>(oursValues),
                    static_cast<long long>(bareValues));
        if (rows == 0 || c.query->recordCount() != rows) {
            std::printf("FAILED: %s: the two sides read different rows\n", c.what);
            ++g_failed;
            continue;
        }
        if (&c == &cases[0]) printPlan(bare, b);
        benchsupport::Times t_ours, t_base;
        benchsupport::turnByTurn(
            kRounds, t_ours,
            [&] {
                if (!c.ours()) ++g_failed;
                readAll(*c.query);
            },
            t_base, [&] { readAll(bare, b, rows); });
        benchsupport::printRatio(c.what, t_ours, t_base, 1.5);
    }
    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
