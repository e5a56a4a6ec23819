/*
 * Posts a finished count: the differences between counted and book stock become warehouse
 * documents, all in one transaction. arKerdesek lists the surplus items that need a price from the
 * user, and the answers come back to konyvel keyed by item. konyvel reads the rows through sorok,
 * then has Epito build up to three documents in a fixed order: surplus, shortage, and for a
 * consignee the transfer back. A refusal inside one of them is thrown as Leallas and undoes them
 * all. Follow-up work and printing wait until the transaction has ended.
 */
#include "planning/stocktaking/leltar_konyveles.h"

#include <stdexcept>

#include <QtCore/QSet>

#include "data/dm_connection.h"
#include "data/document_fields.h"
#include "data/info_lookups.h"
#include "data/price_lookups.h"
#include "data/info_queries.h"
#include "data/sql_helpers.h"
#include "data/dm_storno_tx.h"
#include "data/dm_formula.h"
#include "data/dm_info_records.h"
#include "data/document_builder.h"
#include "data/document_series.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/document_kinds.h"
#include "platform/ui/dialog_service.h"
#include "planning/stocktaking/leltar_service.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::MemTable;

namespace planning::stocktaking {

namespace {

namespace Fajta = ::kinds::Fajta;
using docbuild::setDates;
using docbuild::setField;

// Item types that move no stock on a transfer back.
constexpr int kNemKeszletkezelt = 8;
constexpr int kSzallitasTetel = 9;

// The initialisers are positional, so their order must follow the struct's fields. The first row
// is also what leltarAblakJellemzok returns for a window not listed here.
const LeltarAblakJellemzok kJellemzok[] = {
    {LeltarAblak::Vak, QStringLiteral("Vakleltrkezels1"), 0, false, false, true, false},
    {LeltarAblak::Idokozi, QStringLiteral("Idkzileltrkezels1"), 1, true, false, false, true},
    {LeltarAblak::Polcos, QStringLiteral("Pradomitleltr1"), 0, false, true, false, true},
};

// The posting stops: rolled back, with this text and title for the user.
struct Leallas {
    LeltarKonyvelesEredmeny::Allapot allapot;
    QString uzenet;
    QString cim;
};

QString szam(const Decimal& d) { return d.toString(); }

// The column name is put into the SQL text because an identifier cannot be a bound value, so
// callers must pass a fixed name. The cast to text lets one reader serve columns of different
// types. Without a row for the user, or with text that is no whole number, the result is 0.
int setupInt(TDM& dm, const char* column)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT coalesce(%1::text, '') FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1")
            .arg(QString::fromLatin1(column)),
        {IniFunct::MainTable.UserId});
    return r.rowCount() ? r.asString(0, 0).trimmed().toInt() : 0;
}

QVariantList kulcsok(const QList<int>& kodok)
{
    QVariantList v;
    v.reserve(kodok.size());
    for (int k : kodok) v << k;
    return v;
}

// A value of each of the items in one statement: `sql` gives rows of the
// item key and the value for the keys in the array $1 (further values from
// $2 on); an item without a row gets none.
QHash<int, QVariant> tetelenkent(platform::db::Connection& conn, const QString& sql, const QList<int>& kodok,
                                 const QVariantList& tovabbi = {})
{
    QHash<int, QVariant> out;
    if (kodok.isEmpty()) return out;
    // The inner QVariant keeps the whole key list as one parameter, $1; without it the keys would
    // spread over $1, $2 and so on.
    const platform::db::Result r = conn.execPrepared(sql, QVariantList{QVariant(kulcsok(kodok))} + tovabbi);
    out.reserve(r.rowCount());
    // A second row for a key would replace the first, so a query passed in should yield one row
    // per item; hence the DISTINCT ON and GROUP BY in the callers.
    for (int i = 0; i < r.rowCount(); ++i) out.insert(int(r.asInteger(i, 0)), r.value(i, 1));
    return out;
}

// Null, a missing item's empty variant and unreadable text all become 0, so callers can pass the
// result of a hash lookup directly.
Decimal decimalis(const QVariant& v)
{
    if (platform::db::isNullValue(v)) return Decimal();
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    return Decimal::parse(v.toString()).value_or(Decimal());
}

} // namespace

const LeltarAblakJellemzok& leltarAblakJellemzok(LeltarAblak a)
{
    for (const LeltarAblakJellemzok& j : kJellemzok)
        if (j.ablak == a) return j;
    return kJellemzok[0];
}

LeltarKonyveles::LeltarKonyveles(TDM& dm)
    : m_dm(dm)
{
}

