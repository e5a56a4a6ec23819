#pragma once

// The document-entry window without its widgets: the in-memory document (a
// DocumentModel: the five tables and the scratch copy of the lines by their
// window names, reached through model()), the partner's credit quota and cash limit (a
// PartnerLimits), the partner's record and the kinds' partner rules (a
// PartnerOnDocument), the lines with their prices and the totals (a
// DocumentLines, which reaches the session through its LinesHost), the
// writer that saves the document (a DocumentWriter, which reaches the session
// through its WriterHost), each held as a member, the window state that the document's rules share,
// the kind profile, the preparation of an empty document and the life cycle
// from creation to closing. The Qt window (TRaktarmozgasForm) is bound to one
// session; other windows build documents through a session of their own,
// shown or not. Nothing here is global: a second instance is a plain new
// object.
//
// "Interactive" means the window is on screen: warnings, notices and focus
// changes only then; refusals always.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTime>

#include "data/bizonylat.h"
#include "data/dm_info_records.h"
#include "data/dm_types.h"
#include "data/document_lookups_cache.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "documents/entry/save/document_writer.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/document_lines.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/document_settings.h"
#include "documents/entry/session/kind_profile.h"
#include "documents/entry/session/partner_limits.h"
#include "documents/entry/session/partner_on_document.h"
#include "platform/db/mem_table.h"

class TDM;

namespace documents::entry {

// Failures: the handlers and actions throw what the database throws
// (platform::db::DbError) or a refusal already shown (SilentAbort); the
// window's action boundary reports them. The save entry points instead
// show their refusal or error themselves and give false / key 0.
class DocumentSession : public QObject {
    Q_OBJECT
public:
    // The creation of the window (FormCreate without its widgets); throws
    // the database's error when the settings cannot be read.
    explicit DocumentSession(TDM& dm, QObject* parent = nullptr);
    ~DocumentSession() override;

    TDM& dm() const { return m_dm; }
    // The data module's main connection, the one the document is read and
    // written on.
    platform::db::Connection& connection() const;

    // -- the parts: the in-memory document (FejMemoryTable, MemoryTable and
    // the other tables), the partner's limits, the partner's record and the
    // kinds' partner rules, the lines with their prices and totals, and the
    // writer. The session holds them; each part reaches the session only
    // through what it was given at its construction.
    DocumentModel& model() { return m_model; }
    const DocumentModel& model() const { return m_model; }
    PartnerLimits& limits() { return m_limits; }
    PartnerOnDocument& partner() { return m_partner; }
    const PartnerOnDocument& partner() const { return m_partner; }
    DocumentLines& lines() { return m_lines; }
    const DocumentLines& lines() const { return m_lines; }
    DocumentWriter& writer() { return m_writer; }
    const DocumentWriter& writer() const { return m_writer; }

    // -- window state
    bool KulsoFeltoltes = false;
    bool BizomanyosMod = false;
    int RaktarIrany = 0;
    bool BizonylatSavNyitva = false;
    int ElozmenyKod = 0;
    int UtolsoFejKod = 0;
    bool TorlesKerdessel = true;
    platform::db::Dataset* TetelTabla = nullptr;
    int KeszpenzFizmodKod = 0;
    QString FokuszMezo;
    TMozgasnemInfo MozgasnemAdat;
    TRaktarInfo ForrasRaktarAdat;
    TRaktarInfo CelRaktarAdat;
    // The five text lists.
    QStringList GyujtottSzallitok;
    QStringList SzallitoTeljesitesek; // number=date
    QStringList HivatkozottSzallitok;
    QStringList TetelKodLista;
    QStringList BizomanyosTetelLista;
    QString IdoszakKezdete;
    QString IdoszakVege;
    bool KezzelFelvittTetel = false;
    QString UtolsoEkaerSzam;
    QString RendezesMezo;
    int RendezesIrany = 2;
    // The server's date and time and the newest document's, as the last
    // empty document read them.
    TDateTimeRec SzerverIdo;
    QDate UtolsoBizDatum;
    QTime UtolsoBizIdo;
    // Flags the writer and the totals keep on the window, reset where the life cycle says.
    bool FejRogzitesFolyamatban = false; // header being posted by the writer
    bool FoglaltTetelekBetoltve = false;
    bool RendelesTetelekBetoltve = false;
    bool BetoltoTetelBeszuras = false;   // a loader inserts lines
    int GlobalGapValasz = 0;             // per-document answer: 0 not asked, 1 yes, -1 no
    QString EgyediDialogusSzoveg;        // remembered text of the serial-split dialog

