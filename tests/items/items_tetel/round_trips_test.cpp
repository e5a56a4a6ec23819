// The item window's list as it is shown, through a proxy between the data
// module and the server that counts round trips: a workstation far from its
// server waits one network delay for each. The count is exact: a change that
// adds a round trip to the show shows here. The settings and reference
// counts the show reads together are checked to arrive where they did when
// each was read on its own.

#include <memory>

#include "support/proxied_dm.h"
#include "tetel_fixture.h"

namespace {

// The settings and reference counts in one exchange, the category look-up,
// the list and its row count.
constexpr int kShow = 4;

class TetelRoundTripsTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        for (int i = 0; i < 5; ++i) item(QStringLiteral("Tétel %1").arg(i));
        m_proxied = std::make_unique<testsupport::ProxiedDm>(dm());
    }
    void TearDown() override
    {
        m_proxied.reset();
        TetelFixture::TearDown();
    }

    template <class Work>
    int roundTrips(Work&& work)
    {
        return m_proxied->roundTrips(work);
    }

    std::unique_ptr<testsupport::ProxiedDm> m_proxied;
};

TEST_F(TetelRoundTripsTest, TheListIsShownInFourRoundTrips)
{
    items::TetelTorzs t(dm());
    t.setInteractive(false);
    EXPECT_EQ(roundTrips([&] { t.FormShow(); }), kShow);
    EXPECT_EQ(codes(t).size(), 5);
    // Shown again, the window reads its settings and the list anew, no more.
    t.FormClose();
    EXPECT_EQ(roundTrips([&] { t.FormShow(); }), kShow);
    // A new window the same.
    items::TetelTorzs masik(dm());
    masik.setInteractive(false);
    EXPECT_EQ(roundTrips([&] { masik.FormShow(); }), kShow);
}

TEST_F(TetelRoundTripsTest, TheShowTakesWhatItReadsTogether)
{
    exec("UPDATE _setup SET datareclimit = 2, kiskermod = 1 WHERE userid = 'teszt'");
    exec("UPDATE egysegarak SET csak_olvashato = 1 WHERE kod = 2");
    exec("INSERT INTO _grids (userid, formname, columnname, visible) VALUES ('teszt', 'TetelForm', "
         "'DBGridMAIN0egysegar1_brutto', 1)");
    items::TetelTorzs t(dm());
    t.setInteractive(false);
    t.FormShow();
    EXPECT_EQ(codes(t).size(), 2);      // the user's row limit
    EXPECT_EQ(t.pageCount(), 3);        // of 5 items
    EXPECT_TRUE(t.bruttoBevitel);       // the user's setting
    EXPECT_TRUE(t.VanCsakOlvashatoAr);  // a read-only price kind
    EXPECT_FALSE(t.EgyRaktarEgyAr);     // three warehouses, two price kinds
    EXPECT_EQ(t.EgyRaktarKod, 1);       // the first warehouse
    // The default price kind's column is computed, its title named.
    EXPECT_EQ(t.egysegar1Cim(true, false), QStringLiteral("Kiskereskedelmi ár bruttó HUF"));
    EXPECT_EQ(t.egysegar1Cim(false, true), QStringLiteral("Kiskereskedelmi ár nettó "));

    // One warehouse and one price kind; no read-only price kind.
    exec("DELETE FROM raktar_nevek WHERE kod IN (1, 2)");
    exec("DELETE FROM egysegarak WHERE kod = 2");
    exec("DELETE FROM _grids");
    t.FormClose();
    t.FormShow();
    EXPECT_FALSE(t.VanCsakOlvashatoAr);
    EXPECT_TRUE(t.EgyRaktarEgyAr);
    EXPECT_EQ(t.EgyRaktarKod, 3);
    EXPECT_EQ(t.RaktarDarab, 1);
    EXPECT_EQ(t.egysegar1Cim(true, false), QStringLiteral("Kiskereskedelmi ár bruttó "));
}

} // namespace
