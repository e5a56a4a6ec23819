// Lines of a document: filling a line from its item, the checks of insert,
// post, cancel and delete, and the field handlers that keep a line's
// revenues in step with its quantity and prices.

#include <QtCore/QScopeGuard>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/price_lookups.h"
#include "data/sql_helpers.h"
#include "data/document_series.h"
#include "data/ini_funct_identifiers.h"
#include "data/ini_funct_log.h"
#include "data/import_running.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "data/tetel_infok.h"
#include "data/z_query.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_lines.h"
#include "platform/db/plan_scopes.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/document_settings.h"
#include "documents/entry/session/kind_profile.h"
#include "documents/entry/session/line_fields.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"
#include "platform/ui/dialog_service.h"
#include "data/document_kinds.h"

namespace documents::entry {

using namespace lines;

namespace {

// Captions of the message boxes: this one for refusals while a line is entered or recorded, the
// next for an item that cannot stand on the document at all.
const QString kFelviteliHiba = QStringLiteral("Tétel felviteli hiba");
const QString kTetelHiba = QStringLiteral("Tétel hiba");

// An item's name as a line carries it: without trailing blanks.
QString sorNev(QString nev)
{
    while (!nev.isEmpty() && nev.back().isSpace()) nev.chop(1);
    return nev;
}

// The refusal of a name (or name line) longer than the line's field holds;
// empty when it fits. Items stored before the item master limited them.
QString tulHosszuNev(const platform::db::Field& f, const QString& nev)
{
    // A field without a size sets no limit. Otherwise the length may equal the size: with a size
    // of 100, a name of 100 characters passes and one of 101 gives the text below.
    if (f.size() <= 0 || nev.size() <= f.size()) return {};
    return QStringLiteral("A(z) \"%1…\" tétel %2 %3 karakter hosszú, a bizonylat tételsora legfeljebb %4 karaktert "
                          "tud hordozni. Rövidítse a tételtörzsben!")
        .arg(nev.left(40), f.name() == QLatin1String("tetel_nev") ? QStringLiteral("neve")
                                                                   : QStringLiteral("nevének %1. sora").arg(f.name().right(1)))
        .arg(nev.size())
        .arg(f.size());
}

// What a line reads of its partner and warehouse, in one round trip: the
// partner's remark on the item, the free stock of the source warehouse (of
// every warehouse without one), its stock on hand, the partner's reservation
// there, and the partner's open customer orders ($5 their kind) of the item.
const QString kTetelAdatSql = QStringLiteral(
    "SELECT (SELECT megjegyzes FROM tetel_partner WHERE (partner_kod = $1::integer) AND (tetel_kod = $2::integer)"
    "         ORDER BY kod LIMIT 1) AS megjegyzes,"
    "       (SELECT coalesce(sum(szabad), 0) FROM tetel_raktar WHERE tetel_kod = $2::integer"
    "         AND ($3::integer <= 0 OR raktar_kod = $3::integer)) AS szabad,"
    "       (SELECT keszlet FROM tetel_raktar WHERE raktar_kod = $3::integer and tetel_kod = $2::integer) AS keszlet,"
    "       (SELECT foglalt FROM tetel_foglalas WHERE partner_kod = $1::integer and raktar_kod = $3::integer"
    "         and tetel_kod = $2::integer) AS foglalt,"
    "       (SELECT string_agg(x.szam, ',' ORDER BY x.szam) FROM ("
    "          SELECT rmf.hivszam ||' ('|| round(rm.mennyiseg - rm.mennyiseg_szamlazva,2) ||')' AS szam"
    "            FROM raktar_mozgas_fej rmf INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"
    "           WHERE rmf.bizonylat_fajta = $5::integer AND rm.mennyiseg - rm.mennyiseg_szamlazva <> 0"
    "             AND rm.tetel_kod = $2::integer AND rmf.partner_kod = $1::integer AND (not(rmf.hivszam = ''))) x)"
    "         AS rendelesek,"
    // As mennyisegFuggoAr(): whether the partner's group prices the item by quantity bands.
    "       (SELECT count(*) FROM partner_csoport_tetel WHERE partner_csoport_kod = $4::integer"
    "         AND tetel_kod = $2::integer AND (coalesce(mennyiseg1, 0) <> 0 OR coalesce(mennyiseg2, 0) <> 0))"
    "         AS mennyiseg_fuggo");

// The same for many items at once: a row per item of the array $2, keyed by
// `elore_kod`.
const QString kTetelAdatTobbSql = QString(kTetelAdatSql)
                                      .replace(QStringLiteral("$2::integer"), QStringLiteral("k.kod"))
                                      .replace(0, 7, QStringLiteral("SELECT k.kod AS elore_kod, "))
                                  + QStringLiteral(" FROM unnest($2::integer[]) AS k(kod)");

// Items read ahead at a time: a statement per this many lines, with the
// records held no longer than their part is being filled.
constexpr int kEloreResz = 2000;

// Turns one row of the stock and remark query into a record. The columns are found by name, so the
// same function reads the single-item statement and the many-item one, whose extra leading
// `elore_kod` column would shift positions.
DocumentLines::TetelAdat tetelAdatSorbol(const platform::db::Result& r, int row)
{
    DocumentLines::TetelAdat a;
    a.megjegyzes = r.asString(row, QStringLiteral("megjegyzes"));
    a.szabad = r.asDecimal(row, QStringLiteral("szabad"));
    a.keszlet = r.asDecimal(row, QStringLiteral("keszlet"));
    a.foglalt = r.asDecimal(row, QStringLiteral("foglalt"));
    a.rendelesek = r.asString(row, QStringLiteral("rendelesek"));
    a.mennyisegFuggo = int(r.asInteger(row, QStringLiteral("mennyiseg_fuggo")));
    return a;
}

// Shows the reason first and then breaks off the running operation. The exception carries no text,
// so whatever the user is to learn must be on screen before it is thrown.
[[noreturn]] void refuse(const QString& text, const QString& caption = {})
{
    platform::ui::showMessage(text, caption);
    throw SilentAbort();
}

// True while a row is being changed or is still new. Callers use it to call edit() just when the
// table is browsing, so that a line being inserted stays an insert.
bool isEdited(platform::db::Dataset& t)
{
    return t.state() == DatasetState::Edit || t.state() == DatasetState::Insert;
}

} // namespace

// ---- set-up ------------------------------------------------------------------------

DocumentLines::DocumentLines(TDM& dm, DocumentModel& document, LinesHost& host)
    : m_linesDm(dm)
    , m_document(document)
    , m_linesHost(host)
{
}

DocumentLines::~DocumentLines() = default;

// Reads a header field by name. A null code turned into a number with toInt() gives 0, which the
// methods below take as "not given" for a partner, warehouse or movement type.
QVariant DocumentLines::header(const char* field) const { return document().headerValue(field); }

// Connects the line table's events and the field handlers to this object. The lambdas hold `this`,
// so the tables must not fire them once this object is gone. Change handlers run when the field
// has its new value; validators run before that and get the proposed value as an argument.
void DocumentLines::installLineHandlers()
{
    auto& ev = document().MemoryTable.events();
    ev.beforeInsert = [this](platform::db::Dataset&) { MemoryTableBeforeInsert(); };
    ev.afterInsert = [this](platform::db::Dataset&) { MemoryTableAfterInsert(); };
    ev.beforeEdit = [this](platform::db::Dataset&) { MemoryTableBeforeEdit(); };
    ev.beforePost = [this](platform::db::Dataset&) { MemoryTableBeforePost(); };
    ev.afterPost = [this](platform::db::Dataset&) { MemoryTableAfterPost(); };
    ev.beforeCancel = [this](platform::db::Dataset&) { MemoryTableBeforeCancel(); };
    ev.beforeDelete = [this](platform::db::Dataset&) { MemoryTableBeforeDelete(); };
    ev.afterDelete = [this](platform::db::Dataset&) { MemoryTableAfterDelete(); };
    ev.onCalcFields = [this](platform::db::Dataset&) { MemoryTableCalcFields(); };
    // The unit rows belong to the lines, but what a fresh unit row needs is left to the host.
    document().EgyediMemoryTable.events().afterInsert = [this](platform::db::Dataset&) { linesHost().unitRowInserted(); };
    fld(document().MemoryTable, "mennyiseg").setOnChange([this](platform::db::Field&) { MemoryTablemennyisegChange(); });
    fld(document().MemoryTable, "netto_egysegar").setOnChange([this](platform::db::Field&) { MemoryTablenetto_egysegarChange(); });
    fld(document().MemoryTable, "brutto_egysegar").setOnChange([this](platform::db::Field&) { MemoryTablebrutto_egysegarChange(); });
    // The line controls follow the item the line now holds: a field shows its
    // new value only once validated, so they are set when the value is in.
    fld(document().MemoryTable, "tetel_kod").setOnChange([this](platform::db::Field&) { MemoryTabletetel_kodValidate(); });
    // A name is taken without trailing blanks; one longer than the line holds
    // is refused with a message, whichever road it comes by.
    for (const char* nev : {"tetel_nev", "sor2", "sor3", "sor4"})
        fld(document().MemoryTable, nev).setOnValidate([](platform::db::Field& f, QVariant& v) {
            // An emptied name is let through as it is. Any other value is rewritten in place
            // through `v`, so the field stores the shortened text, and it is that shortened text
            // whose length is checked.
            if (platform::db::isNullValue(v)) return;
            v = sorNev(v.toString());
            const QString hiba = tulHosszuNev(f, v.toString());
            if (!hiba.isEmpty()) throw platform::UserError(hiba);
        });
    fld(document().MemoryTable, "ekaer_szam").setOnValidate([this](platform::db::Field&, QVariant& v) { MemoryTableekaer_szamValidate(v); });
    fld(document().MemoryTable, "netto_osszeg_szallitas").setOnValidate([this](platform::db::Field&, QVariant& v) {
        MemoryTablenetto_osszeg_szallitasValidate(v);
    });
    // DocumentSession::connectDateHandlers() later puts its own handler on this field and calls
    // this one from there. Connecting in the other order would drop the session's part: the
    // emptied rate and the currency signal.
    fld(document().FejMemoryTable, "deviza_nev").setOnChange([this](platform::db::Field&) { FejMemoryTabledeviza_nevChange(); });
    fld(document().FejMemoryTable, "deviza_arfolyam").setOnChange([this](platform::db::Field&) {
        FejMemoryTabledeviza_arfolyamChange();
    });
}

// Makes the next line read everything afresh: settings, look-ups, records read ahead and their
// prices. The list of announced item codes is kept, so those items are still read in parts, just
// again.
void DocumentLines::reloadLineSettings()
{
    m_napKezdetek = {};
    m_tetelBeallitasok.betoltve = false;
    m_lineLookups.clear();
    m_elore.clear();
    m_eloreArak.reset();
}

// Announces the items that lines will be filled from; nothing is read yet. An earlier announcement
// is dropped, and 0 and repeated codes are left out. For 5, 0, 7, 5 the list becomes 5, 7 and the
// positions are 0 for item 5 and 1 for item 7.
void DocumentLines::TetelekElore(const QList<int>& tetelKodok)
{
    eloreOlvasottTetelekTorlese();
    for (int kod : tetelKodok) {
        if (kod == 0 || m_eloreHely.contains(kod)) continue;
        m_eloreHely.insert(kod, int(m_eloreKodok.size()));
        m_eloreKodok << kod;
    }
}

// Forgets the announcement and whatever was read for it. From then on a line reads its item by
// itself.
void DocumentLines::eloreOlvasottTetelekTorlese()
{
    m_eloreKodok.clear();
    m_eloreHely.clear();
    m_elore.clear();
    m_eloreArak.reset();
}

// Gives the record of an announced item, reading the next part of the list when it is not held
// yet. Null means the item was not announced or has no record, and the caller reads it alone. The
// pointer leads into `m_elore` and is valid until the next part is read or the records are
// cleared.
const DocumentLines::EloreOlvasottTetel* DocumentLines::eloreOlvasott(int tetelKod)
{
    const auto hely = m_eloreHely.constFind(tetelKod);
    if (hely == m_eloreHely.constEnd()) return nullptr;
    auto it = m_elore.constFind(tetelKod);
    if (it != m_elore.constEnd()) return &*it;
    // The next part of the announced items, from this one on, for the header
    // as it stands now.
    const QList<int> resz = m_eloreKodok.mid(*hely, kEloreResz);
    // The previous part goes before the new one is read, so no more than one part is held. With
    // 5000 announced items, asking for the first reads positions 0 to 1999 and asking for position
    // 2000 reads 2000 to 3999. Going back to an item of an earlier part reads again from that item
    // on, so lines should be filled in the announced order.
    m_elore.clear();
    m_eloreArak.reset();
    const TPartnerInfo& partner = partnerAdat();
    const QHash<int, TTetelInfo> infok = dminfo::GetTetelInfok(m_linesDm, resz, QString(), partner.masodik_nyelv,
                                                               QString::number(header("bizonylat_fajta").toInt()));
    QVariantList kodok;
    kodok.reserve(resz.size());
    for (int kod : resz) kodok << kod;
    // The parameters have the same order as in the single-item statement, with the array of codes
    // in the place of the one code.
    const platform::db::Result adat = mainConnectionOf(m_linesDm).execPrepared(
        kTetelAdatTobbSql,
        {header("partner_kod").toInt(), QVariant(kodok), header("forras_raktar_kod").toInt(), partner.Partner_csoport_kod,
         Fajta::VevoiRendeles});
    m_elore.reserve(adat.rowCount());
    for (int i = 0; i < adat.rowCount(); ++i) {
        const int kod = int(adat.asInteger(i, QStringLiteral("elore_kod")));
        const auto info = infok.constFind(kod);
        // A record is kept when both halves are there: the item's own data and its stock row. An
        // item known to just one of the two queries counts as not read ahead.
        if (info != infok.constEnd()) m_elore.insert(kod, EloreOlvasottTetel{*info, tetelAdatSorbol(adat, i)});
    }
    // Their prices as the lines ask them (quantity 1, the fulfilment date).
    m_eloreArak = std::make_shared<const dmprices::ArakElore>(
        m_linesDm, resz, header("partner_kod").toInt(), header("telj_datum").toDate(),
        header("deviza_nev").toString().trimmed(), Decimal(1));
    // An item without a record is read by its line as any other, not again
    // with its part.
    for (int kod : resz)
        if (!m_elore.contains(kod)) m_eloreHely.remove(kod);
    // Looked up once more because the requested item itself may have turned out to have no record.
    it = m_elore.constFind(tetelKod);
    return it == m_elore.constEnd() ? nullptr : &*it;
}

// The free stock of an announced item, taken from the same read-ahead that its line will use
// later. No value means the item was not read ahead, which is different from a free stock of 0.
std::optional<Decimal> DocumentLines::eloreOlvasottSzabad(int tetelKod)
{
    // Read as a line reads it (GetTetelData): the look-ups kept for the
    // header as it stands and the statements planned once, so that what is
    // read now serves the lines.
    const dmcache::ActiveLookups keptLookups(lineLookups());
    const platform::db::KeepPlans keepPlans;
    const dmcache::LineReads lineReads;
    // lineLookups() has to run before this: it drops the records read for other header values, and
    // without it the stock of a previous source warehouse could be returned.
    const EloreOlvasottTetel* e = eloreOlvasott(tetelKod);
    if (!e) return std::nullopt;
    return e->adat.szabad;
}

// Reads what one line needs (item record, stock figures, price data) in a single batch. No value
// means the batch was not possible or failed, and GetTetelData() then reads the pieces one by one.
// `arak` is changed only on success. A record passed in `known` is used as it is and not read
// again.
std::optional<DocumentLines::EloreOlvasottTetel> DocumentLines::egyben(int tetelKod, const TTetelInfo* known,
                                                                        bool partnerArral,
                                                                        std::shared_ptr<const dmprices::ArakElore>& arak)
{
    platform::db::Connection& conn = mainConnectionOf(m_linesDm);
    // Inside a transaction, one failing statement makes PostgreSQL refuse the following ones until
    // a rollback, so the fallback of reading the pieces singly could not work there. The batch is
    // therefore tried only outside a transaction.
    if (!conn.isConnected() || !conn.autoCommit() || conn.inTransaction()) return std::nullopt;
    const TPartnerInfo& partner = partnerAdat();
    const int partnerKod = header("partner_kod").toInt();
    std::vector<platform::db::BatchStatement> utasitasok;
    // The order of the statements is the order in which the results are taken out below: the item
    // record if it is needed, the stock figures, then the prices.
    if (!known) utasitasok.push_back(dminfo::tetelInfoUtasitas(tetelKod, QString()));
    utasitasok.push_back({kTetelAdatSql.toUtf8(),
                          {partnerKod, tetelKod, header("forras_raktar_kod").toInt(), partner.Partner_csoport_kod,
                           Fajta::VevoiRendeles}});
    // Where the price statements begin: 1 when the item record was passed in, 2 when it is read
    // here. It must be taken before the price object adds its own statements to the list.
    const size_t arakElso = utasitasok.size();
    auto arakEgyben = std::make_shared<dmprices::ArakElore>(m_linesDm, tetelKod, partnerKod, header("telj_datum").toDate(),
                                                            Decimal(1), partnerArral, utasitasok);
    std::vector<platform::db::Result> r;
    try {
        r = conn.execReadBatch(utasitasok);
    } catch (const platform::db::DbError&) {
        // A lost session is not asked again.
        if (conn.sessionBroken()) throw;
        // Each read again on its own: a quote that cannot be read leaves the
        // pricing to go on without it, any other failure shows there.
        return std::nullopt;
    }
    // `i` walks through the results: reading the item record moves it on to the stock row, and
    // with a known record it stays at 0, where the stock row then is.
    EloreOlvasottTetel e;
    size_t i = 0;
    if (known) e.info = *known;
    else
        dminfo::tetelInfoEredmenybol(m_linesDm, r.at(i++), QString(), partner.masodik_nyelv,
                                     QString::number(header("bizonylat_fajta").toInt()), e.info);
    // The statement selects without a FROM of its own, so it gives exactly one row even for an
    // item with no stock, remark or reservation.
    e.adat = tetelAdatSorbol(r.at(i), 0);
    arakEgyben->olvasott(r, arakElso);
    arak = std::move(arakEgyben);
    return e;
}

// Gives the look-ups kept for the document's lines, after checking that they still fit the header.
// Callers activate the result for the length of their own work. It must be called before records
// read ahead are used, because it also throws those away when the header has changed.
dmcache::DocumentLookups& DocumentLines::lineLookups()
{
    // The header values the kept look-ups were read for: another partner,
    // currency, date, payment, warehouse, project or kind reads them again.
    // Compared as values, by their text only when the kinds differ: every
    // line asks, and writing the dates as text each time cost more than
    // the look-ups kept.
    static constexpr const char* kFej[] = {"partner_kod",       "deviza_nev",     "Datum",   "telj_datum",
                                           "fizetesmod_kod",    "forras_raktar_kod", "cel_raktar_kod", "projekt",
                                           "bizonylat_fajta",   "mozgasnem_kod"};
    std::vector<QVariant> fej;
    fej.reserve(std::size(kFej));
    for (const char* f : kFej) fej.push_back(header(f));
    // On the first call nothing is stored, so the sizes differ and the look-ups start empty.
    bool same = fej.size() == m_lineLookupsHeader.size();
    for (size_t i = 0; same && i < fej.size(); ++i) {
        const QVariant& a = fej[i];
        const QVariant& b = m_lineLookupsHeader[i];
        // Values of different types are the same when their texts are: a number 5 and a text "5"
        // do not cause a new read.
        same = (a.metaType() == b.metaType() && a == b) || a.toString() == b.toString();
    }
    if (!same) {
        // Records and prices read ahead depend on the partner, warehouse, dates and currency as
        // well, so they go together with the look-ups. The announced codes stay and are read again
        // for the new header.
        m_lineLookups.clear();
        m_elore.clear();
        m_eloreArak.reset();
        m_lineLookupsHeader = std::move(fej);
    }
    return m_lineLookups;
}

// The settings the lines work by, read at first use and kept until reloadLineSettings(). The
// returned reference is to the member itself, so a later reload changes what it shows.
const DocumentLines::TetelBeallitasok& DocumentLines::tetelBeallitasok()
{
    TetelBeallitasok& b = m_tetelBeallitasok;
    // Without a connection the present values are returned and not marked as read, so a later call
    // with a connection still reads them.
    if (b.betoltve || !mainConnectionOf(m_linesDm).isConnected()) return b;
    // Starting from a fresh record also forgets the default price kind, which listaar() then asks
    // for again.
    b = TetelBeallitasok();
    // The same for every document of a series (see data/document_series.h).
    platform::db::Connection& conn = mainConnectionOf(m_linesDm);
    const auto read = [&conn](const QString& sql) { return dmcache::settingsRead(conn, sql); };
    static const QString beallitasSql = QStringLiteral(
        "SELECT egysegar_tizedes_jegyeinek_szama, arazasimod, projektkezeles,"
        "       bizatadas_bizraktarbol_kiadas_tetelazonositassal, vevoi_foglalasban_levo_tetel_mozgatas_raktarakkozott,"
        "       termek_visszahozast_kezelo_rendszer, termek_visszahozas_a_legutobbi_eladasiaron, minusz_keszlet,"
        "       bizonylat_tetel_drasztikus_kerekites_huf, egyedi_67_raklapsuly_kg"
        "  FROM _setup_main LIMIT 1");
    const platform::db::Result q = read(beallitasSql);
    if (q.rowCount() > 0) {
        using B = TetelBeallitasok;
        platform::db::readRow(
            q, 0, b, {{"egysegar_tizedes_jegyeinek_szama", &B::egysegarTizedes}, {"arazasimod", &B::arazasimod},
                      {"projektkezeles", &B::projektkezeles},
                      {"bizatadas_bizraktarbol_kiadas_tetelazonositassal", &B::bizatadasTetelazonositassal},
                      {"vevoi_foglalasban_levo_tetel_mozgatas_raktarakkozott", &B::foglaltMozgatasRaktarakKozott},
                      {"termek_visszahozast_kezelo_rendszer", &B::visszahozasKezeles},
                      {"termek_visszahozas_a_legutobbi_eladasiaron", &B::visszahozasLegutobbiAron},
                      {"minusz_keszlet", &B::minuszKeszlet},
                      {"bizonylat_tetel_drasztikus_kerekites_huf", &B::drasztikusKerekitesHuf},
                      {"egyedi_67_raklapsuly_kg", &B::raklapsulyKg}});
    }
    // The owner's tax number selects the special rules of ownerSwitches(). The owner's partner
    // code is used to recognise a document made out to the owner itself.
    static const QString tulajdonosSql = QStringLiteral("SELECT adoszam, partner_kod FROM tulajdonos LIMIT 1");
    const platform::db::Result o = read(tulajdonosSql);
    if (o.rowCount() > 0) {
        b.adoszam = o.asString(0, 0).trimmed();
        b.tulajdonosPartner = int(o.asInteger(0, 1));
    }
    // Marked last: if one of the reads throws, the settings still count as unread and the next
    // call tries again.
    b.betoltve = true;
    return b;
}

// The partner record lives in the host and is shared with it. It is read again when its code
// differs from the header's partner, so methods here should ask through this one and not take the
// host's record directly.
const TPartnerInfo& DocumentLines::partnerAdat()
{
    const int kod = header("partner_kod").toInt();
    if (linesHost().partnerRecord().Kod != kod) lookupsOf(m_linesDm).GetPartnerInfo(kod, 0, 0, linesHost().partnerRecord());
    return linesHost().partnerRecord();
}

// Tells whether the price of the item depends on the quantity for the partner's group. The
// `mennyiseg_fuggo` column of the line query counts by the same condition, so the two have to be
// changed together or a line would treat the same item differently from this method.
bool DocumentLines::mennyisegFuggoAr(int tetelKod)
{
    const int csoport = partnerAdat().Partner_csoport_kod;
    // A partner without a group has no quantity bands, and the query is spared.
    if (csoport == 0) return false;
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(m_linesDm), QStringLiteral("SELECT count(*) FROM partner_csoport_tetel WHERE partner_csoport_kod = $1::integer"
                                                         "   AND tetel_kod = $2::integer"
                                                         "   AND (coalesce(mennyiseg1, 0) <> 0 OR coalesce(mennyiseg2, 0) <> 0)"),
                      v, {csoport, tetelKod});
    return v.toInt() > 0;
}