// Returns the first missing setting as a message, or an empty text when posting may go on. A
// consignee's count asks for no surplus movement type, because konyvel books its surplus with the
// shortage type and a negative quantity. The transfer type and target warehouse matter only when
// the rest is taken back.
QString LeltarKonyveles::ellenoriz(const LeltarKonyvelesBeallitas& b)
{
    if (b.hianyMozgasnem == 0)
        return b.bizomanyos ? QStringLiteral("Leltárhiány számlázása a bizományosi partnernek mozgásnem mező nem maradhat üresen!")
                            : QStringLiteral("Készlethiányt helyesbítő kiadási mozgásnem mező nem maradhat üresen!");
    if (b.bizomanyos) {
        if (b.visszavet && b.visszavetMozgasnem == 0)
            return QStringLiteral("Egyeztetett, fennmaradó készlet visszavétele mozgásnem mező nem maradhat üresen!");
        if (b.visszavet && b.celRaktar == 0) return QStringLiteral("Cél raktár mező nem maradhat üresen!");
    } else if (b.tobbletMozgasnem == 0) {
        return QStringLiteral("Készlettöbbletet helyesbítő bevételi mozgásnem mező nem maradhat üresen!");
    }
    return {};
}

namespace {

// A line to post from a count list's row: an uncounted item counts 0.
template <typename Sor>
KonyvelendoSor konyvelendo(int kod, const QString& nev, const std::optional<Decimal>& leltarozott,
                           const std::optional<Decimal>& keszlet, const Sor& s)
{
    KonyvelendoSor k;
    k.tetelKod = kod;
    k.nev = nev;
    k.leltarozott = leltarozott.value_or(Decimal());
    k.keszlet = keszlet.value_or(Decimal());
    k.hiany = s.hiany;
    k.tobblet = s.tobblet;
    k.utolsobeszerzesiar = s.utolsobeszerzesiar;
    // Since a missing count has become 0 above, this flag alone tells an item nobody counted from
    // one counted as 0. The question before posting reports the uncounted ones separately.
    k.szamolatlan = !leltarozott.has_value();
    return k;
}

} // namespace

// Reads the database anew on each call. Outside the count by shelf package konyvel relies on this:
// its second call, after the surplus document is saved in the same transaction, sees the changed
// stock. The warehouse comes from b itself and overrides the one in the window's list settings.
QList<KonyvelendoSor> LeltarKonyveles::sorok(const LeltarKonyvelesBeallitas& b)
{
    if (b.ablak == LeltarAblak::Polcos) {
        // One line per package, counted batch or matched pair, each with the
        // shelf it names.
        PolcosElemzesBeallitas pb = PolcosLeltar::konyvelesBeallitas(b.polcos);
        pb.raktarKod = b.raktarKod;
        QList<KonyvelendoSor> out;
        for (const PolcosElemzesSor& s : PolcosLeltar::olvas(mainConnectionOf(m_dm), pb)) {
            KonyvelendoSor k = konyvelendo(s.kod, s.tetelNev, s.lMennyiseg, s.trpcsMennyiseg, s);
            k.tobbletMegjegyzes = PolcosLeltar::tobbletMegjegyzes(s);
            k.hianyMegjegyzes = PolcosLeltar::hianyMegjegyzes(s);
            k.tobbletPolc = s.lPolcCim;
            k.hianyPolc = s.trpcsPolcCim;
            k.tobbletLejarat = s.lLejarat;
            k.hianyLejarat = s.trpcsLejarat;
            out << k;
        }
        return out;
    }
    LeltarListaBeallitas lb = b.lista;
    lb.raktarKod = b.raktarKod;
    // An interim count is compared as of today, whatever date the window's settings carry.
    if (b.ablak == LeltarAblak::Idokozi) {
        lb.idokozi = true;
        lb.datum = QDate::currentDate();
    }
    QList<KonyvelendoSor> out;
    for (const LeltarListaSor& s : LeltarLista::olvas(mainConnectionOf(m_dm), lb))
        out << konyvelendo(s.kod, s.nev, s.leltarozott, s.keszlet, s);
    return out;
}

// Offers 60% of the default price: 1000 gives 600. The factor is a quotient of two Decimals, so no
// binary fraction enters the price. Every key asked for gets an entry, 0 when the item has no such
// price, and the result is not rounded here.
QHash<int, Decimal> LeltarKonyveles::felajanlottArak(const QList<int>& tetelKodok)
{
    // As felajanlottAr for each: the net price of the default forint price
    // kind (none: 0), read for all the items at once.
    const QHash<int, QVariant> netto = tetelenkent(
        mainConnectionOf(m_dm),
        QStringLiteral("SELECT DISTINCT ON (te.tetel_kod) te.tetel_kod, te.egysegar"
                       "  FROM tetel_egysegar te JOIN egysegarak e ON e.kod = te.egysegar_kod"
                       " WHERE te.tetel_kod = ANY($1::int[]) AND te.egysegar_kod = $2::int"),
        tetelKodok, {dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QStringLiteral("HUF"))});
    QHash<int, Decimal> out;
    out.reserve(tetelKodok.size());
    for (int kod : tetelKodok) out.insert(kod, Decimal(6) / Decimal(10) * decimalis(netto.value(kod)));
    return out;
}