    // -- on screen
    bool interactive() const { return m_interactive; }
    void setInteractive(bool on) { m_interactive = on; }

    // Settings as read at the last show (or by reloadSettings()).
    const DocumentSettings& settings() const { return m_settings; }
    // The owner firm's switches, by the tax number the settings read.
    const owners::OwnerSwitches& owner() const;
    DocumentSettings& settings() { return m_settings; }
    void reloadSettings();

    // -- type buttons
    // The kind of the button that is down (0: none).
    int pressedKind() const { return m_pressedKind; }
    // Sets a button down without a click (menu entries, callers).
    void pressTypeButton(int kind);
    // The shared click handler of the type buttons.
    void SpeedButton_17Click(int kind);
    // The kind of the current profile (the grid's Tag).
    int profileKind() const { return m_profileKind; }
    // Applies the profile of `kind`'s button; 0: of the button that is down,
    // always.
    void ChangeProfile(int kind = 0);
    const ProfileView& profile() const { return m_profile; }

    // -- life cycle
    // Opens the tables and prepares an empty document; throws DbError.
    void FormShow();
    // True while the deferred preparation waits for its timer.
    bool timer5Pending() const { return m_timer5Pending; }
    void Timer5Timer();
    void ClearTempTable();
    // A session made for one document at a time (a builder's): after a save
    // it forgets the saved document at once, but reads what a new empty
    // document needs only when one is asked for (UresBizonylatElokeszitese).
    bool UresBizonylatIgenyre = false;
    // A session no window shows (an automatic build): the lists only a
    // window offers are not read.
    bool AblakNelkul = false;
    // The emptying after a save: the whole of ClearTempTable, or, with
    // UresBizonylatIgenyre, the saved document forgotten and the empty one
    // left for later.
    void MentesUtaniUrites();
    // Prepares the empty document a save left for later (ClearTempTable);
    // nothing when none waits.
    void UresBizonylatElokeszitese();
    bool uresBizonylatVar() const { return m_uresBizonylatVar; }
    // The close query: asks when the line table has rows; true to close.
    bool FormCloseQuery();
    void FormClose();
    // The caption of the window at creation.
    static QString formCaption();

    // -- action states the window shows
    bool actionEnabled(const QString& name) const { return !m_disabledActions.contains(name); }
    void setActionEnabled(const QString& name, bool on);

    // -- lists of the header
    TZQuery MozgasnemZQuery;
    TZQuery Raktar_nevek_forrasZQuery;
    TZQuery Raktar_nevek_celZQuery;
    TZQuery munkalap_statuszokZQuery;
    TZQuery ZQueryStatusz;