// The net list price of an item in the header's currency. `datum` is the day whose rate is used
// for the conversion.
Decimal DocumentLines::listaar(int tetelKod, const QDateTime& datum)
{
    // The default forint price kind, once per showing of the window.
    if (m_tetelBeallitasok.alapEgysegar < 0) m_tetelBeallitasok.alapEgysegar = dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_linesDm), QString());
    TEgysegar ar;
    dmprices::GetTetelEgysegar(mainConnectionOf(m_linesDm), tetelKod, m_tetelBeallitasok.alapEgysegar, ar);
    const QString deviza = header("deviza_nev").toString().trimmed();
    // Nothing is converted when the header has no currency, when the price is already in it, or
    // when the price is 0 and no rate could change it.
    if (!deviza.isEmpty() && ar.deviza_nev != deviza && !ar.netto.isZero()) pricesOf(m_linesDm).ConvertEgysegar(deviza, ar, datum, ar);
    return ar.netto;
}

// The first moment of a day, taken from a small store of recent days because the lines of a
// document keep asking for the same two. An invalid date gives an invalid time, which is not
// accepted as a stored hit and is made anew.
QDateTime DocumentLines::napKezdete(QDate nap)
{
    for (const NapKezdete& k : m_napKezdetek)
        if (k.kezdete.isValid() && k.nap == nap) return k.kezdete;
    // When no stored day fits, the oldest slot is overwritten and the index steps round to the
    // start after the last slot.
    NapKezdete& k = m_napKezdetek[m_napKovetkezo];
    m_napKovetkezo = (m_napKovetkezo + 1) % m_napKezdetek.size();
    k = {nap, QDateTime(nap, QTime(0, 0))};
    return k.kezdete;
}

