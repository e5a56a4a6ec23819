#pragma once

// The save fixture with every connection of the data module going through a
// loopback proxy that counts round trips: a workstation far from its server
// waits one network delay per round trip, so these counts are what a road
// costs there. The counts are exact.

#include <vector>

#include "data/dm_connection.h"
#include "save_fixture.h"
#include "support/pg_proxy.h"

namespace savetest {

class ProxiedSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        for (platform::db::Connection* c : connections()) {
            m_direct.push_back(c->params());
            const bool wasConnected = c->isConnected();
            c->closeSession();
            c->setParams(m_proxy.params(s_db->database().name()));
            if (wasConnected) c->connect();
        }
    }
    void TearDown() override
    {
        size_t i = 0;
        for (platform::db::Connection* c : connections()) {
            const bool wasConnected = c->isConnected();
            c->closeSession();
            c->setParams(m_direct[i++]);
            if (wasConnected) c->connect();
        }
        SaveTest::TearDown();
    }

    std::vector<platform::db::Connection*> connections()
    {
        return {&mainConnectionOf(dm()), &behindConnectionOf(dm()), &clockConnectionOf(dm())};
    }

    // The round trips `work` makes.
    template <class Work>
    int roundTrips(Work&& work)
    {
        m_proxy.resetRoundTrips();
        work();
        return m_proxy.roundTrips();
    }

    testsupport::PgProxy m_proxy;
    std::vector<platform::db::ConnectionParams> m_direct;
};

} // namespace savetest
