// 200 invoice lines filled from their items and posted with the window
// hidden, then the document totals, the program's way (the document session:
// item, partner remark, partner price, list price, free stock, stock,
// reservation and open orders per line) against the same look-ups sent as
// prepared statements over bare libpq, the two interleaved turn by turn in
// one run. Prints the ratio (goal: at most 2x) and the statements the
// program sends per line, counted from the client's protocol trace.
#include <cstdio>
#include <string>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/document_session.h"
#include "interleave.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

constexpr int kLines = 200;
constexpr int kFirstItem = 1000;

documents::entry::DocumentSession* g_session = nullptr;
PGconn* g_bare = nullptr;
benchsupport::Times g_ours, g_baseline;

void loadFixture(TDM& dm)
{
    dm.ZConnection.execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, szamla_mozgasnem) VALUES ('admin', 6);
UPDATE _setup_main SET egysegar_tizedes_jegyeinek_szama = 2;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  SELECT 1000 + g, 'Áru ' || g, 1, 1, 1, 1, 2 FROM generate_series(0, 999) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 1000 + g, 1, 10 + g, (10 + g) * 1.27, 1 FROM generate_series(0, 999) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT 1000 + g, 1, 50, 0, 50 FROM generate_series(0, 999) g
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 50, foglalt = 0, szabad = 50;
ANALYZE;
)SQL"));
}

// The look-ups of one line, prepared once on the bare connection.
struct Baseline {
    const char* name;
    const char* sql;
    int params; // 1: item; 2: partner, item; 3: partner, warehouse, item
};
const Baseline kLookups[] = {
    {"item",
     "SELECT t.*, a.afakulcs AS afa_szaz, m.lang_0000040e AS mee FROM tetel t LEFT JOIN afa_kulcs a ON a.kod = "
     "t.afa_kulcs LEFT JOIN mennyisegi_egyseg m ON m.kod = t.mennyisegi_egyseg WHERE t.kod = $1::int",
     1},
    {"remark", "SELECT megjegyzes FROM tetel_partner WHERE partner_kod = $1::int AND tetel_kod = $2::int ORDER BY kod "
               "LIMIT 1", 2},
    {"partner", "SELECT partner_csoport_kod, afa_mentes_forgalom, afa_mentes_forgalom_eu, adoszam, "
                "forditott_ados_nyiltkozat FROM partner WHERE kod = $1::int AND $2::int > 0", 2},
    {"group price", "SELECT min(p.egysegar) FROM partner_csoport_tetel p JOIN partner x ON x.kod = $1::int WHERE "
                    "p.partner_csoport_kod = x.partner_csoport_kod AND p.tetel_kod = $2::int", 2},
    {"price", "SELECT te.egysegar, te.egysegar_brutto, te.afa_kulcs, e.deviza_nev FROM tetel_egysegar te JOIN "
              "egysegarak e ON e.kod = te.egysegar_kod WHERE te.tetel_kod = $1::int AND e.alapertelmezett = 1", 1},
    {"list price", "SELECT te.egysegar, te.egysegar_brutto, te.afa_kulcs, e.deviza_nev FROM tetel_egysegar te JOIN "
                   "egysegarak e ON e.kod = te.egysegar_kod WHERE te.tetel_kod = $1::int AND e.alapertelmezett = 1", 1},
    {"free stock", "SELECT coalesce(sum(szabad), 0) FROM tetel_raktar WHERE tetel_kod = $3::int AND raktar_kod = "
                   "$2::int AND $1::int > 0", 3},
    {"stock", "SELECT keszlet FROM tetel_raktar WHERE raktar_kod = $2::int and tetel_kod = $3::int AND $1::int > 0", 3},
    {"reservation", "SELECT foglalt FROM tetel_foglalas WHERE partner_kod = $1::int and raktar_kod = $2::int and "
                    "tetel_kod = $3::int", 3},
    {"orders", "SELECT rmf.hivszam ||' ('|| round(rm.mennyiseg - rm.mennyiseg_szamlazva,2) ||')' FROM raktar_mozgas_fej "
               "rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod WHERE rmf.bizonylat_fajta = 12 AND rm.mennyiseg "
               "- rm.mennyiseg_szamlazva <> 0 AND rm.tetel_kod = $2::int AND rmf.partner_kod = $1::int AND "
               "(not(rmf.hivszam = '')) ORDER BY 1", 2},
};

