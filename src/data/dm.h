#pragma once

// TDM: the one data module of the program. Every window and service reads and writes the database through its
// connections and calls its methods for everything shared (language texts, audit log, look-ups, prices, numbering,
// ...). The methods live in files by topic (dm_<topic>.cpp); this header keeps one section per topic.
// One instance exists while the program runs (TDM::instance()). It is built from connection parameters without any
// window, so that tests create one on their own database; the start-up with splash, connection window and retries
// is DataModuleCreate().
//
// Failures, unless a method says otherwise: a database failure (a lost connection included) throws
// platform::db::DbError and leaves the caller's transaction to the caller; a look-up that finds nothing gives an
// empty value, 0 or the record as the caller set it; a refusal the user was already shown throws
// platform::db::SilentAbort.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include "data/caller_follow_up.h"
#include "data/dm_connection_params.h"
#include "data/dm_info_records.h"
#include "data/dm_types.h"
#include "data/file_store_records.h"
#include "data/label_records.h"
#include "data/label_staging.h"
#include "data/print_support.h"
#include "data/dm_windows.h"
#include "data/document_keys.h"
#include "data/lang_service.h"
#include "data/program_version.h"
#include "data/startup_report.h"
#include "data/supplier_invoice_steps.h"
#include "data/user_layouts.h"
#include "platform/db/connection.h"
#include "platform/decimal/decimal.h"
#include "data/kiallito.h"
#include "data/projekt_info.h"
#include "data/raktar_mozgas_fej_info.h"

class TConnectForm;
class TSztorno_dialogForm;
class TSzEgytekOkirat_dialogForm;
class TZQuery;
class TZReadOnlyQuery;
class Tprogress_connect_Form;
class QLabel;
class QObject;
class QTextDocument;
namespace platform::report {
class Band;
struct Control;
} // namespace platform::report
namespace mnb {
struct Rate;
} // namespace mnb
namespace platform::db {
class Dataset;
class Query;
class MemTable;
class Result;
} // namespace platform::db

// Where the update scripts come from.
class TScriptFolders {
public:
    // The folder holding the update scripts beside the program (read only).
    QString ScriptFolder() const;
    void SetScriptFolder(const QString& folder) { m_scriptFolder = folder; }
    // The program's own schema scripts (database/updates, compiled into the
    // program): the folder holding them and their names in running order.
    // Tests point the folder elsewhere; an empty text restores the built-in one.
    QString SchemaScriptFolder() const;
    void SetSchemaScriptFolder(const QString& folder) { m_schemaScriptFolder = folder; }
    QStringList SchemaScripts() const;

private:
    QString m_scriptFolder;
    QString m_schemaScriptFolder;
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

    // The owner firm's single row ("select *" from tulajdonos); opened at
    // start-up.
    TZQuery* TulajdonosZQuery() const { return m_tulajdonos.get(); }
    // The item type most items have (when more than 5 do), else -1.
    int LegtobbTetelTipus = -1;

    // The splash window the start-up reports to, and its last status line
    // (also startupOf(TDM&), startup_report.h).
    TStartupReport Startup;
    // The connection attempts' wait window and the connection settings
    // window (made on first use, by the window library).
    friend Tprogress_connect_Form& progressConnectForm(TDM& dm);
    friend TConnectForm& connectForm(TDM& dm);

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

    // The look-ups of texts are LangService's (lang_service.h, langOf(TDM&));
    // the methods below of the same names forward to it. The captions of
    // components stay here (the window library reads them).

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
    // selects another with multi-language mode on), and the reload of the
    // logged user's language settings (after a login or a change of the
    // settings row).
    friend QString LangInForce(TDM& dm);
    friend void ReloadLangSettings(TDM& dm);

    // ==== Audit stamps, audit log, keys and SQL helpers (dm_sql.cpp) =========

    // The stamps, the log and the clock are AuditService's (audit_service.h,
    // auditOf(TDM&)), the row limit UserLayoutService's (user_layouts.h); the
    // methods below of the same names forward to them.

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
    // The one-off statements and the schema helpers take the connection
    // (sql_helpers.h, namespace dmsql).

