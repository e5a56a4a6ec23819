/*
 * Runs an entry session from showing the window to closing it. FormShow loads the settings and
 * announces the timer; Timer5Timer then refreshes the look-ups, opens the tables and calls
 * ClearTempTable, which appends the header row and writes its defaults. ChangeProfile builds a new
 * view for the pressed kind, and applyKindSettings lays that kind's settings over it. A document
 * filled from outside (KulsoFeltoltes) skips the emptying and the presets. The lines and the
 * writer reach the session through two link classes. FormShow must come first: the later steps use
 * its settings and cash payment code.
 */
#include "documents/entry/session/document_session.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/document_lookups_cache.h"
#include "data/document_series.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

const QString kElokeszites = QStringLiteral("Bizonylat készítő ablak előkészítése ...");
// Built from the constant above, so the two must keep their order: within a file, such objects are
// initialised from top to bottom.
const QString kUrites = kElokeszites + QStringLiteral("\nTárolók ürítése");

// The look-up tables a new document reads again when they changed.
const char* const kDocumentLookups[] = {"szallitasmod", "fizetesmod", "mozgasnem", "raktar_nevek", "deviza", "afa_kulcs"};

// What those tables hold, as one text read in one statement: per table its
// rows' count and newest writing transaction, which an insert, an update or
// a delete changes.
QString lookupStamp(TDM& dm)
{
    // The statement is the same for every call, so it is put together once, from the table list.
    static const QString sql = [] {
        QStringList parts;
        for (const char* t : kDocumentLookups)
            parts << QStringLiteral("(SELECT count(*) || '/' || coalesce(max(xmin::text::bigint), 0) FROM %1)")
                         .arg(QString::fromLatin1(t));
        // One count/transaction pair per table, joined by commas. A table with 4 rows, last
        // written by transaction 810, gives 4/810, and an empty table gives 0/0.
        return QStringLiteral("SELECT concat_ws(',', ") + parts.join(QStringLiteral(", ")) + u')';
    }();
    const platform::db::Result r =
        dmcache::readAhead(sql, {}, [&] { return mainConnectionOf(dm).execPrepared(sql); });
    // An empty text means that the state could not be read. Timer5Timer then closes the look-ups
    // as if they had changed.
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
}

// The stamp the look-ups were last read at, by data module and database.
struct LookupsRead {
    // Serves only for comparison with the current module and is not followed, so it may outlast
    // that module.
    const TDM* dm = nullptr;
    QString place;
    QString stamp;
};

// A column that is missing from the result reads as 0, the same as a null. The settings are read
// with SELECT *, so a database without one of the columns still loads.
int intOf(const platform::db::Result& q, const QString& column)
{
    const int c = q.columnIndex(column);
    return c >= 0 && !q.isNull(0, c) ? int(q.asInteger(0, c)) : 0;
}

// The text counterpart of intOf: a missing column and a null both give an empty text.
QString textOf(const platform::db::Result& q, const QString& column)
{
    const int c = q.columnIndex(column);
    return c >= 0 && !q.isNull(0, c) ? q.asString(0, c) : QString();
}

// Empties the session's five text lists (collected and referenced delivery
// notes, their fulfilment dates, the item codes, the consignment lines).
void szovegListakUritese(DocumentSession& s)
{
    // The list holds pointers, so the session's own lists are emptied and not copies of them.
    for (QStringList* l : {&s.GyujtottSzallitok, &s.SzallitoTeljesitesek, &s.HivatkozottSzallitok, &s.TetelKodLista,
                           &s.BizomanyosTetelLista})
        l->clear();
}

} // namespace

QStringList mozgasnemPresetColumns()
{
    // These names are both columns of _setup and the keys under which DocumentSettings keeps the
    // presets. presetMovementType asks by the same text, so a name changed in one place only would
    // silently give no preset.
    return {QStringLiteral("raktari_bevet_mozgasnem"),    QStringLiteral("felvasarlasijegy_mozgasnem"),
            QStringLiteral("raktarak_kozotti_mozgasnem"), QStringLiteral("raktari_kiadas_mozgasnem"),
            QStringLiteral("nyugta_mozgasnem"),           QStringLiteral("szallito_mozgasnem"),
            QStringLiteral("szamla_mozgasnem"),           QStringLiteral("exportszamla_mozgasnem"),
            QStringLiteral("bizatadas_mozgasnem"),        QStringLiteral("projektfelhasznalas_mozgasnem")};
}

DocumentSettings DocumentSettings::load(TDM& dm)
{
    // If a table has no row, the fields it would fill keep the values they start with.
    DocumentSettings s;
    // The same for every document of a series (see data/document_series.h).
    const auto read = [&dm](const QString& sql, const QVariantList& params = {}) {
        return dmcache::settingsRead(mainConnectionOf(dm), sql, params);
    };
    {
        static const QString sql = QStringLiteral("SELECT * FROM _setup WHERE userid = $1 LIMIT 1");
        // These settings belong to the signed-in user, while _setup_main below holds one row for
        // everybody.
        const platform::db::Result q = read(sql, {IniFunct::MainTable.UserId});
        if (q.rowCount() > 0) {
            s.kiskermod = intOf(q, QStringLiteral("kiskermod"));
            for (const QString& c : mozgasnemPresetColumns()) s.mozgasnemPresets.insert(c, intOf(q, c));
            s.nyugta_default_partner = intOf(q, QStringLiteral("nyugta_default_partner"));
            s.arajanlat_default_partner = intOf(q, QStringLiteral("arajanlat_default_partner"));
            s.projektszallito_default_partner = intOf(q, QStringLiteral("projektszallito_default_partner"));
            s.nyugta_partnermezo_modosithato = intOf(q, QStringLiteral("nyugta_partnermezo_modosithato"));
        }
    }
    {
        static const QString sql = QStringLiteral("SELECT * FROM _setup_main LIMIT 1");
        const platform::db::Result q = read(sql);
        if (q.rowCount() > 0) {
            s.egysegar_tizedes_jegyeinek_szama = intOf(q, QStringLiteral("egysegar_tizedes_jegyeinek_szama"));
            s.deviza_nev = textOf(q, QStringLiteral("deviza_nev")).trimmed();
            s.projektkezeles = intOf(q, QStringLiteral("projektkezeles"));
            s.kezbesitesi_rendszer = intOf(q, QStringLiteral("kezbesitesi_rendszer"));
            s.arazasimod = intOf(q, QStringLiteral("arazasimod"));
            for (int i = 1; i <= 6; ++i) s.fajtaNev << textOf(q, QStringLiteral("fajta%1_nev").arg(i));
            // The columns are numbered from 2 but land in the list from index 0. Timer5Timer adds
            // the 2 back when it labels sor2 to sor4.
            for (int i = 2; i <= 4; ++i) s.tetelNevsor << textOf(q, QStringLiteral("tetel_nevsor%1").arg(i));
        }
    }
    {
        static const QString sql = QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1");
        const platform::db::Result q = read(sql);
        // The owner's tax number is the key by which owner() finds the switches, so surrounding
        // spaces would miss them.
        s.tulajdonosAdoszam = q.rowCount() > 0 ? q.asString(0, 0).trimmed() : QString();
    }
    while (s.fajtaNev.size() < 6) s.fajtaNev << QString();
    while (s.tetelNevsor.size() < 3) s.tetelNevsor << QString();
    // By now the lists have at least six and three entries, even when _setup_main had no row, so
    // they can be read by index.
    return s;
}

