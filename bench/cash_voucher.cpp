// Receipt vouchers of five lines, each settling an open invoice of the
// generated firm, into its forint cash desk with a rounding line, posted
// through the cash and bank change entry's headless posting by 1 and by 8
// connections at once, against the same statements sent bare over libpq
// (the documents locked, their balances read again, the direction lock, the
// latest voucher date, the number row, six inserts), turn by turn in one
// run. Prints one ratio per level, and the plans of the date-rule and
// open-balance reads.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "cash/desk/penzeszkoz_valtozas.h"
#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "no_boxes.h"
#include "scale_firm.h"
#include "support/db_params.h"

namespace {

constexpr int kVouchersPerRun = 160; // shared by the connections of a level
constexpr int kRounds = 3;
constexpr int kLines = 5;

std::vector<int> g_invoices; // open invoices of partner-bearing kinds, by key
std::atomic<size_t> g_next{0};

// The next five invoices, each taken once by one side of one run.
std::vector<int> takeInvoices()
{
    std::vector<int> out;
    for (int i = 0; i < kLines; ++i) out.push_back(g_invoices[g_next++ % g_invoices.size()]);
    return out;
}

void postOurs(TDM& dm)
{
    cash::PenzeszkozValtozas e(dm);
    e.ForrasTipus = 0;
    e.CelTipus = 1;
    e.PenztarBizonylatMod = true;
    e.FormShow();
    for (int kod : takeInvoices()) {
        // A part payment keeps the invoice open for the next turns.
        e.sor.Bizonylatszam = QString::number(kod);
        e.sor.raktar_mozgas_fej_kod = kod;
        e.sor.tartozasRogzitve = true;
        e.sor.tartozas = cash::TartozoSzamlak(dm, true).aktualisTartozas(kod);
        e.sor.osszeg = platform::Decimal::parse(QStringLiteral("1.13")).value();
        if (!e.Rogzites()) throw std::runtime_error("line refused");
    }
    if (!e.BizonylatRogzites()) throw std::runtime_error("voucher refused");
}

void postBare(PGconn* pg)
{
    const std::vector<int> docs = takeInvoices();
    std::string keys = "{";
    for (size_t i = 0; i < docs.size(); ++i) keys += (i ? "," : "") + std::to_string(docs[i]);
    keys += "}";
    benchsupport::baselineDone(PQexec(pg, "BEGIN"), "BEGIN");
    const char* lockParams[] = {keys.c_str()};
    benchsupport::baselineDone(PQexecParams(pg, "SELECT kod FROM raktar_mozgas_fej WHERE kod = ANY($1::integer[]) "
                                                "ORDER BY kod FOR UPDATE",
                                            1, nullptr, lockParams, nullptr, nullptr, 0),
                               "lock");
    for (int kod : docs) {
        const std::string k = std::to_string(kod);
        const char* p[] = {k.c_str()};
        benchsupport::baselineDone(
            PQexecParams(pg, "SELECT f.brutto_arbevetel_vegosszeg - COALESCE((SELECT sum(i.osszeg) FROM penzeszkoz_iktato i "
                             "WHERE i.raktar_mozgas_fej_kod = f.kod), 0) FROM raktar_mozgas_fej f WHERE f.kod = $1::integer",
                         1, nullptr, p, nullptr, nullptr, 0),
            "balance");
    }
    benchsupport::baselineDone(PQexec(pg, "SELECT penztar_zarolas(1)"), "direction");
    benchsupport::baselineDone(PQexec(pg, "SELECT max(datum) FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = 1"),
                               "date rule");
    PGresult* n = PQexec(pg, "SELECT szszb_kiosztas(101, 0, extract(year FROM current_date)::integer)");
    const std::string voucher = benchsupport::baselineOk(n, "number") ? std::string("B") + PQgetvalue(n, 0, 0) : "B";
    PQclear(n);
    for (int i = 0; i <= kLines; ++i) {
        const std::string kod = i < kLines ? std::to_string(docs[size_t(i)]) : "0";
        const char* p[] = {kod.c_str(), voucher.c_str(), i < kLines ? "1.13" : "0.35"};
        benchsupport::baselineDone(
            PQexecParams(pg, "INSERT INTO penzeszkoz_iktato (partner_kod, datum, bizonylatszam, forras_penzeszkoz, "
                             "cel_penzeszkoz, osszeg, megjegyzes, raktar_mozgas_fej_kod, szallitoi_szamlak_kod, "
                             "penztar_bizonylat_irany, fokonyviszam, penztar_bizonylat) VALUES (0, current_date, $1::text, 0, 1, "
                             "$3::numeric, '', $1::integer, 0, 1, '', $2)",
                         3, nullptr, p, nullptr, nullptr, 0),
            "insert");
    }
    benchsupport::baselineDone(PQexec(pg, "COMMIT"), "COMMIT");
}

// `level` workers, each with its own data module or connection, posting
// their share of the run's vouchers.
template <typename Work>
void runLevel(int level, Work&& work)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < level; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kVouchersPerRun / level; ++i) work(t);
        });
    for (auto& th : threads) th.join();
}