// ---- filling a line from its item ---------------------------------------------------------

void DocumentLines::GetTetelData(int tetelKod, QString& progress, const TTetelInfo* known)
{
    // Fills the current line from an item: reads its data, checks that it may stand on this kind
    // of document, copies names, units and VAT, then sets prices and free stock. It may cancel the
    // line and throw SilentAbort. Code 0 leaves the line and `progress` untouched. A caller that
    // already has the item's record passes it in `known`.
    if (tetelKod == 0) return;
    // The busy state is ended by the guard on each way out, also when a refusal throws.
    linesHost().busy(true);
    auto normalCursor = qScopeGuard([this] { linesHost().busy(false); });
    platform::db::MemTable& t = document().MemoryTable;
    const dmcache::ActiveLookups keptLookups(lineLookups());
    // Every line runs the same statements, picked by equal keys: planned once.
    const platform::db::KeepPlans keepPlans;
    const dmcache::LineReads lineReads;
    const TetelBeallitasok& b = tetelBeallitasok();
    const int kind = header("bizonylat_fajta").toInt();
    const int partnerKod = header("partner_kod").toInt();
    const TPartnerInfo& partner = partnerAdat();
    // Used where the item cannot stay on the document: unlike a refusal at posting, it also gives
    // up the line being entered, so nothing half filled remains.
    const auto cancelAndAbort = [&t](const QString& text, const QString& caption = {}) {
        platform::ui::showMessage(text, caption);
        t.cancel();
        throw SilentAbort();
    };

    // Where the line's stock comes from and goes to, and whether the partner
    // price prices it.
    const int forras = header("forras_raktar_kod").toInt();
    const int cel = header("cel_raktar_kod").toInt();
    // A line is priced when goods leave a warehouse and enter none, or when the document kind is
    // priced even without a source. Source 3 with no target is priced; a move from 3 to 4 is not,
    // unless the kind says so.
    const bool arazott = (forras != 0 && cel == 0) || has(kind, KindTrait::PricedWithoutSource);
    // Decides whether partner prices are worth reading in the batch. An order to a supplier takes
    // the last purchase price and needs none; a receipt asks for the partner price too, though it
    // uses nothing but its VAT code.
    const bool partnerArral = (arazott && kind != Fajta::SzallitoiRendeles)
                              || (!arazott && forras == 0 && cel != 0 && isOrPicks(kind, Fajta::RaktariBevet));

    // `progress` names the step being worked on. It is emptied at the very end, so after an
    // exception the caller still sees how far the filling got.
    progress = QStringLiteral("1.");
    std::optional<EloreOlvasottTetel> elore;
    std::shared_ptr<const dmprices::ArakElore> eloreArak;
    // The data come from the first source that has them: the passed record, the items read ahead,
    // one batch for this item, or separate queries. With a passed record the read-ahead is not
    // used, since its own item record could differ from the one passed.
    if (!known)
        if (const EloreOlvasottTetel* e = eloreOlvasott(tetelKod)) {
            // Copied, and the prices held by shared ownership, so that both stay usable if the
            // records read ahead are cleared while the line is being filled.
            elore = *e;
            // Its prices too, when read ahead with it.
            eloreArak = m_eloreArak;
        }
    if (!elore) elore = egyben(tetelKod, known, partnerArral, eloreArak);
    const dmprices::AktivArakElore aktivArak(eloreArak.get());
    TTetelInfo info;
    if (known) info = *known;
    else if (elore) info = elore->info;
    else lookupsOf(m_linesDm).GetTetelInfo(tetelKod, QString(), partner.masodik_nyelv, QString::number(kind), info);
    // A record that does not match the code is only logged. The filling goes on, and the line
    // below gets the requested code when the record has none.
    if (info.Kod != tetelKod)
        IniFunct::WriteLog(QStringLiteral("Tétel adatok lekérdezése hibás; Tételkód: ") + QString::number(tetelKod));
    // An advance invoice takes advance items alone; any other type cancels the line.
    if (kind == Fajta::ElolegSzamla && info.tetel_tipus != kElolegTipus)
        cancelAndAbort(QStringLiteral("Előleg számlára csak előleg típusú tételeket lehet rögzíteni!"), kTetelHiba);
    // The same length rule as in the fields' validators, checked before the first field is
    // written. Otherwise the validator would throw in the middle and leave a line with part of the
    // item's data.
    for (const auto& [mezo, nev] : {std::pair{"tetel_nev", &info.nev}, std::pair{"sor2", &info.sor2},
                                    std::pair{"sor3", &info.sor3}, std::pair{"sor4", &info.sor4}}) {
        const QString hiba = tulHosszuNev(fld(t, mezo), sorNev(*nev));
        if (!hiba.isEmpty()) cancelAndAbort(hiba, kTetelHiba);
    }
    if (owners::ownerSwitches(b.adoszam).barcodeReminderOnReceipt
        && isOrPicks(kind, Fajta::RaktariBevet) && linesHost().interactive() && info.Vonalkod.trimmed().isEmpty())
        platform::ui::showMessage(QStringLiteral("A ") + info.nev + QStringLiteral("(") + info.sor2
                                      + QStringLiteral(") tételnek nincs vonalkód rögzítve a törzsben,\ramennyiben "
                                                       "rendelkezésére áll most pótolhatja!"),
                                  QStringLiteral("Vonalkód hiány."));
    if (!info.figyelmeztetes_bizonylatra_keruleskor.trimmed().isEmpty()
        && has(kind, KindTrait::ItemWarningShown) && linesHost().interactive())
        platform::ui::showMessage(info.figyelmeztetes_bizonylatra_keruleskor,
                                  QStringLiteral("Tételhez beállított figyelmeztető üzenet!"));
    // Whether on screen or not.
    if (info.tetel_tipus == 0 && has(kind, KindTrait::StockOnly))
        cancelAndAbort(QStringLiteral("A kiválasztott tétel szolgáltatási tétel típusú, ezért a készletkezelése nem "
                                      "lehetséges. (tetelkód:")
                           + QString::number(tetelKod) + QStringLiteral(")"),
                       kTetelHiba);
    // The table may be browsing when a caller fills an existing line; a new line is already in a
    // writable state.
    if (!isEdited(t)) t.edit();
    setNum(t, "szigoruszamadasu_nyomtatvany", info.szigoruszamadasu_nyomtatvany);
    // Strictly accounted forms need the partner's contact and tax identifier on the line, and
    // BeforePost refuses the line while they are empty. A bad tax number of the partner gets just
    // a notice here.
    if (info.szigoruszamadasu_nyomtatvany == 1) {
        setTxt(t, "szszb_kapcsolattarto_neve", partner.kapcsolattarto_nev);
        setTxt(t, "szszb_kapcsolattarto_adoazon", partner.kapcsolattarto_adoazonosito);
        if (IniFunct::CheckAdoszam(partner.adoszam) != 0)
            platform::ui::showMessage(QStringLiteral("A partnernek nincs vagy rossz az adószáma!\r\rSzigorúszámadású "
                                                     "bizonylat értékesítése esetén ezt pótolni kell !"));
    }
    // Writing the code fires its change handler. During an import that handler is the very one
    // that called this method, and it detaches itself first so that the filling does not start
    // again.
    setNum(t, "tetel_kod", info.Kod != 0 ? info.Kod : tetelKod);
    setNum(t, "egyedi", has(kind, KindTrait::NoIndividualItems) ? 0 : info.egyedi);
    setNum(t, "tetel_tipus", info.tetel_tipus);
    // Items not kept in stock appear on the main document alone and move no goods. The check of
    // returned goods at posting skips lines marked this way.
    setNum(t, "csak_fobizonylat_tetel", nemKeszletes(info.tetel_tipus) ? 1 : 0);
    progress = QStringLiteral("2. tétel adatok beállítása");
    setNum(t, "fobizonylaton_nem_jelenik_meg", info.fobizonylaton_nem_latszik);
    setTxt(t, "Nev_teljes", info.bizonylat_nev);
    setTxt(t, "tetel_nev", info.nev);
    setTxt(t, "tetel_mee", info.mee_nev);
    setNum(t, "tetel_mee_kod", info.mennyisegi_egyseg);
    setDec(t, "egy_egyseg_sulya", info.egy_egyseg_sulya);
    setDec(t, "min_ert_egyseg", info.min_ert_egyseg);
    setNum(t, "pontertek", info.Pontertek);
    const QString fajtaNev[6] = {info.fajta1_nev, info.fajta2_nev, info.fajta3_nev,
                                 info.fajta4_nev, info.fajta5_nev, info.fajta6_nev};
    // The six type names go to the fields `fajta1_szoveg` to `fajta6_szoveg`, so the array index 0
    // belongs to field number 1.
    for (int i = 0; i < 6; ++i) fld(t, QStringLiteral("fajta%1_szoveg").arg(i + 1).toLatin1().constData()).setAsString(fajtaNev[i]);
    setTxt(t, "csomagolasi_egyseg", info.csomagolasi_egyseg);
    // The fee refresh relies on this flag: with 0 and no fee rows of its own,
    // TermekdijAktualizalas() leaves the line without querying the item's fees.
    setNum(t, "termekdij_aktiv", info.termekdij_sor > 0 ? 1 : 0);
    // The partner's remark, read together with the stock figures used below.
    const TetelAdat adat = elore ? elore->adat
                                 : tetelAdatSorbol(mainConnectionOf(m_linesDm).execPrepared(
                                                       kTetelAdatSql, {partnerKod, tetelKod, forras, partner.Partner_csoport_kod,
                                                                      Fajta::VevoiRendeles}),
                                                   0);
    {
        const QString& megjegyzes = adat.megjegyzes;
        if (!megjegyzes.isEmpty()) setTxt(t, "megjegyzes", txt(t, "megjegyzes") + QStringLiteral(", ") + megjegyzes);
    }
    if (has(kind, KindTrait::ItemRemarkCopied) && !info.megjegyzes_bizonylatra.isEmpty()) {
        const QString regi = txt(t, "megjegyzes");
        setTxt(t, "megjegyzes", regi.isEmpty() ? info.megjegyzes_bizonylatra
                                               : regi + QStringLiteral(", ") + info.megjegyzes_bizonylatra);
    }
    // A purchase ticket, or a document whose movement type is linked to one, carries the farmers'
    // compensation rate in the VAT fields in place of the item's ordinary VAT code.
    if (kind == Fajta::FelvasarlasiJegy || linesHost().movementType().bizonylat_kapcsolat == Fajta::FelvasarlasiJegy) {
        setNum(t, "afakulcs", info.Kompenzacio_mezogazd);
        setTxt(t, "afa_leiras", info.kompenzacio_mezogazd_leiras);
    } else {
        setNum(t, "afakulcs", info.afa_kulcs);
        setTxt(t, "afa_leiras", info.afa_leiras);
    }
    setTxt(t, "szoveges_kod", info.szoveges_kod);
    setNum(t, "akcios", info.Akcios);
    setDec(t, "Minimum_Haszonkulcs", info.Minimum_Haszonkulcs);
    setDec(t, "UtolsoBeszerzesiAr_netto", info.UtolsoBeszerzesiAr);
    setDec(t, "UtolsoBeszerzesiAr_brutto", bruttoNettobol(info.UtolsoBeszerzesiAr, info.afa_kulcs_szaz));
    setNum(t, "tizedesjegy", info.Tizedesjegy);
    setTxt(t, "sor2", info.sor2);
    setTxt(t, "sor3", info.sor3);
    setTxt(t, "sor4", info.sor4);
    setTxt(t, "tetel_azonosito_kod", info.tetel_azonosito_kod);
    setTxt(t, "kapcsolt_fokonyviszam", info.kapcsolt_fokonyviszam);
    setTxt(t, "zaradek", info.zaradek);
    // A quantity already on the line, such as one written by an import, is kept. Writing 1 fires
    // the quantity handler, which sets the revenues from the prices the line has at that moment;
    // they are set again once the new prices are known.
    if (dec(t, "mennyiseg").isZero()) setDec(t, "mennyiseg", Decimal(1));
    TRaktarInfo forrasRaktar, celRaktar;
    if (forras != 0) lookupsOf(m_linesDm).GetRaktarInfo(forras, forrasRaktar);
    if (cel != 0) lookupsOf(m_linesDm).GetRaktarInfo(cel, celRaktar);
    std::optional<BizomanyosSor> bizomanyos;
    progress = QStringLiteral("3. raktarmozgas_bizomanyos_valaszto_dialogusForm");
    // Goods leaving a consignment warehouse may have to be tied to the delivery they came with.
    // This is asked on screen only and only when the setting demands it.
    if (linesHost().interactive() && b.bizatadasTetelazonositassal == 1
        && (linesHost().consignment() || (forrasRaktar.Raktar_tipus == 3 && celRaktar.Raktar_tipus != 0))) {
        // With no dialog attached the choice stays empty, which is treated like a cancelled one:
        // the line is given up.
        if (tetelDialogusok.bizomanyos) bizomanyos = tetelDialogusok.bizomanyos(partnerKod, forras, tetelKod);
        if (!bizomanyos) {
            t.cancel();
            throw SilentAbort();
        }
        // One consignment delivery line may serve one line of the document. The code is noted as
        // soon as it is accepted, so a second line picking the same delivery is refused.
        const QString kulcs = QString::number(bizomanyos->kod);
        if (linesHost().consignmentLines().contains(kulcs))
            cancelAndAbort(QStringLiteral("Egy már a bizonylaton levő tételhez ezt a bizományosi szállító tételt "
                                          "hozzárendelte."));
        linesHost().consignmentLines() << kulcs;
    }
    progress = QStringLiteral("4. árbeállítása");
    const QString deviza = header("deviza_nev").toString().trimmed();
    // Two days are used: partner prices are looked up for the fulfilment date, while currency
    // conversions and the list price go by the stock date.
    const QDateTime teljDatum = napKezdete(header("telj_datum").toDate());
    const QDateTime datum = napKezdete(header("Datum").toDate());
    // Where the document window hides the payment method button, the payment method plays no part
    // in the price and -1 is passed instead of the header's code.
    const bool fizmodGomb = !linesHost().profile().hiddenControls.contains(QStringLiteral("SpeedButton_fizetesmod"));
    const int fizmod = header("fizetesmod_kod").toInt();
    const int projekt = header("projekt").toInt();
    if (arazott) {
        TEgysegar ar;
        if (kind == Fajta::SzallitoiRendeles) {
            progress = QStringLiteral("4.1. kimenő megrendelés árazása");
            // An order to a supplier is priced from the last purchase price, which is in forints
            // and converted below if the header has another currency.
            ar.netto = dec(t, "UtolsoBeszerzesiAr_netto");
            ar.brutto = dec(t, "UtolsoBeszerzesiAr_brutto");
            ar.afa_kulcs = num(t, "afakulcs");
            ar.deviza_nev = QStringLiteral("HUF");
            // If the order already has lines but its net total is still 0, it is being kept
            // without prices, and the new line gets none either.
            if (dec(document().FejMemoryTable, "netto_arbevetel_vegosszeg").isZero() && t.recordCount() > 0)
                ar.netto = ar.brutto = Decimal();
        } else {
            progress = QStringLiteral("4.2. GetPartnerEgysegar");
            // The price is asked for a quantity of 1. Where it depends on the quantity, the flag
            // set next makes the quantity handler ask again with the real one.
            pricesOf(m_linesDm).GetPartnerEgysegar(tetelKod, partnerKod, fizmodGomb ? fizmod : -1, projekt, !linesHost().interactive(), teljDatum,
                                    deviza, Decimal(1), ar);
            // Set before the quantity can change further down: a reserved quantity written there
            // already goes through the handler and gets the price of its band.
            fld(t, "mennyiseg_fuggo_egysegar")
                .setAsBool(partner.Partner_csoport_kod != 0 && adat.mennyisegFuggo > 0);
            progress = QStringLiteral("4.3. GetPartnerEgysegar kész.");
        }
        const bool arHiba = ar.deviza_nev == QLatin1String("???");
        if (arHiba)
            IniFunct::WriteLog(QStringLiteral("Egységár lekérdezés hiba (GetPartnerEgysegar) ... tetel_kod: ")
                               + QString::number(tetelKod));
        progress = QStringLiteral("4.4. deviza korrekció");
        if (!arHiba && ar.deviza_nev != deviza) pricesOf(m_linesDm).ConvertEgysegar(deviza, ar, datum, ar);
        progress = QStringLiteral("4.5. áfakulcs");
        // A price that could not be found has no VAT code to offer.
        if (!arHiba && ar.afa_kulcs != num(t, "afakulcs")) {
            // The price's VAT code goes before the item's own, and its name must follow, since the
            // line stores the two in separate fields.
            setNum(t, "afakulcs", ar.afa_kulcs);
            TAFAInfo afa;
            lookupsOf(m_linesDm).GetAFAInfo(ar.afa_kulcs, QString(), afa);
            setTxt(t, "afa_leiras", afa.nev);
        }
        const int d = b.egysegarTizedes;
        // The prices of a chosen consignment delivery replace the partner's. Both writes fire the
        // price handlers: with net entry the gross written second stands as the price list gives
        // it, with gross entry the net is worked out again from that gross.
        setDec(t, "netto_egysegar", RD(d, bizomanyos ? bizomanyos->netto_egysegar : ar.netto));
        setDec(t, "brutto_egysegar", RD(d, bizomanyos ? bizomanyos->brutto_egysegar : ar.brutto));
        const Decimal q = dec(t, "mennyiseg");
        // A line not shown on the main document keeps its real prices in the `_seged` fields and
        // shows 0. The copies must come first, because clearing the prices would lose them. With
        // quantity 2 and a net price of 500 the hidden total is 1000 and the visible revenue is 0.
        if (num(t, "fobizonylaton_nem_jelenik_meg") == 1) {
            setDec(t, "netto_egysegar_seged", dec(t, "netto_egysegar"));
            setDec(t, "brutto_egysegar_seged", dec(t, "brutto_egysegar"));
            setDec(t, "netto_egysegar", Decimal());
            setDec(t, "brutto_egysegar", Decimal());
            setDec(t, "netto_osszeg_seged", dec(t, "netto_egysegar_seged") * q);
            setDec(t, "brutto_osszeg_seged", dec(t, "brutto_egysegar_seged") * q);
        }
        setDec(t, "netto_arbevetel", RD(2, q * dec(t, "netto_egysegar")));
        setDec(t, "brutto_arbevetel", RD(2, q * dec(t, "brutto_egysegar")));
    } else if (forras == 0 && cel != 0 && isOrPicks(kind, Fajta::RaktariBevet)) {
        TEgysegar ar;
        // On a receipt the partner price serves for its VAT code alone. No unit price is written,
        // because the prices of a receipt follow from its amounts at posting.
        pricesOf(m_linesDm).GetPartnerEgysegar(tetelKod, partnerKod, fizmod, projekt, !linesHost().interactive(), teljDatum, deviza, Decimal(1), ar);
        if (ar.deviza_nev != QLatin1String("???") && ar.afa_kulcs != num(t, "afakulcs")) {
            TAFAInfo afa;
            lookupsOf(m_linesDm).GetAFAInfo(ar.afa_kulcs, QString(), afa);
            setTxt(t, "afa_leiras", afa.nev);
            setNum(t, "afakulcs", ar.afa_kulcs);
        }
    }
    progress = QStringLiteral("5. listaár");
    setDec(t, "lista_egysegar_netto", listaar(tetelKod, datum));
    progress = QStringLiteral("6. szabadkészlet");
    const Decimal szabad = adat.szabad;
    const Decimal keszlet = adat.keszlet;
    // Free stock is shown as 0 when no goods leave a warehouse, unless the window's label reads
    // "Szabadkészlet:". The caption decides here, so rewording it in a kind's profile also changes
    // which figure the line gets.
    if ((forras == 0 || linesHost().stockDirection() == 0)
        && linesHost().profile().labels.value(QStringLiteral("Label_szabadk")) != QLatin1String("Szabadkészlet:")) {
        setDec(t, "szabad", Decimal());
    } else if (bizomanyos) {
        // A chosen consignment delivery limits the line to its own quantity, and the line
        // remembers the delivery's number and code.
        setDec(t, "szabad", bizomanyos->mennyiseg);
        setTxt(t, "szallito_szama", bizomanyos->bizonylatszam);
        setNum(t, "szallitos_tetel_kod", bizomanyos->kod);
        setNum(t, "szallitos_bizonylat_tipus", 2);
    } else {
        const owners::OwnerSwitches& a = owners::ownerSwitches(b.adoszam);
        if (!a.lineIgnoresReservations) {
            const Decimal foglalt = adat.foglalt;
            const QString rendelesLista = adat.rendelesek;
            // The partner's own reservation becomes the quantity and counts as available to him.
            // With 5 reserved, 20 on hand and 8 free, the line offers 13; with 4 on hand it offers
            // 4; with nothing free it offers the 5 reserved.
            if (foglalt > Decimal(0)) {
                setDec(t, "mennyiseg", foglalt);
                if (foglalt >= keszlet) setDec(t, "szabad", keszlet);
                else if (szabad > Decimal(0)) setDec(t, "szabad", foglalt + szabad);
                else setDec(t, "szabad", foglalt);
            } else {
                setDec(t, "szabad", szabad > Decimal(0) ? szabad : Decimal());
            }
            // With this setting, a move between two warehouses may also take goods reserved for
            // customers, so the whole stock on hand is offered.
            if (b.foglaltMozgatasRaktarakKozott == 1 && forras != 0 && cel != 0 && !linesHost().consignment())
                setDec(t, "szabad", keszlet);
            if (!rendelesLista.isEmpty()) setTxt(t, "megjegyzes", QStringLiteral("Rendelési szám(ok): ") + rendelesLista);
        } else {
            setDec(t, "szabad", szabad > Decimal(0) ? szabad : Decimal());
            // Some owners want to see a negative free stock as it is; for the others it was set to
            // 0 just before.
            if (a.freeStockUnclamped) setDec(t, "szabad", szabad);
        }
        // For a document made out to the owner itself reservations do not matter. This comes last
        // so that it overrides the figures chosen above.
        if (partnerKod != 0 && partnerKod == b.tulajdonosPartner) setDec(t, "szabad", keszlet);
    }
    if (kind == Fajta::VevoiRendeles) {
        // The stock shown beside each substitute item is either the rounded sum of free stock over
        // the warehouses or, for some owners, warehouses 1 and 8 separately. The fragment is one
        // of two fixed texts, and the item code goes in as a parameter.
        const bool ketRaktar = owners::ownerSwitches(b.adoszam).orderShowsWarehouses1And8;
        const QString keszletResz = ketRaktar
            ? QStringLiteral("'; 1.készlet:'||coalesce((SELECT ROUND(SUM(tr.szabad)) FROM tetel_raktar tr WHERE "
                             "tr.tetel_kod = t.kod AND tr.raktar_kod = 1)::text, '')||'; 8.készlet:'||coalesce((SELECT "
                             "ROUND(SUM(tr.szabad)) FROM tetel_raktar tr WHERE tr.tetel_kod = t.kod AND tr.raktar_kod = "
                             "8)::text, '')")
            : QStringLiteral("'; készlet:'||(SELECT ROUND(SUM(tr.szabad)) as szabad FROM tetel_raktar tr WHERE "
                             "tr.tetel_kod = t.kod)");
        QString helyettesitok;
        dmsql::GetSQLResult(mainConnectionOf(m_linesDm), QStringLiteral("SELECT STRING_AGG(t.lang_0000040e||'; '||t.sor2||") + keszletResz
                                                     + QStringLiteral(", '')   FROM tetel_kapcsolat tk   LEFT JOIN tetel t ON t.kod = "
                                                                   "tk.tetel_kod_kapcsolt  WHERE tk.kapcsolat_fajtaja = 0    AND "
                                                                   "tk.tetel_kod = $1::integer"),
                          helyettesitok, {tetelKod});
        if (!helyettesitok.trimmed().isEmpty() && linesHost().interactive())
            platform::ui::showMessage(QStringLiteral("Helyettesítő termék(ek):\r\r") + helyettesitok.trimmed());
    }
    // Whether on screen or not.
    if (info.forditottan_adozhat == 1 && partner.forditott_ados_nyiltkozat != 1)
        platform::ui::showMessage(QStringLiteral("Ez egy fordított adózás mellett értékesíthető tétel és a kiválasztott "
                                                 "partnernek nincs / nincs rögzítve nyilatkozata!"),
                                  QStringLiteral("Fordított adós tétel jelzése."));
    // Empty again means the line was filled to the end.
    progress.clear();
}