// ---- creation ---------------------------------------------------------------

// What the lines reach of the session, and nothing more.
class DocumentSession::LinesLink final : public LinesHost {
public:
    // Keeps a reference only. The session owns the link, so the reference is valid as long as the
    // link exists.
    explicit LinesLink(DocumentSession& s)
        : m_s(s)
    {
    }

    bool interactive() const override { return m_s.m_interactive; }
    ProfileView& profile() override { return m_s.m_profile; }
    int profileKind() const override { return m_s.m_profileKind; }
    const TMozgasnemInfo& movementType() const override { return m_s.MozgasnemAdat; }
    int stockDirection() const override { return m_s.RaktarIrany; }
    bool consignment() const override { return m_s.BizomanyosMod; }
    // Hands out the session's own record, not a copy, so the lines see a new partner as soon as
    // the header's event has loaded it.
    TPartnerInfo& partnerRecord() override { return m_s.m_partner.PartnerAdat; }
    QStringList& consignmentLines() override { return m_s.BizomanyosTetelLista; }
    QStringList& itemCodes() override { return m_s.TetelKodLista; }
    // The label of the rule is filled when the rule has been worked out, so an empty label stands
    // for not yet.
    bool fulfilmentRuleWorkedOut() const override { return !m_s.afaTeljesitesDatum.szabalyCimke.isEmpty(); }
    bool& typedByHand() override { return m_s.KezzelFelvittTetel; }
    bool& askBeforeDelete() override { return m_s.TorlesKerdessel; }
    QString& lastEkaerNumber() override { return m_s.UtolsoEkaerSzam; }
    void setActionEnabled(const QString& name, bool on) override { m_s.setActionEnabled(name, on); }
    void busy(bool on) override { emit m_s.busy(on); }
    void requestStartFocus() override { emit m_s.startSetFocusRequested(); }
    void actionsChanged() override { emit m_s.actionsChanged(); }
    void profileApplied() override { emit m_s.profileApplied(); }
    void updateFeeRows() override { m_s.TermekdijAktualizalas(); }
    void lockWarehousesByLines() override { m_s.RaktarTiltasTetelHatasara(); }
    void updateTypeButtons() override { m_s.BizonylatGombokTiltasa(); }
    void updateLineControls() override { m_s.tetel_mezok_aktivalasa(); }
    // The unit table belongs to the lines, but which line a new unit row goes to is decided in the
    // session.
    void unitRowInserted() override { m_s.EgyediMemoryTableAfterInsert(); }

private:
    DocumentSession& m_s;
};

// What the writer reaches of the session, and nothing more.
class DocumentSession::WriterLink final : public WriterHost {
public:
    explicit WriterLink(DocumentSession& s)
        : m_s(s)
    {
    }

    bool interactive() const override { return m_s.m_interactive; }
    TPartnerInfo& partner() override
    {
        // Called for its effect on the record, not for its result, so it has to come before the
        // reference is handed to the writer.
        m_s.m_lines.partnerAdat();
        return m_s.m_partner.PartnerAdat;
    }
    bool grossEntry() const override { return m_s.m_lines.bruttoBevitel(); }
    void refreshTotals() override { m_s.m_lines.RefreshOsszeg(); }
    int stockDirection() const override { return m_s.RaktarIrany; }
    bool consignment() const override { return m_s.BizomanyosMod; }
    int& certificationAnswer() override { return m_s.GlobalGapValasz; }
    int& predecessor() override { return m_s.ElozmenyKod; }
    TDateTimeRec& serverTime() override { return m_s.SzerverIdo; }
    void headerPosting(bool on) override { m_s.FejRogzitesFolyamatban = on; }
    void lastHeaderKey(int kod) override { m_s.UtolsoFejKod = kod; }
    QStringList& referencedDeliveryNotes() override { return m_s.HivatkozottSzallitok; }
    void forgetConsignmentLines() override { m_s.BizomanyosTetelLista.clear(); }
    std::pair<QString, QString> referencedPeriod() override
    {
        // Works out the period into the two session fields. They must be read after this call, or
        // the period of an earlier document would be returned.
        m_s.IdoszakSzamitasHivatkozott();
        return {m_s.IdoszakKezdete, m_s.IdoszakVege};
    }
    void respreadShipping(int partnerKod, const QString& bizonylat, const platform::Decimal& nettoHuf) override
    {
        // The dialog is optional. Where none is installed the shipping cost is not spread again,
        // and saving goes on.
        const auto& felosztas = m_s.m_lines.tetelDialogusok.felosztas;
        if (felosztas) felosztas(partnerKod, bizonylat, nettoHuf);
    }
    void busy(bool on) override { emit m_s.busy(on); }
    // Goes through the button's own handler, so the pressed kind is recorded as well and a later
    // ChangeProfile without a kind stays with it.
    void pressKindButton(int kind) override { m_s.SpeedButton_17Click(kind); }
    void fillLineFromItem(int tetelKod) override
    {
        // The look-up wants somewhere to put its progress text; the writer has no use for it.
        QString progress;
        m_s.m_lines.GetTetelData(tetelKod, progress);
    }

private:
    DocumentSession& m_s;
};

