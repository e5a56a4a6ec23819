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

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "platform/db/connection.h"

class TAboutBox;
class TConnectForm;
class TZQuery;
class Tprogress_connect_Form;
class TZReadOnlyQuery;
class QLabel;
class QObject;
namespace platform::db {
class Dataset;
class Query;
class MemTable;
class Result;
} // namespace platform::db

// A language of printed documents (one lang_key row).
struct TLangKeyInfo {
    QString key_code;
    int key_order = 0;
    QString key_name;
    QString font;
    QString carset;
    QString key_code_withname;
};

// The server's date and time: the date (time 0), the time of day, and both.
struct TDateTimeRec {
    QDate Date;
    QTime Time;
    QDateTime DateTime;
};

// What the delete-error handler tells the dataset to do.
enum class TDataAction { daFail, daAbort, daRetry };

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

    // The splash window the start-up reports to (may be none).
    void SetSplash(TAboutBox* splash) { m_splash = splash; }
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

    // "select * from lang_text" by form, object and type.
    TZQuery* Lang_textZQuery();
    // The optional in-memory copy of lang_text; closed unless switched on.
    platform::db::MemTable* Lang_textMemory();

    // A message in the language in force; `text` stays untouched when
    // `defaultText` is empty. A key missing from lang_text is added once.
    void GetLangText(const QString& formName, const QString& key, QString& text, const QString& defaultText);
    // The raw look-up: the first matching row's text in the language in
    // force, empty when none.
    void GetLangAll(const QString& formName, const QString& object, QString& text, const QString& type);
    // The same in the in-memory copy (each key matches a value that begins
    // with it); `text` unchanged when nothing matches.
    void GetLangAll_Local(const QString& formName, const QString& object, QString& text, const QString& type);
    // The caption of one component (label, button, action, ...).
    void GetLangObject(const QString& formName, QObject* component, QString& text);
    // The index-th column of a data grid or item of a radio group.
    void GetLangSubObject(const QString& formName, QObject* component, QString& text, int index);
    // Fills the in-memory copy from lang_text, or switches it off when it
    // holds rows.
    void Get_Lang_Text_To_Local_MemDatabase();
    void GetLangKeyInfo(const QString& keyCode, TLangKeyInfo& info);
    // The phrase `order_field` of bizonylat_nyelv in `column`
    // ("lang_" + a lang_key code); empty when there is none.
    void GetBizonylat_nyelvInfo(int orderField, const QString& column, QString& text);
    // The language code in force ("0000040E" unless the user's settings row
    // selects another with multi-language mode on).
    QString LangInForce();
    // Reads the logged user's language settings again (after a login or a
    // change of the settings row).
    void ReloadLangSettings();
    // The type code of a component ("LABL" ... "RBTN"); empty for other kinds.
    static QString LangObjectType(const QObject* component);

    // ==== Audit stamps, audit log, keys and SQL helpers (dm_sql.cpp) =========

    // Stamps C_/M_ user, date and time (and ido on a cancelling document)
    // by the dataset's state, from the server clock.
    void StoreUserData(platform::db::Dataset& ds);
    // One _masterlog row on ZConnection_behind, so that it outlives a
    // rollback of the main connection. A row that cannot be written goes to
    // the program log instead.
    void AddLogItem(const QString& muvelet, const QString& leiras);
    // The delete-error handler: tells the user why and fails the delete.
    void DeleteError(platform::db::Dataset& ds, const std::exception& error, TDataAction& action);

    // Proposes the next value of `fieldName` in the current record of a
    // one-table query. `conditionField`/`conditionValue` restrict the rows
    // looked at (empty field: none); `dateFieldName` gives the year of
    // year/counter codes.
    void NextCodeGen(platform::db::Query& ds, const QString& fieldName, const QString& conditionField,
                     const QVariant& conditionValue, const QString& dateFieldName);
    QString GetMaxKey(const QString& table, const QString& field);

    // One-off statements from the program's own SQL text; values bound.
    void GetSQLResult(const QString& sql, QString& result, const QVariantList& params = {});
    void GetSQLResult_conn(const QString& sql, platform::db::Connection& conn, QString& result,
                           const QVariantList& params = {});
    void GetSQLResult_list(const QStringList& lines, QString& result, const QVariantList& params = {});
    void GetSQLResult_list_conn(const QStringList& lines, platform::db::Connection& conn, QString& result,
                                const QVariantList& params = {});
    std::unique_ptr<TZQuery> GetSQLResultTable(const QString& sql, const QVariantList& params = {});
    std::unique_ptr<TZQuery> GetSQLResultTable_list(const QStringList& lines, const QVariantList& params = {});
    std::unique_ptr<TZQuery> GetSQLResultTable_conn(const QString& sql, platform::db::Connection& conn,
                                                    const QVariantList& params = {});
    void ExecSQL(const QString& sql, const QVariantList& params = {});
    void ExecSQL_conn(const QString& sql, platform::db::Connection& conn, const QVariantList& params = {});
    // Several statements separated by ";" (no parameters then); true.
    bool ExecSQL_list(const QStringList& lines);
    bool ExecSQL_list_conn(const QStringList& lines, platform::db::Connection& conn);
    QStringList GetSQLResultList(const QString& sql, const QVariantList& params = {});
    QStringList GetSQLResultList_conn(const QString& sql, platform::db::Connection& conn,
                                      const QVariantList& params = {});
    QStringList GetSQLAllColumnResultList_conn(const QString& sql, platform::db::Connection& conn,
                                               const QVariantList& params = {});
    QStringList GetSQLAllColumnResultList_list_conn(const QStringList& lines, platform::db::Connection& conn,
                                                    const QVariantList& params = {});

    // The number of rows a list query would return.
    int GetSQLRowCount(platform::db::Query& query);
    // Puts the user's row limit (page `page`, none when `off`) into the
    // query's "  LIMIT" line and shows the state in `label`.
    void SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off);

    // The server's local date and time (the workstation's clock when the
    // server cannot be reached).
    void GetDateTime(TDateTimeRec& rec);
    QDate GetDate();

    void AutoDisableReqField(platform::db::Dataset& ds);
    QStringList GetTableColumnNames(const QString& table, const QString& except);
    void EmptyTable(const QString& table);
    void EmptyAllTables();
    QString GetIszam(const QString& telepules);
    QString GetTelepules(const QString& iszam);
    void StopDataSource(platform::db::Dataset& ds, bool enabled);
    bool LocalShareIsTrue() const { return false; }

    // ==== Update scripts and version check (dm_scripts.cpp) ==================

    // Runs the scripts this database has not run yet; false when the program
    // must end (the main connection is then disconnected).
    bool QueryingUpdateScript();
    // Runs one script file in one transaction; with `log` records the
    // outcome. True when it ran.
    bool StartUpdateScript(const QString& path, bool log);
    void SetNewScriptLogOK();
    // -2 no log table, -1 no row, else the row's status.
    int FindScriptlogItem(const QString& name);
    void AddScriptLogItem(const QString& name, int status);
    bool FindLogItem(const QString& muvelet, const QString& leiras);
    // Reads the newest published version from the information database.
    void ReadVersionInfo();
    // False when this program may not run on the database (the main
    // connection is then disconnected).
    bool CheckProgramVersion();
    // The program's version text in its short form ("7.74" for 7.7.4).
    static QString ProgramVersionText();
    // Replaces the version the checks compare with (an empty text restores
    // the built one); for tests and relabelled builds.
    static void SetProgramVersionText(const QString& version);
    // The folder holding the update scripts (read only).
    QString ScriptFolder() const;
    void SetScriptFolder(const QString& folder) { m_scriptFolder = folder; }
    // The last start-up status line (the splash shows it).
    QString SplashStatus() const { return m_splashStatus; }

    // ==== Presence of workstations and commands (dm_presence.cpp) ============

    // Signs this workstation at the server moment `now` and takes its
    // pending command.
    void SendIPSign(bool firstSign, const TDateTimeRec& now, QString& command);
    // Leaves `command` for one workstation; 1 when it could be written to.
    int RingingUser(const QString& ip, const QString& host, const QString& localIp, const QString& command);
    // Leaves `command` for every other workstation signed within 35 s.
    int RingingAllUser(const QString& command);
    // The users of the workstations signed within 55 s.
    QStringList GetAktivKliens(bool withoutSelf);
    void GetOnlineSzamlaNavPrg(QString& state);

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
    std::unique_ptr<TZQuery> m_langText;
    std::unique_ptr<platform::db::MemTable> m_langMemory;
    std::unique_ptr<TZQuery> m_bizonylatNyelv;
    bool m_langLoaded = false;
    QString m_langUser;
    QString m_langCode;
    bool m_multiLang = false;
    void insertLangRow(const QString& formName, const QString& type, const QString& object,
                       const QString& hungarian);

    // ---- Audit log and SQL helpers ----
    // Runs on a connection kept open, reconnecting once when it was dropped.
    platform::db::Result execKeptOpen(platform::db::Connection& conn, const QString& sql,
                                      const QVariantList& params);

    // ---- Update scripts and version check ----
    bool m_scriptLogOK = false;
    bool m_scriptLogStatus = false;
    QString m_scriptFolder;
    QString m_splashStatus;
    // The status line of the splash (also kept for SplashStatus()).
    void splashStatus(const QString& text);

    // ---- Presence ----

    // ---- Info records and look-ups ----

    // ---- Partner and item records ----

    // ---- Prices and discounts ----

    // ---- Stock look-ups ----

    // ---- Document numbering ----

    // ---- Printed-text snapshot and clauses ----

    // ---- Document look-ups, cash, projects ----
};
