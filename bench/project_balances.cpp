// The projects' balance figures on a generated firm with 2,000 projects of
// 1,000 partners (a quarter planned automatically) holding delivery notes and
// invoices, ten planning entries and two corrections per manual project and
// 3,000 paid supplier invoices: the busiest project's window panels, a
// 50-row page of the project master with its fifteen balance columns and the
// summary of every project, each by the program's whole road (statement,
// records, texts, every cell) against the same statements sent bare over
// libpq, interleaved. Prints the ratios, the statements per page and whether
// the plan reads the documents by their project index without a subplan.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "crm/projects/project_figures.h"
#include "crm/projects/project_list.h"
#include "support/test_dm.h"
#include "data/project_lookups.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/project_turnover.h"
#include "data/dm_connection.h"
#include "interleave.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using kinds::KindTrait;
namespace Fajta = kinds::Fajta;

// Turns given to each of the three comparisons below: the window, the page and the summary.
constexpr int kRounds = 20;

// Writes the numbers as a PostgreSQL array literal: 3 and 7 become {3,7}. An empty vector becomes
// {}, which the server reads as an empty array and not as NULL.
std::string intArray(const std::vector<int>& values)
{
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "}";
}

// The firm the figures read, written set by set (generate_series, one
// statement per table, the stock triggers off while loading: the figures
// read no stock): 20,000 items and partners, 180,000 documents over three
// years (of every ten 2 goods receipts, 1 delivery note, 7 invoices, every
// fiftieth invoice cancelled), 1 to 7 lines each, a third of the delivery
// notes' lines partly invoiced, every third invoice paid; the documents of
// partners 1 to 3,000 booked to the 2,000 projects of partners 1 to 1,000
// (a quarter planned automatically), ten planning entries and two
// corrections per manual project, 3,000 paid supplier invoices.
const char* const kFirm = R"SQL(
SET synchronous_commit = off;
INSERT INTO _setup (userid, datareclimit, szamla_mozgasnem) VALUES ('admin', 50, 6);
ALTER TABLE tetel DISABLE TRIGGER USER;
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg)
SELECT g, 'Tétel ' || g, 1, 1, CASE WHEN g % 3 = 1 THEN 3 ELSE 1 END, 1 FROM generate_series(1, 20000) g;
ALTER TABLE tetel ENABLE TRIGGER USER;
INSERT INTO partner (kod, nev, hasznalatban, partner_tipus)
SELECT g, 'Partner ' || g || ' Kft.', 1, 1 FROM generate_series(1, 20000) g;
ALTER TABLE raktar_mozgas_fej DISABLE TRIGGER USER;
ALTER TABLE raktar_mozgas DISABLE TRIGGER USER;
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, partner_kod, datum, kelte,
                               telj_datum, fiz_hatarido, deviza_nev, deviza_arfolyam, megjegyzes, projekt,
                               sztornozott_bizonylat_kod, sztornozo_bizonylat_kod)
SELECT d.g, d.fajta, 'R' || d.g, 'B' || lpad(d.g::text, 7, '0'), d.partner, d.datum, d.datum, d.datum, d.datum + 8, 'HUF', 1,
       '', CASE WHEN d.fajta IN ({SZALLITO}, {SZAMLA}) AND d.partner <= 3000 THEN 1 + d.partner % 1000 + 1000 * (d.g % 2) ELSE 0 END,
       CASE WHEN d.g % 50 = 9 THEN d.g - 1 ELSE 0 END, CASE WHEN d.g % 50 = 8 THEN d.g + 1 ELSE 0 END
  FROM (SELECT g, CASE WHEN g % 10 IN (0, 1) THEN {BEVET} WHEN g % 10 = 2 THEN {SZALLITO} ELSE {SZAMLA} END AS fajta,
               1 + abs(hashint8(g * 7919)) % 20000 AS partner, current_date - 1095 + (g * 1095 / 180000)::integer AS datum
          FROM generate_series(1, 180000) g) d;
SELECT setval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'), 180000);
INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, netto_egysegar_huf, brutto_egysegar_huf,
                           forras_raktar_atlagar, netto_arbevetel_huf)
