// Prices and discounts: exchange rates and conversion, an item's price of a
// price kind, the partner price with its order of precedence, partner
// discounts and turnover, the average cost, the last purchase price and the
// automatic price kinds computed from it.

#include <optional>

#include <algorithm>
#include <array>
#include <cstring>

#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>

#include "data/dm.h"
#include "data/price_service.h"
#include "data/price_lookups.h"
#include "data/vat_rates.h"
#include "data/arak_elore.h"
#include "data/beszerzesi_ar.h"
#include "data/dm_support.h"
#include "data/document_series.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/owner_switches.h"
#include "platform/db/plan_scopes.h"
#include "data/document_kinds.h"

using platform::Decimal;
using platform::RoundingMode;
using platform::db::Result;
using namespace dmsupport;

namespace {

// Compared against wherever a price or a rate is forint: GetArfolyam answers 1 for it without a
// query, and defaultPriceKind falls back to it.
const QString kHuf = QStringLiteral("HUF");

// The six category columns of an item and of a group's price rule.
constexpr std::array<const char*, 6> kFajtaOszlopok{"fajta1", "fajta2", "fajta3", "fajta4", "fajta5", "fajta6"};

// Ties go to the even digit: 1.00005 becomes 1.0000 and 1.00015 becomes 1.0002. Prices pass
// through here when they are stored, converted or handed back, while the steps between may carry
// more digits.
Decimal round4(const Decimal& v)
{
    return v.rounded(4, RoundingMode::HalfEven);
}

// The zeros hold when _setup_main has no row. They mean no partner discount on the price, the
// forint price kind for every currency, and no project read.
struct PriceSettings {
    int arazasimod = 0;
    int alapListaar = 0;
    int projektkezeles = 0;
};

PriceSettings readPriceSettings(platform::db::Connection& conn)
{
    static const QString sql =
        QStringLiteral("SELECT arazasimod, arazasimod_alap_listaar, projektkezeles FROM _setup_main LIMIT 1");
    const Result r = dmcache::seriesConstant(sql, {}, [&] { return conn.execPrepared(sql); });
    PriceSettings s;
    if (r.rowCount() == 0) return s;
    s.arazasimod = intAt(r, 0, 0);
    s.alapListaar = intAt(r, 0, 1);
    s.projektkezeles = intAt(r, 0, 2);
    return s;
}

// The default price kind of a currency, with the price-list setting given.
int defaultPriceKind(platform::db::Connection& conn, QString deviza, int alapListaar)
{
    // With alapListaar 0 the currency asked is ignored: EUR is looked up as HUF. With any other
    // value EUR is tried first, and HUF only when EUR has no default price kind.
    if (deviza.isEmpty() || alapListaar == 0) deviza = kHuf;
    static const QString sql = QStringLiteral(
        "SELECT kod FROM egysegarak WHERE alapertelmezett = 1 AND deviza_nev = $1 ORDER BY kod LIMIT 1");
    const auto read = [&](const QString& d) {
        return dmcache::seriesConstant(sql, {d}, [&] { return conn.execPrepared(sql, {d}); });
    };
    Result r = read(deviza);
    if (r.rowCount() > 0) return intAt(r, 0, 0);
    // The forint kind has just been looked up and not found, so a second read could not help.
    // Callers get 0 and pass it on as the price kind.
    if (deviza == kHuf) return 0;
    r = read(kHuf);
    return r.rowCount() > 0 ? intAt(r, 0, 0) : 0;
}

// The whole-number quantity the bands and quotes compare with.
Decimal wholeQuantity(const Decimal& q)
{
    // A tie goes to the even number, so 2.5 counts as 2 and 3.5 as 4. A line of 2.5 therefore
    // still fits a band that ends at 2 and misses one that starts at 3.
    return q.rounded(0, RoundingMode::HalfEven);
}

// The partner price's statements. The item, its group's rows for the
// quantity band and the partner's valid quotes, of the item `%1`; $2 group,
// $3 today, $4 whole quantity, $5 partner, $6 the document's date, $7 the
// quote's kind.
const QString kPartnerArTetelSql = QStringLiteral(
    "SELECT t.akcios, t.fajta1, t.fajta2, t.fajta3, t.fajta4, t.fajta5, t.fajta6,"
    "       t.forditottan_adozhat, t.afa_kulcs, coalesce(a.afakulcs, 0) AS afa_szazalek, g.n, g.ar");

// An aggregate without GROUP BY gives exactly one row, so the CROSS JOIN never loses the item. n
// counts the group's rows valid today whatever their band; ar is the lowest price among the bands
// holding the quantity, or NULL. A bound of NULL or 0 is open. With bands 1 to 9 at 100 and 10 to
// 0 at 90, a quantity of 12 gives n = 2 and ar = 90. The parameter numbers are fixed in the text,
// so each statement using it must bind them in the same places.
QString csoportSorai(const char* tetel)
{
    return QStringLiteral(
               "(SELECT count(*) AS n, min(CASE WHEN (p.mennyiseg1 IS NULL OR p.mennyiseg1 = 0"
               "                  OR p.mennyiseg1 <= $4::numeric)"
               "              AND (p.mennyiseg2 IS NULL OR p.mennyiseg2 = 0 OR p.mennyiseg2 >= $4::numeric)"
               "             THEN coalesce(p.egysegar, 0)::numeric(16,2) END) AS ar"
               "        FROM partner_csoport_tetel p LEFT JOIN partner_csoport_tetel_kampany k2 ON k2.kod = p.kampany_kod"
               "       WHERE p.partner_csoport_kod = $2::int AND p.tetel_kod = %1"
               "         AND (k2.datum1 IS NULL OR k2.datum1 <= $3::date) AND (k2.datum2 IS NULL OR k2.datum2 >= $3::date)) g")
        .arg(QLatin1String(tetel));
}

// Gives a row for each matching quote line, of any quantity; the statements around it count them
// all and pick one by quantity. Validity is tested with the document's date $6, both ends
// included, and not with today's date $3 that the group rows use. A header with either
// cancellation code set is left out, and one with an empty date fails the comparison.
QString ajanlatok(const char* tetel)
{
    return QStringLiteral("SELECT rm.kod, rm.mennyiseg, rm.netto_egysegar, rm.brutto_egysegar, rm.afakulcs,"
                          "                  f.deviza_nev"
                          "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
                          " WHERE f.bizonylat_fajta = $7::int AND f.rendben = 2"
                          "   AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0"
                          "   AND f.partner_kod = $5::int AND rm.tetel_kod = %1"
                          "   AND f.datum1 <= $6::date AND f.datum2 >= $6::date")
        .arg(QLatin1String(tetel));
}

// The item number itself is the first table and everything else is joined to it from the left, so
// an unknown item still gives one row, with NULLs for the item's columns. It must stand before the
// statements built from it, as these constants are initialised in the order they are written.
const QString kPartnerArTetelFrom = QStringLiteral("  FROM (SELECT $1::int AS kod) k LEFT JOIN tetel t ON t.kod = k.kod"
                                                   "  LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs CROSS JOIN ")
                                    + csoportSorai("$1::int");

// The three of one item ($1) in one statement.
const QString kPartnerArEgybenSql =
    QStringLiteral("WITH q AS (") + ajanlatok("$1::int") + QStringLiteral(") ") + kPartnerArTetelSql
    + QStringLiteral(", (SELECT count(*) FROM q) AS ajanlatok, b.kod IS NOT NULL AS van_ajanlat, b.netto_egysegar,"
                     " b.brutto_egysegar, b.afakulcs, b.deviza_nev")
    + kPartnerArTetelFrom
    + QStringLiteral(" LEFT JOIN (SELECT * FROM q WHERE q.mennyiseg <= $4::numeric"
                     "  ORDER BY q.mennyiseg DESC, q.kod DESC LIMIT 1) b ON true");

// The same columns for each item of the array $1, the item's key last.
const QString kPartnerArTobbSql =
    kPartnerArTetelSql
    + QStringLiteral(", (SELECT count(*) FROM (%1) q) AS ajanlatok, b.kod IS NOT NULL AS van_ajanlat,"
                     " b.netto_egysegar, b.brutto_egysegar, b.afakulcs, b.deviza_nev, k.kod"
                     "  FROM unnest($1::int[]) AS k(kod) LEFT JOIN tetel t ON t.kod = k.kod"
                     "  LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs CROSS JOIN LATERAL %2"
                     "  LEFT JOIN LATERAL (SELECT * FROM (%1) q WHERE q.mennyiseg <= $4::numeric"
                     "  ORDER BY q.mennyiseg DESC, q.kod DESC LIMIT 1) b ON true")
          .arg(ajanlatok("k.kod"), csoportSorai("k.kod"));

// The item's price of a price kind: every statement reading it starts with
// these columns, read by their place.
const QString kEgysegarOszlopok = QStringLiteral("SELECT te.egysegar, te.egysegar_brutto, te.afa_kulcs, e.deviza_nev");

// The places 0 to 3 are those of kEgysegarOszlopok, so a statement may add columns only after
// them. The promotion flag of the result is left as it was.
void egysegarSorbol(const Result& r, int sor, TEgysegar& eredmeny)
{
    eredmeny.netto = decAt(r, sor, 0);
    eredmeny.brutto = decAt(r, sor, 1);
    eredmeny.afa_kulcs = intAt(r, sor, 2);
    // Nearly every price is in forints: their name is shared, not made anew.
    const char* deviza = r.rawText(sor, 3);
    // rawText may give a null pointer, which must not reach strcmp; such a currency goes through
    // strAt instead.
    if (deviza && std::strcmp(deviza, "HUF") == 0)
        eredmeny.deviza_nev = kHuf;
    else
        eredmeny.deviza_nev = strAt(r, sor, 3);
}

// The group's price rules by category.
const QString kCsoportSzabalySql =
    QStringLiteral("SELECT egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6"
                   "  FROM partner_csoport_egysegarak WHERE partner_csoport_kod = $1::int ORDER BY kod");

// The rows keep the order of the query, by kod, and GetPartnerEgysegar relies on it when two rules
// name equally many categories. Column places are looked up once for all rows, and not at all for
// an empty result.
std::vector<dmprices::CsoportSzabaly> csoportSzabalyai(const Result& r)
{
    std::vector<dmprices::CsoportSzabaly> out;
    if (r.rowCount() == 0) return out;
    std::array<int, 6> fajtaOszlop{};
    for (size_t level = 0; level < fajtaOszlop.size(); ++level)
        fajtaOszlop[level] = r.requireColumn(QLatin1String(kFajtaOszlopok[level]));
    out.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        dmprices::CsoportSzabaly sz;
        sz.egysegarKod = intAt(r, i, 0);
        // A factor that cannot be read stops only the lines the rule prices.
        try {
            sz.szorzo = decAt(r, i, 1);
        } catch (...) {
            // The error travels with the rule instead of failing the whole list.
            // GetPartnerEgysegar rethrows it when this rule fits the item and is not outranked by
            // one already taken.
            sz.szorzoHiba = std::current_exception();
        }
        for (size_t level = 0; level < fajtaOszlop.size(); ++level) {
            const QVariant v = r.value(i, fajtaOszlop[level]);
            // A category that is NULL stays without a value. That differs from the placeholder
            // code: the placeholder fits every item, a missing value fits none, so the whole rule
            // then drops out.
            if (!platform::db::isNullValue(v)) sz.fajta[level] = toInt(v);
        }
        out.push_back(std::move(sz));
    }
    return out;
}

