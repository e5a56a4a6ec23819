// The invoice save at scale: the same 20-line invoice saved by the document
// writer into the generated firm (1,000,000 lines, 180,000 documents) and
// into a small firm, the two interleaved turn by turn in one run (goal: at
// most 1.5x); then a save of one line of the item with 50,000 lines, today
// and dated back. The back-dated save replays the item's average cost over
// all its lines (atlagar_tetel); it is measured against that replay sent
// bare, turn by turn.
#include <cstdio>
#include <string>

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "doc_save_run.h"
#include "interleave.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

constexpr int kDocuments = 100; // per firm
constexpr int kBusyItem = 100000;

struct Firm {
    explicit Firm(const std::string& database)
        : owned(params(database))
        , dm(owned.dm())
    {
    }
    static platform::db::ConnectionParams params(const std::string& database)
    {
        platform::db::ConnectionParams p = testsupport::connectionParams(database);
        p.applicationName = QStringLiteral("lumaro-bench");
        return p;
    }
    void open()
    {
        session = std::make_unique<documents::entry::DocumentSession>(dm);
        session->pressTypeButton(5);
        session->FormShow();
        session->Timer5Timer();
    }
    testsupport::OwnedDm owned;
    TDM& dm;
    std::unique_ptr<documents::entry::DocumentSession> session;
    benchsupport::Times times;
};

Firm* g_small = nullptr;
Firm* g_large = nullptr;

void BM_SaveAtScale_Interleaved(benchmark::State& state)
{
    int document = 100;
    for (auto _ : state) {
        for (int d = 0; d < kDocuments; ++d, ++document) {
            docsavebench::buildDocument(*g_small->session, document);
            docsavebench::buildDocument(*g_large->session, document);
            auto small = [&] { benchsupport::timed(g_small->times, [] { docsavebench::save(*g_small->session); }); };
            auto large = [&] { benchsupport::timed(g_large->times, [] { docsavebench::save(*g_large->session); }); };
            if (d % 2) {
                small();
                large();
            } else {
                large();
                small();
            }
        }
    }
}
BENCHMARK(BM_SaveAtScale_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// One line of the busy item, dated `days` back.
benchsupport::Times backDatedSave(Firm& f, int days)
{
    auto& s = *f.session;
    s.ClearTempTable();
    const QDate date = s.SzerverIdo.Date.addDays(-days);
    docsavebench::head(s, "partner_kod", docsavebench::partnerOf(0));
    docsavebench::head(s, "mozgasnem_kod", 6);
    docsavebench::head(s, "forras_raktar_kod", 1);
    docsavebench::head(s, "fizetesmod_kod", 1);
    docsavebench::head(s, "Datum", date);
    docsavebench::head(s, "kelte", date);
    docsavebench::head(s, "telj_datum", date);
    docsavebench::head(s, "fiz_hatarido", date);
    s.model().FejMemoryTable.post();
    QString progress;
    s.model().MemoryTable.append();
    s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(kBusyItem);
    s.lines().GetTetelData(kBusyItem, progress);
    s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(platform::Decimal(1)));
    s.model().MemoryTable.post();
    s.lines().RefreshOsszeg();
    s.model().FejMemoryTable.post();
    benchsupport::Times t;
    benchsupport::timed(t, [&] { docsavebench::save(s); });
    return t;
}

// The replay statement alone, sent bare.
benchsupport::Times bareReplay(PGconn* bare)
{
    const std::string item = std::to_string(kBusyItem);
    const char* params[] = {item.c_str()};
    benchsupport::Times t;
    benchsupport::timed(t, [&] {
        PGresult* r = PQexecParams(bare, "SELECT atlagar_tetel($1::integer)", 1, nullptr, params, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::printf("bare replay failed: %s", PQresultErrorMessage(r));
            ++docsavebench::g_failed;
        }
        PQclear(r);
    });
    return t;
}

