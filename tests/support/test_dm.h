#pragma once

// A data module of its own, and one on a test database of its own. Built and
// destroyed in test_dm.cpp (the lumaro_test_dm library, which only the test
// areas and benchmarks that link the data library link), so that what only
// passes the data module on needs nothing of its header.

#include <memory>
#include <string>

#include "data/dm_fwd.h"
#include "support/test_database.h"

namespace platform::db {
struct ConnectionParams;
}

namespace testsupport {

// A TDM on `params` with ZConnection connected; the TDM is the instance
// while the object lives.
class OwnedDm {
public:
    explicit OwnedDm(const platform::db::ConnectionParams& params);
    ~OwnedDm();
    OwnedDm(const OwnedDm&) = delete;
    OwnedDm& operator=(const OwnedDm&) = delete;

    TDM& dm() const { return *m_dm; }

private:
    std::unique_ptr<TDM> m_dm;
};

// Creates a copy of the template database and a TDM whose three firm
// connections point at it; ZConnection is connected. The TDM is the
// instance while the object lives and goes before its database.
class TestDm {
public:
    explicit TestDm(const std::string& hint, bool fromTemplate = true);

    TDM& dm() const { return m_dm.dm(); }
    TDM* operator->() const { return &m_dm.dm(); }
    const TestDatabase& database() const { return m_db; }

private:
    TestDatabase m_db;
    OwnedDm m_dm;
};

} // namespace testsupport