    // -- handlers of the header's fields (some do nothing yet)
    void FejMemoryTablemozgasnem_kodChange();
    void RaktarTiltasTetelHatasara();
    // movement type, warehouses and partner
    // Attaches the handlers below to the header's fields and the lists.
    void connectMovementAndPartner();
    // -- movement types and warehouses on the header
    void MozgasnemZQueryBeforeOpen();
    void MozgasnemZQueryAfterOpen();
    // Stands the movement-type list on `kod` (a text match); whether found.
    bool Mozgasnem_kod_ellenorzes(int kod);
    void FejMemoryTableforras_raktar_kodChange();
    void FejMemoryTablecel_raktar_kodChange();
    void Raktar_nevek_forrasZQueryBeforeOpen();
    void Raktar_nevek_celZQueryBeforeOpen();
    void SpeedButton_forras_raktar_partnerClick();
    void SpeedButton_cel_raktar_partnerClick();
    // The two warehouse partner buttons shown (set by the lists' opening).
    bool ForrasRaktarPartnerGombLathato = false;
    bool CelRaktarPartnerGombLathato = false;
    // Whether the window shows `control` enabled (the profile's disabled set).
    bool controlEnabled(const QString& control) const;
    // -- the partner on the header
    void Partner_rogzitese_a_bizonylatra(const TPartnerInfo& partner);
    void SpeedButton_PartnerClick();
    // partnerTipusSzuroIndex and partnerElfogadhato are PartnerOnDocument's.
    // Keys typed into the partner-name edit; true when the key was used.
    bool DBEdit_partner_nevKeyPress(QChar c);
    bool DBEdit_partner_nevKeyDown(int key);
    void DBEdit_partner_nevEnter();
    void DBEdit_partner_adoszamEnter() {}
    // BeirtPartnerKod and partnerKodCimke() are PartnerOnDocument's.
    void FejMemoryTablepartner_kodChange();
    void FejMemoryTablepartner_gyujtoChange();
    void FejMemoryTablepartner_iszamChange();
    void FejMemoryTablepartner_telepulesChange();
    void FejMemoryTablepartner_adoszamValidate(QVariant& value);
    // The collective look (PartnerMezokSzerkeszthetok, PartnerCimke), the
    // country code, the deadline's base date and the continuous-supply flag
    // are PartnerOnDocument's.
    // The partner's credit quota and monthly cash turnover: KvotaTeszt,
    // Partner_kp_forgalom_teszt and the kept answer are the PartnerLimits part's.
    void Szallitovane();
    void foglalas_rendeles_frissit();
    // A label flashes with a hint; the warehouse combos and buttons, the
    // typed partner code or the collective look changed.
    Q_SIGNAL void labelFlashRequested(const QString& label, const QString& hint);
    Q_SIGNAL void movementControlsChanged();
    Q_SIGNAL void partnerCodeTyped();
    Q_SIGNAL void partnerLookChanged();
private:
    struct MozgasBeallitas {
        int kizarolagos_raktar = 0;
        int kizarolagos_raktar_kod = 0;
        int kiemelt_mozgasnem_korlatozas = 0;
    };
    MozgasBeallitas mozgasBeallitas();
    void cancelPendingLine();
    bool documentHasLines() const { return m_model.hasLines(); }
    void setControlEnabled(const char* control, bool on);
    void warehousePartnerButton(bool forrasAdat);
    void putWarehouseOwner(const TRaktarInfo& raktar);
    int pickWarehouseByPartner();
    void showInfo(const QString& text, const QString& caption);
public:
    // ---- lines, prices and totals: the DocumentLines part ----------------

    // ---- actions and document building ------------------------------------
    // State of one type button as the window shows it.
    struct TipusGombAllapot {
        bool lathato = true;
        bool engedelyezett = true;
    };
    // The type buttons by kind, as BizonylatGombokTiltasa left them (kinds it
    // leaves alone keep their last state).
    QHash<int, TipusGombAllapot> TipusGombok;
    // The main-menu item whose visibility offers a kind (empty: none).
    static QString tipusMenuPont(int kind);
    // Whether the logged-in user sees the main-menu item.
    bool menuLathato(const QString& menuPont);
    // The delivery-note loader button (SpeedButton_szall) offered.
    bool SzallitoGombLathato = false;
    // What the current line leaves on the line panel.
    struct TetelVezerlok {
        QSet<QString> rejtett;      // controls hidden for this line
        QSet<QString> tiltott;      // controls disabled for this line
        int megjegyzesLevonas = 207; // the line remark is the client width less this
        QString szallitoSzamaTipp;   // hint of DBText_szallito_szama
        int egyediKepIndex = 18;     // image of TetelEgyediKarbantartas
    };
    TetelVezerlok TetelMezok;
    // The line table's events of the window (after open, edit, cancel and
    // scroll); idempotent.
    void installActionHandlers();
    void MemoryTableAfterOpen();
    void MemoryTableAfterEdit();
    void MemoryTableAfterCancel();
    void MemoryTableAfterScroll();
    // A click on a column title: sorts the lines in memory by that field.
    void DBGridMAINTitleBtnClick(const QString& fieldName);
    // The actions.
    void UjtetelExecute();
    void TorlesExecute();
    void VisszavonasExecute();
    void Rogzites_egyExecute();
    // Saves the document; true when it was saved, false when refused (the
    // refusal already shown); what the checks throw passes on. Rogzites and
    // Nyomtatas are usable again afterwards whatever happened.
    bool RogzitesExecute();
    // Saves and prints the document (document_print.cpp); true when saved,
    // failures as RogzitesExecute.
    bool NyomtatasExecute();
    // Prints a saved document in the role of its kind and the cash voucher
    // of its immediate payment.
    void Utolso_bizonylat_es_penztarbiz_nyomtatas(const TBizonylat& Bizonylat);
    // Shows the unsaved document through its "_prev_" copy.
    void PrevExecute();
    // The print role of a kind: 2 picking above 100, 0 stock movement for
    // 1, 6 and 7, else 1 main document.
    static int nyomtatasiMod(int kind);
    void TeljesTorlesExecute();
    // The result of the last save run by RogzitesExecute (key 0: none).
    TBizonylat UtolsoBizonylat;
    // A temporary second window of `kind` (bevetelezes, Szamlazas, ...):
    // refused without the right to the kind's menu item; false then.
    bool UjAblakNyitas(int kind);
    // Opens the temporary window (its own window and session, shown
    // modally and freed when left); the window sets it (unset: none opens).
    std::function<void(int kind)> UjAblakMegnyitasa;
    // The shared notice of functions this version does not have.
    static void nemElerheto();
    // The window closes itself (a save of a document filled from outside).
    Q_SIGNAL void bezarasKerese();
    // A save ran (ok: a document was saved).
    Q_SIGNAL void rogzitesLefutott(bool ok);
    // The type buttons or the line panel changed.
    Q_SIGNAL void gombokValtoztak();
    // ---- end of actions and document building -----------------------------

