#pragma once

// The lines of a document as a part of the session: filling a line from its
// item, the checks of insert, post, cancel and delete, the prices, discounts
// and forint values of a line, the document's totals, re-pricing over all
// lines, the price edit, and the look-ups and settings the lines repeat. It
// is given the document in memory when built and reaches the session only
// through the LinesHost it declares here, which the session implements.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "data/arak_elore.h"
#include "data/dm_info_records.h"
#include "data/document_lookups_cache.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace documents::entry {

class DocumentModel;
struct DocumentSettings;
struct ProfileView;

// What the lines read and call of the session that holds the document.
class LinesHost {
public:
    virtual ~LinesHost() = default;

    // The window is on screen: warnings, notices and focus changes only then.
    virtual bool interactive() const = 0;
    // The kind profile the window shows; the price edit changes its gross
    // flag, labels and the project button.
    virtual ProfileView& profile() = 0;
    virtual int profileKind() const = 0;
    // The header's movement type and the window's stock direction and
    // consignment mode.
    virtual const TMozgasnemInfo& movementType() const = 0;
    virtual int stockDirection() const = 0;
    virtual bool consignment() const = 0;
    // The document partner's record as the session keeps it.
    virtual TPartnerInfo& partnerRecord() = 0;
    // The consignment delivery lines chosen so far, and the item codes of
    // the lines, as the session keeps them.
    virtual QStringList& consignmentLines() = 0;
    virtual QStringList& itemCodes() = 0;
    // A line typed by hand (not loaded from a delivery note).
    virtual bool& typedByHand() = 0;
    // A deleted line is asked about first; set again after each delete.
    virtual bool& askBeforeDelete() = 0;
    // The EKÁER number of the last line, offered to a new one.
    virtual QString& lastEkaerNumber() = 0;
    // Action states the window shows.
    virtual void setActionEnabled(const QString& name, bool on) = 0;
    // The waiting cursor; the focus to the first field the user fills; the
    // action states and the profile changed.
    virtual void busy(bool on) = 0;
    virtual void requestStartFocus() = 0;
    virtual void actionsChanged() = 0;
    virtual void profileApplied() = 0;
    // What follows a line that changed: its product-fee rows, the warehouse
    // lock the lines put on the header, the type buttons; the line panel
    // after another item; a new unit row of the line.
    virtual void updateFeeRows() = 0;
    virtual void lockWarehousesByLines() = 0;
    virtual void updateTypeButtons() = 0;
    virtual void updateLineControls() = 0;
    virtual void unitRowInserted() = 0;
    // The VAT fulfilment-date rule has been worked out for the document (its
    // label is set): deleting a line may leave that date wrong.
    virtual bool fulfilmentRuleWorkedOut() const { return false; }
};

// Failures: the handlers throw what the database throws
// (platform::db::DbError) or a refusal already shown (SilentAbort).
class DocumentLines {
public:
    // `document` and `host` outlive the lines.
    DocumentLines(TDM& dm, DocumentModel& document, LinesHost& host);
    DocumentLines(const DocumentLines&) = delete;
    DocumentLines& operator=(const DocumentLines&) = delete;
    ~DocumentLines();