// Lets the user pick an item and fills the line from it. False means there was no dialog or
// nothing was chosen, and the line is untouched. A refusal during the filling is not reported as
// false but leaves as an exception.
bool DocumentLines::TetelKivalasztas(const QString& kod)
{
    if (!tetelDialogusok.tetel) return false;
    const QString valasztott = tetelDialogusok.tetel(kod).trimmed();
    if (valasztott.isEmpty()) return false;
    platform::db::MemTable& t = document().MemoryTable;
    if (!isEdited(t)) t.edit();
    setNum(t, "tetel_kod", valasztott.toInt());
    QString progress;
    GetTetelData(valasztott.toInt(), progress);
    return true;
}

// ---- insert, edit, post, cancel, delete ------------------------------------------------------

void DocumentLines::MemoryTableBeforeInsert()
{
    // The warehouses' look-ups below stay while the document is open.
    const dmcache::ActiveLookups keptLookups(lineLookups());
    const int forras = header("forras_raktar_kod").toInt();
    const int cel = header("cel_raktar_kod").toInt();
    const int kind = header("bizonylat_fajta").toInt();
    const QString forrasUres = QStringLiteral("A forrás raktár nem lehet üres!");
    const QString celUres = QStringLiteral("A cél raktár nem lehet üres!");
    // The header must be complete before a line can exist, since stock, prices and VAT of the line
    // are read by it. Which warehouses are required follows from the direction of the stock
    // movement; for a move in both directions it is both.
    if (linesHost().stockDirection() == IranyMindketto) {
        if (forras == 0) refuse(forrasUres, kFelviteliHiba);
        if (cel == 0) refuse(celUres, kFelviteliHiba);
    }
    // The limit of 18 lines that some owners have stops the insert without a message.
    if (owners::ownerSwitches(tetelBeallitasok().adoszam).documentLinesAtMost18 && document().MemoryTable.recordCount() >= 18)
        throw SilentAbort();
    if (linesHost().stockDirection() == IranyBe && cel == 0) refuse(celUres, kFelviteliHiba);
    if (linesHost().stockDirection() == IranyKi && forras == 0) refuse(forrasUres, kFelviteliHiba);
    if (linesHost().stockDirection() == IranyNincs && forras == 0 && has(kind, KindTrait::SiteRequired))
        refuse(QStringLiteral("A telephely nem lehet üres!"), kFelviteliHiba);
    if (header("partner_kod").toInt() == 0) {
        platform::ui::showMessage(QStringLiteral("Először meg kell adni egy partnert!"), kFelviteliHiba);
        if (linesHost().interactive()) linesHost().requestStartFocus();
        throw SilentAbort();
    }
    if (linesHost().stockDirection() != IranyNincs && header("mozgasnem_kod").toInt() == 0) {
        platform::ui::showMessage(QStringLiteral("Először meg kell adni egy mozgásnemet!"), kFelviteliHiba);
        // The focus is only requested by the control's name here; the window moves it. Without a
        // user on screen no request is made.
        if (linesHost().interactive()) FokuszKeres = QStringLiteral("DBLookupComboBox_mn");
        throw SilentAbort();
    }
    if (linesHost().stockDirection() != IranyNincs && forras == cel) {
        platform::ui::showMessage(QStringLiteral("A forrás és a cél raktár nem lehet azonos!"), kFelviteliHiba);
        // If the kind hides the source warehouse, the focus goes to the target, since the user
        // could not correct the hidden one.
        if (linesHost().interactive())
            FokuszKeres = linesHost().profile().hiddenControls.contains(QStringLiteral("DBLookupComboBox_forras"))
                ? QStringLiteral("DBLookupComboBox_cel")
                : QStringLiteral("DBLookupComboBox_forras");
        throw SilentAbort();
    }
    // Giving goods on consignment needs exactly one of the two warehouses to belong to a
    // consignment partner (partner type 5). Neither one is refused, and so are both.
    if (isOrPicks(kind, Fajta::BizomanybaAdas)) {
        TRaktarInfo f, c;
        lookupsOf(m_linesDm).GetRaktarInfo(forras, f);
        lookupsOf(m_linesDm).GetRaktarInfo(cel, c);
        const bool fb = f.partner_tipus == 5, cb = c.partner_tipus == 5;
        if (!fb && !cb)
            refuse(QStringLiteral("Legalább az egyik raktár bizományosi partnerhez kell, hogy kapcsolódjon!"), kFelviteliHiba);
        if (fb && cb) {
            platform::ui::showMessage(QStringLiteral("Nem lehet a forrás és a cél raktár is bizományos!"), kFelviteliHiba);
            if (linesHost().interactive()) FokuszKeres = QStringLiteral("DBLookupComboBox_forras");
            throw SilentAbort();
        }
    }
    // A line inserted (not appended) lands at the top.
    if (!document().MemoryTable.isEmpty()) document().MemoryTable.first();
}

