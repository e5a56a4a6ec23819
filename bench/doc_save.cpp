// Saving a 20-line invoice through the document writer with the window
// hidden (its own transaction: numbers under the series lock, header, lines
// with their stock triggers, text snapshot), against the same rows written
// over bare libpq with one prepared statement each (the number row locked
// and raised, its journal row, the header, 20 lines, the header and line
// snapshots), the two interleaved turn by turn in one run. Only the save is
// timed on both sides; the document is built in memory beforehand. Also
// prints the statements one save sends over all of the data module's
// connections.
#include <cstdio>
#include <string>
#include <vector>

#include <QtCore/QTemporaryFile>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "data/bizonylat.h"
#include "support/test_dm.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_session.h"
#include "doc_save_run.h"
#include "interleave.h"
#include "statement_trace.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using platform::Decimal;

using docsavebench::g_failed;
using docsavebench::kFirstItem;
using docsavebench::kItems;
using docsavebench::kLines;
using docsavebench::kPartners;
constexpr int kDocuments = 150; // per side

// Borrowed: points at the session local to main. It stays null until main sets it, so
// buildDocument and ourSave may run only after that.
documents::entry::DocumentSession* g_session = nullptr;
// Opened and closed by main. The prepared statements belong to this one connection, so the whole
// baseline has to run over it.
PGconn* g_bare = nullptr;
// Only BM_DocSave_Interleaved adds to these. The warm-up and the statement count call the saves
// directly, which is why main can divide the totals by kDocuments.
benchsupport::Times g_ours, g_baseline;

void loadFixture(TDM& dm) { docsavebench::loadSmallFirm(dm); }

int itemOf(int document, int line) { return docsavebench::itemOf(document, line); }
int partnerOf(int document) { return docsavebench::partnerOf(document); }
void buildDocument(int document) { docsavebench::buildDocument(*g_session, document); }

void ourSave() { docsavebench::save(*g_session); }

// ---- the baseline

void check(PGresult* r)
{
    // A null result counts as a failure too, since libpq reports it as a fatal error. The failure
    // is only counted and printed, and the run goes on; the caller still has to clear the result.
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        ++g_failed;
        std::fprintf(stderr, "baseline: %s\n", PQresultErrorMessage(r));
    }
}

void prepare(const char* name, const char* sql, int n)
{
    // No parameter types are given, so the server infers each from the column it is used for. The
    // tables must therefore exist by this time.
    PGresult* r = PQprepare(g_bare, name, sql, n, nullptr);
    check(r);
    PQclear(r);
}

std::string run(const char* name, const std::vector<std::string>& values)
{
    // These pointers borrow the strings in values, which outlive the call below.
    std::vector<const char*> v;
    for (const std::string& s : values) v.push_back(s.c_str());
    // Null lengths and formats mean that every parameter goes as zero-terminated text; the last 0
    // asks for text results as well.
    PGresult* r = PQexecPrepared(g_bare, name, int(v.size()), v.data(), nullptr, nullptr, 0);
    check(r);
    // Copied before PQclear, which frees the memory PQgetvalue points into. A statement that
    // returns no row, such as an INSERT without RETURNING or a failed one, gives an empty string.
    std::string first = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return first;
}

void simple(const char* sql)
{
    PGresult* r = PQexec(g_bare, sql);
    check(r);
    PQclear(r);
}