platform::db::Connection& DocumentSession::connection() const { return mainConnectionOf(m_dm); }

// The two lambdas given to m_limits read m_interactive and the owner's switches at the moment they
// are called, so changes made after construction count. The links take a reference to a session
// still being built and merely store it; their methods must not be called before the members are
// ready.
DocumentSession::DocumentSession(TDM& dm, QObject* parent)
    : QObject(parent)
    , MozgasnemZQuery(&mainConnectionOf(dm))
    , Raktar_nevek_forrasZQuery(&mainConnectionOf(dm))
    , Raktar_nevek_celZQuery(&mainConnectionOf(dm))
    , munkalap_statuszokZQuery(&mainConnectionOf(dm))
    , ZQueryStatusz(&mainConnectionOf(dm))
    , m_dm(dm)
    , m_limits(dm, m_model.FejMemoryTable, [this] { return m_interactive; },
               [this]() -> const owners::OwnerSwitches& { return owner(); })
    , m_linesLink(std::make_unique<LinesLink>(*this))
    , m_writerLink(std::make_unique<WriterLink>(*this))
    , m_lines(dm, m_model, *m_linesLink)
    , m_writer(dm, m_model, *m_writerLink)
{

    // The header's change handlers (a few of them do nothing yet).
    m_model.FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setOnChange([this](platform::db::Field&) {
        FejMemoryTablemozgasnem_kodChange();
    });
    connectMovementAndPartner();
    connectHeaderLookups();

    MozgasnemZQuery.setName(QStringLiteral("MozgasnemZQuery"));
    // The base list of main movement types in use; MozgasnemZQueryBeforeOpen
    // narrows it by kind and user before every opening.
    MozgasnemZQuery.sql().setLines({QStringLiteral("select m.*"), QStringLiteral("from mozgasnem m"),
                                    QStringLiteral("  where m.sztorno = 0"), QStringLiteral("   and m.hasznalatban = 1"),
                                    QStringLiteral("   and m.kod <> 0"), QStringLiteral("  order by Lang_0000040E")});
    // The source and the target list differ only in name here. Row 0 is left out, since 0 is what
    // the header holds when no warehouse is chosen.
    for (TZQuery* q : {&Raktar_nevek_forrasZQuery, &Raktar_nevek_celZQuery}) {
        q->sql().setLines({QStringLiteral("select *"), QStringLiteral("  from raktar_nevek"),
                           QStringLiteral("  where kod <> 0 and hasznalatban = 1"), QString(), QString(),
                           QStringLiteral("  order by raktar_tipus, Lang_0000040E")});
    }
    Raktar_nevek_forrasZQuery.setName(QStringLiteral("Raktar_nevek_forrasZQuery"));
    Raktar_nevek_celZQuery.setName(QStringLiteral("Raktar_nevek_celZQuery"));
    munkalap_statuszokZQuery.setName(QStringLiteral("munkalap_statuszokZQuery"));
    // Appending an empty text turns the code into text, the form in which ClearTempTable writes it
    // to munkalap_statusz.
    munkalap_statuszokZQuery.sql().setLines(
        {QStringLiteral("select kod||'' as kod, statusz, hasznalatban, szin"), QStringLiteral("  from munkalap_statuszok"),
         QStringLiteral("  where hasznalatban = 1"), QStringLiteral("  order by statusz")});
    ZQueryStatusz.setName(QStringLiteral("ZQueryStatusz"));
    // Spellings are merged before counting: "kész." and "KÉSZ" both become "Kész". Grouping by 1
    // means by that cleaned text, and the ten most frequent are offered.
    ZQueryStatusz.sql().setLines(
        {QStringLiteral("select InitCap(replace(rmf.munkalap_statusz,'.','')) as statusz, count(*) as cnt"),
         QStringLiteral("  from raktar_mozgas_fej rmf"), QStringLiteral("  where rmf.munkalap_statusz <> ''"),
         QStringLiteral("  group by 1"), QStringLiteral("  order by cnt desc"), QStringLiteral("  LIMIT 10")});
    // All five lists only feed choices on the window, so none of them may be edited.
    for (TZQuery* q : {&MozgasnemZQuery, &Raktar_nevek_forrasZQuery, &Raktar_nevek_celZQuery, &munkalap_statuszokZQuery,
                       &ZQueryStatusz})
        q->setReadOnly(true);

    // FormCreate's order.
    m_timer5Pending = false;
    BizomanyosMod = false;
    KulsoFeltoltes = false;
    FejRogzitesFolyamatban = false;
    UtolsoFejKod = 0;
    szovegListakUritese(*this);
    m_lines.OsszegFrissitesFolyamatban = false;
    FokuszMezo = QStringLiteral("DBEdit_mennyiseg");
    // Points at a member of the session, so it stays valid for the session's whole life and nobody
    // has to release it.
    TetelTabla = &m_model.MemoryTable;
    TorlesKerdessel = true;
    ElozmenyKod = 0;
    // The handlers go in after the flags above have their starting values, so an event cannot meet
    // an unset one.
    m_lines.installLineHandlers();
    connectDateHandlers();
    installActionHandlers();
    // Every show reads the lines' settings again.
    connect(this, &DocumentSession::timer5Started, this, [this] { m_lines.reloadLineSettings(); });
}

// Defined here and not in the header because the two link classes are complete only in this file,
// and unique_ptr needs the full type to delete them.
DocumentSession::~DocumentSession() = default;

QString DocumentSession::formCaption() { return QStringLiteral("Raktár mozgás bizonylat készítés"); }

void DocumentSession::reloadSettings() { m_settings = DocumentSettings::load(m_dm); }

const owners::OwnerSwitches& DocumentSession::owner() const
{
    // Looked up by the tax number in the settings last loaded, so the answer can change after
    // reloadSettings.
    return owners::ownerSwitches(m_settings.tulajdonosAdoszam);
}

void DocumentSession::setActionEnabled(const QString& name, bool on)
{
    // The disabled names are kept, not the enabled ones, so an action nobody has mentioned counts
    // as enabled.
    if (on) m_disabledActions.remove(name);
    else m_disabledActions.insert(name);
    emit actionsChanged();
}

// ---- type buttons -------------------------------------------------------------