// n is the last purchase price, r the VAT rate in percent and doboz the price entered or proposed;
// the result is the net and the gross unit price. An n other than 0 wins and doboz is ignored: 100
// at 27% gives 100 and 127. Otherwise brutto decides what doboz means: a gross 127 gives net 100,
// a net 100 gives gross 127.
TobbletAr tobbletAr(const Decimal& n, const Decimal& r, bool brutto, const Decimal& doboz)
{
    const Decimal szaz(100);
    // Rounds to two decimals, an exact half going to the even digit: 0.125 becomes 12.5, then 12,
    // and ends as 0.12. Only the derived price is rounded; the given one passes through unchanged.
    auto fillerre = [&](const Decimal& x) { return (x * szaz).rounded(0, platform::RoundingMode::HalfEven) / szaz; };
    if (!n.isZero()) return {n, fillerre(n * ((r + szaz) / szaz))};
    if (brutto) {
        const Decimal s = (Decimal(1) - r / (r + szaz)) * szaz; // the net share of the gross
        return {fillerre(s / szaz * doboz), doboz};
    }
    return {doboz, fillerre((r + szaz) / szaz * doboz)};
}

// Counts rows, not items, so an item short on two shelves counts twice. Uncounted rows are part of
// both pairs of figures: 3 missing at 200, uncounted, and 1 missing at 50, counted, give 2 rows
// worth 650, of which 1 row worth 600 is uncounted. A row without a purchase price adds 0 to the
// value.
LeltarKonyvelesOsszegzes leltarKonyvelesOsszegzes(const QList<KonyvelendoSor>& sorok)
{
    LeltarKonyvelesOsszegzes o;
    for (const KonyvelendoSor& s : sorok) {
        if (!(s.hiany > Decimal())) continue;
        const Decimal ertek = s.hiany * s.utolsobeszerzesiar;
        ++o.hianySorok;
        o.hianyErtek += ertek;
        if (s.szamolatlan) {
            ++o.szamolatlan;
            o.szamolatlanHiany += ertek;
        }
    }
    return o;
}

// Puts the figures in front of the caller's question, one sentence for each count above 0. Amounts
// appear only when ertekLathato is set; otherwise the user sees the counts alone. With no shortage
// the question comes back unchanged.
QString leltarKonyvelesKerdes(const LeltarKonyvelesOsszegzes& o, bool ertekLathato, const QString& kerdes)
{
    const auto ft = [](const Decimal& d) { return d.rounded(0).toHungarian(0) + QStringLiteral(" Ft"); };
    QStringList sorok;
    if (o.szamolatlan > 0) {
        QString s = QStringLiteral("Nem leltározott, készleten levő tételek: %1 db. Ezek készlete nullára lesz "
                                   "könyvelve (hiányként kiadva)")
                        .arg(o.szamolatlan);
        if (ertekLathato) s += QStringLiteral(", értékük ") + ft(o.szamolatlanHiany);
        sorok << s + QLatin1Char('.');
    }
    if (o.hianySorok > 0) {
        QString s = QStringLiteral("Hiányos tételek összesen: %1 db").arg(o.hianySorok);
        if (ertekLathato) s += QStringLiteral(", a hiány értéke ") + ft(o.hianyErtek);
        sorok << s + QLatin1Char('.');
    }
    if (sorok.isEmpty()) return kerdes;
    return sorok.join(QLatin1Char('\r')) + QStringLiteral("\r\r") + kerdes;
}

// Asks for a price only where posting would have none: a surplus row whose last purchase price is
// 0. A consignee's surplus is booked without a price here, so it raises no question. The answers
// go to konyvel as arak; an item left out of them gets the proposed 60% price there, even in a
// window that does not offer one.
QList<TobbletArKerdes> LeltarKonyveles::arKerdesek(const LeltarKonyvelesBeallitas& b, const QList<KonyvelendoSor>& sorok)
{
    QList<TobbletArKerdes> out;
    if (b.bizomanyos) return out;
    // konyvel reads the same setting, so an answer is taken as net or gross just as it was asked.
    const bool brutto = setupInt(m_dm, "kiskermod") == 1;
    const bool felajanlott = leltarAblakJellemzok(b.ablak).felajanlottArral;
    QSet<int> kerdezett;
    for (const KonyvelendoSor& s : sorok) {
        if (!(s.tobblet > Decimal()) || !s.utolsobeszerzesiar.isZero()) continue;
        // An item on several shelves is asked once.
        if (kerdezett.contains(s.tetelKod)) continue;
        kerdezett.insert(s.tetelKod);
        TobbletArKerdes k;
        k.tetelKod = s.tetelKod;
        k.nev = s.nev;
        k.brutto = brutto;
        out << k;
    }
    if (felajanlott) {
        QList<int> kodok;
        for (const TobbletArKerdes& k : out) kodok << k.tetelKod;
        const QHash<int, Decimal> arak = felajanlottArak(kodok);
        for (TobbletArKerdes& k : out) k.felajanlott = arak.value(k.tetelKod);
    }
    return out;
}