void prepareBaseline()
{
    // The UPDATE keeps its row locked until the transaction ends, so two savers cannot draw the
    // same number; RETURNING hands back the raised value.
    prepare("szam", "UPDATE szszb_max SET szam = szam + 1 WHERE bizonylat_fajta = 77 AND raktar_kod = 0 AND ev = 2000"
                    " RETURNING szam",
            0);
    prepare("naplo", "INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido)"
                     " VALUES (77, 2000, $1, 0, current_date, localtime)",
            1);
    prepare("fej", "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, partner_kod,"
                   " mozgasnem_kod, datum, ido, kelte, telj_datum, fiz_hatarido, fizetesmod_kod, forras_raktar_kod,"
                   " deviza_nev, deviza_arfolyam, netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg, nav_kuldendo,"
                   " c_userid, c_date, c_time)"
                   " VALUES (5, $1, $2, $3, 6, current_date, localtime, current_date, current_date, current_date, 1, 1,"
                   " 'HUF', 1, $4, $5, 1, 'admin', current_date, localtime) RETURNING kod",
            5);
    // $5 to $8 each fill two columns, the plain amount and its _huf twin: the header is in HUF at
    // a rate of 1, so the two are equal. The returned kod links the line's text snapshot to it.
    prepare("sor", "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, forras_raktar_kod, cel_raktar_kod,"
                   " raktar_mozgas_bizonylat, afakulcs, netto_egysegar, brutto_egysegar, netto_egysegar_huf,"
                   " brutto_egysegar_huf, netto_arbevetel, brutto_arbevetel, netto_arbevetel_huf, brutto_arbevetel_huf,"
                   " tetel_tipus) VALUES ($1, $2, $3, 1, 1, 0, $4, 1, $5, $6, $5, $6, $7, $8, $7, $8, 1) RETURNING kod",
            8);
    prepare("fejszoveg", "INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, partner_iszam,"
                         " partner_telepules, partner_cim, mozgasnem_nev, fizetesmod_nev, kiallito_sorok, vevo_sorok)"
                         " VALUES ($1, $2, $3, '4444', 'Szeged', 'Tisza u.', 'Számlás értékesítés', 'Készpénz',"
                         " 'Próba Kft', $3)",
            3);
    prepare("sorszoveg", "INSERT INTO bizonylatszoveg (sor_kod, nev, mee, afa_leiras, nev_teljes)"
                         " VALUES ($1, $2, 'db', '27%', $2)",
            2);
}

// Follows the keys: the number goes into the journal and the header, the header's kod into the
// lines and its snapshot, each line's kod into the line's snapshot. Once a statement fails, the
// server refuses the rest of the transaction, so one error can raise g_failed many times.
void baselineSave(int document)
{
    simple("BEGIN");
    const std::string szam = run("szam", {});
    run("naplo", {szam});
    const std::string number = "B/" + szam;
    std::vector<std::string> lines;
    // The totals are worked out in a pass of their own, because the header is inserted with them
    // before any line, and the lines need the header's kod.
    Decimal netto, brutto;
    for (int n = 0; n < kLines; ++n) {
        const int item = itemOf(document, n);
        const Decimal q(1 + (document + n) % 5);
        const Decimal ar(10 + item - kFirstItem);
        netto += q * ar;
        // Gross is net times 1.27, rounded per line: 4 pieces at 13 make 52 net and 66.04 gross.
        brutto += (q * ar * Decimal(127) / Decimal(100)).rounded(2);
    }
    const std::string fej = run("fej", {number, number, std::to_string(partnerOf(document)), netto.toPg(), brutto.toPg()});
    std::vector<std::string> keys;
    for (int n = 0; n < kLines; ++n) {
        const int item = itemOf(document, n);
        const Decimal q(1 + (document + n) % 5);
        const Decimal ar(10 + item - kFirstItem);
        // The gross unit price keeps four decimals and the line amount is rounded after
        // multiplying: 13 gives 16.51, and 4 times that is 66.04, the same as in the header's sum.
        const Decimal bar = (ar * Decimal(127) / Decimal(100)).rounded(4);
        // One entry is added per line even when the insert fails (an empty string then), so
        // keys[n] below stays in range and belongs to line n.
        keys.push_back(run("sor", {fej, std::to_string(item), q.toPg(), number, ar.toPg(), bar.toPg(),
                                   (q * ar).toPg(), (q * bar).rounded(2).toPg()}));
    }
    run("fejszoveg", {fej, std::to_string(partnerOf(document)), "Vevő " + std::to_string(document % kPartners)});
    for (int n = 0; n < kLines; ++n) run("sorszoveg", {keys[size_t(n)], "Áru " + std::to_string(itemOf(document, n))});
    simple("COMMIT");
}