    // The header's totals from the lines, with the currency's rounding.
    void RefreshOsszeg();
    // The name a VAT key is shown by (the code when the key is unknown).
    QString afaKulcsNev(int kod);
    // Set while the totals are being worked out.
    bool OsszegFrissitesFolyamatban = false;
    // A line of the document came from a supplier's delivery note (the
    // totals find it).
    bool SzallitorolTetelVan = false;
    // A consignment delivery line chosen for a document line.
    struct BizomanyosSor {
        int kod = 0;
        QString bizonylatszam;
        platform::Decimal netto_egysegar;
        platform::Decimal brutto_egysegar;
        platform::Decimal mennyiseg;
    };
    // Dialogs of line entry that other windows own; unset ones choose nothing.
    struct TetelDialogusok {
        // The consignment line picker: partner, source warehouse, item.
        std::function<std::optional<BizomanyosSor>(int partnerKod, int forrasRaktarKod, int tetelKod)> bizomanyos;
        // The price picker: list price, side total, item, current value; the value chosen.
        std::function<std::optional<platform::Decimal>(const platform::Decimal& listaar,
                                                       const platform::Decimal& vegosszeg, int tetelKod,
                                                       const platform::Decimal& ertek)> ar;
        // The shipping-cost split: shipping partner, its document number, net forint amount.
        std::function<void(int partnerKod, const QString& bizonylat, const platform::Decimal& nettoHuf)> felosztas;
        // The item picker: the typed code in, the chosen item's code out (empty: none).
        std::function<QString(const QString& kod)> tetel;
    };
    TetelDialogusok tetelDialogusok;

