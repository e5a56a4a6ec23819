// Receipt vouchers of five lines, each settling an open invoice of the
// generated firm, into its forint cash desk with a rounding line, posted
// through the cash and bank change entry's headless posting by 1 and by 8
// connections at once (each a cashier's entry kept open from voucher to
// voucher), against the same work sent bare over libpq, turn by turn in one
// run. Both sides read each invoice's open balance as its line takes it,
// then in one transaction lock the invoices in key order, read their
// balances again, take the direction lock, read the latest voucher date,
// raise and journal the number counter and write the same six rows. Prints
// the statements of one voucher on each side, one ratio per level, and the
// plans of the date-rule and open-balance reads.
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
#include "data/dm_connection.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "no_boxes.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kVouchersPerRun = 160; // shared by the connections of a level
constexpr int kRounds = 3;
constexpr int kLines = 5;
const char* const kAmount = "1.13"; // a part payment keeps the invoice open for later turns

std::vector<int> g_invoices; // open invoices of partner-bearing kinds, by key
std::atomic<size_t> g_next{0};

// The next five invoices, each taken once by one side of one run.
std::vector<int> takeInvoices()
{
    std::vector<int> out;
    for (int i = 0; i < kLines; ++i) out.push_back(g_invoices[g_next++ % g_invoices.size()]);
    return out;
}

// A workstation: its data module and the change entry open on it, as the
// receipt item opens it.
struct Station {
    std::unique_ptr<testsupport::OwnedDm> owned;
    TDM* dm = nullptr;
    std::unique_ptr<cash::PenzeszkozValtozas> entry;
};

void postOurs(Station& st)
{
    cash::PenzeszkozValtozas& e = *st.entry;
    for (int kod : takeInvoices()) {
        // What a click on the invoice in the open list gives the line.
        e.sor.Bizonylatszam = QString::number(kod);
        e.sor.raktar_mozgas_fej_kod = kod;
        e.sor.tartozasRogzitve = true;
        e.sor.tartozas = cash::TartozoSzamlak(*st.dm, mainConnectionOf(*st.dm), true).aktualisTartozas(kod);
        e.sor.osszeg = platform::Decimal::parse(QString::fromLatin1(kAmount)).value();
        if (!e.Rogzites()) throw std::runtime_error("line refused");
    }
    if (!e.BizonylatRogzites()) throw std::runtime_error("voucher refused");
}

// The baseline's statements, prepared once per connection as the program
// keeps its plans.
const char* const kBalance =
    "SELECT f.brutto_arbevetel_vegosszeg - COALESCE((SELECT sum(i.osszeg) FROM penzeszkoz_iktato i "
    "WHERE i.raktar_mozgas_fej_kod = f.kod), 0) FROM raktar_mozgas_fej f WHERE f.kod = $1::integer";
const char* const kLock = "SELECT kod FROM raktar_mozgas_fej WHERE kod = ANY($1::integer[]) ORDER BY kod FOR UPDATE";
const char* const kBalances =
    "SELECT f.kod, f.brutto_arbevetel_vegosszeg - COALESCE((SELECT sum(i.osszeg) FROM penzeszkoz_iktato i "
    "WHERE i.raktar_mozgas_fej_kod = f.kod), 0) FROM raktar_mozgas_fej f WHERE f.kod = ANY($1::integer[])";
const char* const kDirection = "SELECT penztar_zarolas($1::integer)";
const char* const kLatest =
    "SELECT max(datum), current_date FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = $1::smallint";