    // Puts the user's row limit (page `page`, none when `off`) into the
    // query's "  LIMIT" line (and, from a window, shows the state in `label`).
    void SetDataRecLimit(platform::db::Query& query, int page, bool off);
    void SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off);

    // The server's local date and time (the workstation's clock when the
    // server cannot be reached).
    void GetDateTime(TDateTimeRec& rec);
    QDate GetDate();

    bool LocalShareIsTrue() const { return false; }

    // ==== Update scripts and version check (dm_scripts.cpp) ==================

    // The script runs, the script log and the version check are
    // UpdateScriptService's (update_scripts.h, scriptsOf(TDM&)); the methods
    // below of the same names forward to it.

    // Runs the scripts this database has not run yet: first the program's
    // own schema scripts, in order, stopping at the first that fails; then
    // those of the script folder. False when the program must end (the main
    // connection is then disconnected).
    bool QueryingUpdateScript();
    void SetNewScriptLogOK();
    // -2 no log table, -1 no row, else the row's status.
    int FindScriptlogItem(const QString& name);
    void AddScriptLogItem(const QString& name, int status);
    bool FindLogItem(const QString& muvelet, const QString& leiras);
    // False when this program may not run on the database (the main
    // connection is then disconnected).
    bool CheckProgramVersion();
    // Where the update scripts come from.
    TScriptFolders Scripts;

    // ==== Presence of workstations and commands (dm_presence.cpp) ============

    // Signing, the command to every workstation and the questions of who
    // is signed take the connection (presence.h, namespace dmpresence).
    // Leaves `command` for one workstation; 1 when it could be written to.
    int RingingUser(const QString& ip, const QString& host, const QString& localIp, const QString& command);

    // ==== Info records and look-ups (dm_info.cpp) ============================

    // The record getters here and the partner and item records below are
    // InfoLookupService's (info_lookups.h, lookupsOf(TDM&)); these methods
    // forward to it, and both share the in-memory tables kept here.

    // The start-up's default rows, the direct look-ups (no cache) and the
    // default codes take the connection (info_queries.h, namespace dminfo).

    // Record getters. Cached look-ups read their table once and answer from
    // memory until CloseLookup(); a missing row leaves the record as the
    // caller set it, except where noted. A language code "" or "0" means
    // Hungarian.
    void GetMozgasnemInfo(int kod, TMozgasnemInfo& info);
    void GetRaktarInfo(int kod, TRaktarInfo& info);
    void GetMunkatarsInfo(int kod, TMunkatarsInfo& info);               // missing: kod 0
    void GetAFAInfo(int kod, const QString& nyelv, TAFAInfo& info);
    void GetMennyisegiEgysegInfo(int kod, const QString& nyelv, TMennyisegiEgysegInfo& info);
    void GetFizmodInfo(int kod, const QString& nyelv, TFizmodInfo& info);             // missing: kod 0
    void GetSzallitasmodInfo(int kod, const QString& nyelv, TSzallitasmodInfo& info); // missing: kod 0
    void GetEgysegarInfo(int kod, TEgysegarInfo& info);
    void GetDevizaInfo(const QString& nev, TDevizaInfo& info);
    void GetUzletkotoInfo(int kod, TUzletkotoInfo& info);
    void GetPartnerCsoportInfo(int kod, TPartnerCsoportInfo& info);
    void GetIso_StatuszInfo(int kod, TIso_StatuszInfo& info);
    void GetPenzeszkozInfo(int kod, TPenzeszkozInfo& info);
    void GetKedvezmenyInfo(int kod, TKedvezmenyInfo& info);
    // From the run's user cache (the 100 most recently added users); a
    // missing user gives an empty record.
    void GetUserInfo(const QString& userId, TUserInfo& info);
    void GetDefaultMennyisegiEgyseg(TMennyisegiEgysegInfo& info);

    // Names and codes.
    QString GetFajtaNev(int kod);                     // "" when missing
    int GetFajtakod(const QString& nev);              // 0 when missing
    void GetEsemenyNev(int kod, QString& nev);        // left as it was when missing
    void GetProjekt_utemezesNev(int kod, QString& nev);
    void GetProjekt_besorolasNev(int kod, QString& nev);
    void GetProjekt_statuszNev(int kod, QString& nev);

    // Forgets the in-memory copy of one look-up table (a window changed it);
    // the next look-up reads it again. Unknown names are ignored.
    friend void CloseLookup(TDM& dm, const QString& tabla);
    // Reads every open look-up table again (after a dataset error).
    friend void ReopenAll(TDM& dm);
    // The in-memory look-up tables and the user cache.
    struct InfoLookups;

    // ==== Partner and item records (dm_partner_item.cpp) =====================

    // Partner 0: Kod 0 and nothing else; a missing partner: Kod -1.
    void GetPartnerInfo(int partnerKod, int szamlazasiCimKod, int postaCimKod, TPartnerInfo& info);
    // Partners other than `partnerKod` whose name equals `nev` ignoring case.
    int GetPartnerNevDb(const QString& nev, int partnerKod);
    void GetPartner_Tartozas(int partnerKod, bool datumig, const QDate& datum, TPartnerTartozas& info);
    // Kod 0 and empty fields when the item does not exist. `bizonylatFajta`
    // is the document kind as text ("5").
    void GetTetelInfo(int tetelKod, const QString& nyelv, const QString& masodikNyelv,
                      const QString& bizonylatFajta, TTetelInfo& info);
    // Kod stays 0 (and a box says why) unless exactly one item has the barcode.
    void GetTetelInfo_via_vonalkod(const QString& vonalkod, const QString& bizonylatFajta, TTetelInfo& info);
    // Joins the caller's transaction. 1 when the item exists and was set.
    int SetTetelJellemzo_beszallito(int tetelKod, int partnerKod);

    // ==== Prices and discounts (dm_prices.cpp) ===============================

    // The partner prices, rates and conversions are PriceService's
    // (price_service.h, pricesOf(TDM&)); the methods below of the same names
    // forward to it.

    // The look-ups and the price writer that need only the connection are
    // in price_lookups.h (namespace dmprices).

    // Forint value of one unit at the date (2 decimals); 1 for "HUF", -1 when
    // there is no rate. Unless silent, a notice when the rate is of an
    // earlier day.
    platform::Decimal GetArfolyam(const QString& deviza, bool csendes, const QDateTime& datum);
    // Net and gross in `cel` (4 decimals). A missing rate throws
    // platform::db::SilentAbort. The special-price mark is not touched.
    void ConvertEgysegar(const QString& cel, const TEgysegar& forras, const QDateTime& datum, TEgysegar& eredmeny);
    // The partner's unit price of an item; fizmodKod -1 when the document
    // offers none.
    void GetPartnerEgysegar(int tetelKod, int partnerKod, int fizmodKod, int projektKod, bool csendes,
                            const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg,
                            TEgysegar& eredmeny);
    // The settings and the partner's row the partner price reads, read once
    // for many items priced one after another.
    TPartnerArKornyezet PartnerArKornyezet(int partnerKod, int fizmodKod);
    // The partner's unit price of an item with what `kornyezet` holds; it
    // keeps the discount and default price kinds read for the next items.
    void GetPartnerEgysegar(TPartnerArKornyezet& kornyezet, int tetelKod, int projektKod, bool csendes,
                            const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg,
                            TEgysegar& eredmeny);
    void GetPartnerArajanlatAr(int partnerKod, int tetelKod, const QDate& datum, const platform::Decimal& mennyiseg,
                               TEgysegar& eredmeny);
    // The writers join the caller's transaction.
    int SetTetelUtolsoBeszerzesiAr(int tetelKod, const QString& deviza, const platform::Decimal& arHuf,
                                   const QDate& datum, const platform::Decimal& arDeviza,
                                   const platform::Decimal& alapArHuf, const platform::Decimal& alapArDeviza);
    int RefreshEgysegAr(int tetelKod, int mod);

    // ==== Special VAT rates (dm_vat.cpp) =====================================

    // The special 0 % rates take the connection (vat_rates.h, namespace
    // dmvat).

    // ==== Stock look-ups and unique items (dm_stock.cpp) =====================

    // The stock and unique-item look-ups take the connection
    // (stock_lookups.h, namespace dmstock).

    // Opens the bill-of-materials query for the product; its row count.
    int GetGyartas(int kesztermek);
    TZReadOnlyQuery* GetGyartasSQL();

    // ==== Document numbering (dm_numbering.cpp) ==============================

    // Counter keys besides the document kinds (document_keys.h, namespace
    // dmkeys), under their older names.
    static constexpr int kBizszamRaktarMozgas = dmkeys::kBizszamRaktarMozgas;
    static constexpr int kBizszamHivszam = dmkeys::kBizszamHivszam;
    static constexpr int kBizszamGyartas = dmkeys::kBizszamGyartas;
    static constexpr int kBizszamSzallofoglalas = dmkeys::kBizszamSzallofoglalas;

    // The numbers themselves are NumberingService's (numbering_service.h,
    // numberingOf(TDM&)).

    // ==== Printed-text snapshot (dm_snapshot.cpp) ============================

    // The snapshot writers and the printed item names below are
    // DocumentTextService's (document_texts.h, textsOf(TDM&)); the methods
    // of the same names forward to it.

    // The preview flag of the snapshot and look-up services
    // (dmkeys::kPreview).
    static constexpr int kPreview = dmkeys::kPreview;

    // Freezes the texts a printed document shows into its header snapshot
    // (one row per document, rewritten on a second save): the billing and
    // postal addresses (billing/postal address codes, 0 = the partner's own;
    // for a collective partner the one-off values given), the partner's
    // identifiers, the names of movement type, payment method, receiving
    // employee and shipping method, the issuer block and the customer block
    // in language `nyelv`. Inside the caller's transaction; errors reach it.
    void AddBizonylatszoveg_fej(int fejKod, const QString& nev, const QString& iszam, const QString& telepules,
                                const QString& cim, const QString& adoszam, int szamlazasiCimKod, int postaCimKod,
                                const QString& egyediZaradek, const QString& nyelv, int prev);
    // The line snapshot from the item, its unit and VAT rate.
    void AddBizonylatszoveg(int sorKod, int tetelKod, int meeKod, int afaKod, const QString& nevTeljes, int prev);
    // The line snapshot from given texts.
    void AddBizonylatszoveg_str(int sorKod, const QString& nev, const QString& sor2, const QString& sor3,
                                const QString& sor4, const QString& tetelAzonositoKod, const QString& mee,
                                const QString& afaLeiras, const QString& szovegesKod, const QString& nevTeljes,
                                const QString& zaradek, const QString& csomagolasiEgyseg, int prev);
    // The issuer of a document (see TKiallito).
    void GetKiallito(int fejKod, int prev, TKiallito& kiallito);
    // The issuer block of a document, in the order of the owner's settings.
    QStringList GetKiallitoStringList(int fejKod, int prev);
    // The customer block from a snapshot header row that also carries the
    // document kind as bizonylat_fajta, in the order of the owner's settings,
    // with the shipping address where the settings ask for it.
    QStringList GetVevoStringList(platform::db::Dataset& row, const QString& nyelv);
    // Deletes the preview of a document from all seven _prev_ tables in one
    // transaction (all or nothing); false on any error.
    bool ErasePrev(int fejKod);
    // The lines of a saved document (parameter biz) and, following the
    // current line, its line snapshot.
    TZQuery* Raktar_mozgasZQuery();
    TZQuery* bizonylatszovegZQuery();

    // ==== Printed item names and clauses (dm_clauses.cpp) ====================

    // The printed name of the item row for a document kind: up to nine item
    // fields in the order of the kind's naming code, joined by its separator
    // (none in front of a part that follows an empty one). `nyelv` names the
    // weight unit; `nyelv2`, when given, adds it in the second language.
    QString GetBizonylatNev(platform::db::Dataset& row, const QString& bizonylatFajta, const QString& nyelv,
                            const QString& nyelv2);
    // The second line of a printed document line: the printed name, the
    // EKÁER number, the remark and the serial/lot identifiers of the line.
    QString GetMasodik_sor(platform::db::Dataset& row, const QString& bizonylatFajta, int prev);
    // "[id1, id2 (2)]" of the serial/lot identifiers of a document line.
    QString GetEgyediMegjegyzes(int rmKod, int prev);
    // Fills the clause fields (zaradek, and where the layout has them
    // zaradek_langtext, projekt_zaradek, projekt_zaradek_langtext) of the
    // current printed header row from the header and its printed lines. Call
    // it from the header's calculated-fields handler.
    void Raktar_mozgas_fejZaradekCalcFields(platform::db::Dataset& header, platform::db::Dataset& lines);

    // ==== Print variables, mail merge, hand-over lists (dm_merge.cpp), ======
    // ==== tax-form field data (dm_anyk.cpp), calendar alarms (dm_alarms.cpp) =

    // The print variables and the mail merge are PrintSupportService's
    // (print_support.h, printSupportOf(TDM&)), as are ErasePrev and the clause
    // block above; the methods of the same names forward to it.

    // The values typed for one print of a user-defined form: fields mezonev
    // (100, always upper case), mezoertek (5000) and leiras (200; the
    // variables with a description are listed in the preview's event memo).
    platform::db::MemTable& RxMemoryData();
    // Empties the print variables.
    void Reset_RxMemoryData();
    // Stores a variable under its upper-cased name: an existing row of that
    // name takes the value and description, else a row is added. A value
    // longer than the field refuses it (DbError).
    void SetPrintVariable(const QString& name, const QString& value, const QString& description);

    // The header of a user-defined form (a doc_fej row; see print_support.h).
    using TNyomtatvanyInfo = ::TNyomtatvanyInfo;
    TNyomtatvanyInfo GetNyomtatvanyInfo(int kod);

    // Fills every placeholder "~source.field~" of the document in place,
    // each in the character format of its opening "~". Sources: PARTNER (or
    // P) the columns of partner `partnerKod`; PRNVAR, or none, the print
    // variables. Blanks inside are ignored; source and field are compared in
    // upper case (a print variable's name exactly). Numbers come as
    // IniFunct::FormatDigits12 gives them, an empty date as an empty text;
    // what is not found becomes "{HIBÁS MEZŐ - " + placeholder + "}". A "~"
    // without its pair stays. Inserted values are never merged again, so a
    // value holding a placeholder is written as it is.
    void ChangeFields(QTextDocument& doc, int partnerKod);

    // Prints the hand-over lists the shop users made (kind 13, c_userid
    // "bolt…", not stamped yet), oldest key first, through the document
    // printer (paper, main document). Each list is claimed before its print
    // by stamping it (user + " PRINT", server date and time) in one statement
    // that skips lists another workstation holds, so two workstations
    // running the job never print one list twice. A failing print gives its
    // list back (unstamped) and reaches the caller; the lists printed before
    // it keep their stamps. The number of lists printed.
    int dunel_volt_atadasijegyzek_nyomtato_automata();

    // The tax-form data below is TaxFormsService's (tax_forms.h,
    // taxFormsOf(TDM&)); the methods of the same names forward to it, and
    // both share the field list and the values kept here.

    // The field list of a tax form: nyotmatvany, sorszam, MezoNeve,
    // MezoTipus, MezoHossz, Lap, Sor, Oszlop, Dinamikus, EAzon (in the order
    // a template line gives them).
    platform::db::MemTable& ANYK_kbmMemTable();
    // Loads a field-list template (a header line, then one line per field
    // with its values separated by ","; reading stops at the first empty
    // line) into `table`, which is emptied first. A missing file: the box
    // "Nem található az adatfeldolgozáshoz szökséges sablon fájl. (…)",
    // false, the table as it was. A value its field cannot take throws
    // DbError.
    bool ANYK_ReadData(platform::db::MemTable& table, const QString& fileName);
    // sorszam of the field named so (exact, case-sensitive) or standing at
    // that row and column of ANYK_kbmMemTable(); "???" when there is none.
    QString ANYK_GetSorszam_MezoNev(const QString& mezoNev);
    QString ANYK_GetSorszam_SorOszlop(int sor, int oszlop);
    // The stored values of a form (_abev, name=value lines), written to
    // "abev_fields.txt" of the temporary folder and loaded from there; a form
    // without a row gives none. False, after a message, when that file
    // cannot be written or read (the list stays empty).
    bool RefillANYKMezok(const QString& nev);
    QStringList ANYKMezok;
    // The value of that name in ANYKMezok (the name compared ignoring case,
    // the first line wins); empty when missing.
    QString GetANYKMezo(const QString& nev);

    // The calendar alarms take the connection (calendar_alarms.h,
    // namespace dmalarms).

    struct MergeTables;