namespace {

// One document being built inside the posting's transaction.
class Epito {
public:
    Epito(const std::function<bool()>& megszakitva, const std::function<void(const QString&, int, int)>& halad)
        : m_megszakitva(megszakitva)
        , m_halad(halad)
    {
    }

    struct Fej {
        int kind = 0;
        int mozgasnem = 0;
        int forras = 0;
        int cel = 0;
        int partner = 0;
        int fizmod = 0;            // -1: the partner's own
        // Not owned, so it must outlive the epit call. When set, it supplies the partner and the
        // key in partner is not read.
        const TPartnerInfo* partnerInfo = nullptr;
        QString megjegyzes;
        bool bizomanyos = false;   // a consignee's document
        bool helyesbito = false;   // corrects earlier documents of its kind: negative lines
    };

    // Builds and saves one document from the rows `kell` picks; `sor` adds
    // the line of a row. Nothing when no row is picked.
    template <typename Kell, typename Sor>
    void epit(QList<TBizonylat>& mentett, const QList<KonyvelendoSor>& rows, const Fej& f, const QString& fejlec,
              Kell&& kell, Sor&& sor)
    {
        // Counting first means that no document is opened when nothing is picked. kell runs
        // several times for a row and must give the same answer each time.
        int db = 0;
        for (const KonyvelendoSor& s : rows)
            if (kell(s)) ++db;
        if (db == 0) return;
        std::unique_ptr<docbuild::DocumentBuilder> doc = docbuild::create();
        doc->openAutomatic(f.kind);
        if (f.bizomanyos) doc->setBizomanyosMod(true);
        {
            auto datumok = doc->detachDateHandlers(true);
            MemTable& h = doc->FejMemoryTable();
            // The movement type first: its change empties the warehouses.
            setField(h, "mozgasnem_kod", f.mozgasnem);
            setField(h, "forras_raktar_kod", f.forras);
            setField(h, "cel_raktar_kod", f.cel);
            if (f.partnerInfo) {
                if (h.state() != DatasetState::Browse) h.post();
                doc->Partner_rogzitese_a_bizonylatra(*f.partnerInfo);
            } else {
                setField(h, "partner_kod", f.partner);
            }
            // Written after the partner, so that a payment method given here stands over the one
            // that came with the partner.
            if (f.fizmod >= 0) setField(h, "fizetesmod_kod", f.fizmod);
            setDates(h, QDate::currentDate());
            setField(h, "megjegyzes", f.megjegyzes);
            // A correction of the same kind may take back what was invoiced.
            if (f.helyesbito) setField(h, "forras_bizonylat_fajta", f.kind);
            if (h.state() != DatasetState::Browse) h.post();
        }
        // The lines' items, read ahead by the builder a part at a time.
        QList<int> kodok;
        kodok.reserve(db);
        for (const KonyvelendoSor& s : rows)
            if (kell(s)) kodok << s.tetelKod;
        doc->TetelekElore(kodok);
        {
            auto csendes = doc->detachLinePostHandler();
            int n = 0;
            for (const KonyvelendoSor& s : rows) {
                ++n;
                // Progress runs over all rows, picked or not: with 200 rows of which 3 are picked
                // it still goes from 1 to 200.
                if (m_halad) m_halad(fejlec, n, int(rows.size()));
                if (!kell(s)) continue;
                // The break is looked at before a line is added, and only for picked rows. The
                // exception leaves konyvel's transaction too, so documents saved earlier in the
                // same posting are undone with this one.
                if (m_megszakitva && m_megszakitva()) {
                    doc->cancel();
                    throw Leallas{LeltarKonyvelesEredmeny::Allapot::Megszakitva,
                                  QStringLiteral("A könyvelési folyamat megszakítva."),
                                  QStringLiteral("Felhasználói megszakítás")};
                }
                sor(*doc, s);
            }
        }
        // The lines were posted with their handler detached, so the totals are brought up to date
        // once here, before the save.
        doc->RefreshOsszeg();
        const TBizonylat saved = doc->saveInCallerTransaction();
        // Key 0 means the save was refused. The reason is read before the document it belongs to
        // is cancelled.
        if (saved.kod == 0) {
            const QString ok = doc->refusalText();
            doc->cancel();
            throw Leallas{LeltarKonyvelesEredmeny::Allapot::Hiba,
                          (ok.isEmpty() ? QStringLiteral("A bizonylat mentése nem sikerült.") : ok) + nemKeszult(),
                          QStringLiteral("Leltár könyvelés.")};
        }
        mentett << saved;
    }