SELECT f.kod, x.t, x.q, CASE WHEN f.bizonylat_fajta = {SZALLITO} AND (f.kod + l) % 3 = 0 THEN x.q - 1 ELSE 0 END,
       x.p, round(x.p * 1.27, 2), round(x.p * 0.7, 2), x.p * x.q
  FROM raktar_mozgas_fej f
 CROSS JOIN LATERAL generate_series(1, 1 + abs(hashint8(f.kod)) % 7) l
 CROSS JOIN LATERAL (SELECT 1 + abs(hashint8(f.kod * 16 + l)) % 20000 AS t, (2 + (f.kod + l) % 5)::numeric AS q,
                            (100 + (f.kod * 16 + l) % 900)::numeric AS p) x;
UPDATE raktar_mozgas_fej f
   SET netto_arbevetel_vegosszeg = s.n, brutto_arbevetel_vegosszeg = s.b, netto_arbevetel_vegosszeg_huf = s.n,
       brutto_arbevetel_vegosszeg_huf = s.b, netto_vegosszeg = s.n, brutto_vegosszeg = s.b, netto_vegosszeg_huf = s.n,
       brutto_vegosszeg_huf = s.b
  FROM (SELECT fej_kod, sum(netto_egysegar_huf * mennyiseg) AS n, sum(brutto_egysegar_huf * mennyiseg) AS b
          FROM raktar_mozgas GROUP BY fej_kod) s
 WHERE f.kod = s.fej_kod;
ALTER TABLE raktar_mozgas_fej ENABLE TRIGGER USER;
ALTER TABLE raktar_mozgas ENABLE TRIGGER USER;
INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev)
SELECT f.kod, f.partner_kod, 'Partner ' || f.partner_kod || ' Kft.' FROM raktar_mozgas_fej f WHERE f.kod BETWEEN 1 AND 180000;
INSERT INTO penzeszkoz_iktato (datum, partner_kod, osszeg, raktar_mozgas_fej_kod)
SELECT f.kelte + 5, f.partner_kod, f.brutto_arbevetel_vegosszeg, f.kod FROM raktar_mozgas_fej f
 WHERE f.bizonylat_fajta = {SZAMLA} AND f.kod % 3 = 0;
INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES (1, 'Automata', 1), (2, 'Kézi', 0)
ON CONFLICT (kod) DO NOTHING;
INSERT INTO projektek (kod, partner_kod, helyszin, leiras, besorolas, statusz, hasznalatban, datum1, datum2)
SELECT g, 1 + g % 1000, 'Helyszín ' || g, 'Projekt ' || g, CASE WHEN g % 4 = 0 THEN 1 ELSE 2 END, 0, 1,
       DATE '2023-01-01' + g % 300, DATE '2023-06-01' + g % 300 FROM generate_series(1, 2000) g;
SELECT setval(pg_get_serial_sequence('projektek', 'kod'), 2000);
INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa, leiras)
SELECT p.kod, 1, DATE '2023-01-01' + i * 20, DATE '2023-01-10' + i * 20,
       CASE WHEN i % 2 = 0 THEN 1000 * i ELSE -700 * i END, CASE WHEN i % 2 = 0 THEN 270 * i ELSE -189 * i END,
       'Terv ' || i FROM projektek p CROSS JOIN generate_series(1, 10) i WHERE p.kod <> 0 AND p.besorolas = 2
UNION ALL SELECT p.kod, t, DATE '2023-05-01', NULL, 150.5 * t, 0, 'Korrekció' FROM projektek p
 CROSS JOIN (VALUES (4), (5)) v(t) WHERE p.kod <> 0 AND p.besorolas = 2;
INSERT INTO szallitoi_szamlak (kod, partner_kod, projekt, netto_vegosszeg_huf, brutto_vegosszeg_huf, brutto_vegosszeg)
SELECT 500000 + g, 1 + g % 1000, 1 + g % 2000, 1000 + g, round((1000 + g) * 1.27), round((1000 + g) * 1.27)
  FROM generate_series(1, 3000) g;
INSERT INTO penzeszkoz_iktato (datum, partner_kod, osszeg, szallitoi_szamlak_kod)
SELECT DATE '2023-07-01', partner_kod, brutto_vegosszeg, kod FROM szallitoi_szamlak WHERE kod > 500000;
ANALYZE;
)SQL";