void DocumentSession::pressTypeButton(int kind) { m_pressedKind = kind; }

void DocumentSession::SpeedButton_17Click(int kind)
{
    // pressTypeButton only records the kind; this also applies it. Pressing the kind that is
    // already shown ends in ChangeProfile's early return.
    m_pressedKind = kind;
    ChangeProfile(kind);
}

// ---- profile ---------------------------------------------------------------

void DocumentSession::ChangeProfile(int button)
{
    int kind = button;
    // 0 means the pressed kind, built again from scratch. Clearing m_profileKind makes the
    // comparison below fail, so a new document gets a full profile even when its kind is the same
    // as the last one's.
    if (button == 0) {
        m_profileKind = 0;
        kind = m_pressedKind;
    }

    // What every call does, whatever the kind.
    m_profile.predecessorVisible = false;
    m_profile.visibleActions.remove(QStringLiteral("Foglalt_tetelek_betoltese"));
    m_profile.visibleActions.remove(QStringLiteral("Rendeles_alatt_allo_tetelek_betoltese"));
    for (const QString& c : controlsOfGroup(GrpPartnerAddress)) m_profile.hiddenControls.remove(c);
    // The partner's address is shown again both as a group and control by control, since the
    // hidden controls are kept separately from the groups they came from.
    m_profile.hiddenGroups &= ~unsigned(GrpPartnerAddress);
    m_profile.labels.insert(QStringLiteral("Label_szabadk"), QStringLiteral("Forráskészlet:"));
    m_profile.fej2Colour = owner().windowTakesHeaderColour;

    // With no kind pressed yet, or with the kind already shown, only the resets above are
    // announced. The header and its presets are not touched.
    if (kind == 0 || kind == m_profileKind) {
        emit profileApplied();
        return;
    }

    // Starts from an empty view, so nothing hidden or disabled by the previous kind can remain.
    // Only the labels and the colour are carried over, and the labels a kind may change are set
    // again below.
    ProfileView v;
    v.labels = m_profile.labels;
    v.fej2Colour = m_profile.fej2Colour;
    v.kind = kind;

    // Header panel shown, pallet address hidden.
    v.panelFej2Visible = true;
    v.palletLayout = false;
    // Retail mode works with gross amounts, except on a warehouse receipt, which stays net. The
    // prefix, the amount field and the button tag all follow this one flag.
    const bool brutto = m_settings.kiskermod == 1 && kind != Fajta::RaktariBevet;
    v.amountPrefix = brutto ? QStringLiteral("Bruttó") : QStringLiteral("Nettó");
    v.gross = brutto;
    m_profileKind = kind;
    // The first matching trait decides, and a kind with none of the three takes goods out of
    // stock.
    if (has(kind, KindTrait::Inbound)) RaktarIrany = IranyBe;
    else if (has(kind, KindTrait::BetweenWarehouses)) RaktarIrany = IranyMindketto;
    else if (has(kind, KindTrait::NoStockDirection)) RaktarIrany = IranyNincs;
    else RaktarIrany = IranyKi;
    v.raktarIrany = RaktarIrany;
    // Every Tag-10000 control shown and enabled: the view starts empty.
    v.projectVisible = m_settings.projektkezeles == 1;
    // The project can be chosen only with a partner on the header and no line taken from a
    // delivery note. FejMemoryTablepartner_kodChange keeps the same rule when the partner changes.
    v.projectButtonEnabled = header("partner_kod").toLongLong() != 0 && !m_lines.SzallitorolTetelVan;
    v.labels.insert(QStringLiteral("Label_teljdatum"), QStringLiteral("Teljesítés dátum:"));
    v.labels.insert(QStringLiteral("Label_forras"), QStringLiteral("Forrás:"));
    v.labels.insert(QStringLiteral("Label_fizhat"), QStringLiteral("Fizetési határidő:"));
    v.labels.insert(QStringLiteral("Label_osszeg"), v.amountPrefix + QStringLiteral(" összeg"));
    v.amountField = brutto ? QStringLiteral("brutto_osszeg") : QStringLiteral("netto_osszeg");
    v.amountButtonTag = brutto ? 1 : 0;
    v.amountPickerEnabled = true;
    // Replaces the whole profile. What is decided before this line goes into v, what comes after
    // into m_profile; a value written to m_profile too early would be lost here.
    m_profile = v;
    setHeader("bizonylat_fajta", kind);
    m_profile.internalRemarkVisible = has(kind, KindTrait::InternalRemark);
    // For an owner with this switch, a kind that carries the internal remark cannot be saved from
    // this window.
    if (m_profile.internalRemarkVisible && owner().pickingNotSaved) m_profile.disabledActions.insert(QStringLiteral("Rogzites"));
    m_profile.worksheetVisible = kind == Fajta::Munkalap;
    if (kind == Fajta::Munkalap && mainConnectionOf(m_dm).isConnected()) {
        // Closed and opened again, so that the most used statuses include the work sheets written
        // since the last time.
        ZQueryStatusz.close();
        ZQueryStatusz.open();
    }
    if (!isOrPicks(kind, Fajta::RaktariBevet)) m_profile.disabledActions.insert(QStringLiteral("Felosztas"));
    // A kind without an entry in the table keeps the general settings made above.
    if (const KindProfile* p = kindProfile(kind)) applyKindSettings(*p, kind);
    m_profile.disabledControls.insert(QStringLiteral("DBDateEdit_datum"));
    RaktarTiltasTetelHatasara();
    BizonylatGombokTiltasa();
    // Sales kinds show the revenue totals, the others the plain ones. The order in both lists is
    // net in HUF, net, gross, gross in HUF, so whatever reads them by position can treat both
    // alike.
    if (BizonylatFajta::salesTotals(kind))
        m_profile.totalsFields = {QStringLiteral("netto_arbevetel_vegosszeg_huf"), QStringLiteral("netto_arbevetel_vegosszeg"),
                                  QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("brutto_arbevetel_vegosszeg_huf")};
    else
        m_profile.totalsFields = {QStringLiteral("netto_vegosszeg_huf"), QStringLiteral("netto_vegosszeg"),
                                  QStringLiteral("brutto_vegosszeg"), QStringLiteral("brutto_vegosszeg_huf")};
    // Several stock movement kinds share one caption, that of the warehouse receipt.
    const int captionKind = has(kind, KindTrait::StockMovementCaption) ? Fajta::RaktariBevet : kind;
    m_profile.caption = BizonylatFajta::nev(captionKind);
    if (BizomanyosMod) m_profile.caption += QStringLiteral(" (bizományos)");
    // No back-dating behind the newest document of the kind.
    if (kind != Fajta::RaktariBevet && m_model.FejMemoryTable.isActive()
        && (m_model.FejMemoryTable.state() == DatasetState::Insert || !m_model.FejMemoryTable.isEmpty())) {
        const QDate last = dmdoc::GetLastFobizBizKelt(mainConnectionOf(m_dm), kind);
        const QDate kelte = header("kelte").toDate();
        // The date is only ever moved forward. With the newest document dated 12 May, a header of
        // 10 May becomes 12 May and one of 15 May stays. A missing date is filled with the newest
        // one.
        if (last.isValid() && (!kelte.isValid() || last > kelte)) {
            setHeader("kelte", last);
            // The date is corrected in any case; just the message is left out when the document
            // comes from outside or no user is present.
            if (!KulsoFeltoltes && m_interactive)
                platform::ui::showWarning(
                    QStringLiteral("A főbizonylat kelte nem lehet kisebb a legutolsó bizonylat dátumánál!\n"
                                   "A bizonylat dátuma a lehető legkisebb időpontra állítva."),
                    QStringLiteral("Rögzítés hiba"));
        }
    }
    // Comes after bizonylat_fajta has been written, because the movement types are narrowed by the
    // kind when their query opens.
    reopenLists();
    // Has to follow applyKindSettings, which assigns the hidden groups anew and would otherwise
    // drop this one.
    if (m_settings.kezbesitesi_rendszer == 0) m_profile.hiddenGroups |= GrpShipping;
    // Worked out again from the final groups. Single controls hidden on top of them, as for the
    // pallet layout, must be added after this line.
    m_profile.hiddenControls.clear();
    for (const QString& c : controlsOfGroups(m_profile.hiddenGroups)) m_profile.hiddenControls.insert(c);
    if (m_profile.palletLayout) {
        for (const char* c : {"Label_fokszam", "DBEdit_fokszam", "SpeedButton_fokonyviszam"})
            m_profile.hiddenControls.insert(QString::fromLatin1(c));
        // A receipt's line keeps its amount: the purchase value the goods
        // come in at (and the average cost follows), never a silent 0 Ft.
        if (!isOrPicks(kind, Fajta::RaktariBevet))
            for (const char* c : {"Label_osszeg", "DBEdit_Osszeg"}) m_profile.hiddenControls.insert(QString::fromLatin1(c));
    }
    // Each kind keeps its own column layout: kind 7 is stored under RaktarmozgasForm7.
    m_profile.gridLayoutKey = QStringLiteral("RaktarmozgasForm") + QString::number(kind);
    emit profileApplied();
}

