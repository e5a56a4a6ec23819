// The numbers claimed last: the series' counter rows are held only from the
// moment every line of the document is written to its commit, so a second
// workstation's save writes its own lines meanwhile; a failure before the
// claim takes no number, one after it gives it back with everything else.

#include <stdexcept>

#include "platform/db/connection.h"
#include "save_fixture.h"
#include "support/db_params.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"

namespace savetest {
namespace {

class ClaimTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        m_harmadik = std::make_unique<platform::db::Connection>(
            QStringLiteral("Harmadik"), testsupport::connectionParams(s_db->database().name()));
        m_harmadik->connect();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 100, szabad = 100 WHERE tetel_kod = 100 AND raktar_kod = 1"));
        // A first invoice: the counter rows of both series exist from here.
        auto s = session(5);
        addLine(*s, Aru, "1");
        m_elso = save(*s);
        ASSERT_NE(m_elso.kod, 0);
    }

    // Whether another session finds a counter row locked.
    bool szamlaloZarolva()
    {
        m_harmadik->exec(QStringLiteral("BEGIN"));
        bool zarolva = false;
        try {
            m_harmadik->exec(QStringLiteral("SELECT 1 FROM szszb_max FOR UPDATE NOWAIT"));
        } catch (const platform::db::DbError& e) {
            zarolva = e.sqlState() == QLatin1String("55P03");
            if (!zarolva) throw;
        }
        m_harmadik->exec(QStringLiteral("ROLLBACK"));
        return zarolva;
    }

    std::unique_ptr<platform::db::Connection> m_harmadik;
    TBizonylat m_elso;
};

TEST_F(ClaimTest, TheCounterRowsAreHeldOnlyOnceEveryLineIsWritten)
{
    auto s = session(5);
    addLine(*s, Aru, "1");
    addLine(*s, Aru, "2");
    addLine(*s, Szolgaltatas, "1");
    // Per step as it begins: the counters locked, the lines written so far.
    QStringList zarolt;
    int sorokAzIgenylesnel = -1;
    s->writer().saveTrace.step = [&](const QString& lepes) {
        if (szamlaloZarolva()) zarolt << lepes;
        if (lepes == QStringLiteral("Bizonylat fej másolása II"))
            sorokAzIgenylesnel = int(mainConnectionOf(dm())
                                         .exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = "
                                                              "(SELECT max(kod) FROM raktar_mozgas_fej)"))
                                         .asInteger(0, 0));
    };
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(sorokAzIgenylesnel, 3);
    // Held from the claim of the main number on: by then only the numbers
    // are written and the commit follows.
    EXPECT_EQ(zarolt, (QStringList{QStringLiteral("Bizonylat fej másolása II - főbizonylatszám kiosztás"),
                                   QStringLiteral("Bizonylat fej másolása II - számok beírása"), QStringLiteral("Commit")}));
    const int ev = auditOf(dm()).GetDate().year();
    EXPECT_EQ(b.bizonylatszam, QStringLiteral("%1/0000002").arg(ev));
    // The header and every line carry the stock-movement number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT rm.raktar_mozgas_bizonylat) || '/' || count(*) FROM raktar_mozgas rm"
                                    " JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
                                    " AND f.raktar_mozgas_bizonylat = rm.raktar_mozgas_bizonylat WHERE f.kod = $1::integer"),
                     {b.kod}),
              QStringLiteral("1/3"));
}

TEST_F(ClaimTest, AFailureBeforeTheClaimTakesNoNumberAndOneAfterItLeavesNoGap)
{
    // Steps at which the save fails: after the lines, before the claim;
    // after the claim, before and at the commit.
    const char* const cases[] = {
        "Bizonylat fej másolása II",
        "Bizonylat fej másolása II - főbizonylatszám kiosztás",
        "Bizonylat fej másolása II - számok beírása",
        "Commit",
    };
    m_boxes.setFailureHandler([](const QString&) {});
    const int ev = auditOf(dm()).GetDate().year();
    int kovetkezo = 2;
    for (const char* lepes : cases) {
        SCOPED_TRACE(lepes);
        const QString szamlalok = counters();
        auto s = session(5);
        addLine(*s, Aru, "1");
        addLine(*s, Szolgaltatas, "1");
        bool elbukott = false;
        s->writer().saveTrace.step = [&](const QString& most) {
            if (most == QString::fromUtf8(lepes)) {
                elbukott = true;
                throw std::runtime_error("a step failed");
            }
        };
        const TBizonylat b = save(*s);
        ASSERT_TRUE(elbukott);
        EXPECT_EQ(b.kod, 0);
        EXPECT_EQ(counters(), szamlalok);
        EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
        // The next save takes the number the failed one would have had.
        s->writer().saveTrace.step = nullptr;
        const TBizonylat ujra = save(*s);
        ASSERT_NE(ujra.kod, 0);
        EXPECT_EQ(ujra.bizonylatszam, QStringLiteral("%1/%2").arg(ev).arg(kovetkezo++, 7, 10, QLatin1Char('0')));
    }
    // Gap-free in both series: one journal row per number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) || '/' || max(szam) FROM szszb WHERE bizonylat_fajta = 5")),
              QStringLiteral("%1/%1").arg(kovetkezo - 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) || '/' || max(szam) FROM szszb WHERE bizonylat_fajta = 1")),
              QStringLiteral("%1/%1").arg(kovetkezo - 1));
}

TEST_F(ClaimTest, TheIssueDateIsRaisedUnderTheCounterLockToADocumentSavedMeanwhile)
{
    // Dates of this year, whatever day it is.
    const int ev = auditOf(dm()).GetDate().year();
    const QDate korabbi(ev, 6, 1), kesobbi(ev, 6, 3);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kelte = $2::date WHERE kod = $1::integer"),
                   {m_elso.kod, korabbi});
    auto s = session(5);
    head(*s, "kelte", korabbi);
    s->model().FejMemoryTable.post();
    addLine(*s, Aru, "1");
    // Another workstation's invoice, dated later, committed while this
    // save writes its lines.
    s->writer().saveTrace.step = [&](const QString& lepes) {
        if (lepes == QStringLiteral("Bizonylat tétel szöveg"))
            m_harmadik->exec(QStringLiteral("UPDATE raktar_mozgas_fej SET kelte = $2::date WHERE kod = $1::integer"),
                             {m_elso.kod, kesobbi});
    };
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT kelte FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
              kesobbi.toString(Qt::ISODate));
}

} // namespace
} // namespace savetest
