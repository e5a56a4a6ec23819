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
#include <utility>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/dm_info_records.h"
#include "platform/db/connection.h"
#include "platform/decimal/decimal.h"
#include "data/kiallito.h"

class TAboutBox;
class TConnectForm;
class TZQuery;
class TZReadOnlyQuery;
class Tprogress_connect_Form;
namespace platform::db {
class Dataset;
}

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

    // Record getters. Cached look-ups read their table once and answer from
    // memory until CloseLookup(); a missing row leaves the record as the
    // caller set it, except where noted. A language code "" or "0" means
    // Hungarian.
    void GetMozgasnemInfo(int kod, TMozgasnemInfo& info);
    void GetRaktarInfo(int kod, TRaktarInfo& info);
    void GetMunkatarsInfo(int kod, TMunkatarsInfo& info);               // missing: kod 0
    void GetProjektStatuszInfo(int kod, TProjektStatuszInfo& info);     // direct; missing: all zero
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
    void GetEmailListaInfo(int kod, TEmailListaInfo& info);             // direct; missing: Kod 0, texts empty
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
    // The name of row `kod` of one of the code tables that have a name
    // column, " (megszünt)" appended when it is out of use; "" when missing.
    // Other table names throw std::invalid_argument.
    QString GetNevViaKod(const QString& tabla, int kod);
    int GetEgysegarKod(const QString& nev);
    int GetISOEngedely(int partnerKod);
    int GetAlapertelmezettAfa();
    int GetAlapertelmezettFizetesmod();
    int GetAlapertelmezettPenzeszkoz(int tipus, const QString& devizaNev);
    int GetMunkatarsCount();
    // Stores the hash of `jelszo` for the user with exactly that login name:
    // 1; 0 when there is none.
    int SetUserPassword(const QString& userId, const QString& jelszo);

    // Forgets the in-memory copy of one look-up table (a window changed it);
    // the next look-up reads it again. Unknown names are ignored.
    void CloseLookup(const QString& tabla);
    // Reads every open look-up table again (after a dataset error).
    void ReopenAll();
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

    // Forint value of one unit at the date (2 decimals); 1 for "HUF", -1 when
    // there is no rate. Unless silent, a notice when the rate is of an
    // earlier day.
    platform::Decimal GetArfolyam(const QString& deviza, bool csendes, const QDateTime& datum);
    // Date of the newest rate; a null date when there is none.
    QDate GetLastArfolyamDate();
    // Net and gross in `cel` (4 decimals). A missing rate throws
    // platform::db::SilentAbort. The special-price mark is not touched.
    void ConvertEgysegar(const QString& cel, const TEgysegar& forras, const QDateTime& datum, TEgysegar& eredmeny);
    int GetAlapertelmezettEgysegar(const QString& deviza);
    void GetTetelEgysegar(int tetelKod, int egysegarKod, TEgysegar& eredmeny);
    platform::Decimal Kiskerar(int tetelKod, const QDate& datum);
    // The partner's unit price of an item; fizmodKod -1 when the document
    // offers none.
    void GetPartnerEgysegar(int tetelKod, int partnerKod, int fizmodKod, int projektKod, bool csendes,
                            const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg,
                            TEgysegar& eredmeny);
    void GetPartnerArajanlatAr(int partnerKod, int tetelKod, const QDate& datum, const platform::Decimal& mennyiseg,
                               TEgysegar& eredmeny);
    platform::Decimal GetPartnerKedvezmeny(int partnerKod, int fizmodKod);
    platform::Decimal GetPartnerNettoForgalom(int partnerKod);
    platform::Decimal GetUtolsoAtlagar(int tetelKod, int raktarKod);
    // The writers join the caller's transaction.
    int SetTetelUtolsoBeszerzesiAr(int tetelKod, const QString& deviza, const platform::Decimal& arHuf,
                                   const QDate& datum, const platform::Decimal& arDeviza,
                                   const platform::Decimal& alapArHuf, const platform::Decimal& alapArDeviza);
    int RefreshEgysegAr(int tetelKod, int mod);
    int SetNewEgysegar(int tetelKod, int egysegarKod, const platform::Decimal& netto, const platform::Decimal& brutto);

    // ==== Special VAT rates (dm_vat.cpp) =====================================

    // The VAT code of each special 0 % rate, created once when missing
    // (joining the caller's transaction).
    int Get0AFAKulcs();
    int GetEUsMentesAFAKulcs();
    int Get3OrszagbeliMentesAFAKulcs();
    int GetForditottAdosMentesAFAKulcs(int tetelKod);

    // ==== Stock look-ups and unique items (dm_stock.cpp) =====================

    // Stock on hand (or free stock) of one warehouse; all for 0 or below.
    platform::Decimal GetKeszlet(int tetelKod, int raktarKod, bool szabad);
    // Stock in a warehouse at a date from the document lines.
    platform::Decimal Get_Keszlet(int tetelKod, int raktarKod, const QDateTime& datum);
    void GetTetelEgyediKeszlet(const QString& azonosito, int tetelKod, int raktarKod, TTetelEgyediKeszlet& keszlet);
    void GetTetelEgyediOsszesKeszlet(int tetelKod, TTetelEgyediKeszlet& keszlet);
    // 1 when registered now, 0 when the identifier exists already.
    int AddTetelEgyediInfo(const QString& azonosito, const QString& muszak, const QDate& gyartasDatum, int munkatars,
                           const QString& minosites, int minosito, const QString& megjegyzes);
    void GetTetelEgyediInfo(const QString& azonosito, bool letrehoz, TTetelEgyediInfo& info);
    void GetTetelEgyediInfo_via_kod(int kod, TTetelEgyediInfo& info);
    // Opens the bill-of-materials query for the product; its row count.
    int GetGyartas(int kesztermek);
    TZReadOnlyQuery* GetGyartasSQL();
    bool egy_raktar_egy_egysegar_teszt();
    int egy_raktar_kod();

    // ==== Document numbering (dm_numbering.cpp) ==============================

    // Counter keys besides the document kinds (which number their main
    // number): the stock-movement number, a work sheet's reference number,
    // production runs, hotel bookings; cash vouchers count under 100 plus
    // their direction (101 incoming, 99 outgoing).
    static constexpr int kBizszamRaktarMozgas = 1;
    static constexpr int kBizszamHivszam = 925;
    static constexpr int kBizszamGyartas = 50;
    static constexpr int kBizszamSzallofoglalas = 57;
    static constexpr int PenztarBizszamKey(int irany) { return 100 + irany; }

    // Hands out the next number of counter `key` in the year of `date` (0
    // for a null date), per warehouse when `perWarehouse` and `warehouse` is
    // not 0 (a linked warehouse counts in its linked warehouse's sequence).
    // Runs inside the caller's transaction on ZConnection, whose counter row
    // stays locked until the caller commits or rolls back, so that the
    // committed numbers run without gap or repeat; without a transaction the
    // allocation is one statement of its own. Empty on any failure, which
    // then has changed nothing and left the caller's transaction usable; the
    // caller raises EBizonylatszamKiosztasError.
    QString AddNewBizszam2(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                           int warehouse);
    // The number for a counter: prefix of the key, year, warehouse (per
    // warehouse and not 0) and counter joined by "/", year or counter first;
    // empty for counter 0.
    QString AddNewBizszam_calc(int key, int counter, bool yearFirst, bool sevenDigits, bool perWarehouse,
                               int warehouse, int year);
    // The key's letter prefix from the global settings, trimmed; empty for
    // keys without one.
    QString GetBetujel(int key);
    // The formatting of AddNewBizszam_calc with the prefix given.
    static QString FormatBizszam(const QString& prefix, int counter, bool yearFirst, bool sevenDigits,
                                 bool perWarehouse, int warehouse, int year);
    // A number taken straight from the register (highest + 1) without the
    // counter table; up to 11 attempts. Empty on failure.
    QString AddNewBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                          int warehouse);
    // The highest registered number of the key, or empty when there is none
    // or a document of kind `key` already bears it.
    QString TestCurrentBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                               int warehouse);

    // ==== Printed-text snapshot (dm_snapshot.cpp) ============================

    // The preview flag of the snapshot and look-up services: 1 reads and
    // writes the _prev_ copies of the document and snapshot tables.
    static constexpr int kPreview = 1;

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
    void Raktar_mozgasZQueryAfterScroll(platform::db::Dataset& lines);
    void bizonylatszovegZQueryBeforeOpen(platform::db::Dataset& detail);

    // ==== Printed item names and clauses (dm_clauses.cpp) ====================

    // ==== Document look-ups and links (dm_documents.cpp) =====================

    // ==== Cash postings (dm_cash.cpp) ========================================

    // Books one row of the cash journal and returns its voucher number: the
    // given one, else for direction 1 or -1 a new one of key 100 + direction
    // in the year of the posting date (EBizonylatszamKiosztasError when none
    // can be had), else empty. A date before 2000 (or none) becomes the
    // server's date. With `ownTransaction` and no transaction of the caller
    // the posting commits by itself; otherwise it is written inside the
    // caller's transaction. A failed posting raises: with its own
    // transaction nothing is left behind, inside the caller's the caller's
    // rollback takes it away. `voucherOut`, when given, receives the number.
    QString AddNew_PenzeszkozValt(int partnerKod, const QString& bizonylatszam, const QDate& datum, int forras,
                                  int cel, const platform::Decimal& osszeg, const QString& megjegyzes,
                                  const QString& fokonyviszam, int raktarMozgasFejKod, int szallitoiSzamlakKod,
                                  int irany, const QString& penztarBizonylat, bool ownTransaction,
                                  QString* voucherOut = nullptr);
    // Prints a voucher at once, without preview, when its direction's
    // "print when created" setting is on; true when it was sent.
    bool Print_Penztarbizonylat(int irany, const QString& penztarBizonylat);
    // The voucher layout of the cash module that Print_Penztarbizonylat
    // prints through. Until one is set, the printouts are only recorded.
    using PenztarbizonylatPrinter = std::function<void(int irany, const QString& penztarBizonylat)>;
    void SetPenztarbizonylatPrinter(PenztarbizonylatPrinter printer) { m_penztarPrinter = std::move(printer); }
    const std::vector<std::pair<int, QString>>& RecordedPenztarbizonylatok() const { return m_recordedVouchers; }
    // Cancels the rows of a voucher that are not cancelled yet by negating
    // rows under one new voucher number, linked both ways; returns that
    // number (empty when nothing was cancelled). The rows are locked first,
    // so two workstations cancelling the same voucher give one storno.
    // Errors reach the caller; inside the caller's transaction.
    QString PenzeszkozSztorno(const QString& penztarBizonylat, int irany, const QDate& datum,
                              QString* newVoucherOut = nullptr);
    // The latest date of the rows of that direction; null when none.
    QDate GetLastPenztBizKelt(int irany);
    // The partner's cash-paid turnover (invoices, receipts and advance
    // invoices without a target warehouse, purchase tickets without a source
    // warehouse) in the calendar month of `datum`: gross forint, rounded to a
    // whole number with halves to the even neighbour.
    platform::Decimal kp_forgalom_honapban_osszesitve(int partnerKod, const QDate& datum);
    // The partner's cash-paid gross turnover of kinds 3, 5, 14 and 16 in a
    // month, in document currency, rounded by the database.
    platform::Decimal GetPartner_kp_forgalom(int partnerKod, int ev, int honap);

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
    InfoLookups& lookups();
    std::shared_ptr<InfoLookups> m_lookups;

    // ---- Partner and item records ----

    // ---- Prices and discounts ----

    // ---- Stock look-ups ----
    std::shared_ptr<TZReadOnlyQuery> m_gyartas;

    // ---- Document numbering ----

    // ---- Printed-text snapshot and clauses ----
    std::unique_ptr<TZQuery> m_raktarMozgas;
    std::unique_ptr<TZQuery> m_bizonylatszoveg;

    // ---- Document look-ups, cash, projects ----
    PenztarbizonylatPrinter m_penztarPrinter;
    std::vector<std::pair<int, QString>> m_recordedVouchers;
};