    // The leading \r parts this sentence from the reason before it. konyvel also relies on that
    // character to recognise and cut off a reason that is shown separately.
    static QString nemKeszult() { return QStringLiteral("\rA könyvelés nem történt meg: egyetlen bizonylat sem készült."); }

private:
    // References, not copies: the callables must outlive the Epito. Either may be empty, so each
    // is tested before its call.
    const std::function<bool()>& m_megszakitva;
    const std::function<void(const QString&, int, int)>& m_halad;
};

// The line's fields beyond what the item brings: its remark (empty but for
// the count by shelf package), and for a transfer back no stock effect for
// the items that have none.
void sorMezok(docbuild::DocumentBuilder& doc, const QString& megjegyzes, bool csakFo)
{
    MemTable& t = doc.MemoryTable();
    // The line to edit is taken to be the last row, so this has to run right after addLine.
    t.last();
    t.edit();
    t.fieldByName(QStringLiteral("megjegyzes")).setAsString(megjegyzes);
    // Set only when needed; otherwise the field keeps what it had. The valuation in
    // LeltarErtekeles counts only movements where it is 0.
    if (csakFo) t.fieldByName(QStringLiteral("csak_fobizonylat_tetel")).setAsInteger(1);
    t.post();
}

// The shelf row of the line just added: its whole quantity on the shelf,
// with the expiry when there is one.
void polcSor(docbuild::DocumentBuilder& doc, const QString& polcCim, const QDateTime& lejarat)
{
    // Rows without a shelf address get no shelf record; sorok fills the address only in the count
    // by shelf package.
    if (polcCim.isEmpty()) return;
    MemTable& t = doc.MemoryTable();
    t.last();
    // Key and quantity are read back from the line itself, and rm_kod then ties the shelf row to
    // that line.
    const qlonglong rmKod = t.fieldByName(QStringLiteral("kod")).asInteger();
    const Decimal mennyiseg = t.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
    MemTable& p = doc.PolcMemoryTable();
    qlonglong kod = 0;
    // The next key is one above the highest present: keys 1 and 2 give 3, an empty table gives 1.
    for (p.first(); !p.eof(); p.next()) kod = std::max(kod, p.fieldByName(QStringLiteral("kod")).asInteger());
    p.append();
    p.fieldByName(QStringLiteral("kod")).setAsInteger(kod + 1);
    p.fieldByName(QStringLiteral("rm_kod")).setAsInteger(rmKod);
    p.fieldByName(QStringLiteral("polc_cim")).setAsString(polcCim);
    p.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(mennyiseg);
    if (PolcosLeltar::vanLejarat(lejarat)) p.fieldByName(QStringLiteral("lejarat")).setAsDateTime(lejarat);
    p.post();
}

} // namespace