// Prepares a new line before its item is known: the undo and save buttons become available, the
// flags start at 0, and the last EKAER number is carried over.
void DocumentLines::MemoryTableAfterInsert()
{
    linesHost().setActionEnabled(QStringLiteral("Visszavonas"), true);
    linesHost().setActionEnabled(QStringLiteral("Rogzites_egy"), true);
    platform::db::MemTable& t = document().MemoryTable;
    setNum(t, "csak_fobizonylat_tetel", 0);
    setNum(t, "egyedi_szallitorol", 0);
    // The number comes from the previous line and is written with the validator off, so that an
    // insert is not broken off by the message about a bad number.
    auto quiet = fld(t, "ekaer_szam").detachOnValidate();
    setTxt(t, "ekaer_szam", linesHost().lastEkaerNumber());
}

// Keeps the item code from before the change. At posting it tells which entry of the host's code
// list has to be replaced.
void DocumentLines::MemoryTableBeforeEdit() { SzerkesztettTetelKod = txt(document().MemoryTable, "tetel_kod"); }

void DocumentLines::MemoryTableBeforePost()
{
    // The post works both prices out itself, in its own order (rounding,
    // drastic rounding): the typed price's other side keeps out of it.
    const bool korabbi = m_postolas;
    // The former value is put back on leaving, also after a refusal, so the typed prices go back
    // to updating their other side as before.
    m_postolas = true;
    const auto vissza = qScopeGuard([this, korabbi] { m_postolas = korabbi; });
    // The settings and warehouses the checks below read stay while the
    // document is open.
    const dmcache::ActiveLookups keptLookups(lineLookups());
    platform::db::MemTable& t = document().MemoryTable;
    const TetelBeallitasok& b = tetelBeallitasok();
    const int kind = header("bizonylat_fajta").toInt();
    const int tipus = num(t, "tetel_tipus");
    // Says which side the user enters, gross or net. That side is taken as given below, and the
    // other is worked out from it.
    const bool brutto = bruttoBevitel();
    TAFAInfo afa;
    lookupsOf(m_linesDm).GetAFAInfo(num(t, "afakulcs"), QString(), afa);
    const Decimal r = afa.afakulcs;
    const auto focusQuantity = [this] {
        if (linesHost().interactive() && !linesHost().profile().hiddenControls.contains(QStringLiteral("DBEdit_mennyiseg")))
            FokuszKeres = QStringLiteral("DBEdit_mennyiseg");
    };
    const auto refuseQuantity = [&](const QString& text) {
        platform::ui::showMessage(text, kFelviteliHiba);
        focusQuantity();
        throw SilentAbort();
    };

    setDec(t, "egyedi_67_raklap_sulya", Decimal(num(t, "egyedi_67_raklap_szama")) * b.raklapsulyKg);
    setDec(t, "egyedi_67_brutto_suly", dec(t, "egyedi_67_netto_suly") + dec(t, "egyedi_67_raklap_sulya"));
    // Remembered for the next new line. This happens before the checks, so the number is kept even
    // when this post is refused.
    linesHost().lastEkaerNumber() = txt(t, "ekaer_szam");
    // Returns of sold goods.
    if (has(kind, KindTrait::SalesDocument) && RD(0, dec(t, "mennyiseg")) < Decimal(0) && !nemKeszletes(tipus)
        && num(t, "csak_fobizonylat_tetel") == 0 && b.visszahozasKezeles == 1) {
        // The three queries below share these conditions, so the quantity that may come back and
        // the price it comes back at are taken from the same sales: this partner, this item, sales
        // kinds, within the permitted number of days.
        const QStringList from = {
            QStringLiteral("   FROM raktar_mozgas rm"),
            QStringLiteral("   INNER JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod"),
            QStringLiteral("               AND (rmf.partner_kod = $1::integer)"),
            QStringLiteral("               AND (rmf.bizonylat_fajta = ANY($3::integer[]))"),
            QStringLiteral("   WHERE"),
            QStringLiteral("        (rmf.datum+(SELECT termek_visszahozas_engedelyezett_idoszaka_napban FROM "
                           "_setup_main LIMIT 1) > current_date)"),
            QStringLiteral("     AND (rm.tetel_kod = $2::integer)"),
            QStringLiteral("     AND (rm.csak_fobizonylat_tetel = 0)")};
        const QVariantList params = {header("partner_kod").toInt(), num(t, "tetel_kod"),
                                     kindsParam(KindTrait::SalesDocument)};
        QString eladottSzoveg;
        // Earlier returns are sales lines with a negative quantity and reduce the sum: 10 sold and
        // 4 brought back leave 6, so a return of 7 is refused. No sale at all gives an empty text,
        // which is read as 0.
        dmsql::GetSQLResult_list(mainConnectionOf(m_linesDm), QStringList{QStringLiteral("SELECT SUM(rm.mennyiseg)")} + from
                                                          + QStringList{QStringLiteral("  GROUP BY rm.tetel_kod")},
                               eladottSzoveg, params);
        const Decimal eladott = Decimal::parse(eladottSzoveg).value_or(Decimal());
        if (eladott.isZero())
            refuse(QStringLiteral("Az illető partner az engedélyezett visszahozási időszakban nem vitt ilyen terméket "
                                  "vagy\rmár visszahozta, ezért a visszavét nem végezhető el!"));
        if (dec(t, "mennyiseg").abs() > eladott)
            refuse(QStringLiteral("Az illető partner az engedélyezett visszahozási időszakot figyelembe véve\rebből a "
                                  "termékből ennnyit nem hozhat vissza, ezért a visszavét nem végezhető el!"));
        if (b.visszahozasLegutobbiAron != 0) {
            // The value 1 takes the price of the latest sale, any other value except 0 that of the
            // earliest one in the period.
            const QStringList rendezes = {QStringLiteral("   ORDER BY rmf.datum ")
                                              + (b.visszahozasLegutobbiAron == 1 ? QStringLiteral("DESC")
                                                                                : QStringLiteral("ASC")),
                                          QStringLiteral("   LIMIT 1")};
            QString nettoSzoveg, bruttoSzoveg;
            dmsql::GetSQLResult_list(mainConnectionOf(m_linesDm), QStringList{QStringLiteral("SELECT rm.netto_egysegar_HUF")} + from + rendezes,
                                   nettoSzoveg, params);
            dmsql::GetSQLResult_list(mainConnectionOf(m_linesDm), QStringList{QStringLiteral("SELECT rm.brutto_egysegar_HUF")} + from + rendezes,
                                   bruttoSzoveg, params);
            const Decimal nettoAr = Decimal::parse(nettoSzoveg).value_or(Decimal());
            const Decimal bruttoAr = Decimal::parse(bruttoSzoveg).value_or(Decimal());
            if (!nettoAr.isZero()) {
                platform::ui::showMessage(
                    QStringLiteral("Az egységárat a visszahozott tételek árazási beállítása szerint módosítottam."));
                // Just the entered side is corrected. The price handler renews that side's
                // revenue, and NettoBruttoSzamitas() below works out the other side.
                if (brutto) {
                    if (RD(2, dec(t, "brutto_egysegar")) != bruttoAr) setDec(t, "brutto_egysegar", bruttoAr);
                } else if (RD(2, dec(t, "netto_egysegar")) != nettoAr) {
                    setDec(t, "netto_egysegar", nettoAr);
                }
            }
        }
    }
    // An advance line carries its net amount as quantity at a net unit price of 1.
    if (tipus == kElolegTipus) {
        // The net amount must be taken before quantity and prices are overwritten. With net entry,
        // 2 pieces at 5000 become a quantity of 10000 at a net price of 1 and, at 27% VAT, a gross
        // price of 1.27. Recording the line again gives the same figures, since 10000 times 1 is
        // still 10000.
        const Decimal q = dec(t, "mennyiseg");
        const Decimal T = brutto ? nettoBruttobol(dec(t, "brutto_egysegar") * q, r) : dec(t, "netto_egysegar") * q;
        setDec(t, "mennyiseg", T);
        setDec(t, "brutto_egysegar", Decimal(1) + r / Decimal(100));
        setDec(t, "netto_egysegar", Decimal(1));
        if (kind == Fajta::ElolegSzamla || kind == Fajta::ProformaSzamla) {
            // An advance line on an advance or proforma invoice must be positive, except when the
            // document was made from a source document of kind 16. On other kinds the advance is
            // being used up, so there a positive amount is refused. Both checks round to whole
            // units first, and a difference of a few tenths passes.
            const bool elolegbol = header("forras_bizonylat_kod").toInt() != 0
                && header("forras_bizonylat_fajta").toInt() == 16;
            if (!elolegbol && RD(0, dec(t, "netto_arbevetel")) < Decimal(0))
                refuse(QStringLiteral("Előleg számlára az előleg típusú tétel csak pozitív végösszeggel kerülhet!"));
        } else if (RD(0, dec(t, "netto_arbevetel")) > Decimal(0)) {
            refuse(QStringLiteral("Előleg beszámításkor az előleg típusú tétel csak negatív végösszeggel kerülhet!"));
        }
    }
    if (kind == Fajta::FelvasarlasiJegy) {
        if (brutto) setDec(t, "brutto_osszeg", dec(t, "brutto_arbevetel"));
        else setDec(t, "netto_osszeg", dec(t, "netto_arbevetel"));
    }
    NettoBruttoSzamitas();
    // A receipt is entered by its amounts; its unit prices follow.
    if (isOrPicks(linesHost().profileKind(), Fajta::RaktariBevet)) {
        const Decimal q = dec(t, "mennyiseg");
        // A quantity of 0 leaves the unit prices as they are, as there is nothing to divide by.
        // Otherwise a net amount of 1000 for 4 pieces gives a unit price of 250.
        if (!q.isZero()) {
            setDec(t, "netto_egysegar", dec(t, "netto_osszeg") / q);
            setDec(t, "brutto_egysegar", dec(t, "brutto_osszeg") / q);
        }
        setDec(t, "lista_egysegar_netto", Decimal());
    }
    if (!fld(t, "mennyiseg").isNull()) {
        // The quantity is held to the item's number of decimals: 1.234 with two decimals becomes
        // 1.23. It is written only if it differs, because each write fires the quantity handler.
        // An empty quantity is left empty for the check below.
        const Decimal kerekitett = RD(num(t, "tizedesjegy"), dec(t, "mennyiseg"));
        if (kerekitett != dec(t, "mennyiseg")) setDec(t, "mennyiseg", kerekitett);
    }
    KedvezmenySzamitas();
    DrasztikusKerekites();
    ForintErtekSzamitas();
    // An empty quantity always; 0 on an item line only on screen.
    const Decimal q = dec(t, "mennyiseg");
    // The quantity is read again after rounding, so on screen 0.004 of an item with two decimals
    // counts as 0 and is refused.
    if (fld(t, "mennyiseg").isNull() || (q.isZero() && linesHost().interactive() && num(t, "tetel_kod") != 0))
        refuseQuantity(QStringLiteral("A mennyiség mező nem maradhat üresen!"));
    TRaktarInfo forrasRaktar, celRaktar;
    const int forras = header("forras_raktar_kod").toInt();
    const int cel = header("cel_raktar_kod").toInt();
    if (forras != 0) lookupsOf(m_linesDm).GetRaktarInfo(forras, forrasRaktar);
    if (cel != 0) lookupsOf(m_linesDm).GetRaktarInfo(cel, celRaktar);
    // Receipts may not have a negative quantity unless the owner's switch allows it. Consignment
    // warehouses are bound by the same rule, and a document made from one of its own kind is
    // exempt from it.
    const bool bevet = isOrPicks(kind, Fajta::RaktariBevet) && !owners::ownerSwitches(b.adoszam).receiptAllowsNegativeQuantity;
    if ((linesHost().consignment() || forrasRaktar.Raktar_tipus == 3 || celRaktar.Raktar_tipus == 3 || bevet)
        && header("forras_bizonylat_fajta").toInt() != kind && q < Decimal(0))
        refuseQuantity(QStringLiteral("A mennyiség mező értéke nem lehet negatív!"));
    // A receipt at no value drags the item's average cost down: on screen
    // the user confirms it first (the line stays as typed on No).
    if (isOrPicks(kind, Fajta::RaktariBevet) && linesHost().interactive() && num(t, "tetel_kod") != 0
        && !nemKeszletes(tipus) && !q.isZero() && dec(t, "netto_osszeg").isZero() && dec(t, "brutto_osszeg").isZero()
        && dec(t, "netto_egysegar").isZero() && dec(t, "brutto_egysegar").isZero()
        && platform::ui::askQuestion(QStringLiteral("A tétel beszerzési értéke 0 Ft. Valóban érték nélkül veszi "
                                                    "készletre?\r(A 0 Ft-os bevét a tétel átlagárát is lehúzza.)"),
                                     QStringLiteral("Érték nélküli bevét"),
                                     platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                     platform::ui::DialogButton::No)
               != platform::ui::DialogButton::Yes) {
        // The typed line stays open and the cursor goes to the amount, from which the receipt's
        // unit prices are worked out.
        FokuszKeres = QStringLiteral("DBEdit_Osszeg");
        throw SilentAbort();
    }
    // A package size that rounds to 0 leaves nothing to check against.
    if (has(kind, KindTrait::SoldInWholeUnits) && !dec(t, "min_ert_egyseg").isZero()) {
        // The remainder is worked out on whole numbers. With a package of 6, 12 leaves 0 and
        // passes, while 14 leaves 2 and is refused.
        const Decimal csomag = RD(0, dec(t, "min_ert_egyseg"));
        const Decimal egesz = RD(0, q);
        if (!csomag.isZero() && !(egesz - (egesz / csomag).truncated() * csomag).isZero())
            refuseQuantity(QStringLiteral("A tétel csak a következő értékesítési csomagban értékesíthető:\r(")
                           + dec(t, "min_ert_egyseg").toString() + QStringLiteral(" ") + txt(t, "tetel_mee")
                           + QStringLiteral(")"));
    }
    // Only on screen.
    const bool szallitorol = !fld(t, "szallitos_tetel_kod").isNull() && num(t, "szallitos_tetel_kod") != 0;
    // Stock is checked against the free quantity the line was filled with, and only when goods
    // really leave a warehouse. A document made without a user on screen is not held to it.
    if (linesHost().interactive() && forras != 0 && num(t, "tetel_kod") != 0 && linesHost().stockDirection() != IranyNincs) {
        const Decimal szabad = dec(t, "szabad");
        // The typed line stays, even with no stock at all: the user corrects
        // the quantity or cancels the line himself.
        const auto refuseWithUndo = [&](const QString& text) { refuseQuantity(text); };
        if ((!nemKeszletes(tipus) || szallitorol) && q > Decimal(0) && q > szabad) {
            // More than the free stock may go out when negative stock is allowed and the line is
            // not tied to a delivery note, or when the owner may overdraw warehouses other than 2.
            const bool minusz = b.minuszKeszlet == 1 && txt(t, "szallito_szama").isEmpty();
            const bool kivetel = owners::ownerSwitches(b.adoszam).overdrawOutsideWarehouse2 && forras != 2;
            if (!minusz && !kivetel)
                refuseWithUndo(QStringLiteral("A mennyiség mező nem lehet nagyobb a forráskészlet mező értékénél!"));
        }
        // The quantity of an advance line is its net amount, so this compares money: with 10000
        // left of the advance, -10000 passes and -10001 is refused. Rounding both sides to four
        // decimals keeps tiny remainders of the calculation from causing a refusal.
        if (tipus == kElolegTipus && szallitorol && RD(4, -q) > RD(4, szabad) && q < Decimal(0))
            refuseWithUndo(QStringLiteral("Az előleg felhasználás nem haladhatja meg az előleg sorban megjelenő forrást!"));
    }
    if (num(t, "szigoruszamadasu_nyomtatvany") == 1) {
        // The faults of the form are collected first, so the user sees them together in one
        // message.
        QString hiba;
        if (txt(t, "szszb_kapcsolattarto_neve").isEmpty()) hiba += QStringLiteral("[Hiányzó képviselőnév]");
        if (txt(t, "szszb_kapcsolattarto_adoazon").isEmpty()) hiba += QStringLiteral("[Hiányzó adóazonosító]");
        hiba += IniFunct::CheckSzszbTomb(txt(t, "szszb_kod"), txt(t, "szszb_szam1"), txt(t, "szszb_szam2"),
                                         txt(t, "szszb_kapcsolattarto_neve"), txt(t, "szszb_kapcsolattarto_adoazon"), q);
        if (!hiba.isEmpty()) {
            platform::ui::showMessage(QStringLiteral("Szigorúszámadású bizonylat adatlapja hibás: ") + hiba);
            if (linesHost().interactive()) FokuszKeres = QStringLiteral("DBEdit_szszb_kod");
            throw SilentAbort();
        }
    }
    const QString kod = txt(t, "tetel_kod");
    // The host's list holds an item code per recorded line. A new line adds its code; a changed
    // item replaces one entry of the old code, so a second line with the same item keeps its own.
    // This stands after the checks, so a refused line does not touch the list.
    if (t.state() == DatasetState::Insert) {
        linesHost().itemCodes() << kod;
        if (!oneOf(num(t, "szallitos_bizonylat_tipus"), {Fajta::Szallito, Fajta::ProjektSzallito})) linesHost().typedByHand() = true;
    } else if (kod != SzerkesztettTetelKod) {
        const int i = linesHost().itemCodes().indexOf(SzerkesztettTetelKod);
        if (i >= 0) linesHost().itemCodes()[i] = kod;
        else linesHost().itemCodes() << kod;
    }
}