void DocumentSession::applyKindSettings(const KindProfile& p, int kind)
{
    // Refers to the profile that ChangeProfile has just put in place, so this must not run before
    // that assignment.
    ProfileView& v = m_profile;
    const bool brutto = v.gross;
    switch (p.amount) {
    case AmountMode::UnitPrice:
        v.labels.insert(QStringLiteral("Label_osszeg"), v.amountPrefix + QStringLiteral(" egys."));
        v.amountField = brutto ? QStringLiteral("brutto_egysegar") : QStringLiteral("netto_egysegar");
        v.amountPickerEnabled = true;
        break;
    case AmountMode::Sum:
        v.amountPickerEnabled = false;
        break;
    case AmountMode::Hidden:
        // An empty field name leaves the amount without a column to show.
        v.amountField.clear();
        break;
    }
    // Assigned, not added, so groups hidden for other reasons have to be set after this method.
    // The owner's extra groups are then added to the kind's.
    v.hiddenGroups = p.hidden;
    if (owner().quoteHidesDeadline) v.hiddenGroups |= p.hiddenForOwner;
    // A kind without its own text has a null pointer here and keeps the general label set by
    // ChangeProfile.
    if (p.teljdatumText) v.labels.insert(QStringLiteral("Label_teljdatum"), QString::fromUtf8(p.teljdatumText));
    if (p.fizhatText) v.labels.insert(QStringLiteral("Label_fizhat"), QString::fromUtf8(p.fizhatText));
    if (p.forrasText) v.labels.insert(QStringLiteral("Label_forras"), QString::fromUtf8(p.forrasText));
    if (p.szabadkText) v.labels.insert(QStringLiteral("Label_szabadk"), QString::fromUtf8(p.szabadkText));
    if (p.reserved) v.visibleActions.insert(QStringLiteral("Foglalt_tetelek_betoltese"));
    if (p.ordered) v.visibleActions.insert(QStringLiteral("Rendeles_alatt_allo_tetelek_betoltese"));
    if (p.partnerButtonDisabled) v.disabledControls.insert(QStringLiteral("SpeedButton_Partner"));
    if (p.paymentButtonEnabled) v.disabledControls.remove(QStringLiteral("SpeedButton_fizetesmod"));
    v.compactHeader = p.compactHeader;
    v.redWindow = p.redForOwner && owner().invoiceWindowRed;

    // Presets: only for a document the user makes here.
    if (!KulsoFeltoltes) {
        // Some kinds are paid in cash in every case, others only when the document strip is
        // closed. With BizonylatSavNyitva set, the second sort keeps the payment mode it has.
        if (p.cashPayment || (p.cashPaymentUnlessStrip && !BizonylatSavNyitva)) setHeader("fizetesmod_kod", KeszpenzFizmodKod);
        applyPartnerRule(p, kind);
        // The zero comes before the preset. A kind with both ends with its preset, or with no
        // movement type when the preset is missing or out of use.
        if (p.mozgasnemZero) setHeader("mozgasnem_kod", 0);
        if (p.presetKey) presetMovementType(p.presetKey);
    }
    if (p.palletPairKind) {
        // The serial field of a line holds a pallet address in this layout.
        v.palletLayout = true;
        v.panelFej2Visible = false;
        // The pallet kinds take their partner from an earlier document, which is why
        // applyPartnerRule does nothing for PalletNewest.
        if (!KulsoFeltoltes) palletPartner(p.palletPairKind);
    }
    if (!p.predecessorKinds.isEmpty()) {
        const int forrasKod = header("forras_bizonylat_kod").toInt();
        const int forrasFajta = header("forras_bizonylat_fajta").toInt();
        // Shown only when there is a source document and its kind is one that this kind can
        // follow. The flag was switched off at the start of ChangeProfile, so in any other case it
        // stays hidden.
        if (forrasKod != 0 && p.predecessorKinds.contains(forrasFajta)) {
            v.predecessorVisible = true;
            v.predecessorText = header("forras_bizonylat").toString();
            v.predecessorKindText = QStringLiteral("(") + BizonylatFajta::nev(forrasFajta) + QStringLiteral(")");
        }
    }
}