    // ---- checks and saving ------------------------------------------------
    // The one way a document in memory becomes a saved one: the checks, the
    // writer and the follow-ups (document_checks.cpp). False and key 0 when a
    // check refuses (its message shown); the writer's failures as
    // AdatokRogzitese says. The writer itself (AdatokRogzitese, the save
    // steps, the payment, the writer's datasets) is the DocumentWriter part.
    bool Ellenorzes_es_Rogzites(int Prev, bool Tranz, TBizonylat& Bizonylat);
    // Windows and print-outs the checks and the follow-ups of a save open; the
    // window sets them. Unset ones do what an automatic build does: nothing.
    struct EllenorzesHorgok {
        // The work sheet's acceptance receipt on the workstation's printer
        // (TQuickRep_munkalap_atvetel.Print_all), for the saved document's key.
        std::function<void(int kod)> munkalapAtvetelNyomtatas;
        // The selling-price review of a saved goods receipt, modal
        // (Tegysegar_ellenorzo_ablakForm), for its key.
        std::function<void(int kod)> egysegarEllenorzes;
        // The writer the checks hand the document to; unset: AdatokRogzitese.
        // Tests put a recorder here to see what reaches it.
        std::function<void(int Prev, bool Tranz, TBizonylat& Bizonylat)> rogzito;
    };
    EllenorzesHorgok ellenorzesHorgok;
    // IdoszakKezdete and IdoszakVege: the earliest and latest fulfilment
    // date of the collected delivery notes (all) or of those listed in
    // HivatkozottSzallitok; marker dates 90,000 days off when there is none,
    // today as the end when a line was typed by hand (document_dates.cpp).
    void IdoszakSzamitas(bool mind);
    void IdoszakSzamitasHivatkozott() { IdoszakSzamitas(false); }
    // ---- end of checks and saving -----------------------------------------

    // ---- header look-ups ---------------------------------------------------
    // Payment method, shipping method, currency, project and the line's
    // ledger account, each chosen through its picker (document_lookups.cpp),
    // and the cash desks and bank accounts offered for the payment.
    // Attaches the payment-method handler and the cash-instrument list.
    void connectHeaderLookups();
    void SpeedButton_fizetesmodClick();
    void FejMemoryTablefizetesmod_kodChange();
    void SpeedButton_szallitasmodClick();
    void SpeedButton_devizaClick();
    void SpeedButton_projektClick();
    void SpeedButton_fokonyviszamClick();
    // Keys of the read-only edits; true when the key was used.
    bool DBEdit_fizetesmod_strKeyDown(int key);
    bool DBEdit_szallitasmod_strKeyDown(int key);
    bool DBEdit_deviza_nevKeyDown(int key);
    bool DBEdit_projekt_strKeyDown(int key);
    bool DBEdit_fokszamKeyDown(int key);
    // The payment deadline of the header's method: from the fulfilment date
    // or the date of issue, and the fulfilment date after a proforma.
    void FizetesiHataridoSzamitas();
    // The base date of the payment deadline for a method: the fulfilment
    // date of a deferred one unless the firm counts from the issue (setting
    // 1), else the issue date. Kept in FizHataridoAlapDatum.
    QDate FizHataridoAlap(const TFizmodInfo& fm);
    // A document made from a proforma invoice is due on its fulfilment date.
    void ProformaHatarido();
    // Cash desks (tipus 1) or bank accounts (2) of the header's payment
    // method, those of the document's currency first; made by
    // connectHeaderLookups().
    std::unique_ptr<TZQuery> penzeszkoz_nevekZQuery;
    void penzeszkoz_nevekZQueryBeforeOpen();
    // The list's kind of instrument and currency, by the header.
    std::pair<int, QString> penzeszkozSzuro();
    void penzeszkoz_nevekZQueryAfterOpen();
    // Reopens the cash-instrument list (and so chooses its default).
    void PenzeszkozListaFrissites();
    // The window puts the focus on a header edit ("DBEdit_fizetesmod_str", ...).
    Q_SIGNAL void lookupFocusRequested(const QString& control);
    // ---- end of header look-ups -------------------------------------------