// Brings what depends on the lines into step after a line is recorded: buttons, totals, the line's
// unit row, its fee rows and the locked warehouses.
void DocumentLines::MemoryTableAfterPost()
{
    // The states below read settings that stay while the document is open.
    const dmcache::ActiveLookups keptLookups(lineLookups());
    linesHost().setActionEnabled(QStringLiteral("Visszavonas"), false);
    linesHost().setActionEnabled(QStringLiteral("Rogzites_egy"), false);
    // An import writing many lines has the totals worked out once, after
    // its last line.
    if (linesHost().interactive() && !importing::active()) RefreshOsszeg();
    // The line's unit row, made by its first post.
    platform::db::MemTable& t = document().MemoryTable;
    const int kod = num(t, "kod");
    platform::db::MemTable& e = document().EgyediMemoryTable;
    // The current unit row is tried first and then the table is searched, so a line recorded again
    // does not get a second one. Later changes of the quantity are carried over by the quantity
    // handler.
    if (kod != 0 && e.isActive() && !(num(e, "rm_kod") == kod && !e.isEmpty())
        && !e.locate(QStringLiteral("rm_kod"), kod)) {
        e.append();
        setNum(e, "rm_kod", kod);
        setDec(e, "Mennyiseg", RD(0, dec(t, "mennyiseg")));
        e.post();
    }
    // Refreshing the fees may change the line's fee flag and post the line again, which leads back
    // here. The second pass finds rows and flag in step and goes no further.
    linesHost().updateFeeRows();
    linesHost().lockWarehousesByLines();
    linesHost().updateTypeButtons();
}