// Gross price by the bands of the one customer whose automatic prices are
// rounded to retail-looking amounts.
Decimal bandedGross(const Decimal& g)
{
    if (g < Decimal(100)) return IniFunct::RoundDecimals(IniFunct::kRoundToFive, g);
    if (g < Decimal(1000)) return IniFunct::RoundDecimals(IniFunct::kRoundToFive, g / Decimal(10)) * Decimal(10);
    // Rounds to whole hundreds: 1234 gives 12.34, then 12, then 1200. Ties go to the even hundred,
    // so 1250 becomes 1200 and 1350 becomes 1400. The upper limits are exclusive; 20000 itself
    // belongs to the next band.
    if (g < Decimal(20000)) return (g / Decimal(100)).rounded(0, RoundingMode::HalfEven) * Decimal(100);
    if (g < Decimal(100000)) return IniFunct::RoundDecimals(IniFunct::kRoundToFive, g / Decimal(100)) * Decimal(100);
    // From 100000 upwards whole thousands are used, so 123456 becomes 123000.
    return (g / Decimal(1000)).rounded(0, RoundingMode::HalfEven) * Decimal(1000);
}

const QString kReverseChargeNotice = QStringLiteral(
    "Ez a tétel fordítottan adózhat (a törzsbeli beállítása szerint), viszont\n\na bizonylatra rögzített "
    "partnernek az adószáma nincs kitöltve a partner törzsben, így a\nnem állapítható meg a fordított adózásra "
    "vonatkozó jogosultásga.\nA program a tételt a törzsben rögzített ÁFA kulcs szerint árazta fel.\nA partner "
    "adataiban csak úgy módosíthat, ha a bizonylat előkészítését félbeszakítja.");

// An invalid date gives an empty text, which is what the notice of GetArfolyam shows when no rate
// was found.
QString shortDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd.")) : QString();
}

} // namespace

// ---- Exchange rates ------------------------------------------------------------------

Decimal PriceService::GetArfolyam(const QString& deviza, bool csendes, const QDateTime& datum)
{
    if (deviza == kHuf) return Decimal(1);
    // Takes the newest rate on or before the day asked, so a weekend uses the last rate entered
    // before it. Rows with a zero value are passed over, and of two rates for one day the one with
    // the higher kod counts.
    const Result r = m_dm.ZConnection.execPrepared(
        QStringLiteral("SELECT datum, huf_ertek FROM deviza_arfolyam"
                       " WHERE deviza_nev = $1 AND datum <= $2::date AND huf_ertek <> 0"
                       " ORDER BY datum DESC, kod DESC LIMIT 1"),
        {deviza, datum.date()});
    // -1 stands for "no rate" and is returned as such. Callers must test for it before
    // multiplying, as ConvertEgysegar does.
    Decimal rate(-1);
    QDate rateDate;
    if (r.rowCount() > 0) {
        rateDate = toDate(r.value(0, 0));
        // Rates count with two decimals, ties to the even digit: 395.125 is used as 395.12.
        rate = decAt(r, 0, 1).rounded(2, RoundingMode::HalfEven);
    }
    // Rates are per day: only a rate of an earlier day than the one asked
    // deserves the notice, whatever the time of the moment asked.
    if (!csendes && datum.date() != rateDate) {
        // A missing rate leads here too, since rateDate is then still invalid and differs from any
        // real day. Each text is looked up by its key, with the Hungarian wording as the default.
        auto langText = [this](const char* key, const QString& defaultText) {
            QString text;
            m_dm.GetLangText(QStringLiteral("All"), QLatin1String(key), text, defaultText);
            return text;
        };
        const QStringList lines = {
            langText("arfolyam_hiany_hivatkozasidatum", QStringLiteral("Hivatkozott dátum:"))
                + u' ' + shortDate(datum.date()),
            langText("arfolyam_hiany_hivatkozottdeviza", QStringLiteral("Hivatkozott deviza:"))
                + u' ' + deviza,
            langText("arfolyam_hiany_nincsarfolyam",
                     QStringLiteral("Nincs megadva a hivatkozott dátumra árfolyam!")),
            langText("arfolyam_hiany_felertekelesdatum",
                     QStringLiteral("Értékelés alapjául választott (Legközelebbi megadott) árfolyam dátuma:"))
                + u' ' + shortDate(rateDate),
            langText("arfolyam_hiany_valsztottarfolyam", QStringLiteral("A választott árfolyam:"))
                + u' ' + rate.toString() + QStringLiteral(" HUF"),
        };
        IniFunct::ShowBox(lines.join(u'\n'), IniFunct::DialogCaption());
    }
    return rate;
}

QDate dmprices::GetLastArfolyamDate(platform::db::Connection& conn)
{
    const Result r = conn.execPrepared(QStringLiteral("SELECT max(datum) FROM deviza_arfolyam"));
    // max() gives one row even for an empty table, so with no rates at all the result is whatever
    // toDate makes of a NULL.
    return r.rowCount() == 0 ? QDate() : toDate(r.value(0, 0));
}

void PriceService::ConvertEgysegar(const QString& cel, const TEgysegar& forras, const QDateTime& datum,
                                   TEgysegar& eredmeny)
{
    const TEgysegar src = forras; // the result may be the source itself
    // With either currency unknown there is nothing to convert, and the result is a zero price
    // without a currency. refreshEgysegArEbben depends on this: a price kind with no currency gets
    // a zero price and is not written.
    if (src.deviza_nev.isEmpty() || cel.isEmpty()) {
        eredmeny.netto = Decimal();
        eredmeny.brutto = Decimal();
        eredmeny.afa_kulcs = 0;
        eredmeny.deviza_nev.clear();
        return;
    }
    QHash<QString, std::optional<Decimal>> rates; // each currency read once per conversion
    const IniFunct::RateLookup rate = [&](const QString& currency, const QDate& d) -> std::optional<Decimal> {
        auto it = rates.find(currency);
        if (it == rates.end()) {
            // The rate is asked for silently, so a conversion never opens the notice about an
            // older rate.
            const Decimal r = GetArfolyam(currency, true, QDateTime(d, datum.time()));
            // The -1 of GetArfolyam becomes an empty value, so that it cannot be taken for a rate.
            // The miss is stored as well, and the gross conversion does not query again for what
            // the net one failed to find.
            it = rates.insert(currency, r == Decimal(-1) ? std::nullopt : std::optional<Decimal>(r));
        }
        return *it;
    };
    eredmeny.netto = round4(IniFunct::ConvertCurrency(src.deviza_nev, cel, src.netto, datum.date(), rate));
    eredmeny.brutto = round4(IniFunct::ConvertCurrency(src.deviza_nev, cel, src.brutto, datum.date(), rate));
    eredmeny.afa_kulcs = src.afa_kulcs;
    // The promotion flag is not set in either branch. GetPartnerEgysegar converts a price onto
    // itself and would lose its flag if the whole result were reset here.
    eredmeny.deviza_nev = cel;
}

