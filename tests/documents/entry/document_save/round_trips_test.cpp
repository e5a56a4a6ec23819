// The round trips of the document entry's main roads, counted by a proxy
// between the data module and the server: a workstation far from its server
// waits one network delay per round trip, so these counts are what a typed
// line and a save cost there. The counts are exact: a change that adds a
// round trip to one of these roads shows here.

#include <memory>

#include "save_fixture.h"
#include "support/proxied_dm.h"

namespace savetest {
namespace {

// A line typed after the first (item, stock, prices) and the save of a
// four-line invoice.
constexpr int kTypedLine = 5;
constexpr int kSave = 22;

class RoundTripsTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        m_proxied = std::make_unique<testsupport::ProxiedDm>(dm());
    }
    void TearDown() override
    {
        m_proxied.reset();
        SaveTest::TearDown();
    }

    template <class Work>
    int roundTrips(Work&& work)
    {
        return m_proxied->roundTrips(work);
    }

    std::unique_ptr<testsupport::ProxiedDm> m_proxied;
};

TEST_F(RoundTripsTest, ATypedLineAndTheSaveOfAnInvoice)
{
    auto s = session(5);
    // The first line reads what every later one finds read.
    addLine(*s, Aru, "1");
    addLine(*s, Szolgaltatas, "1");
    EXPECT_EQ(roundTrips([&] { addLine(*s, Aru, "2"); }), kTypedLine);
    EXPECT_EQ(roundTrips([&] { addLine(*s, Szolgaltatas, "3"); }), kTypedLine);
    TBizonylat b;
    EXPECT_EQ(roundTrips([&] { b = save(*s); }), kSave);
    EXPECT_NE(b.kod, 0);
    EXPECT_EQ(count("raktar_mozgas"), 4);
}

} // namespace
} // namespace savetest