void DocumentLines::MemoryTableBeforeCancel()
{
    if (linesHost().interactive()) FokuszKeres = QStringLiteral("DBGridMAIN");
}

// Asks the user, then removes what belongs to the line: its entry in the code list and its unit,
// shelf and fee rows. This must happen before the line is gone, while its code can still be read.
void DocumentLines::MemoryTableBeforeDelete()
{
    platform::db::MemTable& t = document().MemoryTable;
    // The question is switched off for a single deletion: a caller clears the flag beforehand, and
    // the end of this method sets it again. With the question on, an empty table ends the deletion
    // without asking.
    if (linesHost().askBeforeDelete()) {
        QString kerdes;
        langOf(m_linesDm).GetLangText(QStringLiteral("All"), QStringLiteral("torolheto?"), kerdes,
                              QStringLiteral("Törölhető a kijelölt tétel?"));
        if (t.isEmpty()
            || platform::ui::askQuestionIf(linesHost().interactive(), kerdes, platform::ui::DialogButton::Yes,
                                           platform::ui::dialogCaption())
                != platform::ui::DialogButton::Yes)
            throw SilentAbort();
    }
    // A line taken from a delivery note did not make the date.
    if (linesHost().interactive() && linesHost().fulfilmentRuleWorkedOut()
        && !oneOf(num(t, "szallitos_bizonylat_tipus"), {4, 13}))
        platform::ui::showMessage(
            QStringLiteral("A teljesítés dátum javítandó, ha ez volt az egyetlen azonnali átadású tétel a bizonylaton!"));
    const int i = linesHost().itemCodes().indexOf(txt(t, "tetel_kod"));
    if (i >= 0) linesHost().itemCodes().removeAt(i);
    const int kod = num(t, "kod");
    DocumentModel& d = document();
    for (platform::db::MemTable* gyerek : {&d.EgyediMemoryTable, &d.PolcMemoryTable, &d.TermekdijMemoryTable}) {
        if (!gyerek->isActive()) continue;
        // A row still being edited is settled first, since moving through the table and deleting
        // need it to be browsing.
        gyerek->checkBrowseMode();
        gyerek->first();
        while (!gyerek->eof()) {
            // After a deletion the cursor already stands on the following row. Stepping on in that
            // case too would skip a row and leave it without its line.
            if (num(*gyerek, "rm_kod") == kod) gyerek->deleteRecord();
            else gyerek->next();
        }
    }
    linesHost().askBeforeDelete() = true;
}

