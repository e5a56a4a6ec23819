/*
 * Searches items by the typed filters and loads everything displayed for one of the hits. The
 * filters become one statement with numbered parameters; the search keeps only the found keys, and
 * moving to a hit reopens the detail queries for its key. The key list and the current index are
 * the shared state: the price list and the partner price both read the key from them, so the index
 * has to be set before either is refreshed. The hot price switch and the chosen partner can change
 * on their own and then refresh only the part that depends on them.
 */
#include "items/rules/tetel_info.h"

#include <QtCore/QDateTime>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/dm_formula.h"
#include "data/z_query.h"
#include "items/rules/item_reads.h"
#include "platform/core/display_format.h"
#include "platform/db/sql_text.h"

using platform::Decimal;
using platform::db::Dataset;
using platform::db::FieldType;

namespace items {

TetelInfoSql tetelInfoSql(const TetelInfoSzuro& sz)
{
    TetelInfoSql st;
    st.lines << QStringLiteral("SELECT kod FROM tetel where (kod <> 0)");
    // Text filters match the start of the value; the typed text is a bound
    // pattern with its own wildcards escaped.
    auto kezdet = [&st](const QString& text, const char* feltetel) {
        // An empty field adds neither a clause nor a value, so a search with all fields empty
        // lists every item whose kod is not 0.
        if (text.isEmpty()) return;
        // The value is appended before the clause is numbered, so the list's size is the
        // parameter's own number. With nev "ab" and vonalkod "59" the values are "ab%" and "59%",
        // and their clauses use $1 and $2.
        st.values << platform::db::likePattern(text) + QLatin1Char('%');
        st.lines << QString::fromLatin1(feltetel).arg(st.values.size());
    };
    kezdet(sz.nev, "  and (upper(lang_0000040e) like upper($%1))");
    kezdet(sz.sor2, "  and (upper(sor2) like upper($%1))");
    kezdet(sz.sor3, "  and (upper(sor3) like upper($%1))");
    kezdet(sz.sor4, "  and (upper(sor4) like upper($%1))");
    kezdet(sz.szovegesKod, "  and (upper(szoveges_kod) like upper($%1))");
    kezdet(sz.vonalkod, "  and (vonalkod like $%1)");
    if (!sz.kod.isEmpty()) {
        bool ok = false;
        // Surrounding spaces are allowed: " 12 " gives 12. Text such as "12a" fails and leaves 0
        // in kod; the semmi flag then keeps Kereses from running the statement at all.
        const int kod = sz.kod.trimmed().toInt(&ok);
        // A code that is not a number names no item.
        if (!ok) st.semmi = true;
        st.values << kod;
        st.lines << QStringLiteral("  and (kod = $%1::int)").arg(st.values.size());
    }
    // Hits come in key order, so the item Kereses makes current is the one with the lowest kod.
    st.lines << QStringLiteral("ORDER BY kod");
    return st;
}

// Only prepares the queries; nothing is opened here. The price and stock queries get their SQL
// later, in arak and Mozgas, because their text depends on the hot price switch and on the current
// item.
TetelInfo::TetelInfo(TDM& dm)
    : m_dm(dm)
    , m_keres(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_tetel(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_egysegar(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_raktar(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_osszeg(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
    , m_kepek(std::make_unique<TZQuery>(&mainConnectionOf(dm)))
{
    for (TZQuery* q : {m_keres.get(), m_tetel.get(), m_egysegar.get(), m_raktar.get(), m_osszeg.get(), m_kepek.get()})
        q->setReadOnly(true);
    m_tetel->setName(QStringLiteral("TetelZQuery"));
    m_tetel->sql().setLines({QStringLiteral("SELECT tetel.* FROM tetel WHERE kod = :kod")});
    for (int i = 1; i <= 6; ++i) m_tetel->addCalculatedField(QStringLiteral("fajta%1_nev").arg(i), FieldType::String);
    m_tetel->addCalculatedField(QStringLiteral("AFA_kulcs_str"), FieldType::String);
    m_tetel->addCalculatedField(QStringLiteral("Mennyisegi_egyseg_str"), FieldType::String);
    m_tetel->addCalculatedField(QStringLiteral("kod_str"), FieldType::String);
    // Runs per row and turns the stored codes into display texts through the lookups, so the
    // SELECT needs no joins for them.
    m_tetel->events().onCalcFields = [this](Dataset& ds) {
        auto num = [&ds](const QString& n) { return int(ds.fieldByName(n).asInteger()); };
        for (int i = 1; i <= 6; ++i)
            ds.fieldByName(QStringLiteral("fajta%1_nev").arg(i)).setAsString(lookupsOf(m_dm).GetFajtaNev(num(QStringLiteral("fajta%1").arg(i))));
        const int afaKod = num(QStringLiteral("afa_kulcs"));
        TAFAInfo afa;
        lookupsOf(m_dm).GetAFAInfo(afaKod, QString(), afa);
        // VAT code 0 shows the bare name; any other code appends its rate as " (rate%)".
        ds.fieldByName(QStringLiteral("AFA_kulcs_str"))
            .setAsString(afaKod == 0 ? afa.nev : afa.nev + QStringLiteral(" (") + afa.afakulcs.toString() + QStringLiteral("%)"));
        TMennyisegiEgysegInfo mee;
        lookupsOf(m_dm).GetMennyisegiEgysegInfo(num(QStringLiteral("mennyisegi_egyseg")), QString(), mee);
        ds.fieldByName(QStringLiteral("Mennyisegi_egyseg_str")).setAsString(mee.nev);
        // Pads the key with zeros to eight digits: 1234 becomes "00001234". A longer key is not
        // cut.
        ds.fieldByName(QStringLiteral("kod_str")).setAsString(QStringLiteral("%1").arg(num(QStringLiteral("kod")), 8, 10, QLatin1Char('0')));
    };

    m_egysegar->setName(QStringLiteral("Tetel_egysegarZQuery"));
    m_egysegar->addCalculatedField(QStringLiteral("Egysegar_szoveg"), FieldType::String, QStringLiteral("Egységár"));
    m_egysegar->events().onCalcFields = [this](Dataset& ds) {
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(int(ds.fieldByName(QStringLiteral("egysegar_kod")).asInteger()), info);
        ds.fieldByName(QStringLiteral("Egysegar_szoveg"))
            .setAsString(info.nev + QStringLiteral(" (") + info.deviza_nev + QLatin1Char(')'));
    };
    m_egysegar->events().afterOpen = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("egysegar_brutto")).setDisplayLabel(QStringLiteral("Bruttó egységárak"));
    };

    m_raktar->setName(QStringLiteral("Tetel_raktarZQuery"));
    m_raktar->addCalculatedField(QStringLiteral("Raktar"), FieldType::String, QStringLiteral("Raktár"));
    m_raktar->events().onCalcFields = [this](Dataset& ds) {
        TRaktarInfo info;
        lookupsOf(m_dm).GetRaktarInfo(int(ds.fieldByName(QStringLiteral("raktar_kod")).asInteger()), info);
        ds.fieldByName(QStringLiteral("Raktar")).setAsString(info.nev);
    };
    m_raktar->events().afterOpen = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("szabad")).setDisplayLabel(QStringLiteral("Szabad"));
        ds.fieldByName(QStringLiteral("foglalt")).setDisplayLabel(QStringLiteral("Foglalt"));
        ds.fieldByName(QStringLiteral("rendelt")).setDisplayLabel(QStringLiteral("Rendelt"));
    };
    m_osszeg->setName(QStringLiteral("Tetel_raktar_osszegZQuery"));
    // An aggregate without GROUP BY returns one row even when the item has no stock rows; both
    // sums are then null. There is no warehouse condition here, unlike in the stock list.
    m_osszeg->sql().setLines({QStringLiteral("select SUM(szabad) as szabad, SUM(foglalt) as foglalt"),
                              QStringLiteral("FROM tetel_raktar WHERE tetel_kod = :kod")});
    m_kepek->setName(QStringLiteral("Tetel_KepekZQuery"));
    m_kepek->sql().setLines({QStringLiteral("SELECT kod, tetel_kod, nev, tipus, alapertelmezett, leiras, kep_kicsi"),
                             QStringLiteral("FROM tetel_kepek WHERE tetel_kod = :kod ORDER BY alapertelmezett, tipus, kod")});
}

TetelInfo::~TetelInfo() = default;

void TetelInfo::Kereses(TetelInfoSzuro& sz)
{
    // A code overrides the other filters. The caller's struct is overwritten too, so the window
    // can show its fields as they were really used.
    if (!sz.kod.isEmpty()) {
        TetelInfoSzuro csakKod;
        csakKod.kod = sz.kod;
        sz = csakKod;
    }
    const TetelInfoSql st = tetelInfoSql(sz);
    // Cleared before the semmi test, so a search that cannot find anything also drops the earlier
    // hits.
    m_kulcsok.clear();
    if (!st.semmi) {
        m_keres->close();
        m_keres->sql().setLines(st.lines);
        // The number of values differs from search to search, so the parameters of the previous
        // one must not linger.
        m_keres->clearParams();
        // The list counts from 0 but SQL parameters from $1, hence i + 1.
        for (int i = 0; i < st.values.size(); ++i) m_keres->setParam(i + 1, st.values[i]);
        m_keres->open();
        const int f = m_keres->fieldByName(QStringLiteral("kod")).index();
        for (int r = 0; r < m_keres->recordCount(); ++r) m_kulcsok << m_keres->valueAt(r, f).toInt();
        m_keres->close();
    }
    // With no hits, -1 still goes through Mozgas, which empties the details of the previously
    // shown item.
    Mozgas(m_kulcsok.isEmpty() ? -1 : 0);
}

// Reopens the detail queries for one hit. The item row has to be open before the stock query is
// built, because the no-stock test reads it.
void TetelInfo::Mozgas(int index)
{
    // An index outside the list counts as no current item.
    m_aktualis = index >= 0 && index < m_kulcsok.size() ? index : -1;
    // Key -1 stands for no item: the queries are still opened, with a key meant to match no rows,
    // so their fields stay available to the window.
    const int kod = m_aktualis < 0 ? -1 : m_kulcsok[m_aktualis];
    m_partnerAr.clear();
    m_tetel->close();
    m_tetel->setParam(QStringLiteral("kod"), kod);
    m_tetel->open();
    // An item keeping no stock lists no stock rows; the totals still count
    // every row.
    const bool nincsKeszlet = keszletNelkuliTetel(*m_tetel);
    m_raktar->close();
    // The text is rebuilt on each move because the no-stock condition varies by item. The join
    // serves the sort by warehouse type, and it leaves out stock rows whose warehouse has no
    // raktar_nevek row.
    m_raktar->sql().setLines(
        {QStringLiteral("SELECT tetel_raktar.* FROM tetel_raktar JOIN raktar_nevek ON raktar_nevek.kod = tetel_raktar.raktar_kod"),
         QStringLiteral("WHERE tetel_raktar.tetel_kod = :kod AND tetel_raktar.raktar_kod <> 0"),
         nincsKeszlet ? QStringLiteral("  and tetel_raktar.raktar_kod = -1") : QStringLiteral("  "),
         QStringLiteral("ORDER BY raktar_nevek.raktar_tipus, tetel_raktar.raktar_kod")});
    m_raktar->setParam(QStringLiteral("kod"), kod);
    m_raktar->open();
    m_osszeg->close();
    m_osszeg->setParam(QStringLiteral("kod"), kod);
    m_osszeg->open();
    arak();
    m_kepek->close();
    m_kepek->setParam(QStringLiteral("kod"), kod);
    m_kepek->open();
    partnerArSzamitas();
}

// Kept apart from Mozgas so that switching the hot prices re-reads only the price rows, not the
// stock or the pictures. The subselect keeps just the price kinds with forro_ar = 0 while the
// switch is off.
void TetelInfo::arak()
{
    const int kod = m_aktualis < 0 ? -1 : m_kulcsok[m_aktualis];
    m_egysegar->close();
    m_egysegar->sql().setLines(
        {QStringLiteral("SELECT * FROM tetel_egysegar WHERE tetel_kod = :kod"),
         m_forro ? QStringLiteral("      ")
                 : QStringLiteral("      and (egysegar_kod in (SELECT kod FROM egysegarak WHERE forro_ar = 0))"),
         QStringLiteral("ORDER BY egysegar_kod")});
    m_egysegar->setParam(QStringLiteral("kod"), kod);
    m_egysegar->open();
}

void TetelInfo::setForroArak(bool on)
{
    m_forro = on;
    arak();
}

void TetelInfo::setPartner(int kod)
{
    m_partnerKod = kod;
    // Reset first, so choosing partner 0 leaves nothing of the previous partner, such as its
    // payment mode, in the price calculation.
    m_partner = TPartnerInfo{};
    if (kod != 0) lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, m_partner);
    partnerArSzamitas();
}

// Needed after a change of item or of partner, as the price depends on both. The text is cleared
// first, so without a current item it stays empty.
void TetelInfo::partnerArSzamitas()
{
    m_partnerAr.clear();
    if (m_aktualis < 0) return;
    TEgysegar ar;
    // The price is asked for in HUF, as of midnight of the day the audit service reports, not of
    // the workstation's clock.
    pricesOf(m_dm).GetPartnerEgysegar(m_kulcsok[m_aktualis], m_partnerKod, m_partner.Fizetesmod, 0, true,
                                      QDateTime(auditOf(m_dm).GetDate(), QTime(0, 0)), QStringLiteral("HUF"), Decimal(1), ar);
    // Rounded to a whole number before formatting, so 1234.6 is shown as 1235 with digit grouping,
    // followed by ",-".
    m_partnerAr = platform::formatNumber(QStringLiteral("###,###,###,###,##0"), ar.brutto.rounded(0))
                  + QStringLiteral(",-");
}

QString TetelInfo::kepSzamlalo(int index) const
{
    // A closed picture query counts as no pictures and gives "0 / 0". With three pictures, index 0
    // gives "1 / 3"; the index must come from that same list.
    const int m = m_kepek->isActive() ? m_kepek->recordCount() : 0;
    return QStringLiteral("%1 / %2").arg(m == 0 ? 0 : index + 1).arg(m);
}

} // namespace items