// ---- Item prices -------------------------------------------------------------------------

int dmprices::GetAlapertelmezettEgysegar(platform::db::Connection& conn, const QString& deviza)
{
    return defaultPriceKind(conn, deviza, readPriceSettings(conn).alapListaar);
}

// The result is cleared first, so a missing price comes back as zero and not as the caller's old
// value. The row comes from the active ArakElore when that covers the item and price kind,
// otherwise from a query of its own.
void dmprices::GetTetelEgysegar(platform::db::Connection& conn, int tetelKod, int egysegarKod, TEgysegar& eredmeny)
{
    eredmeny.netto = Decimal();
    eredmeny.brutto = Decimal();
    eredmeny.afa_kulcs = 0;
    eredmeny.deviza_nev.clear();
    static const QString sql =
        kEgysegarOszlopok + QStringLiteral("  FROM tetel_egysegar te JOIN egysegarak e ON e.kod = te.egysegar_kod"
                                           " WHERE te.tetel_kod = $1::int AND te.egysegar_kod = $2::int");
    // Declared out here because r may point at it until the end of the function; inside the if
    // block it would be gone before the row is read.
    Result olvasott;
    const Result* r = nullptr;
    int sor = 0;
    const dmprices::ArakElore* elore = dmprices::aktivArakElore();
    // There are three outcomes. False means the prices read ahead do not cover this item or kind,
    // so it is queried. True with a row gives the price. True with sor at -1 means the item is
    // known to have no such price, and the query is spared.
    if (!elore || !elore->egysegar(tetelKod, egysegarKod, r, sor)) {
        const QVariantList params{tetelKod, egysegarKod};
        olvasott = dmcache::lineConstant(sql, params, [&] { return conn.execPrepared(sql, params); });
        r = &olvasott;
        sor = olvasott.rowCount() > 0 ? 0 : -1;
    }
    if (sor >= 0) egysegarSorbol(*r, sor, eredmeny);
    // Both a missing row and an empty currency end as forints, so callers that convert the price
    // have a source currency.
    if (eredmeny.deviza_nev.isEmpty()) eredmeny.deviza_nev = kHuf;
}

Decimal dmprices::Kiskerar(platform::db::Connection& conn, int tetelKod, const QDate& datum)
{
    // The retail price is worked out by the database function get_kiskerar for the given day; no
    // row counts as zero.
    const Result r = conn.execPrepared(QStringLiteral("SELECT get_kiskerar($1::date, $2::int)"),
                                              {datum, tetelKod});
    return r.rowCount() == 0 ? Decimal() : decAt(r, 0, 0);
}

// ---- Partner price ---------------------------------------------------------------------------

void PriceService::GetPartnerArajanlatAr(int partnerKod, int tetelKod, const QDate& datum, const Decimal& mennyiseg,
                                         TEgysegar& eredmeny)
{
    // The marker stays when no quote covers the quantity, even if the partner has valid quotes for
    // larger amounts.
    eredmeny.deviza_nev = QStringLiteral("???");
    // A quote that cannot be read must not stop the pricing: the line is
    // priced as if there were none.
    const bool ok = tryQuietly(m_dm.ZConnection, [&] {
        static const QString qualifying = QStringLiteral(
            "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
            " WHERE f.bizonylat_fajta = $5::int AND f.rendben = 2"
            "   AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0"
            "   AND f.partner_kod = $1::int AND rm.tetel_kod = $2::int"
            "   AND f.datum1 <= $3::date AND f.datum2 >= $3::date");
        // How many quotes are valid (any makes the price a promotion) and the
        // one for the largest quantity band not above the line's, in one go.
        static const QString sql = QStringLiteral(
            "WITH q AS (SELECT rm.kod, rm.mennyiseg, rm.netto_egysegar, rm.brutto_egysegar, rm.afakulcs, f.deviza_nev")
            + qualifying
            + QStringLiteral(") SELECT (SELECT count(*) FROM q) AS ajanlatok, b.kod IS NOT NULL AS van_ajanlat,"
                             "        b.netto_egysegar, b.brutto_egysegar, b.afakulcs, b.deviza_nev"
                             "   FROM (SELECT 1) one LEFT JOIN (SELECT * FROM q WHERE q.mennyiseg <= $4::numeric"
                             "        ORDER BY q.mennyiseg DESC, q.kod DESC LIMIT 1) b ON true");
        const Result r = m_dm.ZConnection.execPrepared(
            sql, {partnerKod, tetelKod, datum, QVariant::fromValue(wholeQuantity(mennyiseg)), kinds::Fajta::Arajanlat});
        // The flag looks at all valid quotes, the price at one only. With quotes for 10 and 50
        // pieces, a line of 5 is marked as a promotion but gets no price here, and a line of 20
        // gets the quote for 10.
        if (intAt(r, 0, "ajanlatok") > 0) eredmeny.akcios = true;
        if (r.asBool(0, QStringLiteral("van_ajanlat"))) {
            eredmeny.netto = decAt(r, 0, "netto_egysegar");
            eredmeny.brutto = decAt(r, 0, "brutto_egysegar");
            eredmeny.afa_kulcs = intAt(r, 0, "afakulcs");
            eredmeny.deviza_nev = strAt(r, 0, "deviza_nev");
        }
    });
    // After a failure the currency becomes forint in place of the marker. GetPartnerEgysegar
    // passes in a cleared price, sees a zero net, and goes on to the next source of prices.
    if (!ok) eredmeny.deviza_nev = kHuf;
}

// Collects what stays the same for every line of a partner's document. The default price kinds and
// the partner's discount are not read here; GetPartnerEgysegar fills them in when a line first
// needs them.
TPartnerArKornyezet PriceService::PartnerArKornyezet(int partnerKod, int fizmodKod)
{
    TPartnerArKornyezet k;
    k.partnerKod = partnerKod;
    k.fizmodKod = fizmodKod;
    const PriceSettings settings = readPriceSettings(m_dm.ZConnection);
    k.arazasimod = settings.arazasimod;
    k.alapListaar = settings.alapListaar;
    k.projektkezeles = settings.projektkezeles;
    static const QString sql =
        QStringLiteral("SELECT partner_csoport_kod, afa_mentes_forgalom, afa_mentes_forgalom_eu, adoszam,"
                       "       forditott_ados_nyiltkozat FROM partner WHERE kod = $1::int");
    const Result r =
        dmcache::seriesConstant(sql, {partnerKod}, [&] { return m_dm.ZConnection.execPrepared(sql, {partnerKod}); });
    // An unknown partner is no error: the fields keep the defaults of the struct and pricing goes
    // on with them.
    if (r.rowCount() > 0) {
        k.csoport = intAt(r, 0, "partner_csoport_kod");
        k.mentes = intAt(r, 0, "afa_mentes_forgalom");
        k.mentesEu = intAt(r, 0, "afa_mentes_forgalom_eu");
        // Trimmed so that a tax number of blanks counts as missing when the reverse charge is
        // decided.
        k.adoszam = strAt(r, 0, "adoszam").trimmed();
        k.forditottNyilatkozat = intAt(r, 0, "forditott_ados_nyiltkozat");
    }
    return k;
}

void PriceService::GetPartnerEgysegar(int tetelKod, int partnerKod, int fizmodKod, int projektKod, bool csendes,
                                      const QDateTime& datum, const QString& deviza, const Decimal& mennyiseg,
                                      TEgysegar& eredmeny)
{
    const platform::db::KeepPlans keepPlans;
    // This environment lives for one call, so the partner is looked up for every line priced this
    // way. A caller with many lines keeps one environment and uses the other overload, which also
    // reuses the discount.
    TPartnerArKornyezet kornyezet = PartnerArKornyezet(partnerKod, fizmodKod);
    GetPartnerEgysegar(kornyezet, tetelKod, projektKod, csendes, datum, deviza, mennyiseg, eredmeny);
}

