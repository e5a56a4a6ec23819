#pragma once

// A data module's sessions (main, behind, clock) moved through a PgProxy for
// a test's lifetime, and back to their own server when it ends: a session
// that was open is opened again on its new way. The proxy counts the round
// trips of a piece of work (roundTrips).

#include <string>
#include <vector>

#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "support/pg_proxy.h"

namespace testsupport {

class ProxiedDm {
public:
    explicit ProxiedDm(TDM& dm)
        : m_connections{&mainConnectionOf(dm), &behindConnectionOf(dm), &clockConnectionOf(dm)}
    {
        // Every session to the main session's database.
        const std::string database = mainConnectionOf(dm).params().database.toStdString();
        for (platform::db::Connection* c : m_connections) {
            m_direct.push_back(c->params());
            reroute(*c, m_proxy.params(database));
        }
    }
    ~ProxiedDm()
    {
        size_t i = 0;
        for (platform::db::Connection* c : m_connections) reroute(*c, m_direct[i++]);
    }
    ProxiedDm(const ProxiedDm&) = delete;
    ProxiedDm& operator=(const ProxiedDm&) = delete;

    PgProxy& proxy() { return m_proxy; }

    // The round trips of every session while `work` runs.
    template <class Work>
    int roundTrips(Work&& work)
    {
        m_proxy.resetRoundTrips();
        work();
        return m_proxy.roundTrips();
    }

private:
    static void reroute(platform::db::Connection& c, const platform::db::ConnectionParams& params)
    {
        const bool wasConnected = c.isConnected();
        c.closeSession();
        c.setParams(params);
        if (wasConnected) c.connect();
    }

    PgProxy m_proxy;
    std::vector<platform::db::Connection*> m_connections;
    std::vector<platform::db::ConnectionParams> m_direct;
};

} // namespace testsupport