void explain(PGconn* pg, const char* what, const char* sql)
{
    PGresult* r = PQexec(pg, (std::string("EXPLAIN ") + sql).c_str());
    std::printf("plan of the %s:\n", what);
    for (int i = 0; i < PQntuples(r); ++i) std::printf("  %s\n", PQgetvalue(r, i, 0));
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int boxes = 0;
    benchsupport::NoBoxes noBoxes(boxes);
    platform::ui::DialogServiceScope boxScope(&noBoxes);
    benchsupport::ScaleDatabase db("cash_voucher");
    auto params = testsupport::connectionParams(db.name());
    params.applicationName = QStringLiteral("lumaro-bench");
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    std::vector<std::unique_ptr<TDM>> stations;
    std::vector<PGconn*> bare;
    for (int i = 0; i < 8; ++i) {
        stations.push_back(std::make_unique<TDM>(params));
        stations.back()->ZConnection.connect();
        bare.push_back(benchsupport::scaleConnect(db.name()));
    }
    TDM& first = *stations.front();
    first.ZConnection.execScript(QStringLiteral(
        "UPDATE deviza SET bizonylat_vegosszeg_kerekites = -50 WHERE nev = 'HUF';"
        "UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = 0;"
        "INSERT INTO _setup (userid) SELECT 'admin' WHERE NOT EXISTS (SELECT 1 FROM _setup WHERE userid = 'admin');"));
    const platform::db::Result open = first.ZConnection.exec(QStringLiteral(
        "SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta IN (16, 18, 5, 3) AND sztornozott_bizonylat_kod = 0 "
        "AND sztornozo_bizonylat_kod = 0 AND deviza_nev = 'HUF' AND brutto_arbevetel_vegosszeg > 100 ORDER BY kod LIMIT 20000"));
    for (int i = 0; i < open.rowCount(); ++i) g_invoices.push_back(int(open.asInteger(i, 0)));
    if (g_invoices.size() < 100) {
        std::printf("the generated firm has too few open invoices\n");
        return 1;
    }

    for (const int level : {1, 8}) {
        benchsupport::Times ours, baseline;
        benchsupport::turnByTurn(
            kRounds, ours, [&] { runLevel(level, [&](int t) { postOurs(*stations[size_t(t)]); }); }, baseline,
            [&] { runLevel(level, [&](int t) { postBare(bare[size_t(t)]); }); });
        const std::string what = "voucher posting " + std::to_string(level) + " conn";
        benchsupport::printRatio(what.c_str(), ours, baseline, 1.5);
    }
    explain(bare.front(), "date rule", "SELECT max(datum) FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = 1");
    explain(bare.front(), "open balance",
            "SELECT sum(osszeg) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = 1000");
    for (PGconn* c : bare) PQfinish(c);
    stations.clear();
    return boxes == 0 ? benchsupport::baselineStatus() : 1;
}