    // ---- dates and the VAT fulfilment date ---------------------------------
    // Change handlers of the header's dates and currency. Each one is off
    // its field while it runs, so that its own writes do not call it again.
    void FejMemoryTable_oldDatumChange();
    void FejMemoryTable_oldkelteChange();
    void FejMemoryTable_oldtelj_datumChange();
    void FejMemoryTable_oldfiz_hataridoChange();
    void FejMemoryTable_olddeviza_nevChange();
    // Puts the five handlers on their fields (the currency's in place of the
    // lines' one, which it calls).
    void connectDateHandlers();
    // Takes the date handlers off their fields while it lives, for code that
    // fills a document's dates itself: always Datum and kelte; telj_datum and
    // fiz_hatarido when asked. Each handler is back on its field at the end.
    class DatumKezelokLeveve {
    public:
        explicit DatumKezelokLeveve(DocumentSession& s, bool teljDatum = false, bool fizHatarido = false);
        DatumKezelokLeveve(const DatumKezelokLeveve&) = delete;
        DatumKezelokLeveve& operator=(const DatumKezelokLeveve&) = delete;

    private:
        std::vector<platform::db::Field::HandlerGuard> m_guards;
    };
    // False for a document in another currency than forint without a
    // positive rate (its forint amounts could not be worked out).
    bool ArfolyamRendben() const;
    // The forint amount panels are shown (the currency is not forint).
    bool ForintPanelekLathatok = false;
    // The currency changed: the window shows or hides the forint panels and
    // reopens its cash-means list.
    Q_SIGNAL void currencyChanged();
    // What the VAT fulfilment-date dialog holds: the settlement period, the
    // continuous-supply check box, the three dates, the rule worked out and
    // its texts. The dialog window shows it; a run without the window works
    // on it alone.
    struct AfaTeljesitesDatumAdatlap {
        QDate idoszakKezdete;      // first day of the period (a marker date: none)
        QDate idoszakVege;         // last day of the period (a marker date: none)
        bool folyamatos = false;   // the "Folyamatos" check box
        bool utolsoNapMod = false; // not continuous: the period's last day is the fulfilment
        QDate kelte;
        QDate fizHatarido;
        QDate teljDatum;
        QString szabaly;           // "1", "2", "3/a", "3/b"; empty when none applies
        QString szabalyCimke;      // the rule label
        QStringList szabalyMemo;   // the paragraph quoted, in two lines
        QString kelteCimke, fizHataridoCimke, teljDatumCimke;
        int folyamatosErtek = 0;   // what `folyamatos` of the header becomes
        bool mentesEngedelyezett = false;
    };
    AfaTeljesitesDatumAdatlap afaTeljesitesDatum;
    // The dialog's steps: load from the document, work out the rule, write
    // the result into the header.
    void afa_teljesites_datum_betoltes();
    void afa_teljesites_datum_frissites();
    void afa_teljesites_datum_rogzites();
    // Whether a period date read from IdoszakKezdete/IdoszakVege is one of
    // the markers that mean "no settlement period" (or no date at all).
    static bool idoszakJelolo(const QDate& datum);
    // ---- end of dates ------------------------------------------------------

    // ---- product fee of lines ----------------------------------------------
    // The product-fee rows of the current line from its item's fee data,
    // with the quantity and amount of every row of the line worked out, and
    // the line's fee flag; run after every post of a line.
    void TermekdijAktualizalas();
    // The rows and the take-over of the current line edited in the
    // product-fee dialog (the action `TermekdijAdatlap`).
    void TermekdijAdatlapExecute();
    // Shows the product-fee dialog modally; its result() tells OK. The
    // window (or a test) may set it; unset: exec().
    std::function<void(QWidget& dialog)> termekdijDialogus;
    // ---- end of product fee ------------------------------------------------