// Unlocks or locks the warehouses by the lines that remain and adds up the totals again, for
// documents made without a user on screen as well.
void DocumentLines::MemoryTableAfterDelete()
{
    linesHost().lockWarehousesByLines();
    linesHost().updateTypeButtons();
    RefreshOsszeg();
}

// The VAT percentage is worked out from the line's VAT code whenever the calculated fields are
// asked for, so it follows each change of the code.
void DocumentLines::MemoryTableCalcFields()
{
    TAFAInfo afa;
    lookupsOf(m_linesDm).GetAFAInfo(num(document().MemoryTable, "afakulcs"), QString(), afa);
    setDec(document().MemoryTable, "AFA_kulcs_szazalek", afa.afakulcs);
}

// ---- field handlers --------------------------------------------------------------------------

void DocumentLines::MemoryTablemennyisegChange()
{
    // Carries a new quantity through the line: the price where it depends on the quantity, the
    // weight, the revenues, the hidden totals and the unit row. The order matters, because the
    // revenues have to use the new price.
    platform::db::MemTable& t = document().MemoryTable;
    const int kind = header("bizonylat_fajta").toInt();
    const int forras = header("forras_raktar_kod").toInt();
    const int cel = header("cel_raktar_kod").toInt();
    const bool arazott = (forras != 0 && cel == 0) || has(kind, KindTrait::PricedWithoutSource);
    Decimal q = dec(t, "mennyiseg");
    // The flag was set when the line was filled. A quantity that moves into another band changes
    // the unit price here; other lines keep theirs, even one typed by the user.
    if (fld(t, "mennyiseg_fuggo_egysegar").asBool() && arazott && kind != Fajta::SzallitoiRendeles) {
        const bool fizmodGomb = !linesHost().profile().hiddenControls.contains(QStringLiteral("SpeedButton_fizetesmod"));
        TEgysegar ar;
        const dmcache::ActiveLookups keptLookups(lineLookups());
        pricesOf(m_linesDm).GetPartnerEgysegar(num(t, "tetel_kod"), header("partner_kod").toInt(),
                                fizmodGomb ? header("fizetesmod_kod").toInt() : -1, header("projekt").toInt(),
                                !linesHost().interactive(), napKezdete(header("telj_datum").toDate()),
                                header("deviza_nev").toString().trimmed(), q, ar);
        const int d = tetelBeallitasok().egysegarTizedes;
        setDec(t, "netto_egysegar", RD(d, ar.netto));
        setDec(t, "brutto_egysegar", RD(d, ar.brutto));
    }
    setDec(t, "egyedi_67_netto_suly", dec(t, "egy_egyseg_sulya") * q);
    setDec(t, "brutto_arbevetel", RD(2, q * dec(t, "brutto_egysegar")));
    setDec(t, "netto_arbevetel", RD(2, q * dec(t, "netto_egysegar")));
    setDec(t, "netto_osszeg_seged", q * dec(t, "netto_egysegar_seged"));
    setDec(t, "brutto_osszeg_seged", q * dec(t, "brutto_egysegar_seged"));
    // The line's unit row follows the quantity.
    const int kod = num(t, "kod");
    platform::db::MemTable& e = document().EgyediMemoryTable;
    // A line not yet recorded has no unit row. Nothing is done for it, as its first post makes the
    // row with the quantity of that moment.
    if (kod == 0 || !e.isActive() || e.isEmpty()) return;
    if (num(e, "rm_kod") != kod && !e.locate(QStringLiteral("rm_kod"), kod)) return;
    e.edit();
    setDec(e, "Mennyiseg", RD(0, q));
    e.post();
}

// Renews the net revenue and, when net prices are entered, the gross side too. Only the entered
// side leads to the other one; if both did, each write would set off the opposite handler again.
void DocumentLines::MemoryTablenetto_egysegarChange()
{
    platform::db::MemTable& t = document().MemoryTable;
    setDec(t, "netto_arbevetel", RD(2, dec(t, "mennyiseg") * dec(t, "netto_egysegar")));
    // The other side follows every typed price, its sign included, as the
    // line's posting works it out: the grid and the totals never show a
    // gross of the old price until the line is recorded.
    if (!bruttoBevitel()) masikOldal();
}

// The counterpart for gross prices: it passes the change on to the net side only when gross prices
// are entered.
void DocumentLines::MemoryTablebrutto_egysegarChange()
{
    platform::db::MemTable& t = document().MemoryTable;
    setDec(t, "brutto_arbevetel", RD(2, dec(t, "mennyiseg") * dec(t, "brutto_egysegar")));
    if (bruttoBevitel()) masikOldal();
}

// The name of a VAT code for display. A code without a name is shown by its number, so the text is
// not empty.
QString DocumentLines::afaKulcsNev(int kod)
{
    TAFAInfo afa;
    lookupsOf(m_linesDm).GetAFAInfo(kod, QString(), afa);
    return afa.nev.isEmpty() ? QString::number(kod) : afa.nev;
}

// Works out the side the user does not enter, both unit price and revenue. While a line is being
// posted it does nothing, because BeforePost calculates both sides itself.
void DocumentLines::masikOldal()
{
    if (m_postolas) return;
    platform::db::MemTable& t = document().MemoryTable;
    TAFAInfo afa;
    lookupsOf(m_linesDm).GetAFAInfo(num(t, "afakulcs"), QString(), afa);
    const Decimal r = afa.afakulcs;
    if (bruttoBevitel()) {
        setDec(t, "netto_egysegar", nettoBruttobol(dec(t, "brutto_egysegar"), r));
        setDec(t, "netto_arbevetel", RD(2, nettoBruttobol(dec(t, "brutto_arbevetel"), r)));
    } else {
        setDec(t, "brutto_egysegar", bruttoNettobol(dec(t, "netto_egysegar"), r));
        // The revenue comes from the rounded revenue of the entered side, not from the new unit
        // price, whose handler has just written its own result. At 27%, 2 pieces at 0.502 net make
        // 1.00 net and so 1.27 gross, where the unit price would have given 1.28. This write must
        // therefore come second.
        setDec(t, "brutto_arbevetel", RD(2, bruttoNettobol(dec(t, "netto_arbevetel"), r)));
    }
}

void DocumentLines::MemoryTabletetel_kodValidate()
{
    linesHost().updateLineControls();
    // An import fills a line field by field: the item's data follow its
    // code as a picked item's do (the handler kept out while they are set).
    if (!importing::active()) return;
    platform::db::Field& kod = fld(document().MemoryTable, "tetel_kod");
    if (kod.isNull() || kod.asInteger() == 0) return;
    // GetTetelData() writes the item code itself. With the handler still attached, that write
    // would call this method again and fill the line twice.
    const auto quiet = kod.detachOnChange();
    QString progress;
    GetTetelData(static_cast<int>(kod.asInteger()), progress);
}

// An empty EKAER number is accepted. Any other must have 15 characters and begin with E, or the
// change is refused with a message.
void DocumentLines::MemoryTableekaer_szamValidate(const QVariant& value)
{
    const QString szam = value.toString();
    if (szam.isEmpty()) return;
    if (szam.length() != 15 || !szam.startsWith(QLatin1Char('E'))) refuse(QStringLiteral("A megadott ekaer hibás"));
}

void DocumentLines::MemoryTablenetto_osszeg_szallitasValidate(const QVariant& value)
{
    platform::db::MemTable& t = document().MemoryTable;
    // The amount without transport is put aside once and later changes start from it, so they do
    // not pile up: 1000 with 200 of transport gives 1200, and changing the transport to 300 gives
    // 1300, not 1500.
    if (dec(t, "netto_osszeg_alap").isZero()) setDec(t, "netto_osszeg_alap", dec(t, "netto_osszeg"));
    // A value that is not a number counts as 0, so clearing the transport cost brings back the
    // amount without it.
    const Decimal szallitas = value.canConvert<Decimal>() ? value.value<Decimal>() : Decimal();
    setDec(t, "netto_osszeg", dec(t, "netto_osszeg_alap") + szallitas);
}

} // namespace documents::entry