// Prices one line in fixed steps. The first source that applies gives the price: the partner's
// quote, the group's item price, the default kind for an item on promotion, and last the group's
// category rules or the default kind, less the partner's discount. Then come VAT exemption,
// reverse charge, the promotion flag, conversion to the document's currency and rounding. The
// order matters: the VAT steps overwrite the gross price and VAT code set before them, and a later
// step wins over an earlier one.
void PriceService::GetPartnerEgysegar(TPartnerArKornyezet& kornyezet, int tetelKod, int projektKod, bool csendes,
                                      const QDateTime& datum, const QString& deviza, const Decimal& mennyiseg,
                                      TEgysegar& eredmeny)
{
    eredmeny.netto = Decimal();
    eredmeny.brutto = Decimal();
    eredmeny.deviza_nev = QStringLiteral("???");
    eredmeny.afa_kulcs = 0;
    // Every row this reads is picked by equal keys (item, partner, group,
    // currency); the date and quantity ranges only sift the few found. The
    // session keeps their plans instead of parsing and planning them anew for
    // each line priced.
    const platform::db::KeepPlans keepPlans;

    const int partnerKod = kornyezet.partnerKod;
    const int csoport = kornyezet.csoport;
    // Worked out only when a branch needs it and then kept by currency in the environment, so
    // further lines in the same currency do not ask again. A result of 0, no default kind, is kept
    // too.
    const auto alapArfajta = [&] {
        auto it = kornyezet.alapArfajta.constFind(deviza);
        if (it == kornyezet.alapArfajta.constEnd())
            it = kornyezet.alapArfajta.insert(deviza,
                                              defaultPriceKind(m_dm.ZConnection, deviza, kornyezet.alapListaar));
        return *it;
    };

    // The project's reverse charge; a project that cannot be read has none.
    int projektForditott = 0, projektForditottAfa = 0;
    // Without project handling both values stay 0, and the project can neither switch on the
    // reverse charge nor supply its VAT code.
    if (kornyezet.projektkezeles == 1) {
        tryQuietly(m_dm.ZConnection, [&] {
            const Result r = m_dm.ZConnection.execPrepared(
                QStringLiteral("SELECT forditott_adozas, forditott_adozas_afakulcs FROM projektek WHERE kod = $1::int"),
                {projektKod});
            if (r.rowCount() > 0) {
                projektForditott = intAt(r, 0, 0);
                projektForditottAfa = intAt(r, 0, 1);
            }
        });
    }

    // The item; the group's rows valid today (any makes the price a
    // promotion) and its item price for the quantity band; the partner's
    // quotes valid on the document's date (any makes it a promotion) and the
    // one for the largest band not above the line's quantity. Campaigns count
    // by today, not by the document's date.
    const dmprices::ArakElore* elore = dmprices::aktivArakElore();
    // Lines priced from prices read ahead count by the day those were read:
    // one list, one day.
    const QDate ma = elore ? elore->ma() : QDate::currentDate();
    // The lines of a list are priced for the same quantity: its whole number
    // is worked out once.
    thread_local std::optional<std::pair<Decimal, Decimal>> egesz;
    // The cache is keyed by the exact quantity, and thread_local lets it outlive the call without
    // a lock. Lines of 2.4 and 2 both end up with 2, but each change of quantity works it out
    // again.
    if (!egesz || egesz->first != mennyiseg) egesz = std::pair<Decimal, Decimal>(mennyiseg, wholeQuantity(mennyiseg));
    const Decimal n = egesz->second;
    std::array<int, 6> fajta{};
    int akciosTetel = 0, forditottanAdozhat = 0, tetelAfa = 0;
    Decimal tetelAfaSzaz;
    int kampany = 0;
    Decimal csoportAr;
    TEgysegar ajanlat;
    ajanlat.deviza_nev = QStringLiteral("???");
    // Fills the locals above from one row, the same way for a row read ahead and for a fresh one;
    // the column object tells where each value is. Without a row they keep their zeros.
    const auto tetelEsCsoport = [&](const Result& r, int sor, const dmprices::PartnerArOszlopok& o) {
        if (sor >= r.rowCount()) return;
        // Columns known to be integers (numerics) once for the result are
        // read as intAt() (decAt()) reads them, without asking each cell's type.
        const auto egesz = [&](int col) { return o.egeszek ? int(r.asInteger(sor, col)) : intAt(r, sor, col); };
        const auto szam = [&](int col) { return o.szamok ? r.asDecimal(sor, col) : decAt(r, sor, col); };
        akciosTetel = egesz(o.akcios);
        for (size_t i = 0; i < 6; ++i) fajta[i] = egesz(o.fajta[i]);
        forditottanAdozhat = egesz(o.forditottanAdozhat);
        tetelAfa = egesz(o.afaKulcs);
        tetelAfaSzaz = szam(o.afaSzazalek);
        kampany = egesz(o.kampanyok);
        csoportAr = szam(o.csoportAr);
    };
    // The flag follows the number of quotes, the price only the chosen one. The chosen quote is
    // joined from the left, so its columns are NULL unless vanAjanlat is true.
    const auto ajanlatbol = [&](const Result& r, int sor, const dmprices::PartnerArOszlopok& o) {
        if (intAt(r, sor, o.ajanlatok) > 0) ajanlat.akcios = true;
        if (r.asBool(sor, o.vanAjanlat)) {
            ajanlat.netto = decAt(r, sor, o.ajanlatNetto);
            ajanlat.brutto = decAt(r, sor, o.ajanlatBrutto);
            ajanlat.afa_kulcs = intAt(r, sor, o.ajanlatAfa);
            ajanlat.deviza_nev = strAt(r, sor, o.ajanlatDeviza);
        }
    };
    // All three in one statement, as a line is priced for every scan; the
    // quotes alone are read apart when that fails, so that a quote that
    // cannot be read does not stop the pricing.
    const Result* eloreOlvasott = nullptr;
    int eloreSor = 0;
    const dmprices::PartnerArOszlopok* eloreOszlopok = nullptr;
    bool egyben = false;
    // tetelSor answers only for the very group, day, quantity, partner and date it was read for. A
    // line that differs in any of them falls through to its own query, so an active ArakElore
    // never has to fit every line.
    if (elore
        && elore->tetelSor(tetelKod, csoport, ma, n, partnerKod, datum.date(), eloreOlvasott, eloreSor, eloreOszlopok)) {
        tetelEsCsoport(*eloreOlvasott, eloreSor, *eloreOszlopok);
        ajanlatbol(*eloreOlvasott, eloreSor, *eloreOszlopok);
        egyben = true;
    } else {
        egyben = tryQuietly(m_dm.ZConnection, [&] {
            const Result r = m_dm.ZConnection.execPrepared(
                kPartnerArEgybenSql, {tetelKod, csoport, ma, QVariant::fromValue(n), partnerKod, datum.date(),
                                      kinds::Fajta::Arajanlat});
            const dmprices::PartnerArOszlopok o(r, true);
            tetelEsCsoport(r, 0, o);
            ajanlatbol(r, 0, o);
        });
    }
    if (!egyben) {
        // The attempt that failed may already have set the flag or part of the price, so the quote
        // starts afresh.
        ajanlat = TEgysegar{};
        // Not wrapped in tryQuietly: a quote may be unreadable, but without the item and its group
        // no price can be given, so an error here goes to the caller.
        const Result r = m_dm.ZConnection.execPrepared(kPartnerArTetelSql + kPartnerArTetelFrom,
                                                       {tetelKod, csoport, ma, QVariant::fromValue(n)});
        // This statement has no quote columns, so false keeps the constructor from requiring them.
        tetelEsCsoport(r, 0, dmprices::PartnerArOszlopok(r, false));
        GetPartnerArajanlatAr(partnerKod, tetelKod, datum.date(), mennyiseg, ajanlat);
    }

    TEgysegar ar;
    // A quote with a zero net price does not set the price, yet its promotion flag still counts
    // further down. Otherwise the whole quote is taken, with its gross, VAT code and currency, and
    // no partner discount is applied.
    if (!ajanlat.netto.isZero()) {
        ar = ajanlat;
    } else if (csoportAr > Decimal()) {
        // The group price is a net amount in forints and the gross comes from the item's VAT rate:
        // 1000 at 27 percent gives 1270. A zero or missing group price does not reach this branch.
        ar.netto = csoportAr;
        ar.brutto = csoportAr * (Decimal(1) + tetelAfaSzaz / Decimal(100));
        ar.afa_kulcs = tetelAfa;
        ar.deviza_nev = kHuf;
    } else if (akciosTetel == 1) {
        // An item on promotion is sold at its default price: neither the category rules nor the
        // partner's discount apply to it.
        dmprices::GetTetelEgysegar(m_dm.ZConnection, tetelKod, alapArfajta(), ar);
    } else {
        // The group's category rules: a rule fits when each level is the
        // placeholder or the item's own category; the rule naming most of the
        // item's categories wins, the later one among equals.
        const auto& ures = IniFunct::MainTable.UresFajtaKod;
        // Read for every line (or with the lines read ahead together), not
        // kept for the open document: a rule entered in the group window
        // meanwhile prices the document's next line.
        std::vector<dmprices::CsoportSzabaly> olvasott;
        // Null means that rules for this group were not read ahead. An empty list is a valid
        // answer, a group without rules, and is not queried again.
        const std::vector<dmprices::CsoportSzabaly>* rules = elore ? elore->szabalyok(csoport) : nullptr;
        if (!rules) {
            olvasott = csoportSzabalyai(m_dm.ZConnection.execPrepared(kCsoportSzabalySql, {csoport}));
            rules = &olvasott;
        }
        // Starting from 0 lets a rule made of placeholders only be taken, as its score of 0 is not
        // below best. Say rule A names one of the item's categories, B names two and C again one.
        // A is taken, B replaces it with score 2, and C is skipped with 1 < 2.
        int best = 0;
        bool taken = false;
        for (const dmprices::CsoportSzabaly& rule : *rules) {
            bool fits = true;
            int score = 0;
            for (size_t level = 0; level < 6 && fits; ++level) {
                const std::optional<int>& code = rule.fajta[level];
                if (code && *code == ures[level]) continue;
                // A level that names another category, or has no value, rules the rule out at
                // once. A placeholder was passed over one line earlier without adding to the
                // score.
                if (!code || *code != fajta[level]) fits = false;
                else ++score;
            }
            if (!fits || score < best) continue;
            // The price is read anew for every rule that gets this far, so the factor of a rule
            // taken earlier is never multiplied into that of the next.
            dmprices::GetTetelEgysegar(m_dm.ZConnection, tetelKod, rule.egysegarKod, ar);
            if (rule.szorzoHiba) std::rethrow_exception(rule.szorzoHiba);
            // The factor applies to net and gross alike, so 100 net and 127 gross with 0.85 become
            // 85 and 107.95. The VAT code stays that of the price kind.
            ar.netto = round4(ar.netto * rule.szorzo);
            ar.brutto = round4(ar.brutto * rule.szorzo);
            best = score;
            taken = true;
        }
        // No rule fitted, so the default price kind is used without a factor.
        if (!taken) dmprices::GetTetelEgysegar(m_dm.ZConnection, tetelKod, alapArfajta(), ar);
        // Sits inside the last branch on purpose of the order above: only prices from a category
        // rule or the default kind are reduced by the partner's discount, and only in modes 1 and
        // 2.
        if (kornyezet.arazasimod == 1 || kornyezet.arazasimod == 2) {
            // Read at the first line that needs it and kept in the environment, zero included.
            // Turnover booked later does not change the discount until a new environment is made.
            if (!kornyezet.kedvezmeny) kornyezet.kedvezmeny = dmprices::GetPartnerKedvezmeny(m_dm.ZConnection, partnerKod, kornyezet.fizmodKod);
            const Decimal d = *kornyezet.kedvezmeny;
            if (!d.isZero()) {
                // The same discount on every line of a list: its factor is
                // worked out once.
                thread_local std::optional<std::pair<Decimal, Decimal>> szorzo;
                // The cache outlives the document, so the discount itself is compared: another
                // partner's 5 percent must not be priced with the 0.9 kept for 10 percent.
                if (!szorzo || szorzo->first != d) szorzo = std::pair<Decimal, Decimal>(d, Decimal(1) - d / Decimal(100));
                const Decimal f = szorzo->second;
                ar.netto = ar.netto * f;
                ar.brutto = ar.brutto * f;
            }
        }
    }

    if (kornyezet.mentes == 1) {
        ar.brutto = ar.netto;
        ar.afa_kulcs = dmvat::Get3OrszagbeliMentesAFAKulcs(m_dm.ZConnection);
    }
    // Runs after the other exemption, so with both flags set this VAT code is the one that stays.
    if (kornyezet.mentesEu == 1) {
        ar.brutto = ar.netto;
        ar.afa_kulcs = dmvat::GetEUsMentesAFAKulcs(m_dm.ZConnection);
    }

    // There are two separate ways in. Either the item is subject to reverse charge and the partner
    // has declared it, or the project has it, and then neither the item nor the declaration is
    // asked about.
    const bool forditott = (forditottanAdozhat == 1 && kornyezet.forditottNyilatkozat == 1)
                           || (kornyezet.projektkezeles == 1 && projektForditott == 1);
    if (forditott) {
        // Without a tax number the reverse charge is not applied, silent or not: gross and VAT
        // code stay as worked out above. Silent mode only leaves out the message.
        if (kornyezet.adoszam.isEmpty()) {
            if (!csendes) {
                QString text;
                m_dm.GetLangText(QStringLiteral("All"), QStringLiteral("ez_a_tetel_forditottan_adozhat"), text,
                                 kReverseChargeNotice);
                IniFunct::ShowBox(text, IniFunct::DialogCaption());
            }
        } else {
            // Under reverse charge the gross equals the net. A VAT code given with the project
            // goes before the general one looked up for the item, and either replaces an exemption
            // code set above.
            ar.brutto = ar.netto;
            ar.afa_kulcs = projektForditottAfa != 0 ? projektForditottAfa : dmvat::GetForditottAdosMentesAFAKulcs(m_dm.ZConnection, tetelKod);
        }
    }

    // Set anew whatever source gave the price: any group row valid today or any valid quote marks
    // the line, even when its band does not hold the quantity.
    ar.akcios = kampany > 0 || ajanlat.akcios;
    // Prices in another currency go over at today's rate, whatever the
    // document's date.
    if (ar.deviza_nev != deviza) ConvertEgysegar(deviza, ar, QDateTime::currentDateTime(), ar);

    // For a price already in the document's currency, a discount is rounded here for the first
    // time: 99.99 less 7.5 percent is 92.49075 and leaves as 92.4908.
    eredmeny.netto = round4(ar.netto);
    eredmeny.brutto = round4(ar.brutto);
    eredmeny.afa_kulcs = ar.afa_kulcs;
    eredmeny.deviza_nev = ar.deviza_nev;
    eredmeny.akcios = ar.akcios;
}