    // ---- serial split -------------------------------------------------------
    // The serial/lot units of the lines (document_serial.cpp).
    // The split dialog of the current line ("Egyed karbantartó").
    void TetelEgyediKarbantartasExecute();
    // "Egyed felosztás automatikusan": lines whose item has exactly one unit
    // in the source warehouse with enough free stock take that unit.
    void Egyedfelosztsautomatikusan1Click();
    // The identifier of the current line's unit row picked from the register.
    void DBEdit_egyedi_azonositoButtonClick();
    // F2 picks as the button does; true when the key was used.
    bool DBEdit_egyedi_azonositoKeyDown(int key);
    // The identifier edit of the line panel shown in its place or moved away.
    void DBEdit_egyedi_azonosito_visible(bool flag);
    bool EgyediAzonositoLathato = false;
    // A new unit row belongs to the current line.
    void EgyediMemoryTableAfterInsert();
    // The split dialog, modal, over the rules it is given; true for OK.
    // Unset: the dialog window when on screen, nothing (Cancel) when hidden.
    std::function<bool(class EgyedFelosztas&)> egyediDialogus;
    // ---- end of serial split ------------------------------------------------

    // ---- item pick, barcode entry and repeated lines (item_pick.cpp) ------
    // The item master in pick mode for the current line (the button beside
    // the line's item name), and what the document allows of the item.
    void SpeedButton_EditItemNameClick();
    // The item master in pick mode for the current line: standing on the
    // line's item (or `kod` when given), filtered by the first 15 letters of
    // its name, the source warehouse's stock, the partner's own codes and
    // the document's kind. The chosen item's code (empty: none).
    QString TetelValasztas(const QString& kod);
    // The control the typing goes on in once the line got its item: the
    // form-code edit of a strict-accountability item, else the last clicked
    // of quantity and remark (FokuszMezo); empty when the line hides or
    // disables it.
    QString SorFokuszCel();
    // The barcode prompt for the line; on documents that issue or transfer
    // each found item's line is posted and the prompt comes again.
    void VonalkodBevitelExecute();
    // Appends a copy of every line with the opposite sign.
    void tetelek_ismetlese_ellenkezo_elojellelExecute();
    // What the barcode prompt returns: the chosen item and the quantity as typed.
    struct VonalkodValasztas {
        int tetelKod = 0;
        QString mennyiseg;
        bool valasztott = false; // false: cancelled
    };
    // The barcode prompt; the window sets it (unset: nothing is chosen).
    std::function<VonalkodValasztas()> vonalkodDialogus;
    // Windows of the main menu opened from the document window, each by the
    // right of its menu item: the partner master (not picking), the item
    // master, the invoice-purpose picking documents. Without the right:
    // "Nincs jogosultsága ehhez a művelethez!".
    void PartnerTorzsExecute();
    void TeteltorzsNyitasExecute();
    void KomissioBizonylatokSzamlaExecute();
    // ---- end of item pick ---------------------------------------------------

    // ---- reserved and ordered lines (reserved_ordered.cpp) -----------------
    // What the partner has waiting: reserved goods on issuing kinds, goods on
    // order on receipts, loaded by item, or by order document for the owners
    // who work by order documents. foglalas_rendeles_frissit() decides the
    // offers; the two actions blink while they have something.
    void Foglalt_tetelek_betolteseExecute();
    void Rendeles_alatt_allo_tetelek_betolteseExecute();
    bool FoglalasVillog = false; // Timer_Foglalas runs
    bool RendelesVillog = false; // Timer_Rendeles runs
    Q_SIGNAL void ajanlatokValtoztak();
private:
    // A line of the item appended and filled; false (the line dropped) when
    // the fill did not finish; a silent stop of the fill ends the load.
    bool sorBetoltes(int tetel);
    void foglalasBetoltesBizonylatbol();
    void rendelesBetoltesBizonylatbol();
    void fuggoRendelesek(int tetel, int raktar, const platform::Decimal& keszlet);
    // The open serial rows of a source line onto the current line, the
    // quantities by `elojel`.
    void egyediSorok(int forrasSor, const platform::Decimal& elojel = platform::Decimal(1));
public:
    // ---- end of reserved and ordered lines ----------------------------------