private:
    std::shared_ptr<MergeTables> m_mergeTables;

public:
    // ==== Document look-ups and links (dm_documents.cpp) =====================

    // The header look-ups and the follow-up link take the connection
    // (document_lookups.h, namespace dmdoc).

    // Moves a document to a project and logs it ("PROJEKT BESOROLÁS").
    bool SetProjectKod(int kod, int projekt);
    // Records the supplier invoice of a goods receipt after the user has
    // confirmed it in the supplier-invoice dialog; its kod, 0 when the user
    // discards it. Forint totals (and the currency totals of a forint
    // invoice) are rounded to whole numbers, halves to even.
    int AddNew_szallitoi_szamla(const QString& bizonylatszam, int partnerKod, const QDate& teljDatum,
                                const QDate& fizHatarido, int fizetesmodKod, int atvevoKod, const QDate& kelte,
                                const platform::Decimal& netto, const platform::Decimal& brutto,
                                const platform::Decimal& nettoHuf, const platform::Decimal& bruttoHuf,
                                const QString& megjegyzes, int projekt, int penzeszkozKod,
                                const platform::Decimal& kerekitesHuf, const platform::Decimal& kerekites,
                                const QString& devizaNev, const platform::Decimal& devizaArfolyam,
                                const QString& fokonyviszam);
    // The supplier-invoice dialog: shows the values modally and answers
    // true when the user records the invoice (values possibly changed),
    // false when it is discarded. The window TAddNew_szallitoi_szamla_dlgForm
    // unless one is set here (tests answer it here).
    using SzallitoiSzamlaDialog = std::function<bool(TAddNew_szallitoi_szamla_dlgValues&)>;
    SzallitoiSzamlaDialog RunSzallitoiSzamlaDialog;

    // ==== Cash postings (dm_cash.cpp) ========================================

    // The postings, the voucher's print, cancelling and the partner's cash
    // turnover are CashService's (cash_service.h, cashOf(TDM&)).

    // ==== Project and event look-ups (dm_projects.cpp) =======================

    // The project and event-log look-ups take the connection
    // (project_lookups.h, namespace dmprojects); an event is filed by
    // esemenynaplo::AddNew_Esemeny (esemeny_naplo.h).


    // ==== After the caller's transaction; storno dialogs (dm_storno.cpp) ====

    // The storno, correction, modifying document and order closing are
    // StornoService's (storno_service.h, stornoOf(TDM&)). Inside the caller's
    // transaction they, like the other writers that work under a savepoint
    // there, show no box and print nothing: their failures and the steps that
    // follow the commit wait in dmop::callerFollowUpOf(dm) until the caller,
    // having ended its transaction, runs them (dm_storno_tx.h).
    friend dmop::CallerFollowUp& dmop::callerFollowUpOf(TDM& dm);

    // The two dialogs, shown modally; true for OK. Tests answer them here.
    // The windows are made on first use by the window library.
    std::function<bool(TSztorno_dialogForm& form)> RunSztornoDialog;
    std::function<bool(TSzEgytekOkirat_dialogForm& form)> RunSzEgytekOkiratDialog;
    friend TSztorno_dialogForm& Sztorno_dialogForm(TDM& dm);
    friend TSzEgytekOkirat_dialogForm& SzEgytekOkirat_dialogForm(TDM& dm);

    // ==== Delivery-note invoicing, picking activation, label files ==========
    // (dm_delivery_invoicing.cpp, dm_activation.cpp, dm_labels.cpp)

    // The invoiced quantities of delivery-note lines take the connection
    // (delivery_invoicing.h, namespace dmszamlazas).

    // Turning a picking document into its final document is
    // ActivationService's (activation_service.h, activationOf(TDM&)).

    // The label files and the reference downloads below are
    // CourierImportService's (courier_imports.h, courierImportsOf(TDM&)); the
    // methods of the same names forward to it.

    // The courier label files of a document. GLS and Express One: 1 when the
    // document was written or needs no file of that carrier; 0 when the
    // document cannot be read or the file was not written (a missing folder
    // or a failed write is reported and logged). MPL: 0 when its folder is
    // not set or missing, else 1 (also when the dialog is cancelled).
    int GLS_Import_fajl(int kod);
    int Expressone_Import_fajl(int kod);
    int MPL_Import_fajl(int kod);

    // The workstation clock the label file names are made from (tests fix it).
    std::function<QDateTime()> LabelClock;
    // The postal label dialog: shows the values modally and answers true
    // when confirmed. The window Tmpl_valaszto_dialogusForm unless one is
    // set here (tests answer it here).
    using MplDialog = std::function<bool(Tmpl_valaszto_dialogusValues&)>;
    MplDialog RunMplDialog;

    // ---- Reference downloads, small look-ups, label staging ----
    // (dm_downloads.cpp, dm_label_staging.cpp)

    // Fill the postal tables (post offices, then pick-up points) and the
    // public-space kinds from ZConnection_info, each only while it is empty.
    // One transaction per table: a failing row leaves its table empty, to be
    // tried again at the next start. Failures are logged, never thrown.
    void mpl_tabla_teszt();
    void kozterulet_teszt();

    // The small look-ups and the street-address split take the connection
    // (reference_lookups.h, namespace dmref).

    // The label staging is LabelStagingService's (label_staging.h,
    // labelsOf(TDM&)); the methods below of the same names forward to it.

    // The label staging list (one row per item and copies) and the print
    // table built from it (one record per physical label), both in memory.
    platform::db::MemTable& TableTemp_alap();
    platform::db::MemTable& TableTemp();
    // Closes, empties and reopens the staging list.
    void Reset_TableTemp_alap();
    // Appends a staging row; false when anything fails.
    bool AddCimkeTetel(int tetelKod, int peldany, const QString& adat1, const QString& adat2, const QString& adat3);
    // Rebuilds the print table: the empty labels first, then the staging
    // rows from the last to the first, the copies of a row side by side.
    bool BuildCimkeTable(int uresCimkek);
    // Adds the print records of one item (none for a missing item or no copies).
    void InsertCimkeRecord(int tetelKod, int peldany, const QString& adat1, const QString& adat2,
                           const QString& adat3);
    // Deletes a stored label layout with its lines.
    void DeleteCimke(int kod);
    // What the staging window does on the staging list's events; the window
    // sets these while it is on screen, unset ones are skipped.
    using TCimkeStagingObserver = ::TCimkeStagingObserver;
    TCimkeStagingObserver CimkeStaging;
    // A reference table the start-up copies (dm_reference_download.h).
    struct ReferenceDownload;

    struct CimkeTables;

