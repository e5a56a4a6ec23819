#pragma once

// The save fixture with every connection of the data module going through a
// loopback proxy that counts round trips: a workstation far from its server
// waits one network delay per round trip, so these counts are what a road
// costs there. The counts are exact.

#include <memory>

#include "save_fixture.h"
#include "support/proxied_dm.h"

namespace savetest {

class ProxiedSaveTest : public SaveTest {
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

    // The round trips `work` makes.
    template <class Work>
    int roundTrips(Work&& work)
    {
        return m_proxied->roundTrips(work);
    }

    testsupport::PgProxy& proxy() { return m_proxied->proxy(); }

    std::unique_ptr<testsupport::ProxiedDm> m_proxied;
};

} // namespace savetest