void BM_DocSave_Interleaved(benchmark::State& state)
{
    // Timed documents are numbered from 100, clear of the warm-up's 0 to 4 and of 99, which
    // countStatements uses.
    int document = 100;
    for (auto _ : state) {
        for (int d = 0; d < kDocuments; ++d, ++document) {
            // Built outside both timers. Only our side saves this document; baselineSave derives
            // its values from the same number, and its own arithmetic falls within its time.
            buildDocument(document);
            auto ours = [&] { benchsupport::timed(g_ours, ourSave); };
            auto baseline = [&] { benchsupport::timed(g_baseline, [&] { baselineSave(document); }); };
            // Alternate which side goes first, so that neither gains from the other's warm caches.
            if (d % 2) {
                ours();
                baseline();
            } else {
                baseline();
                ours();
            }
        }
    }
}

// One iteration already holds all kDocuments turns. Left to choose the count itself, the library
// could repeat the loop, and the per-document figures in main would be wrong.
BENCHMARK(BM_DocSave_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The statements (every Bind and every simple Query) one save sends over
// the data module's connections.
int countStatements(TDM& dm)
{
    // Built before the counting starts, so that only the save itself is counted.
    buildDocument(99);
    return benchsupport::countStatements(
        {mainConnectionOf(dm).handle(), clockConnectionOf(dm).handle(), behindConnectionOf(dm).handle()}, ourSave);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    // Declared before the scope that holds its address, so it is destroyed after it.
    docsavebench::NoBoxes boxes;
    platform::ui::DialogServiceScope scope(&boxes);
    // Declared before the data module and the session, so it outlives both; g_bare is closed
    // explicitly before main returns.
    testsupport::TestDatabase db("bench_doc_save");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);
    g_bare = db.connect();
    prepareBaseline();

    documents::entry::DocumentSession session(dm);
    g_session = &session;
    // The form's events are called by hand, in this order, as main never enters the Qt event loop.
    session.pressTypeButton(5);
    session.FormShow();
    session.Timer5Timer();

    // A few saves each first: statements prepared, catalogue and look-ups read.
    for (int d = 0; d < 5; ++d) {
        buildDocument(d);
        ourSave();
        baselineSave(d);
    }
    const int statements = countStatements(dm);
    // The baseline's count is worked out, not traced: two inserts per line, plus BEGIN, number,
    // journal, header, header snapshot and COMMIT. With 20 lines that is 46.
    std::printf("statements of one save (all connections): %d; baseline: %d\n", statements, 2 * kLines + 6);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Numbers are formatted without the process locale (the users' one writes a decimal comma).
    const auto ms = [](double seconds) { return QString::number(seconds * 1e3, 'f', 1).toStdString(); };
    std::printf("doc save (%d documents of %d lines per side): %s ms wall, %s ms client CPU; baseline %s ms wall, "
                "%s ms client CPU; per document %s ms against %s ms\n",
                kDocuments, kLines, ms(g_ours.wall).c_str(), ms(g_ours.cpu).c_str(), ms(g_baseline.wall).c_str(),
                ms(g_baseline.cpu).c_str(), ms(g_ours.wall / kDocuments).c_str(),
                ms(g_baseline.wall / kDocuments).c_str());
    // The baseline time stays zero if a command-line filter leaves the benchmark out; there is no
    // ratio to print then.
    if (g_baseline.wall > 0)
        std::printf("ratio doc save: %sx (goal <= 2x)\n",
                    QString::number(g_ours.wall / g_baseline.wall, 'f', 2).toStdString().c_str());
    if (g_failed) std::printf("FAILED saves or statements: %d\n", g_failed);
    benchmark::Shutdown();
    PQfinish(g_bare);
    // Failures in the warm-up count as well, so the exit code covers more than the timed saves.
    return g_failed ? 1 : 0;
}
