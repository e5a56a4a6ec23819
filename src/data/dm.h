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

class TZQuery;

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
    // default rows.
    TDMStartOutcome DataModuleCreate();
    // Disconnects `conn` and connects it again, retrying for up to 30 s;
    // true when connected.
    bool SafeZConnection(platform::db::Connection& conn);
    // A new connection "ZTestConnect" with the settings of the main
    // connection, connected; nullptr when it cannot connect.
    std::unique_ptr<platform::db::Connection> TestConnect();
    // The refresh after the main connection has been re-established.
    void ZConnectionAfterConnect();
    // Creates the owner firm's own partner row; its kod.
    int CreateLocalClient();
    // Copies the empty settlement and country tables from the information
    // database.
    void whs_tabla_teszt();

    // The owner firm's single row ("select *" from tulajdonos); opened at
    // start-up.
    TZQuery* TulajdonosZQuery() const { return m_tulajdonos.get(); }
    // The item type most items have (when more than 5 do), else -1.
    int LegtobbTetelTipus() const { return m_legtobbTetelTipus; }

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
