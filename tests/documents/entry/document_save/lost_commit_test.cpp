// A save whose answer to COMMIT is lost: a proxy between the data module and
// the server drops the session right after the server has answered the
// COMMIT (the invoice is stored, the writer never hears it), or right before
// the COMMIT reaches the server (nothing is stored). The writer asks the
// server before it reports anything, and never issues the invoice twice.

#include "data/dm_connection.h"
#include "platform/db/transaction.h"
#include "save_fixture.h"
#include "support/pg_proxy.h"

namespace savetest {
namespace {

using testsupport::PgProxy;

class LostCommitTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        platform::db::Connection& c = mainConnectionOf(dm());
        m_direct = c.params();
        c.closeSession();
        c.setParams(m_proxy.params(s_db->database().name()));
        c.connect();
        // What the user is told is checked below, not scripted.
        m_boxes.setFailureHandler([](const QString&) {});
    }
    void TearDown() override
    {
        m_proxy.refuseNew(false);
        platform::db::Connection& c = mainConnectionOf(dm());
        c.closeSession();
        c.setParams(m_direct);
        c.connect();
        SaveTest::TearDown();
    }

    static int invoices() { return count("raktar_mozgas_fej"); }
    QStringList boxes(std::size_t from) const
    {
        QStringList out;
        for (std::size_t i = from; i < m_boxes.shown().size(); ++i) out << m_boxes.shown()[i].text;
        return out;
    }

    PgProxy m_proxy;
    platform::db::ConnectionParams m_direct;
};

TEST_F(LostCommitTest, AStoredInvoiceWhoseAnswerWasLostKeepsItsKey)
{
    auto s = session(5);
    addLine(*s, Aru, "1");
    const std::size_t before = m_boxes.shown().size();
    m_proxy.arm(PgProxy::Drop::AfterCommitAnswer);
    const TBizonylat b = save(*s);
    EXPECT_TRUE(m_proxy.fired());
    ASSERT_NE(b.kod, 0);
    EXPECT_FALSE(b.bizonylatszam.isEmpty());
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
              b.bizonylatszam);
    EXPECT_TRUE(boxes(before).isEmpty()) << boxes(before).join(u'|').toStdString();
    EXPECT_FALSE(s->writer().saveOutcomePending());
    EXPECT_EQ(stock(Aru, 1), D("9"));
}

TEST_F(LostCommitTest, AnUncertainSaveIsAskedAboutBeforeItIsSavedAgain)
{
    // The server's answer: stored (the second save gives its key, no second
    // invoice) or not stored (the second save writes it once).
    struct Case {
        PgProxy::Drop drop;
        bool stored;
    };
    for (const Case c : {Case{PgProxy::Drop::AfterCommitAnswer, true}, Case{PgProxy::Drop::BeforeCommit, false}}) {
        SCOPED_TRACE(c.stored);
        const int elotte = invoices();
        const QString szamlalok = counters();
        auto s = session(5);
        addLine(*s, Aru, "1");
        const std::size_t before = m_boxes.shown().size();
        m_proxy.refuseNew(true);
        m_proxy.arm(c.drop);
        EXPECT_EQ(save(*s).kod, 0);
        EXPECT_TRUE(m_proxy.fired());
        EXPECT_EQ(boxes(before), QStringList{platform::db::CommitUncertain::text()});
        EXPECT_TRUE(s->writer().saveOutcomePending());
        // The document stays on screen.
        EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);

        // Still no server: refused again, nothing written.
        EXPECT_EQ(save(*s).kod, 0);
        EXPECT_EQ(boxes(before).size(), 2);
        EXPECT_EQ(boxes(before).back(), platform::db::CommitUncertain::text());
        EXPECT_TRUE(s->writer().saveOutcomePending());

        m_proxy.refuseNew(false);
        const TBizonylat b = save(*s);
        ASSERT_NE(b.kod, 0);
        EXPECT_FALSE(s->writer().saveOutcomePending());
        EXPECT_EQ(boxes(before).size(), 2);
        EXPECT_EQ(invoices(), elotte + 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
                  b.bizonylatszam);
        if (!c.stored) EXPECT_NE(counters(), szamlalok);
    }
    EXPECT_EQ(stock(Aru, 1), D("8"));
}

