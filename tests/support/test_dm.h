#pragma once

// A data module on a test database of its own. Header-only, so that only the
// test areas that use it link the data library.

#include <memory>
#include <string>

#include "data/dm.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace testsupport {

// Creates a copy of the template database and a TDM whose three firm
// connections point at it; ZConnection is connected. The TDM is the
// instance while the object lives and goes before its database.
class TestDm {
public:
    explicit TestDm(const std::string& hint, bool fromTemplate = true)
        : m_db(hint, fromTemplate)
        , m_dm(std::make_unique<TDM>(connectionParams(m_db.name())))
    {
        m_dm->ZConnection.connect();
    }

    TDM& dm() const { return *m_dm; }
    TDM* operator->() const { return m_dm.get(); }
    const TestDatabase& database() const { return m_db; }

private:
    TestDatabase m_db;
    std::unique_ptr<TDM> m_dm;
};

} // namespace testsupport