void DocumentSession::clearPartner()
{
    // The addresses go first. A default partner set right after this is then loaded with both
    // address codes at 0, that is, with the partner's own addresses and not those of the previous
    // one.
    setHeader("partner_szamlazasi_cim", 0);
    setHeader("partner_posta_cim", 0);
    setHeader("partner_kod", 0);
}

void DocumentSession::applyPartnerRule(const KindProfile& p, int)
{
    switch (p.partner) {
    case PartnerRule::Keep:
    case PartnerRule::PalletNewest:
        break;
    case PartnerRule::Cleared:
        clearPartner();
        break;
    case PartnerRule::ClearedUnlessStrip:
        if (!BizonylatSavNyitva) clearPartner();
        break;
    case PartnerRule::ReceiptDefault:
        // The partner already on the receipt survives only if the strip is open and the user's
        // settings allow changing it. If either is missing, the default partner takes its place.
        if (!(BizonylatSavNyitva && m_settings.nyugta_partnermezo_modosithato == 1)) {
            clearPartner();
            setHeader("partner_kod", m_settings.nyugta_default_partner);
        }
        break;
    case PartnerRule::QuoteDefault:
        // With the strip open the quote keeps its partner, whatever the default is.
        if (!BizonylatSavNyitva) {
            clearPartner();
            setHeader("partner_kod", m_settings.arajanlat_default_partner);
        }
        break;
    case PartnerRule::ProjectDefault:
        setHeader("partner_kod", m_settings.projektszallito_default_partner);
        break;
    }
}

void DocumentSession::presetMovementType(const char* key)
{
    // A key that is not among the loaded presets gives 0, the same as a preset nobody has set, and
    // leaves the header alone.
    const int kod = m_settings.mozgasnemPresets.value(QString::fromLatin1(key), 0);
    if (kod == 0) return;
    TMozgasnemInfo info;
    lookupsOf(m_dm).GetMozgasnemInfo(kod, info);
    // A preset may point to a movement type that has since been taken out of use. It is written
    // only if the type is in use and has a name, so a failed look-up writes nothing either.
    if (info.hasznalatban == 1 && !info.nev.isEmpty()) setHeader("mozgasnem_kod", kod);
}

void DocumentSession::palletPartner(int pairKind)
{
    setHeader("partner_szamlazasi_cim", 0);
    setHeader("partner_posta_cim", 0);
    QString partner;
    // The highest kod is the newest document. For pair kind 12 the search covers kinds 12 and 112.
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT partner_kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1::integer "
                                                         "or bizonylat_fajta = $2::integer ORDER BY kod DESC LIMIT 1"),
                        partner, {pairKind, pairKind + 100});
    // Without an earlier document the text is empty and the partner becomes 0.
    setHeader("partner_kod", partner.toInt());
}

void DocumentSession::reopenLists()
{
    // Without a connection the lists stay as they are; opening them would fail.
    if (!mainConnectionOf(m_dm).isConnected()) return;
    MozgasnemZQuery.close();
    MozgasnemZQuery.open();
    // If just one movement type is left for this kind and user, it is chosen for them. A preset
    // has been written by now and is not replaced, because the code must still be 0.
    if (header("mozgasnem_kod").toInt() == 0 && MozgasnemZQuery.recordCount() == 1)
        setHeader("mozgasnem_kod", MozgasnemZQuery.fieldByName(QStringLiteral("kod")).asInteger());
    // The warehouse lists only offer the window's choices.
    Raktar_nevek_forrasZQuery.close();
    Raktar_nevek_celZQuery.close();
    // Without a window nobody chooses from the warehouse lists, so both stay closed and their
    // reads are saved.
    if (AblakNelkul) return;
    Raktar_nevek_forrasZQuery.open();
    Raktar_nevek_celZQuery.open();
}

// ---- life cycle ---------------------------------------------------------------

void DocumentSession::progress(int step, const QString& text) { emit progressStep(step, text); }

void DocumentSession::FormShow()
{
    const dmcache::ReadsAhead ahead(mainConnectionOf(m_dm), &m_dm, QStringLiteral("FormShow"));
    // First of all, because the display formats and labels below come from the settings.
    reloadSettings();
    RendezesIrany = 2;
    RendezesMezo.clear();
    m_profile.predecessorVisible = false;
    FoglaltTetelekBetoltve = false;
    RendelesTetelekBetoltve = false;
    const int n = m_settings.egysegar_tizedes_jegyeinek_szama;
    // The setting gives the number of decimals shown in unit prices: 2 gives "###,###,##0.##".
    // Anything outside 1 to 4 falls back to four decimals.
    const QString hashes = (n >= 1 && n <= 4) ? QString(n, QLatin1Char('#')) : QStringLiteral("####");
    for (const char* f : {"netto_egysegar", "brutto_egysegar", "netto_egysegar_HUF", "brutto_egysegar_HUF"}) {
        auto& field = m_model.MemoryTable.fieldByName(QString::fromLatin1(f));
        field.setDisplayFormat(QStringLiteral("###,###,##0.") + hashes);
        field.setEditFormat(QStringLiteral("########0.") + hashes);
    }
    for (int i = 0; i < 6; ++i)
        m_model.MemoryTable.fieldByName(QStringLiteral("fajta%1_szoveg").arg(i + 1)).setDisplayLabel(m_settings.fajtaNev.value(i));
    emit columnsChanged();
    // The rest of the start-up waits for Timer5Timer. The signal also makes the lines read their
    // settings again, through the connection made in the constructor.
    m_timer5Pending = true;
    emit timer5Started();
    // ClearTempTable and the cash kinds write this code to the header, so it must be loaded before
    // Timer5Timer runs.
    KeszpenzFizmodKod = dminfo::GetKpFizmodKod(mainConnectionOf(m_dm));
    munkalap_statuszokZQuery.close();
    if (!AblakNelkul) munkalap_statuszokZQuery.open();
    emit startSetFocusRequested();
    BizonylatSavNyitva = false;
    emit profileApplied();
}

