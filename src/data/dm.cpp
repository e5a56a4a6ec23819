#include "data/dm.h"

#include <stdexcept>

#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/mem_table.h"

namespace {

TDM* g_instance = nullptr;

} // namespace

TDM::TDM(const platform::db::ConnectionParams& params)
    : ZConnection(QStringLiteral("ZConnection"))
    , ZConnection_nonAutoCommit(QStringLiteral("ZConnection_nonAutoCommit"))
    , ZConnection_behind(QStringLiteral("ZConnection_behind"))
    , ZConnection_info(QStringLiteral("ZConnection_info"))
{
    ZConnection.setIsolationLevel(platform::db::IsolationLevel::ReadCommitted);
    ZConnection_nonAutoCommit.setIsolationLevel(platform::db::IsolationLevel::Serializable);
    ZConnection_behind.setIsolationLevel(platform::db::IsolationLevel::Serializable);
    SetConnectionParams(params);
    // The refresh after the main connection was re-established.
    ZConnection.addAfterConnect([this](platform::db::Connection&) { ZConnectionAfterConnect(); });
    // Start-up steps provided by the update-script topic.
    StartupSteps.QueryingUpdateScript = [this] { return QueryingUpdateScript(); };
    StartupSteps.ReadVersionInfo = [this] { ReadVersionInfo(); };
    // After a reconnect: the logged user's settings row again.
    StartupSteps.ReloadUserSettings = [this] {
        if (!IniFunct::MainTable.UserId.isEmpty()) SetSetup(IniFunct::MainTable.UserId);
    };
    // The shared queries: the owner row, and the global settings row,
    // completed with its defaults each time it opens.
    StartupSteps.OpenSharedQueries = [this] {
        openTulajdonos();
        TZQuery* setupMain = _setup_mainSQL();
        setupMain->close();
        setupMain->open();
    };
    // After a reconnect: the queries of the windows on screen anew.
    StartupSteps.ReopenWindowQueries = [] {
        if (dmwindows::windows().reopenWindowQueries) dmwindows::windows().reopenWindowQueries();
    };
    g_instance = this;
}

TDM::~TDM()
{
    // Queries bound to a connection must go before it.
    m_tulajdonos.reset();
    if (m_splash) SetSplash(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

TDM& TDM::instance()
{
    if (!g_instance) throw std::logic_error("TDM: the data module has not been created");
    return *g_instance;
}

bool TDM::hasInstance()
{
    return g_instance != nullptr;
}

void TDM::SetConnectionParams(const platform::db::ConnectionParams& params)
{
    ZConnection.setParams(params);
    ZConnection_nonAutoCommit.setParams(params);
    ZConnection_behind.setParams(params);
}

void TDM::SetInfoConnectionParams(const platform::db::ConnectionParams& params)
{
    ZConnection_info.setParams(params);
}
