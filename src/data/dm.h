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
#include <QtCore/QTime>

#include "platform/db/connection.h"
#include "platform/decimal/decimal.h"
#include "data/kiallito.h"
#include "data/projekt_info.h"
#include "data/raktar_mozgas_fej_info.h"

class TZQuery;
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

    // ==== Document look-ups and links (dm_documents.cpp) =====================

    // Date and time of the newest document (null when there is none).
    void GetLastBizKelt(QDate& datum, QTime& ido);
    // The latest issue date of a kind; null when there is none.
    QDate GetLastFobizBizKelt(int bizonylatFajta);
    // Kind, source kind and number of a document or preview (prev 1);
    // 0 / empty when not found.
    int GetRaktarBizonylatFajta(int kod, int prev);
    int GetRaktarForrasBizonylatFajta(int kod, int prev);
    QString GetRaktarBizonylatszam(int kod, int prev);
    // The number of a saved document; empty when not found.
    QString GetFobizonylat(int kod);
    // The newest document of a kind with that number; -1 when none.
    int GetFejKod(const QString& bizonylatszam, int bizonylatFajta);
    // The stock-movement number of a document of a kind with that number.
    QString GetRkmozgBiz(const QString& bizonylatszam, int bizonylatFajta);
    // A document header with its snapshot's customer name; kod 0 when the
    // document or its snapshot is missing.
    void GetRaktar_mozgas_fejInfo(int kod, TRaktar_mozgas_fejInfo& info);
    void GetSzallitoi_szamlakInfo(int kod, TSzallitoi_szamlakInfo& info);
    // First day of the earliest and last day of the latest invoiced month of
    // a contract; null dates when none.
    void GetSzamlazottIdoszak(int szerzodesKod, QDate& first, QDate& last);
    // Links a document to its follow-up; false on any error.
    bool SetCelbizonylat(int kod, int celKod, const QString& celBizonylatszam, int celBizonylatFajta);
    // Moves a document to a project and logs it ("PROJEKT BESOROLÁS").
    bool SetProjectKod(int kod, int projekt);
    // Deletes the movement type linked to `mozgasnemKod` (its storno twin).
    void Delete_kapcsolt_mozgasnem(int mozgasnemKod);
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
    // unless another is set (tests answer it here).
    using SzallitoiSzamlaDialog = std::function<bool(TAddNew_szallitoi_szamla_dlgValues&)>;
    void SetSzallitoiSzamlaDialog(SzallitoiSzamlaDialog dialog) { m_szallitoiSzamlaDialog = std::move(dialog); }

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

    // The project; kod 0 (and eight zeros as text) when there is none.
    void GetProjektInfo(int projekt, TProjektInfo& info);
    // The turnover summary of project `kod` (mode "projekt"), of the
    // projects of partner `kod` (mode "partner") or of all projects (empty
    // mode); nothing for code 0. Throws std::invalid_argument for any other
    // mode.
    void GetProjektForgalomInfo(int kod, const QString& mode, TProjektForgalomInfo& info);
    // The date span of a project (0: of all projects) from its dates, its
    // bookings and its documents; the server's date where none is found.
    void GetMaxMinProjektDatum(int projekt, QDate& start, QDate& end);
    // The event-log entry; kod 0 when there is no such entry.
    void GetEsemenyInfo(int kod, TEsemenyInfo& info);
    // Appends an event (kind -10) to the partner's log, with an RTF file
    // attached when the kind is "RTF" and the file exists; its kod.
    int AddNew_Esemeny(int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
                       const QString& fileName, const QString& fileKind, int emailKuldemenySzam);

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
    std::unique_ptr<TZQuery> m_raktarMozgas;
    std::unique_ptr<TZQuery> m_bizonylatszoveg;

    // ---- Document look-ups, cash, projects ----
    PenztarbizonylatPrinter m_penztarPrinter;
    SzallitoiSzamlaDialog m_szallitoiSzamlaDialog;
    std::vector<std::pair<int, QString>> m_recordedVouchers;
};