void DocumentSession::Timer5Timer()
{
    const dmcache::ReadsAhead ahead(mainConnectionOf(m_dm), &m_dm, QStringLiteral("Timer5Timer"));
    m_timer5Pending = false;
    emit timer5Stopped();
    emit busy(true);
    // The controls stay off until the end of this method, so nobody can type into tables that are
    // being emptied.
    emit taggedControlsEnabled(false);
    emit progressShown(kElokeszites, 10);
    m_limits.forgetCreditQuota();
    BetoltoTetelBeszuras = false;
    UtolsoFejKod = 0;
    setActionEnabled(QStringLiteral("Prev"), m_settings.arazasimod == 1 || m_settings.arazasimod == 2);
    for (const char* a : {"Ujtetel", "Torles", "Visszavonas", "Rogzites_egy"}) setActionEnabled(QString::fromLatin1(a), true);
    // The look-ups read their tables again: once per series of documents
    // made in one transaction.
    progress(1, kElokeszites + QStringLiteral("\nTörzsadattáblák megnyitása"));
    dmcache::DocumentSeries* sorozat = dmcache::activeSeries();
    // They stay while nothing changed them: one statement asks.
    if (!sorozat || !sorozat->lookupsReadAfresh()) {
        // Kept per thread, so threads working with their own data modules do not overwrite each
        // other's stamp.
        thread_local LookupsRead read;
        const auto& p = mainConnectionOf(m_dm).params();
        const QString place = p.host + u':' + QString::number(p.port) + u'/' + p.database;
        const QString stamp = lookupStamp(m_dm);
        // The look-ups are dropped when the data module or the database is another one, when the
        // tables have changed, or when the stamp could not be read. Two equal stamps from the same
        // place leave them open.
        if (read.dm != &m_dm || read.place != place || stamp.isEmpty() || stamp != read.stamp) {
            for (const char* t : kDocumentLookups) CloseLookup(m_dm, QString::fromLatin1(t));
            read = {&m_dm, place, stamp};
        }
        // Marked even when nothing had to be closed, so the later documents of the series do not
        // ask again.
        if (sorozat) sorozat->setLookupsReadAfresh();
    }
    // With KulsoFeltoltes the caller has filled the document already. Opening and emptying the
    // tables here would throw its rows away.
    if (!KulsoFeltoltes) {
        progress(2, kElokeszites + QStringLiteral("\nFőadattbálák előkészítése"));
        m_model.openTables();
        progress(3, kUrites);
        ClearTempTable();
        progress(8, kElokeszites + QStringLiteral("\nMozgásnem függő beállítások"));
        // Called once more after the tables are ready, so the settings that depend on the movement
        // type match the new header.
        FejMemoryTablemozgasnem_kodChange();
    }
    emit progressShown(kElokeszites, 10);
    progress(9, kElokeszites + QStringLiteral("\nGombok aktiválása"));
    for (int i = 0; i < 3; ++i)
        m_model.MemoryTable.fieldByName(QStringLiteral("sor%1").arg(i + 2)).setDisplayLabel(m_settings.tetelNevsor.value(i));
    emit columnsChanged();
    setActionEnabled(QStringLiteral("SpeedButton_deviza"), true);
    // ClearTempTable normally applies the profile. It was skipped for a document filled from
    // outside, so the profile is applied here.
    if (KulsoFeltoltes) ChangeProfile();
    // Pallet address: one upper-case letter, two digits, one digit, one digit.
    m_model.EgyediMemoryTable.fieldByName(QStringLiteral("egyedi_azonosito")).setEditMask(QStringLiteral(">L/00/0/0;1;_"));
    // The loop above has switched this on together with the other line actions. A document just
    // prepared has nothing to undo, so it ends switched off.
    setActionEnabled(QStringLiteral("Visszavonas"), false);
    emit taggedControlsEnabled(true);
    tetel_mezok_aktivalasa();
    BizonylatGombokTiltasa();
    emit progressHidden();
    emit busy(false);
}

void DocumentSession::bizonylatElfelejtese()
{
    // Drops the answers and cached reads that belong to one document. Both ways of emptying call
    // this, so state kept per document should be reset here and not in just one of them.
    GlobalGapValasz = 0;
    BizonylatSavNyitva = false;
    UtolsoEkaerSzam.clear();
    KezzelFelvittTetel = false;
    // Reserved lines load once per showing of the window, ordered ones once
    // per document.
    RendelesTetelekBetoltve = false;
    BizomanyosTetelLista.clear();
    // These caches were filled for the lines of the finished document, and the next one must read
    // its own values.
    m_lines.m_lineLookups.clear();
    m_documentSettings.clear();
    m_lines.eloreOlvasottTetelekTorlese();
    m_penzeszkozSzuro.reset();
}

void DocumentSession::MentesUtaniUrites()
{
    // After a save the next empty document is normally prepared at once. With UresBizonylatIgenyre
    // the tables are only emptied and the defaults wait, which saves their reads when no further
    // document follows.
    if (!UresBizonylatIgenyre) {
        ClearTempTable();
        return;
    }
    bizonylatElfelejtese();
    m_model.emptyTables();
    // Remembers that there is no header row yet. UresBizonylatElokeszitese has to be called before
    // the document is used again.
    m_uresBizonylatVar = true;
}

void DocumentSession::UresBizonylatElokeszitese()
{
    // Does nothing unless an emptying was put off, so it may be called before every new document.
    if (m_uresBizonylatVar) ClearTempTable();
}

