// Automatic document builds through the document builder with the line
// after-post handler attached: the time per line of a 1,000-line build
// against the time per line of a 10-line build, the two interleaved round by
// round in one run (goal: at most 1.5x, i.e. a line costs about the same
// however long the document already is). Also prints the statements a
// 10-line build and its save send.
#include <cstdio>

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "data/bizonylat.h"
#include "support/test_dm.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "interleave.h"
#include "invoice_fixture.h"
#include "no_boxes.h"
#include "statement_trace.h"
#include "platform/db/mem_table.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

constexpr int kShort = 10;
constexpr int kLong = 1000;
constexpr int kShortBuildsPerRound = 10;
constexpr int kFirstItem = 1000;

TDM* g_dm = nullptr;
benchsupport::Times g_long, g_short;
int g_failed = 0;


// One automatic invoice of `lines` lines, each line posted with the
// after-post handler on.
std::unique_ptr<docbuild::DocumentBuilder> build(int lines)
{
    auto b = docbuild::create();
    b->openAutomatic(5);
    auto& head = b->FejMemoryTable();
    head.edit();
    head.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    head.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
    head.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
    head.post();
    for (int i = 0; i < lines; ++i) b->addLine(kFirstItem + i % 1000, platform::Decimal(1));
    b->RefreshOsszeg();
    if (b->MemoryTable().recordCount() != lines) {
        std::printf("build lost lines: %d of %d\n", b->MemoryTable().recordCount(), lines);
        ++g_failed;
    }
    return b;
}

// The statements (every Bind and every simple Query, over all of the data
// module's connections) of one short build and of its save.
void printStatements(TDM& dm)
{
    const std::vector<PGconn*> connections{mainConnectionOf(dm).handle(), clockConnectionOf(dm).handle(),
                                           behindConnectionOf(dm).handle()};
    std::unique_ptr<docbuild::DocumentBuilder> b;
    const int built = benchsupport::countStatements(connections, [&] { b = build(kShort); });
    // Paid by transfer to the firm's bank account, as the print benchmark's invoice is.
    mainConnectionOf(dm).execScript(QStringLiteral(
        "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, bank_szamlaszam_iban, bank_swift) "
        "VALUES (20, 'Bankszámla', 2, 'HUF', 'HU42 1170 0000 2000 0000 0000 0000', 'OTPVHUHB')"));
    auto& head = b->FejMemoryTable();
    head.edit();
    head.fieldByName(QStringLiteral("fizetesmod_kod")).setAsInteger(2);
    head.fieldByName(QStringLiteral("penzeszkoz_kod")).setAsInteger(20);
    head.post();
    TBizonylat saved;
    const int save = benchsupport::countStatements(connections, [&] { saved = b->Rogzites(); });
    if (saved.kod == 0) {
        std::printf("FAILED: the %d-line invoice was not saved: %s\n", kShort, b->refusalText().toUtf8().constData());
        ++g_failed;
    }
    std::printf("statements of a %d-line automatic build: %d (%s per line); of its save: %d\n", kShort, built,
                benchsupport::fixed(double(built) / kShort, 2).c_str(), save);
}

void BM_Builder_Interleaved(benchmark::State& state)
{
    for (auto _ : state) {
        benchsupport::timed(g_short, [] {
            for (int i = 0; i < kShortBuildsPerRound; ++i) build(kShort);
        });
        benchsupport::timed(g_long, [] { build(kLong); });
    }
}
BENCHMARK(BM_Builder_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::TestDatabase db("bench_document_builder");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    g_dm = &dm;
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    benchsupport::loadInvoiceFixture(dm);
    documents::entry::installDocumentBuilder(dm);
    build(kShort); // warm the look-ups
    printStatements(dm);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Per line: the long build's time over its lines against the short builds' over theirs.
    benchsupport::Times longPerLine{g_long.wall / kLong, g_long.cpu / kLong};
    benchsupport::Times shortPerLine{g_short.wall / (kShort * kShortBuildsPerRound),
                                     g_short.cpu / (kShort * kShortBuildsPerRound)};
    benchsupport::printRatio("per-line time of a 1000-line automatic build against a 10-line one", longPerLine,
                             shortPerLine, 1.5);
    benchmark::Shutdown();
    if (g_failed) std::printf("FAILED builds, saves or boxes: %d\n", g_failed);
    return g_failed ? 1 : 0;
}