// ---- Discounts and turnover ------------------------------------------------------------------

Decimal dmprices::GetPartnerKedvezmeny(platform::db::Connection& conn, int partnerKod, int fizmodKod)
{
    // Without a partner or a payment method there is no discount, and nothing is read.
    if (partnerKod == 0 || fizmodKod == 0) return Decimal();
    static const QString sql = QStringLiteral(
        "SELECT k.kedvezmeny, k.fizetesmod, k.netto_limit"
        "  FROM partner_kedvezmeny pk JOIN kedvezmeny k ON k.kod = pk.kedvezmeny_kod"
        " WHERE pk.partner_kod = $1::int ORDER BY pk.kod");
    saveSqlWhenDebugging(QStringLiteral("GetPartnerKedvezmenySQL%1").arg(QRandomGenerator::global()->bounded(2147483647)),
                         sql);
    // The discount rows only: the turnover a limited row compares with is
    // read afresh each time.
    const Result r = dmcache::seriesConstant(sql, {partnerKod},
                                             [&] { return conn.execPrepared(sql, {partnerKod}); });
    std::optional<Decimal> forgalom; // read only when a row has a limit
    Decimal d;
    for (int i = 0; i < r.rowCount(); ++i) {
        const int fm = intAt(r, i, 1);
        // A discount with payment method 0 holds for every method; the others only for the one
        // asked.
        if (fm != fizmodKod && fm != 0) continue;
        const int limit = intAt(r, i, 2);
        if (limit > 0) {
            // The turnover query runs at most once per call, and only if a discount for this
            // payment method has a limit above 0. A negative turnover, more returned than bought,
            // counts as zero.
            if (!forgalom) {
                forgalom = GetPartnerNettoForgalom(conn, partnerKod);
                if (forgalom->isNegative()) forgalom = Decimal();
            }
            // The limit is inclusive: with a limit of 500000, a turnover of exactly 500000 earns
            // the discount and 499999.99 does not.
            if (Decimal(limit) > *forgalom) continue;
        }
        const Decimal k = decAt(r, i, 0);
        // Discounts are applied one upon the other, not added. With 10 and 5 percent, d is first
        // 10, then (1 - 0.95 * 0.90) * 100 = 14.5 and not 15.
        d = (Decimal(1) - (Decimal(1) - k / Decimal(100)) * (Decimal(1) - d / Decimal(100))) * Decimal(100);
    }
    return d;
}

Decimal dmprices::GetPartnerNettoForgalom(platform::db::Connection& conn, int partnerKod)
{
    // The year is the server's, as every workstation must see the same
    // turnover.
    static const QString sql = QStringLiteral(
        "SELECT coalesce(sum(netto_arbevetel_vegosszeg_huf), 0) FROM raktar_mozgas_fej"
        " WHERE partner_kod = $1::int AND bizonylat_fajta = ANY($2::int[])"
        "   AND datum BETWEEN date_trunc('year', current_date)::date"
        "                 AND (date_trunc('year', current_date) + interval '1 year - 1 day')::date");
    saveSqlWhenDebugging(
        QStringLiteral("GetPartnerNettoForgalomSQL%1").arg(QRandomGenerator::global()->bounded(2147483647)), sql);
    // Only document kinds with the RetailTurnover trait are summed. The period is the whole
    // calendar year, so documents dated later in the year count as well, and a partner without any
    // gives 0.
    const Result r = conn.execPrepared(sql, {partnerKod, kinds::kindsParam(kinds::KindTrait::RetailTurnover)});
    return decAt(r, 0, 0);
}