// The counter row of receipt vouchers raised (and so locked) and the number
// journalled (receipt vouchers have no letter prefix).
const char* const kNumber =
    "WITH u AS (UPDATE szszb_max m SET szam = m.szam + 1 WHERE m.bizonylat_fajta = 101 AND m.ev = $1::integer "
    "AND m.raktar_kod = 0 AND m.szam > 0 AND m.szam < 9999999 AND NOT EXISTS (SELECT 1 FROM szszb s "
    "WHERE s.bizonylat_fajta = m.bizonylat_fajta AND s.raktar_kod = m.raktar_kod AND s.ev = m.ev "
    "AND s.szam = m.szam + 1) RETURNING m.szam, m.raktar_kod), "
    "j AS (INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido) "
    "SELECT 101, $1::integer, u.szam, u.raktar_kod, current_date, localtime FROM u RETURNING szam) "
    "SELECT j.szam, ''::text FROM j";
const char* const kInsert =
    "INSERT INTO penzeszkoz_iktato (partner_kod, datum, bizonylatszam, forras_penzeszkoz, cel_penzeszkoz, osszeg, "
    "megjegyzes, raktar_mozgas_fej_kod, szallitoi_szamlak_kod, penztar_bizonylat_irany, fokonyviszam, "
    "penztar_bizonylat, sztornozott_bizonylat_kod, sztornozo_bizonylat_kod, c_userid, c_date, c_time) "
    "SELECT 0, $1::date, t.bizonylatszam, 0, $2::integer, t.osszeg, t.megjegyzes, t.fej, 0, 1, '', $3, 0, 0, "
    "'admin', current_date, localtime FROM unnest($4::text[], $5::numeric[], $6::text[], $7::integer[]) "
    "WITH ORDINALITY AS t(bizonylatszam, osszeg, megjegyzes, fej, n) ORDER BY t.n";

void prepareBare(PGconn* pg)
{
    const std::pair<const char*, const char*> statements[] = {
        {"balance", kBalance}, {"lock", kLock},     {"balances", kBalances}, {"direction", kDirection},
        {"latest", kLatest},   {"number", kNumber}, {"insert", kInsert}};
    for (const auto& [name, sql] : statements) benchsupport::baselineDone(PQprepare(pg, name, sql, 0, nullptr), name);
}

PGresult* run(PGconn* pg, const char* name, std::initializer_list<const char*> params)
{
    std::vector<const char*> values(params);
    return PQexecPrepared(pg, name, int(values.size()), values.data(), nullptr, nullptr, 0);
}

void postBare(PGconn* pg, int desk, const std::string& rounding)
{
    const std::vector<int> docs = takeInvoices();
    std::vector<std::string> balances;
    for (int kod : docs) {
        const std::string k = std::to_string(kod);
        PGresult* r = run(pg, "balance", {k.c_str()});
        balances.push_back(benchsupport::baselineOk(r, "balance") && PQntuples(r) ? PQgetvalue(r, 0, 0) : "");
        PQclear(r);
    }
    std::string keys = "{", amounts = "{", numbers = "{", remarks = "{", links = "{";
    for (size_t i = 0; i <= docs.size(); ++i) {
        const bool line = i < docs.size();
        const std::string sep = i ? "," : "";
        if (line) keys += sep + std::to_string(docs[i]);
        amounts += sep + (line ? std::string(kAmount) : rounding);
        numbers += sep + (line ? "\"" + std::to_string(docs[i]) + "\"" : std::string("\"\""));
        remarks += sep + (line ? std::string("\"\"") : std::string("\"pénztári bizonylat kerekítése\""));
        links += sep + (line ? std::to_string(docs[i]) : std::string("0"));
    }
    for (std::string* s : {&keys, &amounts, &numbers, &remarks, &links}) *s += "}";

    benchsupport::baselineDone(PQexec(pg, "BEGIN"), "BEGIN");
    benchsupport::baselineDone(run(pg, "lock", {keys.c_str()}), "lock");
    PGresult* again = run(pg, "balances", {keys.c_str()});
    if (benchsupport::baselineOk(again, "balances"))
        for (int i = 0; i < PQntuples(again); ++i)
            for (size_t d = 0; d < docs.size(); ++d)
                if (std::to_string(docs[d]) == PQgetvalue(again, i, 0) && balances[d] != PQgetvalue(again, i, 1))
                    std::fprintf(stderr, "baseline: the balance of %d moved\n", docs[d]);
    PQclear(again);
    benchsupport::baselineDone(run(pg, "direction", {"1"}), "direction");
    PGresult* latest = run(pg, "latest", {"1"});
    std::string date;
    if (benchsupport::baselineOk(latest, "latest")) {
        // The date rule: never before the direction's latest voucher (ISO
        // dates compare as text).
        date = PQgetvalue(latest, 0, 1);
        if (!PQgetisnull(latest, 0, 0) && date < PQgetvalue(latest, 0, 0)) date = PQgetvalue(latest, 0, 0);
    }
    PQclear(latest);
    const std::string year = date.substr(0, 4);
    PGresult* n = run(pg, "number", {year.c_str()});
    std::string voucher;
    if (benchsupport::baselineOk(n, "number") && PQntuples(n) == 1) {
        std::string counter = PQgetvalue(n, 0, 0);
        counter.insert(0, counter.size() < 7 ? 7 - counter.size() : 0, '0');
        voucher = std::string(PQgetvalue(n, 0, 1)) + year + "/" + counter;
    } else {
        std::fprintf(stderr, "baseline: no number\n");
    }
    PQclear(n);
    const std::string cel = std::to_string(desk);
    benchsupport::baselineDone(
        run(pg, "insert",
            {date.c_str(), cel.c_str(), voucher.c_str(), numbers.c_str(), amounts.c_str(), remarks.c_str(), links.c_str()}),
        "insert");
    benchsupport::baselineDone(PQexec(pg, "COMMIT"), "COMMIT");
}