    // Filling a line from its item; `progress` names the step while it runs.
    // `known`: the item's record when the caller has just read it for this line.
    void GetTetelData(int tetelKod, QString& progress, const TTetelInfo* known = nullptr);
    // The items of the lines a caller is about to add in a row: GetTetelData
    // then reads their records and what it reads of partner and warehouse
    // for many of them in one statement each (a few thousand at a time, in
    // this order) instead of once per line. Forgotten when a header value
    // they were read for changes, when the settings are read again and when
    // a new document starts.
    void TetelekElore(const QList<int>& tetelKodok);
    void eloreOlvasottTetelekTorlese();
    // The picked item onto the current line and filled; false when none was chosen.
    bool TetelKivalasztas(const QString& kod);
    void MemoryTableBeforeInsert();
    void MemoryTableAfterInsert();
    void MemoryTableBeforeEdit();
    void MemoryTableBeforePost();
    void MemoryTableAfterPost();
    void MemoryTableBeforeCancel();
    void MemoryTableBeforeDelete();
    void MemoryTableAfterDelete();
    void MemoryTableCalcFields();
    void MemoryTablemennyisegChange();
    void MemoryTablenetto_egysegarChange();
    void MemoryTablebrutto_egysegarChange();
    void MemoryTabletetel_kodValidate();
    void MemoryTableekaer_szamValidate(const QVariant& value);
    void MemoryTablenetto_osszeg_szallitasValidate(const QVariant& value);
    // The price steps of a line post.
    void NettoBruttoSzamitas();
    void KedvezmenySzamitas();
    void DrasztikusKerekites();
    void ForintErtekSzamitas();
    int TetelekEgysegarFrissitese();
    void TetelekFADFrissitese();
    bool PartnerKedvezmenyFrissites();
    void FejMemoryTabledeviza_arfolyamChange();
    void FejMemoryTabledeviza_nevChange();
    // The price edit and its actions.
    void Label_osszegClick();
    void DBEdit_OsszegEnter();
    // "*" and "/" on the typed number; true when the key was taken.
    bool DBEdit_OsszegKeyPress(QChar key, const QString& typed);
    void DBEdit_OsszegKeyDown(int key);
    void DBEdit_OsszegButtonClick();
    void FelosztasExecute();
    // Gross entry: the price edit is bound to a gross field.
    bool bruttoBevitel() const;
    // The price not typed (gross in net entry, net in gross entry) and its
    // line amount, worked out from the typed one.
    void masikOldal();
    // The rounding code of the header with -500 resolved.
    int kerekitesKod();
    static int feloldottKerekitesKod(int kod, int bizonylatFajta, bool keszpenzes);
    // Reads the settings the lines use again (also done at every show).
    void reloadLineSettings();
    QString SzerkesztettTetelKod;
    QString szamFelirat;      // caption of the action `szam`
    QString FokuszKeres;      // the control the focus went to last (on screen)
    // Hooks the line, header-currency and rate handlers onto the tables.
    void installLineHandlers();
    // What the lines read of `_setup_main` and `tulajdonos`.
    struct TetelBeallitasok {
        bool betoltve = false;
        int egysegarTizedes = 0;
        int arazasimod = 0;
        int projektkezeles = 0;
        int bizatadasTetelazonositassal = 0;
        int foglaltMozgatasRaktarakKozott = 0;
        int visszahozasKezeles = 0;
        int visszahozasLegutobbiAron = 0;
        int minuszKeszlet = 0;
        int drasztikusKerekitesHuf = 0;
        platform::Decimal raklapsulyKg;
        QString adoszam;
        int tulajdonosPartner = 0;
        int alapEgysegar = -1; // the default forint price kind, read on first use
    };
    const TetelBeallitasok& tetelBeallitasok();
    TetelBeallitasok m_tetelBeallitasok;
    // The look-ups every line repeats (pricing settings, default price kind,
    // the partner's flags and discounts, item naming), kept for the open
    // document; lineLookups() empties them when a header value they depend
    // on has changed, ClearTempTable when a new document starts.
    dmcache::DocumentLookups m_lineLookups;
    std::vector<QVariant> m_lineLookupsHeader;
    dmcache::DocumentLookups& lineLookups();
    // What GetTetelData reads of an item's partner and warehouse.
    struct TetelAdat {
        QString megjegyzes;
        platform::Decimal szabad;
        platform::Decimal keszlet;
        platform::Decimal foglalt;
        QString rendelesek;
        int mennyisegFuggo = 0;
    };
    struct EloreOlvasottTetel {
        TTetelInfo info;
        TetelAdat adat;
    };
    // The items announced by TetelekElore (key -> place in their order) and
    // the records read so far of the part being filled.
    QList<int> m_eloreKodok;
    QHash<int, int> m_eloreHely;
    QHash<int, EloreOlvasottTetel> m_elore;
    std::shared_ptr<const dmprices::ArakElore> m_eloreArak;
    const EloreOlvasottTetel* eloreOlvasott(int tetelKod);
    // The free stock of an item announced by TetelekElore, read ahead as a
    // line reads it; none when the item is not read so.
    std::optional<platform::Decimal> eloreOlvasottSzabad(int tetelKod);
    // What a line reads of its item, in one exchange with the server: the
    // item's record (unless `known`), its partner and warehouse figures and
    // its prices (`partnerArral`: with what the partner price reads), these
    // into `arak`. Only outside a transaction (inside one, a quote that
    // cannot be read must not fail it); nothing when not read so (or a read
    // failed): the line then reads each on its own.
    std::optional<EloreOlvasottTetel> egyben(int tetelKod, const TTetelInfo* known, bool partnerArral,
                                             std::shared_ptr<const dmprices::ArakElore>& arak);
    // The document partner's record, read again when the header names another.
    const TPartnerInfo& partnerAdat();
    // True when the partner's group prices the item by quantity bands.
    bool mennyisegFuggoAr(int tetelKod);
    // The item's net price of the default forint price kind in the document currency.
    platform::Decimal listaar(int tetelKod, const QDateTime& datum);
    // The start of the day in local time, as the lines' prices take their
    // dates: every line asks it for the same two header dates, and working
    // the local time out costs a line more than the rest of its dates.
    QDateTime napKezdete(QDate nap);

    // The session the lines work for.
    LinesHost& linesHost() const { return m_linesHost; }

private:
    DocumentModel& document() const { return m_document; }
    QVariant header(const char* field) const;

    TDM& m_linesDm;
    DocumentModel& m_document;
    bool m_postolas = false; // a line post is working its amounts out
    // The last days napKezdete worked out (for each showing of the window).
    struct NapKezdete {
        QDate nap;
        QDateTime kezdete;
    };
    std::array<NapKezdete, 2> m_napKezdetek;
    size_t m_napKovetkezo = 0;
    LinesHost& m_linesHost;
};

} // namespace documents::entry