// Checks the right, the settings and the document builder before anything is written, then books
// everything in one transaction. When that fails, the returned document list is empty, whatever
// had been saved up to that point. arak holds the user's prices by item, net or gross as
// arKerdesek put the question; megszakitva and halad may be empty.
LeltarKonyvelesEredmeny LeltarKonyveles::konyvel(const LeltarKonyvelesBeallitas& b, const QHash<int, Decimal>& arak,
                                                 const std::function<bool()>& megszakitva,
                                                 const std::function<void(const QString&, int, int)>& halad)
{
    using Allapot = LeltarKonyvelesEredmeny::Allapot;
    const LeltarAblakJellemzok& j = leltarAblakJellemzok(b.ablak);
    // Closing a consignee's stock is checked against a right of its own, whichever window it is
    // started from.
    const QString menuPont = b.bizomanyos ? QStringLiteral("Bizomnyoskszletvglegesfelszmolsa1") : j.menuPont;
    const QString hibaCim = QStringLiteral("Leltár könyvelés.");
    LeltarService service(m_dm);
    if (!service.jogosult(menuPont)) return {Allapot::Hiba, nincsJogSzoveg(), hibaCim, {}, 0};
    if (const QString hiba = ellenoriz(b); !hiba.isEmpty())
        return {Allapot::Hiba, hiba, QStringLiteral("Tétel felviteli hiba"), {}, 0};
    // Makes a builder only to see that one can be had, because epit uses its builders without
    // testing them.
    if (!docbuild::create()) return {Allapot::Hiba, QStringLiteral("A bizonylatkészítés nem érhető el."), hibaCim, {}, 0};

    const bool brutto = setupInt(m_dm, "kiskermod") == 1;
    QString tulajdonosPartner;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT partner_kod FROM tulajdonos LIMIT 1"), tulajdonosPartner);
    TRaktarInfo raktar;
    lookupsOf(m_dm).GetRaktarInfo(b.raktarKod, raktar);
    TPartnerInfo bizomanyos;
    if (b.bizomanyos) lookupsOf(m_dm).GetPartnerInfo(raktar.Partner_kod, 0, 0, bizomanyos);

    LeltarKonyvelesEredmeny e;
    QList<TBizonylat> mentett;
    Epito epito(megszakitva, halad);
    platform::db::Connection& conn = mainConnectionOf(m_dm);
    try {
        platform::db::Transaction tx(conn);
        // The posting's documents read their settings and code tables once.
        const dmcache::DocumentSeries sorozat;
        // Stock first: from here no other booking moves the book stock that
        // the list reads, so the documents bring the stock to the count.
        conn.exec(QStringLiteral("SELECT keszlet_zarolas()"));
        // Stored in the result at once, because the failure returns below pass it on as well.
        e.utolsoLeltarKod = service.utolsoKod(b.raktarKod, LeltarFajta(j.leltarFajta));

        // Surplus.
        const QList<KonyvelendoSor> elso = sorok(b);
        auto tobblet = [](const KonyvelendoSor& s) { return s.tobblet > Decimal(); };
        if (b.bizomanyos) {
            // Takes back what was invoiced too much. The header uses the kind and movement type of
            // the shortage document, but the quantity is negated: with 5 in the books and 7
            // counted the line carries -2, and an issue of -2 brings the warehouse to 7. No amount
            // is passed with the line.
            Epito::Fej f{b.szamlazas ? Fajta::Szamla : Fajta::Szallito, b.hianyMozgasnem, b.raktarKod, 0, raktar.Partner_kod, -1,
                         &bizomanyos,
                         QStringLiteral("Készlettöblet megszüntetése, amely túlszámlázásból adódott. A korábbiakban a "
                                        "bizományos felé olyan tétel is számlázásra került, amely ténylegesen nem került "
                                        "eladásra a bizományos telephelyén."),
                         true, true};
            epito.epit(mentett, elso, f, QStringLiteral("készlettöbblet könyvelése folyamatban"), tobblet,
                       [](docbuild::DocumentBuilder& doc, const KonyvelendoSor& s) {
                           doc.addLine(s.tetelKod, -s.tobblet);
                           sorMezok(doc, {}, false);
                       });
        } else {
            Epito::Fej f{Fajta::RaktariBevet, b.tobbletMozgasnem, 0, b.raktarKod, tulajdonosPartner.toInt(),
                         dminfo::GetKpFizmodKod(mainConnectionOf(m_dm)), nullptr,
                         QStringLiteral("Leltári készlettöbbletet helyesbítő bevételi bizonylat")};
            // The items' VAT rates, and the proposed price of those without a
            // last purchase price and an answered one, for all lines at once.
            QList<int> tobbletKodok, ajanlando;
            for (const KonyvelendoSor& s : elso) {
                if (!tobblet(s)) continue;
                tobbletKodok << s.tetelKod;
                // An answer of 0 is still an answer, so the test is for the key, not for the
                // value.
                if (s.utolsobeszerzesiar.isZero() && !arak.contains(s.tetelKod)) ajanlando << s.tetelKod;
            }
            const QHash<int, QVariant> afaSzaz = tetelenkent(
                conn,
                QStringLiteral("SELECT t.kod, a.afakulcs FROM tetel t LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
                               " WHERE t.kod = ANY($1::int[])"),
                tobbletKodok);
            const QHash<int, Decimal> ajanlott = felajanlottArak(ajanlando);
            epito.epit(mentett, elso, f, QStringLiteral("készlettöbblet könyvelése folyamatban"), tobblet,
                       [&](docbuild::DocumentBuilder& doc, const KonyvelendoSor& s) {
                           // The answered or proposed price counts only for an item
                           // without a last purchase price.
                           Decimal doboz;
                           if (s.utolsobeszerzesiar.isZero()) {
                               const auto valasz = arak.constFind(s.tetelKod);
                               doboz = valasz != arak.constEnd() ? *valasz : ajanlott.value(s.tetelKod);
                           }
                           // With a purchase price doboz is still 0 here, and tobbletAr does not
                           // look at it. An item without a VAT rate is reckoned at 0%.
                           const TobbletAr ar =
                               tobbletAr(s.utolsobeszerzesiar, decimalis(afaSzaz.value(s.tetelKod)), brutto, doboz);
                           // The builder names the field that takes the line's amount, which
                           // decides between unit price and line total, net and gross. For 3
                           // pieces at net 100 and gross 127 the amount is 100, 127, 381 or 300,
                           // in the order of the branches. With an empty name no amount is passed.
                           const QString mezo = doc.OsszegMezo();
                           std::optional<Decimal> osszeg;
                           if (mezo == QLatin1String("netto_egysegar")) osszeg = ar.netto;
                           else if (mezo == QLatin1String("brutto_egysegar")) osszeg = ar.brutto;
                           else if (mezo == QLatin1String("brutto_osszeg")) osszeg = s.tobblet * ar.brutto;
                           else if (!mezo.isEmpty()) osszeg = s.tobblet * ar.netto;
                           doc.addLine(s.tetelKod, s.tobblet, osszeg);
                           sorMezok(doc, s.tobbletMegjegyzes, false);
                           polcSor(doc, s.tobbletPolc, s.tobbletLejarat);
                       });
        }

        // Shortage, from the list as it stands after the surplus; the count
        // by shelf package reads its analysis once for both.
        const QList<KonyvelendoSor> masodik = b.ablak == LeltarAblak::Polcos ? elso : sorok(b);
        auto hiany = [](const KonyvelendoSor& s) { return s.hiany > Decimal(); };
        // The stock the shortages may take, as the surplus left it, of all
        // the items at once.
        QHash<int, QVariant> keszlet;
        if (j.szabadKeszletEllenorzes || j.teljesKeszletEllenorzes) {
            QList<int> hianyKodok;
            for (const KonyvelendoSor& s : masodik)
                if (hiany(s)) hianyKodok << s.tetelKod;
            // Both statements sum over one warehouse, or over all when the key is 0 or less. An
            // item without a row is missing from the result and counts as 0, so a shortage of it
            // stops the posting.
            keszlet = tetelenkent(
                conn,
                j.szabadKeszletEllenorzes
                    ? QStringLiteral("SELECT tetel_kod, coalesce(sum(szabad), 0) FROM tetel_raktar"
                                     " WHERE tetel_kod = ANY($1::int[]) AND ($2::int <= 0 OR raktar_kod = $2::int)"
                                     " GROUP BY tetel_kod")
                    : QStringLiteral("SELECT tetel_kod, coalesce(sum(keszlet), 0) FROM tetel_raktar"
                                     " WHERE tetel_kod = ANY($1::int[]) AND ($2::int <= 0 OR raktar_kod = $2::int)"
                                     " GROUP BY tetel_kod"),
                hianyKodok, {b.raktarKod});
        }
        auto hianySor = [&](docbuild::DocumentBuilder& doc, const KonyvelendoSor& s) {
            if (j.szabadKeszletEllenorzes || j.teljesKeszletEllenorzes) {
                const Decimal van = decimalis(keszlet.value(s.tetelKod));
                // Equality passes: a shortage of 3 against 3 is booked, one of 5 against 3 stops.
                // The throw rolls back the surplus document too. The state is Megszakitva,
                // although the user has not asked for a break.
                if (s.hiany > van) {
                    doc.cancel();
                    throw Leallas{Allapot::Megszakitva,
                                  QStringLiteral("A %1 termék készlethiányát (%2) a %3 (%4) miatt nem lehet rendezni!")
                                      .arg(s.nev, szam(s.hiany),
                                           j.szabadKeszletEllenorzes ? QStringLiteral("szabadkészlet")
                                                                     : QStringLiteral("készlet"),
                                           szam(van)),
                                  QStringLiteral("Készlet nem áll rendelkezésre")};
                }
            }
            doc.addLine(s.tetelKod, s.hiany);
            sorMezok(doc, s.hianyMegjegyzes, false);
            polcSor(doc, s.hianyPolc, s.hianyLejarat);
        };
        if (b.bizomanyos) {
            Epito::Fej f{b.szamlazas ? Fajta::Szamla : Fajta::Szallito, b.hianyMozgasnem, b.raktarKod, 0, raktar.Partner_kod, -1,
                         &bizomanyos, QStringLiteral("Készlethiány megszüntetése a bizományos nevére szóló számla révén."), true};
            epito.epit(mentett, masodik, f, QStringLiteral("Készlethiány könyvelése folyamatban"), hiany, hianySor);
        } else {
            // The mirror of the surplus receipt: the counted warehouse is the source and there is
            // no target.
            Epito::Fej f{Fajta::RaktariKiadas, b.hianyMozgasnem, b.raktarKod, 0, tulajdonosPartner.toInt(),
                         dminfo::GetKpFizmodKod(mainConnectionOf(m_dm)), nullptr,
                         QStringLiteral("Leltári készlethiányt helyesbítő kiadási bizonylat")};
            epito.epit(mentett, masodik, f, QStringLiteral("készlethiány könyvelése folyamatban"), hiany, hianySor);
        }

        // The agreed rest back to an own warehouse; a line of nothing moves
        // nothing and stays off the transfer.
        if (b.bizomanyos && b.visszavet) {
            Epito::Fej f{Fajta::RaktarkoziMozgas, b.visszavetMozgasnem, b.raktarKod, b.celRaktar, raktar.Partner_kod, 0, nullptr,
                         QStringLiteral("A bizományosi készlet visszavételezése."), true};
            // The rows were read before the shortage document, so the quantity sent back is the
            // count, not the book stock: with 10 in the books and 7 counted, 3 go to the consignee
            // and 7 come back, which empties the warehouse. Uncounted items stay off because their
            // count is 0.
            auto vissza = [](const KonyvelendoSor& s) { return s.keszlet > Decimal() && !s.leltarozott.isZero(); };
            QList<int> visszaKodok;
            for (const KonyvelendoSor& s : masodik)
                if (vissza(s)) visszaKodok << s.tetelKod;
            // The item types of all the lines at once; an unknown item counts
            // as one without stock.
            const QHash<int, QVariant> tipus = tetelenkent(
                conn, QStringLiteral("SELECT kod, tetel_tipus FROM tetel WHERE kod = ANY($1::int[])"), visszaKodok);
            epito.epit(mentett, masodik, f, QStringLiteral("Készlet visszavét könyvelése folyamatban"), vissza,
                       [&](docbuild::DocumentBuilder& doc, const KonyvelendoSor& s) {
                           const QVariant t = tipus.value(s.tetelKod);
                           const int tetelTipus = platform::db::isNullValue(t) ? 0 : t.toInt();
                           doc.addLine(s.tetelKod, s.leltarozott);
                           sorMezok(doc, {}, tetelTipus == 0 || tetelTipus == kNemKeszletkezelt
                                                 || tetelTipus == kSzallitasTetel);
                       });
        }
        tx.commit();
    } catch (const Leallas& l) {
        // A document's own refusal waits for the rollback and is shown then;
        // the posting's message does not say it again.
        QString uzenet = l.uzenet;
        // Only a failure text followed by \r at the start is cut off, which leaves the sentence
        // that no document was made. A message that consists of the failure text alone stays
        // whole.
        for (const QString& f : dmop::callerFollowUpOf(m_dm).failureTexts())
            if (!f.isEmpty() && uzenet.startsWith(f + u'\r')) {
                uzenet = uzenet.mid(f.size() + 1);
                break;
            }
        // Unwinding has already destroyed tx when a handler runs, so the rollback is over before
        // the follow-ups hear that nothing was committed.
        dmop::callerFollowUpOf(m_dm).run(false);
        return {l.allapot, uzenet, l.cim, {}, e.utolsoLeltarKod};
    } catch (const platform::db::CommitUncertain& err) {
        // The documents may be stored: the user is told to check them
        // rather than that they were not made.
        IniFunct::WriteLog(QString::fromUtf8(err.what()));
        dmop::callerFollowUpOf(m_dm).run(false);
        // Handled ahead of the general case, whose text would claim that no document was made.
        return {Allapot::Hiba, platform::db::CommitUncertain::text(), hibaCim, {}, e.utolsoLeltarKod};
    } catch (const std::exception& err) {
        dmop::callerFollowUpOf(m_dm).run(false);
        return {Allapot::Hiba, QString::fromUtf8(err.what()) + Epito::nemKeszult(), hibaCim, {}, e.utolsoLeltarKod};
    }
    // What the saves kept for the commit (their prints and notices) runs now.
    dmop::callerFollowUpOf(m_dm).run(true);
    // Ures means that no row called for a document; it still counts as a success, with the same
    // closing message.
    e.allapot = mentett.isEmpty() ? Allapot::Ures : Allapot::Kesz;
    e.uzenet = QStringLiteral("A könyvelési folyamat rendben lezárult.");
    e.cim = QStringLiteral("A könyvelési folyamat kész.");
    e.bizonylatok = mentett;
    // Printing follows the commit: a failed print leaves the documents saved.
    if (b.nyomtatas)
        for (const TBizonylat& d : mentett) {
            // Each document has its own try, so a failed print does not keep the next ones from
            // printing.
            try {
                IniFunct::PrintBizonylat({.kod = d.kod, .role = kinds::printRole(d.bizonylat_fajta)});
            } catch (const std::exception& err) {
                // The documents stand; only the print failed.
                platform::ui::showError(QString::fromUtf8(err.what()));
            }
        }
    return e;
}

} // namespace planning::stocktaking
