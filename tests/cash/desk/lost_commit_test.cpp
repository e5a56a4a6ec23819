// A cash posting whose answer to COMMIT is lost: a proxy between the data
// module and the server drops the session right after the server's answer,
// or right before the COMMIT reaches the server. The posting asks the server
// before it reports, and never books the voucher twice.

#include <gtest/gtest.h>

#include "cash_fixture.h"
#include "platform/db/transaction.h"
#include "support/db_params.h"
#include "support/pg_proxy.h"

using testsupport::PgProxy;

namespace {

// Sends the connection the form uses through a proxy for the length of a test, and keeps the
// direct parameters for the way back.
class LostCashCommit : public cashtest::CashTest {
protected:
    void SetUp() override
    {
        CashTest::SetUp();
        if (HasFatalFailure()) return;
        // Has to be read before route replaces the connection's parameters.
        m_direct = conn().params();
        route(m_proxy.params(m_direct.database.toStdString()));
    }
    void TearDown() override
    {
        // A test may stop while the proxy is still turning connections away. The direct route is
        // restored first, so the base clean-up does not depend on a session the proxy may have
        // cut.
        m_proxy.refuseNew(false);
        route(m_direct);
        CashTest::TearDown();
    }
    // Closes the old session before changing the parameters, so the connection opened afterwards
    // is a new one that uses them.
    void route(const platform::db::ConnectionParams& p)
    {
        conn().closeSession();
        conn().setParams(p);
        conn().connect();
    }
    int vouchers() { return count("SELECT count(DISTINCT penztar_bizonylat) FROM penzeszkoz_iktato"); }
    int rowCount() { return count("SELECT count(*) FROM penzeszkoz_iktato"); }

    PgProxy m_proxy;
    platform::db::ConnectionParams m_direct;
};

TEST_F(LostCashCommit, AStoredVoucherWhoseAnswerWasLostIsBookedAndPrintedOnce)
{
    auto e = entry(0, 1, true);
    // 1235 is already a multiple of 5, so no rounding row is added and one row means one booking.
    ASSERT_TRUE(line(*e, "1235", {}, 10));
    m_proxy.arm(PgProxy::Drop::AfterCommitAnswer);
    EXPECT_TRUE(e->BizonylatRogzites());
    EXPECT_TRUE(m_proxy.fired());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(prints, QStringList{QStringLiteral("1 ") + e->lastVoucher()});
    EXPECT_TRUE(e->FejMemoryTable.empty());
}

TEST_F(LostCashCommit, AnUncertainVoucherIsSettledByTheServerBeforeItIsBookedAgain)
{
    struct Case {
        PgProxy::Drop drop;
        bool stored;
    };
    for (const Case c : {Case{PgProxy::Drop::AfterCommitAnswer, true}, Case{PgProxy::Drop::BeforeCommit, false}}) {
        SCOPED_TRACE(c.stored);
        prints.clear();
        const int before = rowCount();
        auto e = entry(0, 1, true);
        ASSERT_TRUE(line(*e, "1235", {}, 10));
        // With new connections refused, the posting cannot ask the server after the drop, so it
        // can report neither success nor failure.
        m_proxy.refuseNew(true);
        m_proxy.arm(c.drop);
        EXPECT_EQ(refusal([&] { e->BizonylatRogzites(); }), platform::db::CommitUncertain::text());
        EXPECT_TRUE(m_proxy.fired());
        // The lines stay on screen; still no server: refused again.
        EXPECT_EQ(e->FejMemoryTable.size(), 1u);
        EXPECT_EQ(refusal([&] { e->BizonylatRogzites(); }), platform::db::CommitUncertain::text());
        EXPECT_TRUE(prints.isEmpty());

        m_proxy.refuseNew(false);
        // If the COMMIT had arrived, the retry finds the voucher stored and adds nothing; if not,
        // it books it now. Either way there is one row more than before, and one print.
        EXPECT_TRUE(e->BizonylatRogzites());
        EXPECT_EQ(rowCount(), before + 1);
        EXPECT_EQ(prints.size(), 1);
        EXPECT_EQ(prints, QStringList{QStringLiteral("1 ") + e->lastVoucher()});
        EXPECT_TRUE(e->FejMemoryTable.empty());
    }
    EXPECT_EQ(vouchers(), 2);
}

TEST_F(LostCashCommit, AVoucherWhoseCommitNeverArrivedBooksNothing)
{
    auto e = entry(0, 1, true);
    ASSERT_TRUE(line(*e, "1235", {}, 10));
    m_proxy.arm(PgProxy::Drop::BeforeCommit);
    // Here the server can be reached again, so the posting learns that nothing was stored. It
    // reports an ordinary failure and keeps the line for another try.
    EXPECT_TRUE(refusal([&] { e->BizonylatRogzites(); }).contains("Hiba a rögzítéskor e:"));
    EXPECT_TRUE(m_proxy.fired());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(prints.isEmpty());
    EXPECT_EQ(e->FejMemoryTable.size(), 1u);
}

} // namespace