// Whether a save replayed the item: the replay rewrites the average of
// every stock row of the item, so a mark put on one before is gone.
void markStockRow(Firm& f)
{
    mainConnectionOf(f.dm).exec(QStringLiteral("UPDATE tetel_raktar SET atl_atlagar = -1 WHERE tetel_kod = %1 AND raktar_kod = 2")
                              .arg(kBusyItem));
}
bool markGone(Firm& f)
{
    return mainConnectionOf(f.dm)
               .exec(QStringLiteral("SELECT count(*) FROM tetel_raktar WHERE tetel_kod = %1 AND atl_atlagar = -1")
                         .arg(kBusyItem))
               .asString(0, 0)
        == QLatin1String("0");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    docsavebench::NoBoxes boxes;
    platform::ui::DialogServiceScope scope(&boxes);
    IniFunct::MainTable.UserId = QStringLiteral("admin");

    benchsupport::ScaleDatabase large("scale_save");
    testsupport::TestDatabase smallDb("bench_scale_save");
    Firm small(smallDb.name());
    docsavebench::loadSmallFirm(small.dm);
    Firm big(large.name());
    // The firm is generated once per cluster and kept; the stock functions
    // measured are this tree's, whichever tree generated it.
    mainConnectionOf(big.dm).execScript(
        QString::fromStdString(testsupport::readSourceFile("database/schema/06_functions.sql")));
    // The benchmark's items get plenty of stock in the first warehouse, as
    // in the small firm (their generated history may have run them short).
    mainConnectionOf(big.dm).execScript(QStringLiteral(R"SQL(
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT g, 1, 1000000, 0, 1000000 FROM generate_series(1000, 1399) g
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = tetel_raktar.keszlet + 1000000,
                                                    szabad = tetel_raktar.szabad + 1000000;
UPDATE tetel_raktar SET keszlet = keszlet + 1000000, szabad = szabad + 1000000
 WHERE tetel_kod = 100000 AND raktar_kod = 1;
)SQL"));
    g_small = &small;
    g_large = &big;
    small.open();
    big.open();
    std::printf("lines of the busy item: %s\n",
                mainConnectionOf(big.dm).exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE tetel_kod = 100000"))
                    .asString(0, 0)
                    .toUtf8()
                    .constData());

    // A few saves each first: statements prepared, catalogue and look-ups read.
    for (int d = 0; d < 5; ++d) {
        docsavebench::buildDocument(*small.session, d);
        docsavebench::save(*small.session);
        docsavebench::buildDocument(*big.session, d);
        docsavebench::save(*big.session);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto ms = [](double seconds) { return QString::number(seconds * 1e3, 'f', 1).toStdString(); };
    std::printf("save at scale (%d documents of %d lines per firm): generated firm %s ms, small firm %s ms; "
                "per document %s ms against %s ms\n",
                kDocuments, docsavebench::kLines, ms(big.times.wall).c_str(), ms(small.times.wall).c_str(),
                ms(big.times.wall / kDocuments).c_str(), ms(small.times.wall / kDocuments).c_str());
    if (small.times.wall > 0)
        std::printf("ratio save at scale: %sx (goal <= 1.5x)\n",
                    QString::number(big.times.wall / small.times.wall, 'f', 2).toStdString().c_str());
    markStockRow(big);
    const double today = backDatedSave(big, 0).wall;
    if (markGone(big)) {
        std::printf("the save dated today replayed the item\n");
        ++docsavebench::g_failed;
    }
    // A user who may date documents back: the session keeps the date typed
    // instead of moving it up to the newest document's, so the save knows
    // the movement is back-dated and replays the item.
    mainConnectionOf(big.dm).exec(QStringLiteral("UPDATE _setup SET bizonylat_visszadatumozas = 1 WHERE userid = 'admin'"));
    PGconn* bare = large.connect();
    // Written by the stock triggers as the lines came, the generated history
    // differs here and there from what a replay keeps; one replay first, so
    // that every timed one finds the same work.
    bareReplay(bare);
    benchsupport::Times back, replay;
    const auto add = [](benchsupport::Times& into, const benchsupport::Times& t) {
        into.wall += t.wall;
        into.cpu += t.cpu;
    };
    constexpr int kRounds = 3;
    for (int r = 0; r < kRounds; ++r) {
        const auto save = [&] {
            markStockRow(big);
            add(back, backDatedSave(big, 400 + r));
            if (!markGone(big)) {
                std::printf("the back-dated save did not replay the item\n");
                ++docsavebench::g_failed;
            }
        };
        const auto alone = [&] { add(replay, bareReplay(bare)); };
        if (r % 2) {
            alone();
            save();
        } else {
            save();
            alone();
        }
    }
    PQfinish(bare);
    std::printf("save of one line of the item with %s lines: today %s ms, dated 400 days back %s ms "
                "(replay sent bare %s ms)\n",
                mainConnectionOf(big.dm).exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE tetel_kod = %1").arg(kBusyItem))
                    .asString(0, 0)
                    .toUtf8()
                    .constData(),
                ms(today).c_str(), ms(back.wall / kRounds).c_str(), ms(replay.wall / kRounds).c_str());
    benchsupport::printRatio("back-dated save of the item with 50,000 lines against its replay sent bare", back, replay,
                             1.5);
    if (docsavebench::g_failed) std::printf("FAILED saves: %d\n", docsavebench::g_failed);
    benchmark::Shutdown();
    return docsavebench::g_failed ? 1 : 0;
}