// The average cost is read from the last movement of the item that touched the warehouse as source
// or as target. Date and time decide which is last, then the higher kod; movements without a date
// come after all dated ones.
Decimal dmprices::GetUtolsoAtlagar(platform::db::Connection& conn, int tetelKod, int raktarKod)
{
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT rm.forras_raktar_kod, rm.forras_raktar_atlagar, rm.cel_raktar_kod, rm.cel_raktar_atlagar"
                       "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
                       " WHERE rm.tetel_kod = $1::int AND (rm.forras_raktar_kod = $2::int OR rm.cel_raktar_kod = $2::int)"
                       " ORDER BY f.datum DESC NULLS LAST, f.ido DESC NULLS LAST, rm.kod DESC LIMIT 1"),
        {tetelKod, raktarKod});
    if (r.rowCount() == 0) return Decimal();
    // A movement holds an average for both sides, so the side belonging to this warehouse must be
    // picked. When both sides are the same warehouse, the target's figure is taken.
    if (intAt(r, 0, "cel_raktar_kod") == raktarKod) return decAt(r, 0, "cel_raktar_atlagar");
    if (intAt(r, 0, "forras_raktar_kod") == raktarKod) return decAt(r, 0, "forras_raktar_atlagar");
    return Decimal();
}

// ---- Writers ------------------------------------------------------------------------------------

namespace {
// Declared ahead because utolsoBeszerzesiArEbben calls it; the body stands further down, where the
// unnamed namespace is opened again.
int refreshEgysegArEbben(TDM& dm, int tetelKod, int mod);
}

// Begins no transaction of its own: the price and the automatic prices that follow from it are two
// steps, and the caller must hold the transaction that keeps them together.
// SetTetelUtolsoBeszerzesiAr does so.
int dmprices::utolsoBeszerzesiArEbben(TDM& dm, int tetelKod, const QString& deviza, const Decimal& arHuf,
                                       const QDate& datum, const Decimal& arDeviza, const Decimal& alapArHuf,
                                       const Decimal& alapArDeviza)
{
    platform::db::Connection& ZConnection = dm.ZConnection;
    QString sql = QStringLiteral(
        "UPDATE tetel SET utolsobeszerzesiar = $2::numeric, utolsobeszerzesiar_alap = $3::numeric,"
        " utolsobeszerzesiardatuma = $4::date");
    QVariantList params = {tetelKod, QVariant::fromValue(round4(arHuf)), QVariant::fromValue(round4(alapArHuf)), datum};
    // The three currencies with columns of their own; names from this list only.
    static const char* const kCurrencyColumns[][2] = {{"USD", "usd"}, {"EUR", "eur"}, {"CNY", "cny"}};
    for (const auto& c : kCurrencyColumns) {
        // Any other currency, forint included, matches nothing here, and only the general columns
        // are written. $5 and $6 are added together with their values, so the number of parameters
        // always agrees with the text.
        if (deviza != QLatin1String(c[0])) continue;
        const QString s = QLatin1String(c[1]);
        sql += QStringLiteral(", utolsobeszerzesiar_%1 = $5::numeric, utolsobeszerzesiar_%1_alap = $6::numeric,"
                              " utolsobeszerzesiardatuma_%1 = $4::date")
                   .arg(s);
        params << QVariant::fromValue(round4(arDeviza)) << QVariant::fromValue(round4(alapArDeviza));
    }
    sql += QStringLiteral(" WHERE kod = $1::int");
    const int updated = ZConnection.exec(sql, params).affectedRows();
    dmcache::forgetSeriesItems();
    // Must follow the UPDATE, because the purchase price is read back from tetel there. Mode 1
    // takes all three automatic kinds. Its result is dropped: the return value only tells whether
    // the item's row was found.
    refreshEgysegArEbben(dm, tetelKod, 1);
    return updated > 0 ? 1 : 0;
}

int PriceService::SetTetelUtolsoBeszerzesiAr(int tetelKod, const QString& deviza, const Decimal& arHuf,
                                             const QDate& datum, const Decimal& arDeviza, const Decimal& alapArHuf,
                                             const Decimal& alapArDeviza)
{
    // Under this write's own savepoint, the automatic prices with it.
    auto tx = platform::db::Transaction::joinOrBegin(m_dm.ZConnection);
    const int r = dmprices::utolsoBeszerzesiArEbben(m_dm, tetelKod, deviza, arHuf, datum, arDeviza, alapArHuf, alapArDeviza);
    tx.commit();
    return r;
}

int TDM::SetTetelUtolsoBeszerzesiAr(int tetelKod, const QString& deviza, const Decimal& arHuf, const QDate& datum,
                                    const Decimal& arDeviza, const Decimal& alapArHuf, const Decimal& alapArDeviza)
{
    return pricesOf(*this).SetTetelUtolsoBeszerzesiAr(tetelKod, deviza, arHuf, datum, arDeviza, alapArHuf, alapArDeviza);
}

// Returns 1 when the item has a price row of an automatic kind that the mode covers, even if no
// price was changed.
int PriceService::RefreshEgysegAr(int tetelKod, int mod)
{
    auto tx = platform::db::Transaction::joinOrBegin(m_dm.ZConnection);
    const int result = refreshEgysegArEbben(m_dm, tetelKod, mod);
    tx.commit();
    return result;
}