private:
    std::shared_ptr<CimkeTables> m_cimke; // shared: the destructor needs no definition

public:

    // ==== Per-user layouts: menus, settings rows, grids, list reports =======
    // ==== (dm_user_settings.cpp) ============================================

    // The menus, settings rows, grids and warehouse permissions are
    // UserLayoutService's (user_layouts.h, layoutsOf(TDM&)); the methods below
    // of the same names forward to it, and both share the queries kept here.

    struct UserLayouts;

    // The state of a main-menu item for a user: 0 shown, -1 hidden, -2
    // disabled, 3 always shown. A superuser sees every item (and gets a
    // stored row for each item asked); the administrative items are disabled
    // and the fixed ones always shown for other users; the data-maintenance
    // item is disabled for everybody unless the maintenance marker file
    // exists (MaintenanceMarkerPath()).
    int GetMenuVisible(const QString& user, const QString& menuItem);
    // Closes the menu query GetMenuVisible reads: the next question reads the
    // rows again (after the menu activation and after the rows were rewritten).
    friend void CloseMenuQuery(TDM& dm);
    // The number of the user's quick-start buttons.
    int GetButtonCount(const QString& user);
    // Opens the user's settings row in _setupSQL, creating it with the
    // defaults (every master-table right granted) when missing; a colour
    // theme outside 1..5 is reset to 1.
    void SetSetup(const QString& user);
    // The logged user's settings row (open after SetSetup).
    TZQuery* _setupSQL();
    friend QVariant UserSetting(TDM& dm, const QString& column, const QVariant& fallback);
    // The single global settings row, completed with defaults each time it
    // opens (created when the table is empty).
    TZQuery* _setup_mainSQL();

    // Stored layout of one grid column: position, width and visible (1/0),
    // or -1, -1, -1 when nothing is stored.
    void GetGrid(const QString& user, const QString& formName, int& position, int& width, int& visible,
                 const QString& columnName);
    // Stores it; writes only when the row is missing or a value differs.
    void SetGrid(const QString& user, const QString& formName, int visible, int width, int position,
                 const QString& columnName);
    // Writes issued by SetGrid since the data module was made (tests).
    int GridWrites = 0;

    // The list reports' page settings and columns and the printed document
    // bands are PrintSupportService's (print_support.h, printSupportOf(TDM&));
    // the methods below of the same names forward to it.

    // Page settings of a list report for the user (a _reports row), and one
    // of its columns (a _reports_items row).
    using TReportPage = ::TReportPage;
    using TReportItem = ::TReportItem;
    // The row of the report named `reportName`, or the defaults (Kod -1).
    void GetReport(const QString& user, const QString& reportName, TReportPage& page);
    // The column slot of a report; fieldno -1 when there is none.
    void GetReportItem(int reportKod, int fieldId, TReportItem& item);
    // Inserts or updates the user's row of the report; its Kod.
    int SetReport(const QString& user, const QString& reportName, const TReportPage& page);
    void ClearAllReportItem(int reportKod);
    // Inserts or updates one column slot.
    void SetReportItem(int reportKod, int fieldId, int sizeMax, int sizeMin, int fieldCheck, int fieldNo);

    // How the labels of a printed document's band are rearranged for a
    // document kind by the _reports_bizonylat rows (Reports_bizonylatPlan).
    using TReportLabelState = ::TReportLabelState;
    using TReportLabelPlacement = ::TReportLabelPlacement;
    // The plan applied to a band of a printed document (its enabled labels;
    // the band is as wide as the page between the margins). True.
    bool RefresReports_bizonylat_item(int bizonylatFajta, platform::report::Band& band);
    // For every pair of labels with equal tags: the second band's label
    // takes the first one's enabled state, left, width and font. True.
    bool CopyReports_bizonylat_items_prop(platform::report::Band& from, platform::report::Band& to);
    // Moves every label of the child band onto `band` and disables the
    // child band. True.
    bool MoveReports_bizonylat_items(platform::report::Band& child, platform::report::Band& band);

    // ---- Central bank rates ----
    // These are ExchangeRateService's (exchange_rates.h, ratesOf(TDM&)); the
    // methods of the same names forward to it, and the rate table stays here.
    // The central bank's answers (saved as "mnb2.xml" / "info.xml" in the
    // temporary folder) and the rate table read from them. A failed request
    // throws mnb::Error and leaves the table as it was.
    bool MNB_GetExchangeRates(const QString& currencyNames, const QDate& start, const QDate& end);
    bool MNB_GetCurrentExchangeRates();
    void MNB_GetInfo(QString& text);
    bool MNB_ReadRates();
    bool MNB_ClearRates();
    const std::vector<mnb::Rate>& MNBRateTable() const;
    // Every `deviza.nev`, joined with ",".
    void GetDevizaNames(QString& names);

    // The warehouse-permission condition of the logged user for lists by
    // warehouse: empty when the restriction is off or the user is a
    // superuser; otherwise " AND ( " + " (column = :param) " joined by " OR "
    // + " )", or " AND (False)" with no permitted warehouse. The warehouse
    // codes go in as bound parameters, given in `params` (name, value) for
    // the caller's query.
    void get_engedelyezet_raktar_filter_sql(const QString& column, QString& condition,
                                            QList<QPair<QString, QVariant>>& params);
    QString get_engedelyezet_raktar_filter_sql(platform::db::Query& query, const QString& column = QStringLiteral("kod"));

    // ==== Mail queue (dm_email.cpp) ==========================================
    // The queue's writer is MailService's (mail_service.h, mailOf(TDM&)); the
    // methods below of the same names forward to it.
    // Messages are queued as rows of `sending_mail` on the information
    // database (ZConnection_info); the queue's sender mails them. Each takes
    // a partner code first (0: none): a queued message of a partner is also
    // recorded as the partner's event.
    // The new row's kod, 0 when the insert failed (a box says why). An empty
    // sender address shows "Feladó nélkül nem küldhető levél!" and throws
    // SilentAbort; a recipient, subject or sender holding a line break is
    // refused with a box (0).
    int SendEmail(int partnerKod, const QString& targy, const QString& szoveg, const QString& feladoNev,
                  const QString& feladoEmail, const QString& cimzett, const QString& csatolmanyUtvonal,
                  const QString& csatolmanyNev);
    // The template's message; with a copy address a second message goes to
    // it (without event) and its kod is returned, else -1.
    int SendEmail_Sablon(int partnerKod, int sablonKod, const QString& cimzett, const QString& csatolmanyUtvonal,
                         const QString& csatolmanyNev);
    // By mail kind ("szamla", "szallito", "proformaszamla",
    // "egyenlegkozlolevel"): -3 for a kind `_setup_main` has no template
    // column for, -2 when its template is not set, else SendEmail_Sablon.
    int SendEmail_Levelfajta(int partnerKod, const QString& levelfajta, const QString& cimzett,
                             const QString& csatolmanyUtvonal, const QString& csatolmanyNev);
    // With the owner firm's first contact as sender: -1 when its name or
    // address is missing, else SendEmail.
    int SendEmail_Tulajdonos(int partnerKod, const QString& targy, const QString& szoveg, const QString& cimzett,
                             const QString& csatolmanyUtvonal, const QString& csatolmanyNev);

