// Two workstations invoice the same open delivery-note line at the same
// moment. The second save must wait for the first and then be refused:
// the line is never invoiced twice and the refused save takes no number.
// Its own test program: the second workstation's data module becomes the
// process's instance while it lives.

#include <atomic>
#include <thread>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include "../document_fill/collection_fixture.h"
#include "platform/db/connection.h"
#include "support/db_params.h"
#include "support/test_dm.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

using Match = platform::ui::ScriptedDialogService::Match;
using platform::ui::DialogButton;

class CollectionRaceTest : public CollectionTest {
protected:
    // An invoice session on `on` holding the note's open part, ready to save.
    std::unique_ptr<DocumentSession> collected(TDM* on)
    {
        auto s = session(5, false, on);
        head(*s, "telj_datum", QDate::currentDate());
        head(*s, "fiz_hatarido", QDate::currentDate());
        s->model().FejMemoryTable.post();
        auto g = collector(on);
        g->Kivalaszt();
        s->szallitokBetoltese(*g);
        if (s->model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s->model().FejMemoryTable.post();
        return s;
    }
};

TEST_F(CollectionRaceTest, SimultaneousSavesInvoiceTheOpenPartOnce)
{
    // 10 delivered, 4 invoiced: 6 open, in two units of 3 open each.
    const int sor = note(4, QStringLiteral("SZ-1"), Aru, "10", "4");
    for (const char* egyed : {"VERSENY-1", "VERSENY-2"}) {
        const QString kod = one(QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) RETURNING kod"),
                                {QString::fromLatin1(egyed)});
        // The units were in stock before the note issued them.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod,"
                                                        " mennyiseg, szabad) VALUES ($1::integer, 1, $2::integer, 10, 10)"),
                       {int(Aru), kod.toInt()});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg,"
                                                        " mennyiseg_szamlazva) VALUES ($1::integer, $2::integer, 5, 2)"),
                       {sor, kod.toInt()});
    }
    const QString szamlakElotte = one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5"));
    const QString szamokElotte = one(QStringLiteral("SELECT COALESCE(sum(szam), 0) FROM szszb_max"));

    const auto params = testsupport::connectionParams(s_db->database().name());
    testsupport::OwnedDm masodikDm(params);
    TDM& masodik = masodikDm.dm();
    platform::db::Connection figyelo(QStringLiteral("Figyelo"), params);
    figyelo.connect();
    const qlonglong masodikPid = mainConnectionOf(masodik).exec(QStringLiteral("SELECT pg_backend_pid()")).asInteger(0, 0);

    auto elso = collected(&dm());
    auto ketto = collected(&masodik);
    ASSERT_EQ(lineDec(*elso, "mennyiseg"), D("6"));
    ASSERT_EQ(lineDec(*ketto, "mennyiseg"), D("6"));
    // Each holds the two units with their open part, nothing else.
    for (DocumentSession* s : {elso.get(), ketto.get()}) {
        ASSERT_EQ(s->model().EgyediMemoryTable.recordCount(), 2);
        for (s->model().EgyediMemoryTable.first(); !s->model().EgyediMemoryTable.eof(); s->model().EgyediMemoryTable.next())
            EXPECT_EQ(s->model().EgyediMemoryTable.fieldByName(QStringLiteral("Mennyiseg")).asDecimal(), D("3"));
    }

    m_boxes.expect(QStringLiteral("Forrás bizonylaton még nem bizonylatolt készlet túllépése."), DialogButton::Ok,
                   Match::Contains);

    // The first save stops once it has booked the line; the second starts
    // then, on its own thread, and must come to wait on a lock the first holds.
    TBizonylat masodikBizonylat;
    std::thread szal;
    bool konyvelt = false, varakozott = false;
    elso->writer().saveTrace.step = [&](const QString& lepes) {
        if (lepes == QStringLiteral("Szállítós kapcsolatok rendezése")) {
            konyvelt = true;
            return;
        }
        if (!konyvelt || szal.joinable()) return;
        szal = std::thread([&] { ketto->writer().AdatokRogzitese(0, true, masodikBizonylat); });
        QElapsedTimer ora;
        ora.start();
        while (ora.elapsed() < 20000) {
            const auto r = figyelo.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::integer "
                                                       "AND wait_event_type = 'Lock'"),
                                        {masodikPid});
            if (r.asInteger(0, 0) > 0) {
                varakozott = true;
                break;
            }
            QThread::msleep(20);
        }
    };
    // The second one finishes before the first goes on past its commit, so
    // that only one of them talks to the boxes at a time.
    elso->writer().saveTrace.committed = [&] {
        if (szal.joinable()) szal.join();
    };
    TBizonylat elsoBizonylat;
    elso->writer().AdatokRogzitese(0, true, elsoBizonylat);
    if (szal.joinable()) szal.join();

    EXPECT_TRUE(varakozott) << "the second save never waited for the first";
    EXPECT_NE(elsoBizonylat.kod, 0);
    EXPECT_EQ(masodikBizonylat.kod, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5")).toInt(),
              szamlakElotte.toInt() + 1);
    EXPECT_EQ(D(one(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::integer"), {sor})
                    .toLatin1()
                    .constData()),
              D("10"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE szallitos_tetel_kod = $1::integer"), {sor}),
              QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(mennyiseg_szamlazva::text, ',' ORDER BY kod)"
                                 " FROM raktar_mozgas_egyedi WHERE rm_kod = $1::integer"),
                  {sor}),
              QStringLiteral("5.0000,5.0000"));
    // Only the saved invoice took a number.
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(sum(szam), 0) FROM szszb_max")).toLongLong(),
              szamokElotte.toLongLong() + 1);
}

} // namespace
} // namespace pricetest