    // ---- collecting delivery notes (delivery_load.cpp) ----------------------
    // The partner's open delivery notes, hand-overs, advance invoices and
    // work sheets, chosen in the collecting dialog, become lines linked to
    // their source lines. Szallitovane() decides the offer.
    void SzallitoBetoltesExecute();
    bool SzallitoVillog = false; // Timer_szallito runs
    // The collecting dialog over its rules, modal; true for a choice. The
    // window sets it (unset: nothing is chosen).
    std::function<bool(class SzallitokGyujtese&)> szallitoGyujtoDialogus;
    // Loads the documents chosen in `gyujtes` (the dialog closed with OK).
    void szallitokBetoltese(const class SzallitokGyujtese& gyujtes);
    // ---- end of collecting delivery notes ------------------------------------

    // ---- preparation lists (preparation_lists.cpp) ---------------------------
    // "Összekészítés lista mentés": the document put aside unfinished, in
    // one transaction; the document stays on screen.
    void FeljegyzesRogzitesExecute();
    // The writer: the list's key, 0 when refused or failed (shown).
    int KeszitesListaRogzitese();
    // "Összekészítés lista betöltés": a list chosen in the picker replaces
    // the document on screen, dated today.
    void FeljegyzesBetoltesExecute();
    void KeszitesListaBetoltese(int fejKod);
    // The picker over its rules, modal; true for a choice. The window sets
    // it (unset: nothing is chosen).
    std::function<bool(class KesziteslistakGyujtese&)> keszitesListaDialogus;
    // ---- end of preparation lists ---------------------------------------------

    void BizonylatGombokTiltasa();
    void tetel_mezok_aktivalasa();
    void afa_teljesites_datum_dialogus_torles();

    // Puts the header row into edit state unless it is being edited or
    // inserted; false when the header has no row.
    bool headerEdit() { return m_model.editHeader(); }

signals:
    // The profile was applied (the window shows it).
    void profileApplied();
    // The progress window: shown with a heading and a maximum, moved to a
    // step with its text, hidden.
    void progressShown(const QString& heading, int maximum);
    void progressStep(int step, const QString& text);
    void progressHidden();
    // Waiting cursor on or off.
    void busy(bool on);
    // Tag-10000 controls enabled or not during the preparation.
    void taggedControlsEnabled(bool on);
    // The deferred preparation is due in 200 ms.
    void timer5Started();
    void timer5Stopped();
    // The focus goes to the first field the user fills.
    void startSetFocusRequested();
    // Action states changed.
    void actionsChanged();
    // Field titles changed (unit-price formats, category and name-line titles).
    void columnsChanged();

private:
    // The saved or dropped document's traces the next one must not inherit.
    void bizonylatElfelejtese();
    void applyKindSettings(const KindProfile& p, int kind);
    void applyPartnerRule(const KindProfile& p, int kind);
    void clearPartner();
    void presetMovementType(const char* key);
    void palletPartner(int pairKind);
    void setHeader(const char* field, const QVariant& value) { m_model.setHeaderValue(field, value); }
    QVariant header(const char* field) const { return m_model.headerValue(field); }
    void reopenLists();
    void progress(int step, const QString& text);

    TDM& m_dm;
    // The parts, in the order they are built (each is given what it needs
    // of those before it).
    DocumentModel m_model;
    PartnerOnDocument m_partner;
    PartnerLimits m_limits;
    class LinesLink;
    class WriterLink;
    std::unique_ptr<LinesLink> m_linesLink;
    std::unique_ptr<WriterLink> m_writerLink;
    DocumentLines m_lines;
    // The user's settings the header's and the buttons' rules read, read
    // once per document (forgotten when the next one starts).
    dmcache::DocumentLookups m_documentSettings;
    DocumentWriter m_writer;
    DocumentSettings m_settings;
    bool m_interactive = false;
    int m_pressedKind = 0;
    int m_profileKind = 0;
    ProfileView m_profile;
    bool m_timer5Pending = false;
    bool m_uresBizonylatVar = false;
    // What the open cash-instrument list was read for in this document.
    std::optional<std::pair<int, QString>> m_penzeszkozSzuro;
    QSet<QString> m_disabledActions;
};

} // namespace documents::entry