// The firm's script with the kinds it writes put in from the kind table's names.
std::string firmScript()
{
    // A copy is edited, so the constant script keeps its tokens.
    std::string sql = kFirm;
    const std::pair<const char*, int> kinds[] = {
        {"{BEVET}", Fajta::RaktariBevet}, {"{SZALLITO}", Fajta::Szallito}, {"{SZAMLA}", Fajta::Szamla}};
    // Each search goes on from the place of the last replacement. That ends, because the digits
    // put in can't form a token again; a token that occurs several times, as {SZAMLA} does, is
    // replaced everywhere.
    for (const auto& [token, kind] : kinds)
        for (std::size_t at = sql.find(token); at != std::string::npos; at = sql.find(token, at))
            sql.replace(at, std::char_traits<char>::length(token), std::to_string(kind));
    return sql;
}

// The bare turnover statement with its parameters as text.
struct Bare {
    // Not closed by this struct: main opens it, prepares a second statement on it for the page,
    // and finishes it at the end.
    PGconn* conn = nullptr;
    // The text main prepares under the name "turnover"; run() sends only that name, so the
    // statement must be prepared on conn before the first call.
    std::string sql;
    // Runs the turnover statement once and reads its whole answer. A null pointer in keys or
    // partner goes out as SQL NULL: the summary passes null keys to cover every project, while the
    // window and the page pass an array literal. Only the page asks for perProject.
    void run(const char* keys, const char* partner, bool perProject) const
    {
        // The kind lists are built on the first call and kept, so the later turns time the
        // statement and not the making of its parameters. Being static, they also keep the c_str()
        // pointers below valid.
        static const std::string cost = intArray(kinds::kindsWith(KindTrait::ProjectCost));
        static const std::string delivery = intArray(kinds::kindsWith(KindTrait::ProjectDelivery));
        static const std::string note = std::to_string(Fajta::Szallito), invoice = std::to_string(Fajta::Szamla);
        // The order is that of the statement's $1 to $7, and the plan query at the end of main
        // binds its values in the same order.
        const char* values[7] = {keys, partner, perProject ? "t" : "f", cost.c_str(), delivery.c_str(), note.c_str(),
                                 invoice.c_str()};
        // Prepared once, as the program's connection keeps its statements.
        PGresult* r = PQexecPrepared(conn, "turnover", 7, values, nullptr, nullptr, 0);
        // The cells are read only from a good answer, but the result is freed below in either
        // case.
        if (benchsupport::baselineOk(r, "turnover")) {
            int chars = 0;
            // Adding up the lengths visits every cell without building strings; a NULL cell adds
            // 0.
            for (int i = 0; i < PQntuples(r); ++i)
                for (int j = 0; j < PQnfields(r); ++j) chars += PQgetlength(r, i, j);
            benchmark_sink(chars);
        }
        PQclear(r);
    }
    // Takes the character counts of both sides. The volatile variable has to be read and written
    // on each call, so the compiler can't drop the work that led to the count.
    static void benchmark_sink(int v)
    {
        static volatile int sink = 0;
        sink = sink + v;
    }
};

// Turns the raw turnover figures into the fourteen texts of the window's panels and returns their
// total length, so the program's side pays for the balances and their formatting too.
int panelChars(const TProjektForgalomInfo& info)
{
    const crm::ProjectPanel p = crm::projectPanel(info);
    int n = 0;
    for (const QString& t : {p.tervezettBevetel, p.tervezettKiadas, p.tervezettEgyenleg, p.tenylegesBevetel,
                             p.tenylegesKiadas, p.tenylegesEgyenleg, p.kovetelesBizonylatolt, p.kovetelesKiegyenlites,
                             p.kovetelesKorrekcio, p.kovetelesEgyenleg, p.kotelezettsegBizonylatolt,
                             p.kotelezettsegKiegyenlites, p.kotelezettsegKorrekcio, p.kotelezettsegEgyenleg})
        n += int(t.size());
    return n;
}

// The page as its grid shows it: every stored cell as text, then the
// fifteen balance columns.
int pageChars(const crm::ProjectPage& page)
{
    int n = 0;
    const auto& r = page.rows;
    // The key column is looked up by name once, before the loop, and not again for each row.
    const int kod = r.requireColumn(QStringLiteral("kod"));
    for (int i = 0; i < r.rowCount(); ++i) {
        // A null cell counts as 0 and is not turned into text.
        for (int j = 0; j < r.columnCount(); ++j) n += r.isNull(i, j) ? 0 : int(r.asString(i, j).size());
        // The balances are kept apart from the rows and are found by the project's key; a row
        // without an entry adds only its stored cells.
        const auto it = page.balances.find(int(r.asInteger(i, kod)));
        if (it == page.balances.end()) continue;
        const crm::ProjectBalances b = crm::projectBalances(it->second);
        // c.value is a pointer to a member of the balances, so the column list alone decides which
        // figures are formatted, and a column added there is measured without a change here.
        for (const auto& c : crm::balanceColumns()) n += int(crm::panelText(b.*(c.value)).size());
    }
    return n;
}

} // namespace

