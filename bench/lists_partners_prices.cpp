// Two lists of the generated firm, each the program's road against the same
// statements sent bare, turn by turn in one run:
//  - the itemised partner list with contacts and addresses over its 20,000
//    partners (two contacts and an address each): the list's statements, the
//    read-only query and every row's calculated fields;
//  - the price list for one partner (a group rule for the category and a
//    discount) over one category's 20,000 items: the item statement, the
//    prices read ahead once, every row's price worked out by the data module.
// The bare side is what the program's road sent, read back from the
// protocol trace and sent again over libpq. Prints the statements per list
// and per item, and the ratio of each (goal: at most 1.5x).
#include <cstdio>
#include <map>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include "analyses/sales/ertekesites_szuro.h"
#include "bare_query.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "lists/trade/arjegyzek_lista.h"
#include "lists/trade/partner_lista.h"
#include "no_boxes.h"
#include "platform/report/data_source.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "statement_replay.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kRounds = 5;
constexpr int kPartner = 1;     // the partner with the group rule and the discount
constexpr int kKategoria = 1001; // one category's 20,000 items
int g_failed = 0;

void loadFixture(TDM& dm)
{
    dminfo::FajtaTeszt(mainConnectionOf(dm));
    const auto& u = IniFunct::MainTable.UresFajtaKod;
    QString script = QStringLiteral(R"SQL(
INSERT INTO partner_emailtar (partner_kod, nev, beosztas, telefon, email, leiras)
  SELECT p.kod, 'Kapcsolat ' || n || ' ' || p.kod, CASE n WHEN 1 THEN 'Beszerző' ELSE 'Pénzügy' END,
         '+36 30 555 ' || lpad((p.kod % 10000)::text, 4, '0'), 'k' || n || '.' || p.kod || '@pelda.hu', 'Hívható hétköznap'
    FROM partner p CROSS JOIN generate_series(1, 2) n WHERE p.kod > 0;
INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim)
  SELECT kod, 3, nev, iszam, telepules, 'Raktár út ' || (1 + kod % 50) || '.' FROM partner WHERE kod > 0;
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'Viszonteladók') ON CONFLICT (kod) DO NOTHING;
INSERT INTO partner_csoport_egysegarak (partner_csoport_kod, egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
VALUES (1, 1, 0.9, {kat}, {u2}, {u3}, {u4}, {u5}, {u6});
UPDATE partner SET partner_csoport_kod = 1 WHERE kod = {partner};
INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod, netto_limit) VALUES (1, 5, '5 %', 0, 0)
  ON CONFLICT (kod) DO NOTHING;
INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES ({partner}, 1);
UPDATE tetel SET arlistaban = 1 WHERE fajta1 = {kat};
ANALYZE;
)SQL");
    for (int level = 2; level <= 6; ++level)
        script.replace(QStringLiteral("{u%1}").arg(level), QString::number(u[size_t(level - 1)]));
    script.replace(QStringLiteral("{kat}"), QString::number(kKategoria));
    script.replace(QStringLiteral("{partner}"), QString::number(kPartner));
    mainConnectionOf(dm).execScript(script);
}

// Runs one list both ways, prints its statements and ratio.
void measure(const char* what, TDM& dm, PGconn* bare, const std::function<int()>& road, int units, const char* unit)
{
    benchsupport::StatementTrace trace;
    // The first run teaches the trace the prepared statements' texts; the
    // second is the road as every timed run takes it.
    int rows = 0;
    trace.capture(mainConnectionOf(dm).handle(), [&] { rows = road(); });
    trace.capture(mainConnectionOf(dm).handle(), [&] { rows = road(); });
    const int statements = int(trace.statements().size());
    const qint64 bareValues = trace.replay(bare);
    std::printf("%s: %d rows; %d statements per list, %s per %s; bare side reads %lld values\n", what, rows, statements,
                benchsupport::fixed(double(statements) / units, 4).c_str(), unit, static_cast<long long>(bareValues));
    // The statements sent more than once per list, by their beginning.
    std::map<QByteArray, int> szam;
    for (const benchsupport::TracedStatement& t : trace.statements()) ++szam[t.text.left(90).simplified()];
    for (const auto& [szoveg, n] : szam)
        if (n > 1) std::printf("  %d times: %s...\n", n, szoveg.constData());
    if (trace.unknown() > 0) {
        std::printf("FAILED: %d statements of %s were prepared before the trace\n", trace.unknown(), what);
        ++g_failed;
    }
    if (rows < units) {
        std::printf("FAILED: %s listed %d rows, fewer than %d\n", what, rows, units);
        ++g_failed;
    }
    benchsupport::Times ours, baseline;
    benchsupport::turnByTurn(
        kRounds, ours, [&] { road(); }, baseline, [&] { trace.replay(bare); });
    benchsupport::printRatio(what, ours, baseline, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // The lists save their statements in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("lists_partners_prices");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);
    PGconn* bare = db.connect();
    // The bare session runs as the program's does (no JIT compiling of its
    // reads, the same date style), or its floor would be too high.
    benchsupport::baselineDone(PQexec(bare, "SET jit = off"), "jit");
    benchsupport::baselineDone(PQexec(bare, "SET DateStyle = ISO, YMD"), "DateStyle");

    // The itemised partner list with contacts and addresses.
    lists::PartnerLista partnerek(&mainConnectionOf(dm));
    lists::PartnerListaSzuro psz;
    psz.kapcsolattartok = true;
    psz.cimek = true;
    const int partnerSzam = 20000;
    measure("partner list with details", dm, bare, [&] {
        partnerek.run(psz);
        benchsupport::readAll(partnerek.PartnerZQuery());
        return partnerek.PartnerZQuery().recordCount();
    }, partnerSzam, "partner");
    std::printf("partner list: %d contacts and %d addresses read with it\n", partnerek.kapcsolatok().rowCount(),
                partnerek.cimek().rowCount());

    // The price list for the partner over one category.
    lists::ArjegyzekLista arak(dm);
    lists::ArjegyzekSzuro asz;
    asz.mod = lists::ArMod::Partner;
    asz.partnerKod = kPartner;
    asz.partnerNev = QStringLiteral("Kovács");
    asz.fajtaSzuro = true;
    asz.fajtaNev.fill(analyses::uresFajtaNev());
    asz.fajtaKod[0] = kKategoria;
    asz.fajtaNev[0] = QStringLiteral("Kategória");
    measure("price list for a partner", dm, bare, [&] {
        if (!arak.run(asz)) ++g_failed;
        benchsupport::readAll(arak.query());
        return arak.query().recordCount();
    }, 20000, "item");
    arak.query().first();
    std::printf("price list: first item %s at net %s HUF\n",
                arak.query().fieldByName(QStringLiteral("lang_0000040e")).asString().toStdString().c_str(),
                arak.query().fieldByName(QStringLiteral("Netto_Egysegar")).asString().toStdString().c_str());

    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
