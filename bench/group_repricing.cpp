// Group repricing by formula on the generated firm: the retail price of all
// 200,000 items set from the wholesale price times 1.35, rounded by the
// formula's rounding function. The program's whole road (the right and the
// input checked, the items locked in list order, each batch of 500 read,
// every item's formula evaluated, the batch written by one array statement,
// all in one transaction) against the same lock, reads and array writes sent
// bare over libpq with the new price computed inline, interleaved turn by
// turn. Prints the ratio (goal: at most 2x) and the statements each side
// sends per 1,000 items.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "platform/decimal/decimal.h"
#include "scale_firm.h"
#include "settings/bulk/atarazas.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

using platform::Decimal;

constexpr int kRounds = 4;
constexpr int kBatch = 500;

// The bare side: the same statements the run sends, the formula computed
// inline.
int bareRun(PGconn* c, int target, int source)
{
    const std::string t = std::to_string(target);
    benchsupport::baselineDone(PQexec(c, "BEGIN"), "begin");
    const char* lockValues[] = {t.c_str()};
    PGresult* keys = PQexecParams(
        c,
        "SELECT tetel.kod FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod AND te.egysegar_kod = $1"
        " WHERE tetel.hasznalatban = 1 ORDER BY tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.kod"
        " FOR UPDATE OF tetel, te",
        1, nullptr, lockValues, nullptr, nullptr, 0);
    benchsupport::baselineOk(keys, "lock");
    const int n = PQntuples(keys);
    int written = 0;
    const Decimal factor = *Decimal::parse(QStringLiteral("1.35"));
    for (int from = 0; from < n; from += kBatch) {
        std::string arr = "{";
        for (int i = from; i < std::min(n, from + kBatch); ++i) {
            if (i > from) arr += ',';
            arr += PQgetvalue(keys, i, 0);
        }
        arr += '}';
        const char* readValues[] = {arr.c_str()};
        PGresult* r = PQexecParams(
            c,
            "SELECT tetel.kod, te.egysegar_kod, te.egysegar, te.egysegar_brutto, coalesce(a.afakulcs, 0) AS afa"
            " FROM tetel JOIN tetel_egysegar te ON te.tetel_kod = tetel.kod"
            " LEFT JOIN afa_kulcs a ON a.kod = te.afa_kulcs"
            " WHERE tetel.kod = ANY($1::integer[]) ORDER BY tetel.kod, te.egysegar_kod",
            1, nullptr, readValues, nullptr, nullptr, 0);
        benchsupport::baselineOk(r, "read");
        // Per item: the source kind's net price and the target kind's VAT rate.
        std::string k = "{", nn = "{", bb = "{";
        int last = -1;
        Decimal src, afa;
        bool have = false;
        const auto flush = [&] {
            if (last < 0 || !have) return;
            const Decimal net = (src * factor).rounded(0, platform::RoundingMode::HalfEven).rounded(4);
            const Decimal gross = (net * (Decimal(1) + afa / Decimal(100))).rounded(4);
            if (k.size() > 1) {
                k += ',';
                nn += ',';
                bb += ',';
            }
            k += std::to_string(last);
            nn += net.toString().toStdString();
            bb += gross.toString().toStdString();
        };
        for (int i = 0; i < PQntuples(r); ++i) {
            const int kod = std::atoi(PQgetvalue(r, i, 0));
            if (kod != last) {
                flush();
                last = kod;
                have = false;
            }
            const int kind = std::atoi(PQgetvalue(r, i, 1));
            if (kind == source) src = Decimal::fromPg(PQgetvalue(r, i, 2));
            if (kind == target) {
                afa = Decimal::fromPg(PQgetvalue(r, i, 4));
                have = true;
            }
        }
        flush();
        PQclear(r);
        k += '}';
        nn += '}';
        bb += '}';
        const char* writeValues[] = {k.c_str(), nn.c_str(), bb.c_str(), t.c_str()};
        PGresult* w = PQexecParams(
            c,
            "UPDATE tetel_egysegar te SET egysegar = v.n, egysegar_brutto = v.b, m_userid = 'admin',"
            " m_date = CURRENT_DATE, m_time = LOCALTIME(0)"
            " FROM unnest($1::integer[], $2::numeric[], $3::numeric[]) AS v(k, n, b)"
            " WHERE te.tetel_kod = v.k AND te.egysegar_kod = $4",
            4, nullptr, writeValues, nullptr, nullptr, 0);
        benchsupport::baselineOk(w, "write");
        written += std::atoi(PQcmdTuples(w));
        PQclear(w);
    }
    PQclear(keys);
    benchsupport::baselineDone(PQexec(c, "COMMIT"), "commit");
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchsupport::ScaleDatabase db("group_repricing");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();
    testsupport::execScalar(bare, "SET DateStyle = ISO, YMD");
    testsupport::execScalar(bare, "INSERT INTO _setup (userid) SELECT 'admin' WHERE NOT EXISTS "
                                  "(SELECT 1 FROM _setup WHERE userid = 'admin')");

    bulk::Atarazas run(dm, mainConnectionOf(dm));
    const auto kinds = run.arFajtak();
    int target = 0, source = 0;
    QString variable;
    for (const auto& k : kinds) {
        if (k.kod == 1) target = k.kod;
        if (k.kod == 2) {
            source = k.kod;
            variable = k.valtozo;
        }
    }
    if (target == 0 || source == 0) {
        std::printf("the generated firm lacks price kinds 1 and 2\n");
        return 1;
    }
    run.egysegarKod = target;
    run.keplet = QStringLiteral("Kerek(") + variable + QStringLiteral("*1.35,0)");
    std::printf("group repricing: %s = %s\n", qPrintable(kinds.front().nev), qPrintable(run.keplet));

    // Once untimed: the prices change (and their log grows) only in this
    // run; every timed turn of either side writes the same values again.
    run.futtat({});
    int ourRows = 0, bareRows = 0;
    benchsupport::Times ours, baseline;
    benchsupport::turnByTurn(
        kRounds, ours,
        [&] {
            const bulk::Futas f = run.futtat({});
            if (f.eredmeny != bulk::Eredmeny::Kesz) std::printf("the run failed: %s\n", qPrintable(f.hiba));
            ourRows = f.db;
        },
        baseline, [&] { bareRows = bareRun(bare, target, source); });
    std::printf("group repricing: %d rows written by the program, %d bare\n", ourRows, bareRows);

    int rows = 0;
    const int ourStatements =
        benchsupport::countStatements({mainConnectionOf(dm).handle()}, [&] { rows = run.futtat({}).db; });
    const int bareStatements =
        benchsupport::countStatements({bare}, [&] { bareRun(bare, target, source); });
    const double per = rows > 0 ? 1000.0 / rows : 0;
    std::printf("round trips per 1,000 items: %.1f (bare %.1f)\n", ourStatements * per, bareStatements * per);
    benchsupport::printRatio("group repricing", ours, baseline, 2.0);
    PQfinish(bare);
    return benchsupport::baselineStatus();
}
