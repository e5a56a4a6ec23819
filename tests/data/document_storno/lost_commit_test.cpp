// A storno whose answer to COMMIT is lost (a proxy between the data module
// and the server drops the session right after the server's answer): the
// operation asks the server, keeps the storno's key, prints its vouchers
// once, and a second try makes no second storno.

#include "platform/db/transaction.h"
#include "storno_cases.h"
#include "support/pg_proxy.h"
#include "support/db_params.h"
#include "data/storno_service.h"
#include "data/dm_connection.h"

using testsupport::PgProxy;

namespace {

// Each test runs the service over a connection led through the proxy, while the inherited fixture
// still owns the database and the data module. The connection object stays the same and only its
// parameters change, so the transaction watch set up by the base class keeps looking at the right
// one.
class LostStornoCommit : public Storno {
protected:
    void SetUp() override
    {
        Storno::SetUp();
        // The base set-up must come first, because it creates the database whose name is needed
        // here and stocks it over the direct connection.
        route(m_proxy.params(t->database().name()));
        m_boxes.setFailureHandler([](const QString&) {});
    }
    void TearDown() override
    {
        // A failed ASSERT can leave the proxy still refusing sessions, so that is lifted before
        // going back to a direct connection. The base tear-down comes last, since the route still
        // needs the data module.
        m_proxy.refuseNew(false);
        route(testsupport::connectionParams(t->database().name()));
        Storno::TearDown();
    }
    void route(const platform::db::ConnectionParams& p)
    {
        // The old session is closed before the parameters change, so nothing goes on using the
        // former route.
        mainConnectionOf(*d).closeSession();
        mainConnectionOf(*d).setParams(p);
        mainConnectionOf(*d).connect();
    }
    int stornos(int inv) { return num("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = $1::integer", {inv}); }

    PgProxy m_proxy;
    testsupport::GuardedDialogService m_boxes;
    // Declared after m_boxes, whose address it holds, and therefore destroyed before it.
    platform::ui::DialogServiceScope m_boxScope{&m_boxes};
};

TEST_F(LostStornoCommit, TheStoredStornoKeepsItsKeyAndIsNotMadeTwice)
{
    const int inv = szamla();
    // Armed only after the invoice is stored, so that the drop falls on the storno's commit and
    // not on the writes of szamla().
    m_proxy.arm(PgProxy::Drop::AfterCommitAnswer);
    const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
    EXPECT_TRUE(m_proxy.fired());
    ASSERT_GT(uj, 0);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), uj);
    EXPECT_EQ(stornos(inv), 1);
    // One voucher for each of the invoice's two cash instalments.
    EXPECT_EQ(m_vouchers.list().size(), 2u);
    EXPECT_TRUE(m_boxes.shown().empty());
    // The invoice took 3 from 100 and a single storno gives 3 back; a second one would show 103.
    EXPECT_EQ(keszlet(kCsavar), "100");
}

TEST_F(LostStornoCommit, AnUncertainStornoIsSettledByTheServerBeforeItRunsAgain)
{
    struct Case {
        PgProxy::Drop drop;
        bool stored;
    };
    // In the first case the server already holds the storno and the last try has to find it; in
    // the second it holds nothing and the last try has to write it. The caller must see the same
    // result in both.
    for (const Case c : {Case{PgProxy::Drop::AfterCommitAnswer, true}, Case{PgProxy::Drop::BeforeCommit, false}}) {
        SCOPED_TRACE(c.stored);
        const int inv = szamla();
        // Boxes and vouchers pile up over both rounds, so they are counted from here: the second
        // round starts with two of each.
        const std::size_t boxes = m_boxes.shown().size();
        const std::size_t vouchers = m_vouchers.list().size();
        // With new sessions refused, the operation cannot ask the server what became of its
        // commit, and the outcome stays uncertain.
        m_proxy.refuseNew(true);
        m_proxy.arm(c.drop);
        EXPECT_EQ(stornoOf(*d).BizonylatSztorno(inv, false, true), 0);
        EXPECT_TRUE(m_proxy.fired());
        ASSERT_EQ(m_boxes.shown().size(), boxes + 1);
        EXPECT_EQ(m_boxes.shown().back().text, platform::db::CommitUncertain::text());
        EXPECT_EQ(m_vouchers.list().size(), vouchers);
        // No server yet: refused again.
        EXPECT_EQ(stornoOf(*d).BizonylatSztorno(inv, false, true), 0);
        EXPECT_EQ(m_boxes.shown().size(), boxes + 2);

        m_proxy.refuseNew(false);
        const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
        ASSERT_GT(uj, 0);
        EXPECT_EQ(m_boxes.shown().size(), boxes + 2);
        EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), uj);
        EXPECT_EQ(stornos(inv), 1);
        // The storno's vouchers are printed once, whichever try made it.
        EXPECT_EQ(m_vouchers.list().size(), vouchers + 2);
    }
}

TEST_F(LostStornoCommit, AStornoWhoseCommitNeverArrivedWritesNothing)
{
    const int inv = szamla();
    const QString elotte = pillanatkep();
    m_proxy.arm(PgProxy::Drop::BeforeCommit);
    // New sessions are still accepted here, so the lost commit ends as a plain refusal and not as
    // an uncertain one.
    EXPECT_EQ(stornoOf(*d).BizonylatSztorno(inv, false, true), 0);
    EXPECT_TRUE(m_proxy.fired());
    EXPECT_EQ(pillanatkep(), elotte);
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_TRUE(m_boxes.shown().back().text.startsWith(QStringLiteral("Rögzítési hiba!")))
        << m_boxes.shown().back().text.toStdString();
    EXPECT_TRUE(m_vouchers.list().empty());
}

} // namespace