void DocumentSession::ClearTempTable()
{
    const dmcache::ReadsAhead ahead(mainConnectionOf(m_dm), &m_dm, QStringLiteral("ClearTempTable"));
    // Cleared first, so that a later UresBizonylatElokeszitese does not empty the new document
    // again.
    m_uresBizonylatVar = false;
    bizonylatElfelejtese();
    emit busy(true);
    m_model.emptyTables();
    // The header row stays in insert state while the defaults are written, and is posted near the
    // end of the method.
    m_model.FejMemoryTable.append();
    setHeader("deviza_nev", m_settings.deviza_nev.isEmpty() ? QStringLiteral("HUF") : m_settings.deviza_nev);
    setHeader("Bizonylatszam", QStringLiteral("-"));
    setHeader("statusz", 0);
    // A document that continues an earlier one does not get the default work sheet status.
    if (ElozmenyKod == 0) {
        static const QString sql = QStringLiteral("SELECT kod FROM munkalap_statuszok WHERE alapertelmezett = 1 LIMIT 1");
        setHeader("munkalap_statusz", dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), sql)));
    }
    progress(4, kUrites + QStringLiteral("\nFelhasználó adatok beállítása"));
    TUserInfo user;
    lookupsOf(m_dm).GetUserInfo(IniFunct::MainTable.UserId, user);
    setHeader("atvevo_kod", user.kod);
    progress(5, kUrites + QStringLiteral("\nFizetésmód beállítások"));
    setHeader("fizetesmod_kod", KeszpenzFizmodKod);
    // The order matters for the partner: both address codes are 0 before partner_kod is written.
    for (const char* f : {"mozgasnem_kod", "partner_szamlazasi_cim", "partner_posta_cim", "partner_kod", "penzeszkoz_kod",
                          "projekt", "szallitasmod_kod"})
        setHeader(f, 0);
    setHeader("projekt_str", QStringLiteral("-"));
    // The site most work sheets name, as a preset: the documents of a series
    // (a production run's, a count posting's) make no work sheets.
    static const QString helyszinSql = QStringLiteral(
        "SELECT munkalap_helyszin_kod  FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1::int "
        "GROUP BY munkalap_helyszin_kod ORDER BY COUNT(munkalap_helyszin_kod) DESC LIMIT 1");
    // The count skips nulls, so work sheets without a site weigh nothing in the order. If there
    // are none at all, the empty text becomes 0.
    setHeader("munkalap_helyszin_kod", dmcache::firstText(dmcache::settingsRead(mainConnectionOf(m_dm), helyszinSql,
                                                                                 {kinds::Fajta::Munkalap}))
                                           .toInt());
    // Dates from the server's clock.
    progress(6, kUrites + QStringLiteral("\nDátumok beállítása"));
    dmdoc::GetLastBizKelt(mainConnectionOf(m_dm), UtolsoBizDatum, UtolsoBizIdo);
    // The server's clock is used so that documents made on different machines share one time.
    auditOf(m_dm).GetDateTime(SzerverIdo);
    setHeader("kelte", SzerverIdo.Date);
    {
        // The date's own change event is held back for this one write, because a default is not a
        // date chosen by the user. It is attached again when the block ends.
        auto quiet = m_model.FejMemoryTable.fieldByName(QStringLiteral("Datum")).detachOnChange();
        setHeader("Datum", SzerverIdo.Date);
    }
    setHeader("Ido", SzerverIdo.Time);
    progress(7, kUrites + QStringLiteral("\nProfile beállítás"));
    // Comes after kelte has been written, since ChangeProfile compares it with the newest document
    // of the kind and may move it forward. The header row is still in insert state here, which
    // ChangeProfile accepts as well as a posted row.
    ChangeProfile();
    EgyediDialogusSzoveg.clear();
    TetelKodLista.clear();
    progress(8, kUrites + QStringLiteral("\nÖsszeg frissítés"));
    // The lines are gone, so the totals have to be worked out again or they would still show the
    // previous document.
    m_lines.RefreshOsszeg();
    afa_teljesites_datum_dialogus_torles();
    // The empty document holds its one header row from here on.
    if (m_model.FejMemoryTable.state() != DatasetState::Browse) m_model.FejMemoryTable.post();
    emit progressHidden();
    emit busy(false);
}

bool DocumentSession::FormCloseQuery()
{
    // Closed tables hold no work, so the window may close without a question.
    if (!m_model.MemoryTable.isActive()) return true;
    // A line being typed counts as work as much as the recorded ones: an
    // edited line, or a new one that holds anything yet.
    const DatasetState state = m_model.MemoryTable.state();
    const auto holds = [this](const char* field) {
        const platform::db::Field& f = m_model.MemoryTable.fieldByName(QString::fromLatin1(field));
        // Blanks and a plain "0" count as nothing typed, so a new line that carries only its
        // default quantity does not hold up closing.
        return !f.isNull() && !f.asString().trimmed().isEmpty() && f.asString() != QLatin1String("0");
    };
    // An edited line counts whatever it holds. A new one counts only when it has an item, a name
    // or a quantity.
    const bool pendingLine = state == DatasetState::Edit
        || (state == DatasetState::Insert && (holds("tetel_kod") || holds("tetel_nev") || holds("mennyiseg")));
    // Only lines are asked about. A document with header fields filled in but without lines closes
    // at once.
    if (m_model.MemoryTable.isEmpty() && !pendingLine) return true;
    // Closing throws the typed lines away: a hasty Enter keeps them.
    return platform::ui::askQuestion(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), {},
                                     platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                         | platform::ui::DialogButton::No,
                                     platform::ui::DialogButton::No)
        == platform::ui::DialogButton::Yes;
}

void DocumentSession::FormClose()
{
    m_timer5Pending = false;
    // The tables are closed below, so an emptying that was put off must not be made up for later.
    m_uresBizonylatVar = false;
    emit timer5Stopped();
    // The modes of this showing are reset, so the next one does not start as a consignment or as a
    // document filled from outside.
    BizomanyosMod = false;
    KulsoFeltoltes = false;
    FejRogzitesFolyamatban = false;
    m_model.closeTables();
    szovegListakUritese(*this);
    ElozmenyKod = 0;
    // The lists are closed but keep their SQL text, so FormShow and ChangeProfile can open them
    // again.
    for (TZQuery* q : {&MozgasnemZQuery, &Raktar_nevek_forrasZQuery, &Raktar_nevek_celZQuery, &munkalap_statuszokZQuery,
                       &ZQueryStatusz})
        q->close();
}

} // namespace documents::entry