TEST_F(LostCommitTest, ACommitThatNeverReachedTheServerIsNotSaved)
{
    const QString szamlalok = counters();
    auto s = session(5);
    addLine(*s, Aru, "1");
    const std::size_t before = m_boxes.shown().size();
    m_proxy.arm(PgProxy::Drop::BeforeCommit);
    EXPECT_EQ(save(*s).kod, 0);
    EXPECT_TRUE(m_proxy.fired());
    EXPECT_EQ(invoices(), 0);
    EXPECT_EQ(counters(), szamlalok);
    EXPECT_EQ(stock(Aru, 1), D("10"));
    // Told as a save that failed at its commit, not as an uncertain one.
    ASSERT_EQ(boxes(before).size(), 1);
    EXPECT_TRUE(boxes(before).front().contains(QStringLiteral("Commit"))) << boxes(before).front().toStdString();
    EXPECT_FALSE(s->writer().saveOutcomePending());
    // The next save writes it once.
    EXPECT_NE(save(*s).kod, 0);
    EXPECT_EQ(invoices(), 1);
}

TEST_F(LostCommitTest, AnotherDocumentLoadedMeanwhileIsSavedAsItselfOnceTheFirstIsKnown)
{
    // The outcome of the first invoice's save is uncertain; the user loads
    // another document into the window and saves it. Stored or not, the
    // first is told, and the one on screen is saved as itself, once.
    struct Case {
        PgProxy::Drop drop;
        bool stored;
        const char* told;
    };
    const Case cases[] = {{PgProxy::Drop::AfterCommitAnswer, true, "megtörtént"},
                          {PgProxy::Drop::BeforeCommit, false, "nem történt meg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const int elotte = invoices();
        auto s = session(5);
        addLine(*s, Aru, "1");
        const std::size_t before = m_boxes.shown().size();
        m_proxy.refuseNew(true);
        m_proxy.arm(c.drop);
        EXPECT_EQ(save(*s).kod, 0);
        ASSERT_TRUE(s->writer().saveOutcomePending());

        // The server answers again; meanwhile the user has loaded another
        // document into the same window: its header and one line of two
        // pieces of another item.
        m_proxy.refuseNew(false);
        platform::db::Connection& kapcsolat = mainConnectionOf(dm());
        if (!kapcsolat.ping()) {
            kapcsolat.closeSession();
            kapcsolat.connect();
        }
        s->ClearTempTable();
        head(*s, "partner_kod", kVevo);
        head(*s, "mozgasnem_kod", 6);
        head(*s, "forras_raktar_kod", 1);
        head(*s, "fizetesmod_kod", 1);
        head(*s, "telj_datum", s->SzerverIdo.Date);
        head(*s, "fiz_hatarido", s->SzerverIdo.Date);
        head(*s, "megjegyzes", QStringLiteral("a második"));
        s->model().FejMemoryTable.post();
        addLine(*s, Szolgaltatas, "2");

        EXPECT_TRUE(s->writer().saveOutcomePending());
        const TBizonylat b = save(*s);
        ASSERT_NE(b.kod, 0);
        EXPECT_FALSE(s->writer().saveOutcomePending());
        EXPECT_EQ(invoices(), elotte + (c.stored ? 2 : 1));
        // The key returned is the second document's.
        EXPECT_EQ(scalar(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
                  QStringLiteral("a második"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(tetel_kod || ':' || mennyiseg::numeric(9, 0), ',')"
                                        " FROM raktar_mozgas WHERE fej_kod = $1::integer"),
                         {b.kod}),
                  QStringLiteral("%1:2").arg(int(Szolgaltatas)));
        // The uncertain save's box, then what became of it.
        ASSERT_EQ(boxes(before).size(), 2);
        EXPECT_TRUE(boxes(before).back().contains(QString::fromUtf8(c.told))) << boxes(before).back().toStdString();
    }
    // The first invoice stored once, the other never; no second copy.
    EXPECT_EQ(stock(Aru, 1), D("9"));
}

} // namespace
} // namespace savetest