namespace {

// The automatic prices of the item from its last purchase price, in the
// transaction the caller holds.
int refreshEgysegArEbben(TDM& dm, int tetelKod, int mod)
{
    platform::db::Connection& ZConnection = dm.ZConnection;
    auto modeIn = [mod](std::initializer_list<int> modes) {
        for (int m : modes)
            if (m == mod) return true;
        return false;
    };
    // The price kinds: once per save when the writer keeps its look-ups.
    static const QString kindsSql = QStringLiteral("SELECT kod, automatikus_ertek, deviza_nev FROM egysegarak ORDER BY kod");
    const Result kinds = dmcache::seriesConstant(kindsSql, {}, [&] { return ZConnection.execPrepared(kindsSql); });

    // Read once, at the first price kind that needs it, and used for the rest. For an unknown item
    // the zeros remain, and a zero purchase price writes nothing.
    struct Item {
        Decimal uba, haszon, minHaszon, afaSzaz;
        int afa = 0, tipus = 0;
    };
    std::optional<Item> item;
    std::optional<bool> customer;
    int result = 0;

    for (int i = 0; i < kinds.rowCount(); ++i) {
        const QString auto_ = strAt(kinds, i, 1).trimmed();
        // Kind 1 follows the purchase price, 2 the margin and 3 the minimum margin. Modes 1 and 9
        // take all three, mode 2 only kind 2 and mode 3 only kind 3. Mode 0 passes this test but
        // none of the calculations below, so it changes nothing and only reports whether the item
        // has an automatic price.
        const bool takes = (auto_ == QLatin1String("1") && modeIn({0, 1, 9}))
                           || (auto_ == QLatin1String("2") && modeIn({0, 1, 2, 9}))
                           || (auto_ == QLatin1String("3") && modeIn({0, 1, 3, 9}));
        if (!takes) continue;
        const int kind = intAt(kinds, i, 0);
        const Result row = ZConnection.execPrepared(
            QStringLiteral("SELECT egysegar FROM tetel_egysegar WHERE tetel_kod = $1::int AND egysegar_kod = $2::int"),
            {tetelKod, kind});
        // Only existing price rows are refreshed; an item without a row of this kind does not get
        // one.
        if (row.rowCount() == 0) continue;
        result = 1;
        const Decimal stored = decAt(row, 0, 0);

        if (!item) {
            item = Item{};
            const Result t = ZConnection.execPrepared(
                QStringLiteral("SELECT t.utolsobeszerzesiar, t.haszonkulcs, t.minimum_haszonkulcs, t.afa_kulcs,"
                               "       coalesce(a.afakulcs, 0) AS afa_szazalek, t.tetel_tipus"
                               "  FROM tetel t LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs WHERE t.kod = $1::int"),
                {tetelKod});
            if (t.rowCount() > 0) {
                item->uba = decAt(t, 0, "utolsobeszerzesiar");
                item->haszon = decAt(t, 0, "haszonkulcs");
                item->minHaszon = decAt(t, 0, "minimum_haszonkulcs");
                item->afa = intAt(t, 0, "afa_kulcs");
                item->afaSzaz = decAt(t, 0, "afa_szazalek");
                item->tipus = intAt(t, 0, "tetel_tipus");
            }
        }
        const QString kindCurrency = strAt(kinds, i, 2);
        TEgysegar huf;
        huf.netto = item->uba;
        huf.deviza_nev = kHuf;
        TEgysegar converted;
        // The purchase price is kept in forints, so it goes over to the currency of the price kind
        // at today's rate before any margin is added.
        dm.ConvertEgysegar(kindCurrency, huf, QDateTime::currentDateTime(), converted);
        const Decimal p = converted.netto;

        std::optional<Decimal> n;
        // n stays empty, and the row untouched, when the purchase price or the margin needed is
        // zero. A purchase price of 1000 gives 1000 for kind 1, 1300 for kind 2 with a margin of
        // 30, and 1100 for kind 3 with a minimum of 10.
        if (!p.isZero()) {
            if (auto_ == QLatin1String("1") && modeIn({1, 9}))
                n = p;
            else if (auto_ == QLatin1String("2") && modeIn({1, 2, 9}) && !item->haszon.isZero())
                n = p * (Decimal(1) + item->haszon / Decimal(100));
            else if (auto_ == QLatin1String("3") && modeIn({1, 3, 9}) && !item->minHaszon.isZero())
                n = p * (Decimal(1) + item->minHaszon / Decimal(100));
        }
        if (!n) continue;
        Decimal g = *n * (Decimal(1) + item->afaSzaz / Decimal(100));

        // The owner's tax number decides this. It is looked up once per call, and only when there
        // is a new price to write.
        if (!customer) {
            const Result o = ZConnection.execPrepared(QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"));
            customer = o.rowCount() > 0 && owners::ownerSwitches(strAt(o, 0, 0).trimmed()).retailPriceBands;
        }
        // For this customer automatic forint prices are rounded to retail
        // amounts and only ever rise.
        const bool banded = *customer && kindCurrency == kHuf;
        if (banded) {
            // The gross is rounded first and the net worked back from it, so that the amount the
            // buyer sees is the round one. At 27 percent, 1300 net is 1651 gross, rounded to 1700;
            // the net becomes 1700 * 100 / 127, about 1338.58.
            g = bandedGross(g);
            const Decimal r = item->afaSzaz;
            n = (Decimal(1) - r / (r + Decimal(100))) * g;
        }
        // Items of type 0 keep their stored prices, and so does an item that was not found, whose
        // type is still 0.
        if (item->tipus == 0) continue;
        // This asks for the customer, not for banded, so it holds for kinds in other currencies
        // too. An equal net price also counts as no rise, and then the gross and VAT code stay as
        // stored.
        if (*customer && !(stored < *n)) continue;
        ZConnection.execPrepared(
            QStringLiteral("UPDATE tetel_egysegar SET egysegar = $3::numeric, egysegar_brutto = $4::numeric,"
                           " afa_kulcs = $5::int WHERE tetel_kod = $1::int AND egysegar_kod = $2::int"),
            {tetelKod, kind, QVariant::fromValue(round4(*n)), QVariant::fromValue(round4(g)), item->afa});
    }
    return result;
}

} // namespace

// Changes an existing price only: without a row for the item and kind nothing is inserted and the
// result is 0. The VAT code of the row is left alone.
int dmprices::SetNewEgysegar(platform::db::Connection& conn, int tetelKod, int egysegarKod, const Decimal& netto,
                             const Decimal& brutto)
{
    auto tx = platform::db::Transaction::joinOrBegin(conn);
    const int n = conn
                      .execPrepared(QStringLiteral("UPDATE tetel_egysegar SET egysegar = $3::numeric,"
                                                   " egysegar_brutto = $4::numeric"
                                                   " WHERE tetel_kod = $1::int AND egysegar_kod = $2::int"),
                                    {tetelKod, egysegarKod, QVariant::fromValue(round4(netto)),
                                     QVariant::fromValue(round4(brutto))})
                      .affectedRows();
    tx.commit();
    return n > 0 ? 1 : 0;
}

// ---- Prices read ahead ----------------------------------------------------------------------

namespace dmprices {

// Returns a reference, so the same call serves to read the pointer and to set it. Each thread has
// its own, null at first. It does not own the object: whoever sets it must reset it before the
// ArakElore goes away, as pricing follows it without further checks.
const ArakElore*& aktivArakElore()
{
    thread_local const ArakElore* active = nullptr;
    return active;
}

// Reads for a whole list what GetPartnerEgysegar would otherwise query line by line: items with
// group rows and quotes, the group's rules, and the prices of every kind the lines may need. The
// group, day, quantity, partner and date are stored with them, as tetelSor compares these before
// it answers.
ArakElore::ArakElore(TDM& dm, const QList<int>& tetelKodok, int partnerKod, const QDate& datum, const QString& deviza,
                     const Decimal& mennyiseg)
{
    platform::db::Connection& conn = dm.ZConnection;
    QVariantList kodok;
    kodok.reserve(tetelKodok.size());
    for (int k : tetelKodok) kodok << k;
    static const QString csoportSql = QStringLiteral("SELECT partner_csoport_kod FROM partner WHERE kod = $1::int");
    const Result p =
        dmcache::seriesConstant(csoportSql, {partnerKod}, [&] { return conn.execPrepared(csoportSql, {partnerKod}); });
    m_csoport = p.rowCount() > 0 ? intAt(p, 0, 0) : 0;
    m_ma = QDate::currentDate();
    m_n = wholeQuantity(mennyiseg);
    m_partnerKod = partnerKod;
    m_datum = datum;
    // As a line's own read: quotes that cannot be read leave the lines to
    // read theirs.
    m_egyben = readQuietly(conn, kPartnerArTobbSql,
                           {QVariant(kodok), m_csoport, m_ma, QVariant::fromValue(m_n), partnerKod, datum,
                            kinds::Fajta::Arajanlat},
                           m_tetelek);
    // If the read failed, the row index stays empty and tetelSor answers false, so every line runs
    // its own query. The rules and prices below are still read ahead.
    if (m_egyben) {
        m_tetelOszlopok.emplace(m_tetelek, true);
        // The item's key is the last column of kPartnerArTobbSql; a column added after it would
        // break this index.
        const int kulcs = m_tetelek.columnCount() - 1;
        m_tetelSor.reserve(m_tetelek.rowCount());
        for (int i = 0; i < m_tetelek.rowCount(); ++i) m_tetelSor.insert(intAt(m_tetelek, i, kulcs), i);
    }
    m_szabalyok = csoportSzabalyai(dmcache::seriesConstant(
        kCsoportSzabalySql, {m_csoport}, [&] { return conn.execPrepared(kCsoportSzabalySql, {m_csoport}); }));
    m_vanSzabaly = true;
    // The price kinds a line may ask: the currency's default (and the
    // forint one of the list price) and those of the group's rules.
    const int alapListaar = readPriceSettings(conn).alapListaar;
    m_arfajtak << defaultPriceKind(conn, deviza, alapListaar) << defaultPriceKind(conn, QString(), alapListaar);
    // The kinds of all rules are taken, whether or not they will fit an item, because the items'
    // categories are not compared until pricing. A kind left out would still be priced, by a query
    // of its own.
    for (const CsoportSzabaly& sz : m_szabalyok) m_arfajtak << sz.egysegarKod;
    QVariantList fajtak;
    for (int f : std::as_const(m_arfajtak)) fajtak << f;
    static const QString arakSql =
        kEgysegarOszlopok + QStringLiteral(", te.tetel_kod, te.egysegar_kod"
                                           "  FROM tetel_egysegar te JOIN egysegarak e ON e.kod = te.egysegar_kod"
                                           " WHERE te.tetel_kod = ANY($1::int[]) AND te.egysegar_kod = ANY($2::int[])");
    m_egysegarak = conn.execPrepared(arakSql, {QVariant(kodok), QVariant(fajtak)});
    arSorok(tetelKodok);
}

// Builds the index that egysegar() searches: m_arSorok holds pairs of price kind and row number,
// item after item, and m_egysegarTetelek gives each item its range there. With rows 0 to 2 for
// items 7, 3, 7 and kinds 1, 1, 2, the pairs are (1,1), (1,0), (2,2); item 3 has the range 0 to 1
// and item 7 the range 1 to 3, the end excluded.
void ArakElore::arSorok(const QList<int>& tetelek)
{
    const int tetelOszlop = m_egysegarak.requireColumn(QStringLiteral("tetel_kod"));
    const int egysegarOszlop = m_egysegarak.requireColumn(QStringLiteral("egysegar_kod"));
    struct Sor {
        int tetel, egysegar, sor;
    };
    std::vector<Sor> sorok;
    sorok.reserve(size_t(m_egysegarak.rowCount()));
    for (int i = 0; i < m_egysegarak.rowCount(); ++i)
        sorok.push_back({intAt(m_egysegarak, i, tetelOszlop), intAt(m_egysegarak, i, egysegarOszlop), i});
    // An item's rows together, in the order read: of two rows of a kind the first is the one.
    std::stable_sort(sorok.begin(), sorok.end(), [](const Sor& a, const Sor& b) { return a.tetel < b.tetel; });
    m_arSorok.clear();
    m_arSorok.reserve(sorok.size());
    QHash<int, std::pair<int, int>> hol;
    hol.reserve(tetelek.size());
    // The inner loop moves i on to the next item, which is why the outer one has no step of its
    // own. It works only on rows sorted by item.
    for (size_t i = 0; i < sorok.size();) {
        const int eleje = int(m_arSorok.size());
        const int tetel = sorok[i].tetel;
        for (; i < sorok.size() && sorok[i].tetel == tetel; ++i) m_arSorok.emplace_back(sorok[i].egysegar, sorok[i].sor);
        hol.insert(tetel, {eleje, int(m_arSorok.size())});
    }
    m_egysegarTetelek.clear();
    m_egysegarTetelek.reserve(tetelek.size());
    // Goes through the items asked for, not those found. An item without prices gets an empty
    // range, and egysegar() can then say "no price" instead of sending the caller to the database.
    for (int k : tetelek) m_egysegarTetelek.insert(k, hol.value(k, {0, 0}));
}

// Adds statements to the caller's batch instead of running them. The object can answer only after
// the batch has run and its results were given to olvasott(). With arazas there are three
// statements, without it only the prices.
ArakElore::ArakElore(TDM& dm, int tetelKod, int partnerKod, const QDate& datum, const Decimal& mennyiseg, bool arazas,
                     std::vector<platform::db::BatchStatement>& utasitasok)
{
    m_egyTetel = tetelKod;
    m_egyArazas = arazas;
    m_mindenArfajta = true;
    // Without arazas the group, day and quantity are not set and no partner price is prepared;
    // only single prices can then be served.
    if (arazas) {
        // The group as the partner price finds it (the same read, kept for
        // the open document).
        m_csoport = pricesOf(dm).PartnerArKornyezet(partnerKod, 0).csoport;
        m_ma = QDate::currentDate();
        m_n = wholeQuantity(mennyiseg);
        m_partnerKod = partnerKod;
        m_datum = datum;
        utasitasok.push_back({kPartnerArEgybenSql.toUtf8(),
                              {tetelKod, m_csoport, m_ma, QVariant::fromValue(m_n), partnerKod, datum,
                               kinds::Fajta::Arajanlat}});
        utasitasok.push_back({kCsoportSzabalySql.toUtf8(), {m_csoport}});
    }
    static const QByteArray arakSql = (kEgysegarOszlopok
                                       + QStringLiteral(", te.tetel_kod, te.egysegar_kod"
                                                        "  FROM tetel_egysegar te JOIN egysegarak e ON e.kod = te.egysegar_kod"
                                                        " WHERE te.tetel_kod = $1::int"))
                                          .toUtf8();
    // Always the last statement, and not narrowed to certain price kinds. That is why
    // m_mindenArfajta may be true: a kind missing from the result is one the item does not have.
    utasitasok.push_back({arakSql, {tetelKod}});
}

// elso is the place of this object's first result in the batch. The results are taken in the order
// the constructor queued the statements: item, rules, prices. A change in one must be made in the
// other.
void ArakElore::olvasott(const std::vector<Result>& eredmenyek, size_t elso)
{
    if (m_egyArazas) {
        m_tetelek = eredmenyek.at(elso++);
        m_egyben = true;
        m_tetelOszlopok.emplace(m_tetelek, true);
        // The statement was for a single item and has no key column, so its only row is entered
        // under the item given to the constructor.
        if (m_tetelek.rowCount() > 0) m_tetelSor.insert(m_egyTetel, 0);
        m_szabalyok = csoportSzabalyai(eredmenyek.at(elso++));
        m_vanSzabaly = true;
    }
    m_egysegarak = eredmenyek.at(elso);
    arSorok({m_egyTetel});
}

bool ArakElore::tetelSor(int tetelKod, int csoport, const QDate& ma, const Decimal& n, int partnerKod,
                         const QDate& datum, const Result*& r, int& sor, const PartnerArOszlopok*& oszlopok) const
{
    // The quantity compared is the whole number: rows read for 2 also serve a line of 2.4, but one
    // of 2.6 counts as 3 and is read anew.
    if (!m_egyben || csoport != m_csoport || ma != m_ma || n != m_n || partnerKod != m_partnerKod || datum != m_datum)
        return false;
    const auto it = m_tetelSor.constFind(tetelKod);
    if (it == m_tetelSor.constEnd()) return false;
    r = &m_tetelek;
    sor = *it;
    // The result and column pointers lead into this object and are good only as long as it lives
    // and is not filled again.
    oszlopok = &*m_tetelOszlopok;
    return true;
}

const std::vector<CsoportSzabaly>* ArakElore::szabalyok(int csoport) const
{
    // The null for a different group is what makes the caller read the rules itself, so it must
    // not be replaced by an empty list.
    return m_vanSzabaly && csoport == m_csoport ? &m_szabalyok : nullptr;
}

PartnerArOszlopok::PartnerArOszlopok(const Result& r, bool ajanlattal)
{
    const auto oszlop = [&r](const char* nev) { return r.requireColumn(QLatin1String(nev)); };
    akcios = oszlop("akcios");
    for (size_t i = 0; i < fajta.size(); ++i) fajta[i] = oszlop(kFajtaOszlopok[i]);
    forditottanAdozhat = oszlop("forditottan_adozhat");
    afaKulcs = oszlop("afa_kulcs");
    afaSzazalek = oszlop("afa_szazalek");
    kampanyok = oszlop("n");
    csoportAr = oszlop("ar");
    // One column of another type is enough to send all ten through intAt, which is slower but
    // looks at each cell. The two numeric columns are judged apart from these.
    egeszek = true;
    for (int c : {akcios, forditottanAdozhat, afaKulcs, kampanyok, fajta[0], fajta[1], fajta[2], fajta[3], fajta[4], fajta[5]})
        if (r.columnType(c) != platform::db::FieldType::Integer) egeszek = false;
    szamok = r.columnType(afaSzazalek) == platform::db::FieldType::Decimal
             && r.columnType(csoportAr) == platform::db::FieldType::Decimal;
    // The statement that reads the item without quotes lacks the columns below, and requiring them
    // would fail.
    if (!ajanlattal) return;
    ajanlatok = oszlop("ajanlatok");
    vanAjanlat = oszlop("van_ajanlat");
    ajanlatNetto = oszlop("netto_egysegar");
    ajanlatBrutto = oszlop("brutto_egysegar");
    ajanlatAfa = oszlop("afakulcs");
    ajanlatDeviza = oszlop("deviza_nev");
}

bool ArakElore::egysegar(int tetelKod, int egysegarKod, const Result*& r, int& sor) const
{
    // A list was read for chosen price kinds only, so for another kind the missing row proves
    // nothing and the caller must query. An object for one item has read them all.
    if (!m_mindenArfajta && !m_arfajtak.contains(egysegarKod)) return false;
    const auto it = m_egysegarTetelek.constFind(tetelKod);
    if (it == m_egysegarTetelek.constEnd()) return false;
    r = &m_egysegarak;
    // Stays -1 when the item was covered but has no price of this kind. The search ends at the
    // first match, which is the first row read.
    sor = -1;
    for (int i = it->first; i < it->second && sor < 0; ++i)
        if (m_arSorok[size_t(i)].first == egysegarKod) sor = m_arSorok[size_t(i)].second;
    return true;
}

} // namespace dmprices

// ---- The data module's prices are PriceService's ----------------------------------

PriceService pricesOf(TDM& dm)
{
    // The TDM methods below each make a PriceService for the one call and pass their arguments on
    // unchanged, so changes to pricing belong in PriceService and dmprices.
    return PriceService(dm);
}

Decimal TDM::GetArfolyam(const QString& deviza, bool csendes, const QDateTime& datum)
{
    return pricesOf(*this).GetArfolyam(deviza, csendes, datum);
}

void TDM::ConvertEgysegar(const QString& cel, const TEgysegar& forras, const QDateTime& datum, TEgysegar& eredmeny)
{
    pricesOf(*this).ConvertEgysegar(cel, forras, datum, eredmeny);
}

void TDM::GetPartnerArajanlatAr(int partnerKod, int tetelKod, const QDate& datum, const Decimal& mennyiseg,
                                TEgysegar& eredmeny)
{
    pricesOf(*this).GetPartnerArajanlatAr(partnerKod, tetelKod, datum, mennyiseg, eredmeny);
}

TPartnerArKornyezet TDM::PartnerArKornyezet(int partnerKod, int fizmodKod)
{
    return pricesOf(*this).PartnerArKornyezet(partnerKod, fizmodKod);
}

void TDM::GetPartnerEgysegar(int tetelKod, int partnerKod, int fizmodKod, int projektKod, bool csendes,
                             const QDateTime& datum, const QString& deviza, const Decimal& mennyiseg,
                             TEgysegar& eredmeny)
{
    pricesOf(*this).GetPartnerEgysegar(tetelKod, partnerKod, fizmodKod, projektKod, csendes, datum, deviza, mennyiseg,
                                       eredmeny);
}

void TDM::GetPartnerEgysegar(TPartnerArKornyezet& kornyezet, int tetelKod, int projektKod, bool csendes,
                             const QDateTime& datum, const QString& deviza, const Decimal& mennyiseg,
                             TEgysegar& eredmeny)
{
    pricesOf(*this).GetPartnerEgysegar(kornyezet, tetelKod, projektKod, csendes, datum, deviza, mennyiseg, eredmeny);
}

int TDM::RefreshEgysegAr(int tetelKod, int mod)
{
    return pricesOf(*this).RefreshEgysegAr(tetelKod, mod);
}
