#pragma once

// TDM: the one data module of the program. Every window and service reads
// and writes the database through its connections and calls its methods for
// everything shared (language texts, audit log, look-ups, prices, numbering,
// ...). The methods live in files by topic (dm_<topic>.cpp); this header
// keeps one section per topic so that each topic adds its declarations in
// its own place.
//
// One instance exists while the program runs (TDM::instance()). It is built
// from connection parameters without any window, so that tests create one on
// their own database; the start-up with splash, connection window and retries
// is DataModuleCreate().

#include <functional>
#include <memory>

#include <QtCore/QString>

#include "platform/db/connection.h"

class TAboutBox;
class TConnectForm;
class TZQuery;
class Tprogress_connect_Form;

// How the data module's start-up ended; the main routine goes on creating
// windows only after Connected.
enum class TDMStartOutcome {
    Connected,           // connected, scripts run, shared queries open
    Cancelled,           // the user cancelled the connection window
    EndedByScripts,      // the update scripts decided to end the program
    ReconnectFailed,     // the reconnect after the scripts failed
    SharedQueriesFailed, // opening the shared queries failed
    LeftConnected,       // the main connection was already connected
};

class TDM {
public:
    // The three connections to the firm's database get `params`; the
    // information database's connection gets its own by
    // SetInfoConnectionParams(). Nothing is connected here. The new object
    // becomes the instance.
    explicit TDM(const platform::db::ConnectionParams& params = {});
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // The data module in use. Throws std::logic_error when none exists.
    static TDM& instance();
    static bool hasInstance();

    // ==== Connections ========================================================

    // Every query of every window and of the data module; read committed,
    // autocommit unless a transaction is started explicitly.
    platform::db::Connection ZConnection;
    // Reading the server's date and time; serializable.
    platform::db::Connection ZConnection_nonAutoCommit;
    // The audit log and the commands to other workstations, so that a
    // rollback on the main connection does not take them away; serializable.
    platform::db::Connection ZConnection_behind;
    // The maker's information database.
    platform::db::Connection ZConnection_info;

    // Gives ZConnection, ZConnection_nonAutoCommit and ZConnection_behind
    // the same parameters (effective at their next connect).
    void SetConnectionParams(const platform::db::ConnectionParams& params);
    void SetInfoConnectionParams(const platform::db::ConnectionParams& params);

    // ==== Start-up and connections (dm_startup.cpp) ==========================

    // The whole start-up: settings, connect with retries and the connection
    // window, update scripts, version, reference tables, shared queries and
    // default rows. The main routine goes on only after Connected.
    TDMStartOutcome DataModuleCreate();
    // Disconnects `conn` and connects it again, trying about once a second
    // for up to 30 s; true when connected.
    bool SafeZConnection(platform::db::Connection& conn);
    // A new connection "ZTestConnect" with the settings of IniFunct's
    // MainTable, connected; nullptr when it cannot connect.
    std::unique_ptr<platform::db::Connection> TestConnect();
    // The refresh after the main connection has been re-established.
    void ZConnectionAfterConnect();
    // Creates the owner firm's own partner row; its kod.
    int CreateLocalClient();
    // Copies the empty settlement and country tables from the information
    // database, each in one transaction.
    void whs_tabla_teszt();
    // The firm database's connection parameters from IniFunct's MainTable
    // (port: 5432 when unreadable or 0).
    static platform::db::ConnectionParams MainTableConnectionParams();
    // The information database's, from the [Maker] settings.
    static platform::db::ConnectionParams InfoConnectionParams();

    // The owner firm's single row ("select *" from tulajdonos); opened at
    // start-up.
    TZQuery* TulajdonosZQuery() const { return m_tulajdonos.get(); }
    // The item type most items have (when more than 5 do), else -1.
    int LegtobbTetelTipus() const { return m_legtobbTetelTipus; }

    // The splash window the start-up reports to (may be none); it also
    // shows IniFunct's status texts.
    void SetSplash(TAboutBox* splash);
    // The connection attempts' wait window (made on first use).
    Tprogress_connect_Form& progressConnectForm();

    // Steps of the start-up that other topics own. Each has a stand-in
    // until its topic wires the real one here (in the constructor).
    struct TStartupSteps {
        // Runs the pending update scripts; false ends the program.
        std::function<bool()> QueryingUpdateScript;
        // Reads the newest and the required version from ZConnection_info.
        std::function<void()> ReadVersionInfo;
        // Opens the shared queries ("OPEN" of the data module); throws on
        // failure.
        std::function<void()> OpenSharedQueries;
        // The postal and public-space reference downloads.
        std::function<void()> mpl_tabla_teszt;
        std::function<void()> kozterulet_teszt;
        // Reloads the current user's settings row after a reconnect.
        std::function<void()> ReloadUserSettings;
        // Closes and reopens the queries of every visible window but the
        // main one, after a reconnect.
        std::function<void()> ReopenWindowQueries;
    } StartupSteps;

    // The connection window, shown modally; true when the user pressed
    // "Kapcsolódás". Tests replace it to answer the window.
    std::function<bool(TConnectForm& form)> RunConnectForm;

    // Test seams of SafeZConnection: a millisecond clock, a wait that lets
    // the windows repaint, and the length of the retry window.
    std::function<qint64()> ConnectClock;
    std::function<void(int ms)> ConnectWait;
    int ConnectWindowMs = 30000;

    // ==== Language texts (dm_lang.cpp) =======================================

    // ==== Audit stamps, audit log, keys and SQL helpers (dm_sql.cpp) =========

    // ==== Update scripts and version check (dm_scripts.cpp) ==================

    // ==== Presence of workstations and commands (dm_presence.cpp) ============

    // ==== Info records and look-ups (dm_info.cpp) ============================

    // Start-up's category placeholders, currency check and default codes.
    void FajtaTeszt();
    void DevizaCheckAndRebuild();
    int GetKpFizmodKod();
    int GetDefaultISO_statusz();

    // ==== Partner and item records (dm_partner_item.cpp) =====================

    // ==== Prices and discounts (dm_prices.cpp) ===============================

    // ==== Special VAT rates (dm_vat.cpp) =====================================

    // ==== Stock look-ups and unique items (dm_stock.cpp) =====================

    // ==== Document numbering (dm_numbering.cpp) ==============================

    // ==== Printed-text snapshot (dm_snapshot.cpp) ============================

    // ==== Printed item names and clauses (dm_clauses.cpp) ====================

    // ==== Document look-ups and links (dm_documents.cpp) =====================

    // ==== Cash postings (dm_cash.cpp) ========================================

    // ==== Project and event look-ups (dm_projects.cpp) =======================

private:
    // ---- Start-up and connections ----
    std::unique_ptr<TZQuery> m_tulajdonos;
    int m_legtobbTetelTipus = -1;
    TAboutBox* m_splash = nullptr;
    std::unique_ptr<Tprogress_connect_Form> m_progressConnect;
    std::unique_ptr<TConnectForm> m_connectForm;
    void splash(const QString& text);
    bool connectLoop();
    TDMStartOutcome afterConnectedSteps();
    void openTulajdonos();

    // ---- Language texts ----

    // ---- Audit log and SQL helpers ----

    // ---- Update scripts and version check ----

    // ---- Presence ----

    // ---- Info records and look-ups ----

    // ---- Partner and item records ----

    // ---- Prices and discounts ----

    // ---- Stock look-ups ----

    // ---- Document numbering ----

    // ---- Printed-text snapshot and clauses ----

    // ---- Document look-ups, cash, projects ----
};