// Loads the firm, opens the program's connections and the bare one, runs the three comparisons and
// then looks at the plan. Preparing statements and finding keys stay outside the timed lambdas.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must come after the application object: on Unix its constructor takes over the user's
    // locale, and with a decimal comma the C number functions would misread values such as 150.5.
    std::setlocale(LC_NUMERIC, "C");
    // Declared before the data module, so it is destroyed after it and outlives the program's
    // connections.
    testsupport::TestDatabase db("project_balances");
    {
        const auto t0 = std::chrono::steady_clock::now();
        // The load has a connection of its own. The script's synchronous_commit = off belongs to
        // that session and ends with it, so neither measured side runs under it.
        PGconn* setup = db.connect();
        testsupport::execScalar(setup, firmScript());
        PQfinish(setup);
        std::printf("firm written in %.0f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    // The same user id as in the _setup row the firm's script writes.
    IniFunct::MainTable.UserId = QStringLiteral("admin");

    // The bare side takes its text from the program's own function, so a change to the statement
    // reaches both sides.
    Bare bare{db.connect(), dmprojects::ProjectTurnoverSql().toStdString()};
    // The bare side's session as the program's connection sets it up.
    testsupport::execScalar(bare.conn, "SET DateStyle = ISO, YMD; SET jit = off");
    // Without parameter types the server infers them from the statement, which lets run() send all
    // its values as text.
    PQclear(PQprepare(bare.conn, "turnover", bare.sql.c_str(), 0, nullptr));
    // Project 0 marks a document booked to no project, so it is left out. The second sort key
    // settles ties by the lowest project, so the same firm gives the same choice. An invoice with
    // an odd key for partner 2,500, for example, is booked to 1 + 500 + 1,000 = 1501.
    const int busiest = int(mainConnectionOf(dm)
                                .exec(QStringLiteral("SELECT projekt FROM raktar_mozgas_fej WHERE projekt <> 0 "
                                                     "GROUP BY projekt ORDER BY count(*) DESC, projekt LIMIT 1"))
                                .asInteger(0, 0));
    // Kept in a variable because the bare lambda hands out its c_str() in every turn.
    const std::string busiestKey = "{" + std::to_string(busiest) + "}";
    std::printf("busiest project %d with %s documents\n", busiest,
                mainConnectionOf(dm)
                    .exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE projekt = $1::integer"), {busiest})
                    .asString(0, 0)
                    .toUtf8()
                    .constData());

    // The busiest project's window panels.
    benchsupport::Times winOurs, winBare;
    // Both sides ask for the same single project: ours through the selection and its records, the
    // bare one through the array literal.
    benchsupport::turnByTurn(
        kRounds, winOurs,
        [&] {
            dmprojects::TurnoverSelection sel;
            sel.scope = dmprojects::TurnoverScope::Projects;
            sel.projects = {busiest};
            // front() needs at least one record; the project was picked from those that have
            // documents.
            Bare::benchmark_sink(panelChars(dmprojects::ProjectTurnover(mainConnectionOf(dm), sel).front()));
        },
        winBare, [&] { bare.run(busiestKey.c_str(), nullptr, false); });
    benchsupport::printRatio("project window balances", winOurs, winBare, 1.5);

    // A 50-row page of the master with its balance columns.
    const crm::ProjectFilters filters;
    // The filters, the 50 and the 0 are the same as in the loadProjectPage calls below; if one
    // changes, the others must follow, or the two sides read different pages.
    const auto pageStatement = crm::projectListStatement(filters, QString(), false, 50, 0);
    // The page statement is prepared on the same session as "turnover", since a bare page turn
    // runs both, one after the other.
    PGconn* pageConn = bare.conn;
    std::string pageSql = pageStatement.sql.toStdString();
    PQclear(PQprepare(pageConn, "page", pageSql.c_str(), 0, nullptr));
    std::vector<int> pageKeys;
    {
        // Loaded once, untimed, to learn which projects the page holds: the bare turnover needs
        // their keys as a parameter.
        const auto page = crm::loadProjectPage(mainConnectionOf(dm), filters, QString(), false, 50, 0, true);
        for (const auto& b : page.balances) pageKeys.push_back(b.first);
    }
    const std::string pageKeyText = intArray(pageKeys);
    benchsupport::Times pageOurs, pageBare;
    benchsupport::turnByTurn(
        kRounds, pageOurs,
        [&] { Bare::benchmark_sink(pageChars(crm::loadProjectPage(mainConnectionOf(dm), filters, QString(), false, 50, 0, true))); },
        pageBare,
        [&] {
            // The 50 and 0 given to the statement builder, as text. The filters are left at their
            // defaults, so only these two values are bound.
            const char* values[2] = {"50", "0"};
            PGresult* r = PQexecPrepared(pageConn, "page", 2, values, nullptr, nullptr, 0);
            if (benchsupport::baselineOk(r, "page")) {
                int chars = 0;
                for (int i = 0; i < PQntuples(r); ++i)
                    for (int j = 0; j < PQnfields(r); ++j) chars += PQgetlength(r, i, j);
                Bare::benchmark_sink(chars);
            }
            PQclear(r);
            // The second half of a page: the turnover split by project for the keys found above,
            // matching the balances that loadProjectPage brings along with the rows.
            bare.run(pageKeyText.c_str(), nullptr, true);
        });
    benchsupport::printRatio("project page balances", pageOurs, pageBare, 1.5);
    // One more load, outside the timed turns, traced on the main connection alone.
    const int statements = benchsupport::countStatements({mainConnectionOf(dm).handle()}, [&] {
        crm::loadProjectPage(mainConnectionOf(dm), filters, QString(), false, 50, 0, true);
    });
    std::printf("statements per page: %d (rows and balances of %zu projects)\n", statements, pageKeys.size());

    // The summary of every project.
    benchsupport::Times sumOurs, sumBare;
    // Key 0 and an empty text on the program's side stand against null keys and a null partner on
    // the bare side: both ask for the figures without narrowing them.
    benchsupport::turnByTurn(
        kRounds, sumOurs,
        [&] {
            // A new record in each turn, so no figures carry over from the turn before.
            TProjektForgalomInfo info;
            dmprojects::GetProjektForgalomInfo(mainConnectionOf(dm), 0, QString(), info);
            Bare::benchmark_sink(panelChars(info));
        },
        sumBare, [&] { bare.run(nullptr, nullptr, false); });
    benchsupport::printRatio("project summary", sumOurs, sumBare, 1.5);

    // The plan of one project's figures.
    {
        const std::string cost = intArray(kinds::kindsWith(KindTrait::ProjectCost));
        const std::string delivery = intArray(kinds::kindsWith(KindTrait::ProjectDelivery));
        // Plain EXPLAIN plans the statement without running it. The values follow the order of
        // Bare::run: the project, no partner, no split by project, then the kinds.
        const auto plan = mainConnectionOf(dm).exec(
            QStringLiteral("EXPLAIN ") + dmprojects::ProjectTurnoverSql(),
            {QVariant(QVariantList{busiest}), QVariant(), false, kinds::kindsParam(KindTrait::ProjectCost),
             kinds::kindsParam(KindTrait::ProjectDelivery), Fajta::Szallito, Fajta::Szamla});
        // The server returns the plan one line per row; joined, it can be searched as a single
        // text.
        QString text;
        for (int i = 0; i < plan.rowCount(); ++i) text += plan.asString(i, 0) + QLatin1Char('\n');
        // PostgreSQL prints "SubPlan" for a subquery tied to the rows of its parent node, while
        // one run once up front appears as "InitPlan" and doesn't count here. Both answers are
        // only printed and leave the exit status alone.
        std::printf("plan: index scan on raktar_mozgas_fej's project index: %s; per-row subplan: %s\n",
                    text.contains(QLatin1String("raktar_mozgas_fej_projekt_idx")) ? "yes" : "no",
                    text.contains(QLatin1String("SubPlan")) ? "yes" : "no");
        // The full plan is printed only when --plan is the first argument.
        if (argc > 1 && QByteArray(argv[1]) == "--plan") std::printf("%s", text.toUtf8().constData());
    }
    // Ends the session that holds both prepared statements, so it has to stay behind the last bare
    // run.
    PQfinish(bare.conn);
    return benchsupport::baselineStatus();
}