// `level` workers, each with its own workstation or connection, posting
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
    // LUMARO_BENCH_LOG_STATEMENTS=1: the server logs every statement of
    // this run's own database with its duration (the backends of the first
    // workstation and of the first bare connection are named below).
    const bool logStatements = qEnvironmentVariableIsSet("LUMARO_BENCH_LOG_STATEMENTS");
    if (logStatements) {
        PGconn* admin = benchsupport::scaleConnect("postgres");
        benchsupport::scaleExec(admin, "ALTER DATABASE \"" + db.name() + "\" SET log_min_duration_statement = 0");
        PQfinish(admin);
    }
    auto params = testsupport::connectionParams(db.name());
    params.applicationName = QStringLiteral("lumaro-bench");
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    std::vector<Station> stations;
    std::vector<PGconn*> bare;
    for (int i = 0; i < 8; ++i) {
        Station st;
        st.owned = std::make_unique<testsupport::OwnedDm>(params);
        st.dm = &st.owned->dm();
        stations.push_back(std::move(st));
        bare.push_back(benchsupport::scaleConnect(db.name()));
        prepareBare(bare.back());
    }
    TDM& first = *stations.front().dm;
    mainConnectionOf(first).execScript(QStringLiteral(
        "UPDATE deviza SET bizonylat_vegosszeg_kerekites = -50 WHERE nev = 'HUF';"
        "UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = 0;"
        "INSERT INTO _setup (userid) SELECT 'admin' WHERE NOT EXISTS (SELECT 1 FROM _setup WHERE userid = 'admin');"));
    const platform::db::Result open = mainConnectionOf(first).exec(QStringLiteral(
        "SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta IN (16, 18, 5, 3) AND sztornozott_bizonylat_kod = 0 "
        "AND sztornozo_bizonylat_kod = 0 AND deviza_nev = 'HUF' AND brutto_arbevetel_vegosszeg > 100 ORDER BY kod LIMIT 20000"));
    for (int i = 0; i < open.rowCount(); ++i) g_invoices.push_back(int(open.asInteger(i, 0)));
    if (g_invoices.size() < 100) {
        std::printf("the generated firm has too few open invoices\n");
        return 1;
    }
    for (Station& st : stations) {
        st.entry = std::make_unique<cash::PenzeszkozValtozas>(*st.dm);
        st.entry->ForrasTipus = 0;
        st.entry->CelTipus = 1;
        st.entry->PenztarBizonylatMod = true;
        st.entry->FormShow();
    }
    // The baseline books into the desk the entry offers, with the rounding
    // line the entry adds.
    const int desk = stations.front().entry->AlapCel;
    const platform::Decimal total = platform::Decimal::parse(QString::fromLatin1(kAmount)).value() * platform::Decimal(kLines);
    const std::string rounding = (IniFunct::RoundDecimals(IniFunct::kRoundToFive, total) - total).toString().toStdString();

    const qint64 before = mainConnectionOf(first).exec(QStringLiteral("SELECT COALESCE(max(kod), 0) FROM penzeszkoz_iktato")).asInteger(0, 0);
    const int ourStatements = benchsupport::countStatements(
        {mainConnectionOf(first).handle(), clockConnectionOf(first).handle(), behindConnectionOf(first).handle()},
        [&] { postOurs(stations.front()); });
    const int bareStatements = benchsupport::countStatements({bare.front()}, [&] { postBare(bare.front(), desk, rounding); });
    std::printf("statements of one voucher: %d; baseline: %d\n", ourStatements, bareStatements);
    if (logStatements)
        std::printf("logged backends: ours %lld, baseline %d\n",
                    static_cast<long long>(mainConnectionOf(first).exec(QStringLiteral("SELECT pg_backend_pid()")).asInteger(0, 0)),
                    PQbackendPID(bare.front()));

    for (const int level : {1, 8}) {
        benchsupport::Times ours, baseline;
        benchsupport::turnByTurn(
            kRounds, ours, [&] { runLevel(level, [&](int t) { postOurs(stations[size_t(t)]); }); }, baseline,
            [&] { runLevel(level, [&](int t) { postBare(bare[size_t(t)], desk, rounding); }); });
        const std::string what = "voucher posting " + std::to_string(level) + " conn";
        benchsupport::printRatio(what.c_str(), ours, baseline, 1.5);
    }
    // Both sides wrote the same vouchers: six rows summing to the rounded
    // total, the same columns but the keys, amounts and texts of the lines.
    const platform::db::Result shape = mainConnectionOf(first).exec(
        QStringLiteral("SELECT count(*) FILTER (WHERE n <> 6 OR total <> $2::numeric), count(DISTINCT look) FROM ("
                       "SELECT penztar_bizonylat, count(*) AS n, sum(osszeg) AS total, "
                       "string_agg(concat_ws('|', partner_kod, datum, forras_penzeszkoz, cel_penzeszkoz, "
                       "szallitoi_szamlak_kod, fokonyviszam, megjegyzes, bizonylatszam = raktar_mozgas_fej_kod::text, "
                       "c_userid, c_date), ';' ORDER BY kod) AS look "
                       "FROM penzeszkoz_iktato WHERE kod > $1::integer AND penztar_bizonylat_irany = 1 GROUP BY 1) v"),
        {before, QVariant::fromValue(IniFunct::RoundDecimals(IniFunct::kRoundToFive, total))});
    if (shape.asInteger(0, 0) != 0 || shape.asInteger(0, 1) != 1) {
        std::printf("FAILED: the two sides wrote different vouchers (%lld odd, %lld shapes)\n",
                    static_cast<long long>(shape.asInteger(0, 0)), static_cast<long long>(shape.asInteger(0, 1)));
        return 1;
    }
    explain(bare.front(), "date rule", "SELECT max(datum) FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = 1");
    explain(bare.front(), "open balance",
            "SELECT sum(osszeg) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = 1000");
    for (PGconn* c : bare) PQfinish(c);
    for (Station& st : stations) st.entry.reset();
    stations.clear();
    return boxes == 0 ? benchsupport::baselineStatus() : 1;
}