void prepareBaseline()
{
    int i = 0;
    for (const Baseline& b : kLookups) {
        PGresult* r = PQprepare(g_bare, ("l" + std::to_string(i++)).c_str(), b.sql, b.params, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) std::fprintf(stderr, "%s: %s\n", b.name, PQresultErrorMessage(r));
        PQclear(r);
    }
}

void baselineLines()
{
    const std::string partner = "504", raktar = "1";
    for (int n = 0; n < kLines; ++n) {
        const std::string item = std::to_string(kFirstItem + n);
        int i = 0;
        for (const Baseline& b : kLookups) {
            std::vector<const char*> v;
            if (b.params == 1) v = {item.c_str()};
            else if (b.params == 2) v = {partner.c_str(), item.c_str()};
            else v = {partner.c_str(), raktar.c_str(), item.c_str()};
            PGresult* r = PQexecPrepared(g_bare, ("l" + std::to_string(i++)).c_str(), b.params, v.data(), nullptr,
                                         nullptr, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK) std::fprintf(stderr, "%s: %s\n", b.name, PQresultErrorMessage(r));
            benchmark::DoNotOptimize(PQntuples(r));
            PQclear(r);
        }
    }
}

void emptyLines()
{
    g_session->MemoryTable.emptyTable();
    g_session->EgyediMemoryTable.emptyTable();
    g_session->TetelKodLista.clear();
}

void ourLines()
{
    auto& t = g_session->MemoryTable;
    QString progress;
    for (int n = 0; n < kLines; ++n) {
        t.append();
        t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(kFirstItem + n);
        g_session->GetTetelData(kFirstItem + n, progress);
        t.post();
    }
    g_session->RefreshOsszeg();
}

void BM_DocLines_Interleaved(benchmark::State& state)
{
    int turn = 0;
    for (auto _ : state) {
        emptyLines();
        auto ours = [&] { benchsupport::timed(g_ours, ourLines); };
        auto baseline = [&] { benchsupport::timed(g_baseline, baselineLines); };
        // Alternate which side goes first, so that neither gains from the other's warm caches.
        if (++turn % 2) {
            ours();
            baseline();
        } else {
            baseline();
            ours();
        }
    }
}

BENCHMARK(BM_DocLines_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(20);

// Statements the client sends while the lines are filled once: every Bind
// (a prepared or parameterised statement run) and every simple Query.
int countStatements(PGconn* conn)
{
    QTemporaryFile file;
    if (!file.open()) return -1;
    FILE* trace = std::fopen(file.fileName().toLocal8Bit().constData(), "w");
    if (!trace) return -1;
    emptyLines();
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    ourLines();
    PQuntrace(conn);
    std::fclose(trace);
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("F\t") && (line.contains("\tBind\t") || line.contains("\tQuery\t"))) ++count;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestDatabase db("bench_doc_lines");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    TDM dm(p);
    dm.ZConnection.connect();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);
    g_bare = db.connect();
    prepareBaseline();

    documents::entry::DocumentSession session(dm);
    g_session = &session;
    session.pressTypeButton(5);
    session.FormShow();
    session.Timer5Timer();
    session.FejMemoryTable.edit();
    session.FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    session.FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
    session.FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
    session.FejMemoryTable.post();

    const int statements = countStatements(dm.ZConnection.handle());
    std::printf("lines: %d, net revenue total: %s\n", session.MemoryTable.recordCount(),
                session.FejMemoryTable.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asString().toUtf8().constData());
    std::printf("statements per line: %.2f (baseline %d)\n", double(statements) / kLines, int(std::size(kLookups)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("200 document lines filled and totalled", g_ours, g_baseline, 2.0);
    benchmark::Shutdown();
    PQfinish(g_bare);
    return 0;
}