private:
    // ---- Start-up and connections ----
    std::unique_ptr<TZQuery> m_tulajdonos;
    // The windows are made and owned by the window library (data/windows).
    std::shared_ptr<Tprogress_connect_Form> m_progressConnect;
    std::shared_ptr<TConnectForm> m_connectForm;
    // The start-up's steps after the owner row (dm_startup.cpp).
    friend TDMStartOutcome afterConnectedSteps(TDM& dm);
    friend void openTulajdonos(TDM& dm);

    // ---- Language texts ----
    std::unique_ptr<TZQuery> m_langText;
    std::unique_ptr<platform::db::MemTable> m_langMemory;
    std::unique_ptr<TZQuery> m_bizonylatNyelv;
    bool m_langLoaded = false;
    QString m_langUser;
    QString m_langCode;
    bool m_multiLang = false;

    // ---- Update scripts and version check ----
    bool m_scriptLogOK = false;
    bool m_scriptLogStatus = false;

    // ---- Presence ----

    // ---- Info records and look-ups ----
    std::shared_ptr<InfoLookups> m_lookups;

    // ---- Partner and item records ----

    // ---- Prices and discounts ----

    // ---- Stock look-ups ----
    std::shared_ptr<TZReadOnlyQuery> m_gyartas;

    // ---- Document numbering ----

    // ---- Printed-text snapshot and clauses ----
    std::unique_ptr<TZQuery> m_raktarMozgas;
    std::unique_ptr<TZQuery> m_bizonylatszoveg;

    // ---- Storno, correction, modifying document, order closing ----
    // Shared so that the data module's destructor needs no window headers.
    std::shared_ptr<TSztorno_dialogForm> m_sztornoDialog;
    std::shared_ptr<TSzEgytekOkirat_dialogForm> m_szEgytekOkiratDialog;
    std::shared_ptr<dmop::CallerFollowUp> m_callerFollowUp;

    // ---- Delivery-note invoicing, picking activation, label files ----
    // ---- Central bank rates ----
    std::shared_ptr<std::vector<mnb::Rate>> m_mnbRates;
    // ---- Per-user layouts ----
    std::shared_ptr<UserLayouts> m_userLayouts;

    // The services the topics' methods forward to read and keep the state
    // above (the look-up tables, the language and layout queries) through
    // the data module, so that both ways share it.
    friend class InfoLookupService;
    friend class AuditService;
    friend class LangService;
    friend class UserLayoutService;
    friend class PriceService;
    friend class DocumentTextService;
    friend class LabelStagingService;
    friend class PrintSupportService;
    friend class TaxFormsService;
    friend class ExchangeRateService;
    friend class UpdateScriptService;
};

// ==== Free helpers around the data module ===================================

// LangInForce, ReloadLangSettings and LangObjectType are declared in
// lang_service.h; DataRecLimit, DataRecLimitText, CloseMenuQuery and
// UserSetting in user_layouts.h; the version texts and the maintenance marker
// in program_version.h; the supplier-invoice steps in
// supplier_invoice_steps.h.

// The in-memory look-up tables: one forgotten, or every open one read again.
void CloseLookup(TDM& dm, const QString& tabla);
void ReopenAll(TDM& dm);

// The data module's windows, made on first use by the window library.
Tprogress_connect_Form& progressConnectForm(TDM& dm);
TConnectForm& connectForm(TDM& dm);
TSztorno_dialogForm& Sztorno_dialogForm(TDM& dm);
TSzEgytekOkirat_dialogForm& SzEgytekOkirat_dialogForm(TDM& dm);

