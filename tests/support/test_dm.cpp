/*
 * Connects a TDM on construction; TestDm creates its database first and passes that name on.
 */
#include "support/test_dm.h"

#include "data/dm.h"
#include "support/db_params.h"

namespace testsupport {

OwnedDm::OwnedDm(const platform::db::ConnectionParams& params)
    : m_dm(std::make_unique<TDM>(params))
{
    m_dm->ZConnection.connect();
}

// Defaulted here because unique_ptr needs the complete TDM to delete it.
OwnedDm::~OwnedDm() = default;

TestDm::TestDm(const std::string& hint, bool fromTemplate)
    : m_db(hint, fromTemplate)
    , m_dm(connectionParams(m_db.name()))
{
}

} // namespace testsupport
