/*
 * Works out how much of each item has to be ordered and turns the result into an order document. A
 * request becomes one SQL query in keszletSzuksegletSql, tervSorok runs it and fills one TervSor
 * per item, and arBeallit picks the price of each row. rendelesBeallitas then settles the document
 * kind, partner and warehouse, depending on what fiokTervezes returned, and rendelesKitolt writes
 * the header and lines through the document builder. The rows carry the quantity and the price
 * from the query to the document, so both are fixed before the document is opened.
 */
#include "planning/orders/beszerzes_tervezes.h"

#include <algorithm>

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "data/document_fields.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/value.h"
#include "platform/core/user_error.h"

namespace planning::orders {

using platform::Decimal;

// Nincs gives an empty text. The switch has no default branch, so a compiler can warn when a new
// mode has no caption here.
QString szuksegletModFelirat(SzuksegletMod m)
{
    switch (m) {
    case SzuksegletMod::Minimum: return QStringLiteral("Készlet feltöltése a megadott minimum készlet szintjére.");
    case SzuksegletMod::Maximum: return QStringLiteral("Készlet feltöltése a megadott maximum készlet szintjére.");
    case SzuksegletMod::MaximumHaMinimumAlatt:
        return QStringLiteral("Készlet feltöltése a maximum készlet szintjére, amennyiben a készlet a minimum alá esett.");
    case SzuksegletMod::Tulraktarozas:
        return QStringLiteral("A maximum készlet feletti tételek, és a túlraktározás mértékének kimutatása.");
    case SzuksegletMod::CsakVisszaigazolas:
        return QStringLiteral("Minimum és maximum készlet nélkül, csak a vevői visszaigazolások alapján történő rendelés.");
    case SzuksegletMod::Nincs: break;
    }
    return {};
}

// Codes other than 1, 2 and 3, including 0 and negative ones, read as inactive.
QString hasznalatFelirat(int hasznalatban)
{
    switch (hasznalatban) {
    case 1: return QStringLiteral("Aktív - normál");
    case 2: return QStringLiteral("Aktív - elfekvő");
    case 3: return QStringLiteral("Aktív - rendelésre");
    default: break;
    }
    return QStringLiteral("Inaktív");
}

namespace {

// These are output column names of the SELECT in keszletSzuksegletSql, and they go into its ORDER
// BY as plain text. A name added here must exist there under the same alias, or the query fails.
const QStringList kTervMezok{
    QStringLiteral("kod"), QStringLiteral("beszallito"), QStringLiteral("jellemzo_deviza_nev"), QStringLiteral("munkatars_id"),
    QStringLiteral("lang_0000040e"), QStringLiteral("sor2"), QStringLiteral("sor3"), QStringLiteral("sor4"),
    QStringLiteral("minimum"), QStringLiteral("maximum"), QStringLiteral("rendelt"), QStringLiteral("foglalt"),
    QStringLiteral("keszlet"), QStringLiteral("mee"), QStringLiteral("szukseges"), QStringLiteral("csomagolasi_egyseg"),
    QStringLiteral("hasznalatban")};

} // namespace

// Sort keys cannot be bound as parameters, so this list decides what may enter the SQL text. The
// match is exact and case-sensitive: "keszlet" passes, "keszlet desc" does not. "1" stands for the
// first output column, the item code.
bool tervKulcs(const QString& kulcs) { return kulcs == QLatin1String("1") || kTervMezok.contains(kulcs); }

// Builds the query with one shortage expression (szukseges) and one optional condition (feltetel)
// per mode, then appends the filters and the order. Stock is summed from movements up to k.datum,
// while the ordered and reserved quantities come from tetel_raktar as they stand now, so a past
// date moves the stock but not those two. Stock value takes the net amount for a receipt without a
// source warehouse, unless that amount is negative and the document reverses nothing; the other
// legs use the source warehouse's price times the quantity.
Lekerdezes keszletSzuksegletSql(const KeszletSzuksegletKeres& k)
{
    Lekerdezes q;
    // With no warehouse ticked the set names warehouse 0, which holds nothing.
    QVariantList w;
    for (int r : k.raktarak) w << r;
    if (w.isEmpty()) w << 0;
    // The same array drives the incoming leg, the outgoing leg and the sums of the levels. A
    // transfer of 5 between two chosen warehouses gives +5 - 5 = 0, in value as well, because both
    // legs use the same source price.
    q.bind(QStringLiteral("raktarak"), w);
    q.bind(QStringLiteral("datum"), k.datum);
    q.bind(QStringLiteral("datum_str"), k.datum.toString(Qt::ISODate));

    // Quantity on order lowers the need and reserved quantity raises it. With minimum 10, ordered
    // 4, reserved 3 and stock 2, the Minimum mode gives 10 - 4 + 3 - 2 = 7 with both switches on,
    // and 10 - 2 = 8 with both off.
    QString a;
    if (k.rendeltBeszamit) a += QStringLiteral(" - l.rendelt");
    if (k.foglaltBeszamit) a += QStringLiteral(" + l.foglalt");
    QString szukseges, feltetel;
    switch (k.mod) {
    case SzuksegletMod::Minimum:
        szukseges = QStringLiteral("l.minimum%1 - COALESCE(s.keszlet, 0)").arg(a);
        feltetel = szukseges + QStringLiteral(" > 0");
        break;
    case SzuksegletMod::Maximum:
        szukseges = QStringLiteral("l.maximum%1 - COALESCE(s.keszlet, 0)").arg(a);
        feltetel = szukseges + QStringLiteral(" > 0");
        break;
    // The minimum decides whether the item is listed, the maximum decides how much. With minimum
    // 5, maximum 20 and both switches off, a stock of 4 gives a need of 16, while a stock of 5
    // leaves the item out because 5 - 5 is not above zero.
    case SzuksegletMod::MaximumHaMinimumAlatt:
        szukseges = QStringLiteral("l.maximum%1 - COALESCE(s.keszlet, 0)").arg(a);
        feltetel = QStringLiteral("l.minimum%1 - COALESCE(s.keszlet, 0) > 0").arg(a);
        break;
    // Here szukseges is the surplus, not a shortage. The brackets keep the signs of the
    // adjustments right: stock 30, maximum 20, ordered 4 and reserved 3 give 30 - (20 - 4 + 3) =
    // 11. Items whose adjusted maximum is zero or less are left out.
    case SzuksegletMod::Tulraktarozas:
        szukseges = QStringLiteral("COALESCE(s.keszlet, 0) - (l.maximum%1)").arg(a);
        feltetel = QStringLiteral("l.maximum%1 > 0 AND %2 > 0").arg(a, szukseges);
        break;
    // The target level is zero, so the reservations create the need: reserved 8, ordered 2 and
    // stock 1 give 0 - 2 + 8 - 1 = 5 with both switches on.
    case SzuksegletMod::CsakVisszaigazolas:
        szukseges = QStringLiteral("0%1 - COALESCE(s.keszlet, 0)").arg(a);
        feltetel = szukseges + QStringLiteral(" > 0");
        break;
    // No condition is set, so items without a shortage are listed too and szukseges may be zero or
    // negative. The two switches have no effect in this mode.
    case SzuksegletMod::Nincs:
        szukseges = QStringLiteral("l.minimum - COALESCE(s.keszlet, 0)");
        break;
    }

    // Stock: one pass over the lines; a line counts with each leg in the set
    // (a transfer inside it both in and out), once per leg.
    q.add(QStringLiteral(
        "WITH s AS (\n"
        " SELECT rm.tetel_kod,\n"
        "  sum(CASE WHEN rm.cel_raktar_kod = ANY(:raktarak) THEN rm.mennyiseg ELSE 0 END\n"
        "    - CASE WHEN rm.forras_raktar_kod = ANY(:raktarak) THEN rm.mennyiseg ELSE 0 END) AS keszlet,\n"
        "  sum(CASE WHEN rm.cel_raktar_kod = ANY(:raktarak) THEN\n"
        "        CASE WHEN COALESCE(rm.forras_raktar_kod, 0) = 0\n"
        "              AND (COALESCE(rm.netto_osszeg_huf, 0) >= 0 OR f.sztornozott_bizonylat_kod <> 0)\n"
        "             THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
        "             ELSE COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg END ELSE 0 END\n"
        "    - CASE WHEN rm.forras_raktar_kod = ANY(:raktarak)\n"
        "           THEN COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg ELSE 0 END) AS atlagar_osszeg,\n"
        "  sum(CASE WHEN rm.cel_raktar_kod = ANY(:raktarak) THEN\n"
        "        CASE WHEN COALESCE(rm.forras_raktar_kod, 0) = 0\n"
        "              AND (COALESCE(rm.netto_osszeg_huf, 0) >= 0 OR f.sztornozott_bizonylat_kod <> 0)\n"
        "             THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
        "             ELSE COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg END ELSE 0 END\n"
        "    - CASE WHEN rm.forras_raktar_kod = ANY(:raktarak)\n"
        "           THEN COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg ELSE 0 END) AS fifo_osszeg\n"
        " FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
        " LEFT JOIN mozgasnem m ON m.kod = f.mozgasnem_kod\n"
        " WHERE rm.csak_fobizonylat_tetel = 0 AND f.datum <= :datum\n"
        "   AND bizonylat_keszlet_irany(f.bizonylat_fajta, m.tipus) <> 0\n"
        "   AND (rm.cel_raktar_kod = ANY(:raktarak) OR rm.forras_raktar_kod = ANY(:raktarak))\n"
        " GROUP BY rm.tetel_kod),\n"
        "l AS (\n"
        " SELECT tetel_kod, sum(COALESCE(minimum_keszlet, 0)) AS minimum, sum(COALESCE(maximum_keszlet, 0)) AS maximum,\n"
        "  sum(rendelt) AS rendelt, sum(foglalt) AS foglalt\n"
        " FROM tetel_raktar WHERE raktar_kod = ANY(:raktarak) GROUP BY tetel_kod),\n"
        "a AS (\n"
        " SELECT DISTINCT ON (e.deviza_nev) e.deviza_nev, e.kod FROM egysegarak e\n"
        " WHERE e.beszerzesiar = 1 AND e.deviza_nev IN ('HUF', 'EUR', 'USD', 'CNY') ORDER BY e.deviza_nev, e.kod)"));
    // The inner join to l drops items that have no tetel_raktar row in the chosen warehouses,
    // while the left join to s keeps items without movements at stock 0. Levels are summed over
    // the warehouses, so minimums of 10 and 5 are compared as 15 with the joint stock. CTE a keeps
    // the lowest-coded purchase price list per currency, so each price subquery looks at a single
    // list. The fixed text must hold no other percent placeholder, since arg fills the %1.
    q.add(QStringLiteral(
        "SELECT t.kod, p.nev AS beszallito, t.jellemzo_beszallito, p.jellemzo_deviza_nev, p.munkatars_id,\n"
        " t.lang_0000040e, t.sor2, t.sor3, t.sor4, l.minimum, l.maximum, l.rendelt, l.foglalt,\n"
        " COALESCE(s.keszlet, 0) AS keszlet, me.lang_0000040e AS mee, af.afakulcs,\n"
        " (%1) AS szukseges, t.csomagolasi_egyseg,\n"
        " t.utolsobeszerzesiar, t.utolsobeszerzesiar_eur, t.utolsobeszerzesiar_usd, t.utolsobeszerzesiar_cny,\n"
        " (SELECT te.egysegar FROM tetel_egysegar te JOIN a ON a.kod = te.egysegar_kod WHERE te.tetel_kod = t.kod AND a.deviza_nev = 'HUF') AS betoltott_beszerzesiar_huf,\n"
        " (SELECT te.egysegar FROM tetel_egysegar te JOIN a ON a.kod = te.egysegar_kod WHERE te.tetel_kod = t.kod AND a.deviza_nev = 'EUR') AS betoltott_beszerzesiar_eur,\n"
        " (SELECT te.egysegar FROM tetel_egysegar te JOIN a ON a.kod = te.egysegar_kod WHERE te.tetel_kod = t.kod AND a.deviza_nev = 'USD') AS betoltott_beszerzesiar_usd,\n"
        " (SELECT te.egysegar FROM tetel_egysegar te JOIN a ON a.kod = te.egysegar_kod WHERE te.tetel_kod = t.kod AND a.deviza_nev = 'CNY') AS betoltott_beszerzesiar_cny,\n"
        " t.hasznalatban, null_to_zero(get_kiskerar_netto(:datum_str, t.kod)) AS kiskerar,\n"
        " null_to_zero(get_kiskerar(:datum_str, t.kod)) AS kiskerar_brutto,\n"
        " COALESCE(s.atlagar_osszeg, 0) AS atlagar_osszeg, COALESCE(s.fifo_osszeg, 0) AS fifo_osszeg\n"
        "FROM tetel t\n"
        " JOIN l ON l.tetel_kod = t.kod\n"
        " LEFT JOIN s ON s.tetel_kod = t.kod\n"
        " LEFT JOIN partner p ON p.kod = t.jellemzo_beszallito\n"
        " LEFT JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg\n"
        " LEFT JOIN afa_kulcs af ON af.kod = t.afa_kulcs\n"
        "WHERE t.tetel_tipus <> 0")
              .arg(szukseges));
    if (!feltetel.isEmpty()) q.add(QStringLiteral("  AND ") + feltetel);
    q.fajtaSzuro(k.fajtaSzuro, k.fajta);
    q.kodSzuro(QStringLiteral("t.jellemzo_beszallito"), QStringLiteral("beszallito"), k.beszallitoKod);
    // Items whose supplier has no colleague assigned stay in the list, and so do items without a
    // supplier: the left join gives null there, which COALESCE turns into an empty text.
    if (!k.munkatarsId.isEmpty()) {
        q.add(QStringLiteral("  AND (COALESCE(p.munkatars_id, '') = '' OR p.munkatars_id = :munkatars)"));
        q.bind(QStringLiteral("munkatars"), k.munkatarsId);
    }
    q.kodSzuro(QStringLiteral("t.kod"), QStringLiteral("tetel"), k.tetelKod);
    if (k.hasznalatbanSzuro) q.add(QStringLiteral("  AND t.hasznalatban >= 1"));
    if (!k.fokonyviSzam.isEmpty()) {
        q.add(QStringLiteral("  AND t.kapcsolt_fokonyviszam = :fokonyviszam"));
        q.bind(QStringLiteral("fokonyviszam"), k.fokonyviSzam);
    }
    // The direction applies to the main key alone; the further keys sort ascending. Unknown
    // further keys are skipped and an unknown main key falls back to the item code. The closing 1
    // breaks ties by item code, so equal rows keep a fixed order.
    const QString irany = k.rendezes.csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString tovabbi;
    for (const QString& t : k.tovabbiRendezes)
        if (tervKulcs(t)) tovabbi += QStringLiteral(", ") + t;
    q.add(QStringLiteral("  order by ") + (tervKulcs(k.rendezes.kulcs) ? k.rendezes.kulcs : QStringLiteral("1")) + irany
          + tovabbi + QStringLiteral(", 1"));
    return q;
}

// Uses nothing but the row's own fields, so the price mode can be switched on a loaded row without
// a new query. Both merged prices are set whatever the mode is; arMod only chooses which one
// becomes egysegar.
void arBeallit(TervSor& s, ArMod arMod)
{
    static const QStringList devizak{QStringLiteral("HUF"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CNY")};
    // The index must follow the order in which tervSorok fills utolso and betoltott. An empty or
    // unlisted currency gives -1, which leaves both merged prices absent and egysegar zero; " eur"
    // is trimmed and raised to EUR, index 1.
    const int i = int(devizak.indexOf(s.jellemzo_deviza_nev.trimmed().toUpper()));
    s.utolsoEgyesit = i < 0 ? std::nullopt : s.utolso[i];
    s.betoltottEgyesit = i < 0 ? std::nullopt : s.betoltott[i];
    const std::optional<Decimal>& ar = arMod == ArMod::UtolsoBeszerzesi ? s.utolsoEgyesit : s.betoltottEgyesit;
    s.egysegar = ar.value_or(Decimal());
}

QList<TervSor> tervSorok(platform::db::Connection& conn, const KeszletSzuksegletKeres& k, ArMod arMod,
                         bool beszerzesiArLathato, const QString& fajlNev)
{
    const platform::db::Result r = futtat(conn, keszletSzuksegletSql(k), fajlNev);
    // A null number becomes zero here, whereas opt below keeps a null price absent, so a missing
    // purchase price can be told from a price of zero.
    auto dec = [&r](int row, const char* c) {
        return r.isNull(row, QString::fromLatin1(c)) ? Decimal() : r.asDecimal(row, QString::fromLatin1(c));
    };
    // When purchase prices may not be seen, all eight price fields stay empty. arBeallit then sets
    // egysegar to zero, and an order filled from such rows gets that zero as its price.
    auto opt = [&r, beszerzesiArLathato](int row, const char* c) -> std::optional<Decimal> {
        if (!beszerzesiArLathato || r.isNull(row, QString::fromLatin1(c))) return std::nullopt;
        return r.asDecimal(row, QString::fromLatin1(c));
    };
    auto txt = [&r](int row, const char* c) {
        return r.isNull(row, QString::fromLatin1(c)) ? QString() : r.asString(row, QString::fromLatin1(c));
    };
    QList<TervSor> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        TervSor s;
        s.kod = int(r.asInteger(i, QStringLiteral("kod")));
        s.beszallito = txt(i, "beszallito");
        s.jellemzo_beszallito = r.isNull(i, QStringLiteral("jellemzo_beszallito")) ? 0 : int(r.asInteger(i, QStringLiteral("jellemzo_beszallito")));
        s.jellemzo_deviza_nev = txt(i, "jellemzo_deviza_nev");
        s.munkatars_id = txt(i, "munkatars_id");
        s.nev = txt(i, "lang_0000040e");
        s.sor2 = txt(i, "sor2");
        s.sor3 = txt(i, "sor3");
        s.sor4 = txt(i, "sor4");
        s.mee = txt(i, "mee");
        s.csomagolasi_egyseg = txt(i, "csomagolasi_egyseg");
        s.afakulcs = dec(i, "afakulcs");
        s.minimum = dec(i, "minimum");
        s.maximum = dec(i, "maximum");
        s.rendelt = dec(i, "rendelt");
        s.foglalt = dec(i, "foglalt");
        s.keszlet = dec(i, "keszlet");
        s.szukseges = dec(i, "szukseges");
        s.hasznalatban = int(r.asInteger(i, QStringLiteral("hasznalatban")));
        s.statusz = hasznalatFelirat(s.hasznalatban);
        // Both arrays run HUF, EUR, USD, CNY, the order of devizak in arBeallit. The HUF column of
        // the first one has no currency suffix.
        const char* utolso[] = {"utolsobeszerzesiar", "utolsobeszerzesiar_eur", "utolsobeszerzesiar_usd", "utolsobeszerzesiar_cny"};
        const char* betoltott[] = {"betoltott_beszerzesiar_huf", "betoltott_beszerzesiar_eur", "betoltott_beszerzesiar_usd",
                                   "betoltott_beszerzesiar_cny"};
        for (int d = 0; d < 4; ++d) {
            s.utolso[d] = opt(i, utolso[d]);
            s.betoltott[d] = opt(i, betoltott[d]);
        }
        s.kiskerar = dec(i, "kiskerar");
        s.kiskerarBrutto = dec(i, "kiskerar_brutto");
        s.atlagarOsszeg = dec(i, "atlagar_osszeg");
        s.fifoOsszeg = dec(i, "fifo_osszeg");
        // Has to come after the currency and both price arrays are filled, since it reads them.
        arBeallit(s, arMod);
        out << s;
    }
    return out;
}

// A single chosen warehouse is used as it is. With none or several, the choice falls to the
// lowest-coded default warehouse, then to the lowest-coded one of all, and to 0 when the table has
// no other row. So {3} gives 3, while {2, 5} gives the default one.
int rendelesRaktar(platform::db::Connection& conn, const QList<int>& raktarak)
{
    if (raktarak.size() == 1) return raktarak.first();
    platform::db::Result r =
        conn.exec(QStringLiteral("SELECT kod FROM raktar_nevek WHERE (kod <> 0) AND (alapertelmezett = 1) ORDER BY 1"));
    if (r.rowCount() > 0) return int(r.asInteger(0, 0));
    r = conn.exec(QStringLiteral("SELECT kod FROM raktar_nevek WHERE (kod <> 0) ORDER BY 1 LIMIT 1"));
    return r.rowCount() > 0 ? int(r.asInteger(0, 0)) : 0;
}

// Opens the document, fills its header, checks the exchange rate and then adds a line for each row
// with a need above zero. Returns the number of lines added, not the number of rows: needs of 5, 0
// and -2 give 1.
int rendelesKitolt(TDM& dm, docbuild::DocumentBuilder& b, const RendelesKeszites& r, const QList<TervSor>& sorok)
{
    if (r.interaktiv) b.openInteractive(r.fajta);
    else b.openAutomatic(r.fajta);
    b.setBizomanyosMod(false);
    auto& h = b.FejMemoryTable();
    // An invalid date leaves the date the builder gave the header.
    if (r.datum.isValid()) docbuild::setField(h, "Datum", r.datum);
    docbuild::setField(h, "partner_kod", r.partnerKod);
    docbuild::setField(h, "forras_raktar_kod", r.raktarKod);
    // Closes the pending header edit before the partner's data and the lines are written. Posting
    // is tied to the state because the field writes may have left nothing open.
    if (h.state() != platform::db::DatasetState::Browse) h.post();
    // The partner whose details are written may differ from partner_kod: a branch order is
    // addressed to one partner but can carry the details of the chosen supplier. 0 means no
    // separate partner.
    const int adat = r.adatPartnerKod != 0 ? r.adatPartnerKod : r.partnerKod;
    if (r.partnerAdatok && adat != 0) {
        TPartnerInfo p;
        lookupsOf(dm).GetPartnerInfo(adat, 0, 0, p);
        b.Partner_rogzitese_a_bizonylatra(p);
    }
    // A line's price is converted into the document's currency at the
    // document's date; without a rate on or before that date the conversion
    // would stop the filling with no word, so the user is told here.
    const QString deviza = h.fieldByName(QStringLiteral("deviza_nev")).asString().trimmed();
    // Forint documents need no rate, and without a row to order there is no price to convert, so
    // neither case stops the user. The header is already filled when the exception leaves, but no
    // line has been added.
    if (!deviza.isEmpty() && deviza != QLatin1String("HUF")
        && std::any_of(sorok.begin(), sorok.end(), [](const TervSor& s) { return s.szukseges > Decimal(); })) {
        const QDate nap = h.fieldByName(QStringLiteral("Datum")).asDate();
        if (pricesOf(dm).GetArfolyam(deviza, true, QDateTime(nap, QTime(0, 0))) <= Decimal())
            throw platform::UserError(QStringLiteral("A(z) %1 devizának nincs árfolyama a rendelés dátumára (%2) vagy előtte, "
                                                     "ezért a rendelés nem tölthető ki.\rRögzítse a deviza árfolyamát, majd "
                                                     "próbálja újra.")
                                          .arg(deviza, nap.toString(QStringLiteral("yyyy.MM.dd."))),
                                      QStringLiteral("Árfolyam hiányzik"));
    }
    int n = 0;
    {
        // Totals once at the end.
        auto csendes = b.detachLinePostHandler();
        for (const TervSor& s : sorok) {
            // Keeps surplus rows and rows without a shortage off the order, which matters for
            // modes that list them.
            if (s.szukseges <= Decimal()) continue;
            b.addLine(s.kod, s.szukseges);
            auto& t = b.MemoryTable();
            t.edit();
            // Written after addLine, on the line it has just made current, so the row's own price
            // is the one posted.
            t.fieldByName(QStringLiteral("netto_egysegar")).setValue(QVariant::fromValue(s.egysegar));
            t.post();
            ++n;
        }
    }
    // Stays outside the inner block, so csendes has gone out of scope before the totals are worked
    // out over the finished lines.
    b.RefreshOsszeg();
    return n;
}

// Returns null unless the user's own warehouse is the configured branch warehouse. The test for 0
// keeps an unset switch from matching a user whose warehouse is also 0. The pointer leads into
// tulajdonos, which must outlive it.
const owners::OwnerSwitches::BranchPlanning* fiokTervezes(const owners::OwnerSwitches& tulajdonos, int sajatRaktar)
{
    const owners::OwnerSwitches::BranchPlanning& f = tulajdonos.planningBranch;
    return f.userWarehouse != 0 && f.userWarehouse == sajatRaktar ? &f : nullptr;
}

// Without branch planning this is a supplier order to the chosen supplier. With it, the document
// is a customer order with the partner and warehouse taken from the switches, and raktarak is not
// used. The date and the interactive flag are left for the caller to set.
RendelesKeszites rendelesBeallitas(platform::db::Connection& conn, const owners::OwnerSwitches::BranchPlanning* fiok,
                                   int beszallitoKod, bool sorbolValasztott, const QList<int>& raktarak)
{
    RendelesKeszites r;
    if (!fiok) {
        r.fajta = kinds::Fajta::SzallitoiRendeles;
        r.partnerKod = beszallitoKod;
        r.raktarKod = rendelesRaktar(conn, raktarak);
        return r;
    }
    r.fajta = kinds::Fajta::VevoiRendeles;
    r.partnerKod = fiok->partner;
    r.raktarKod = fiok->orderWarehouse;
    // The supplier's details go on the branch order only when the supplier was chosen from a row
    // and has a code. Otherwise adatPartnerKod is still filled, but rendelesKitolt does not use
    // it.
    r.partnerAdatok = sorbolValasztott && beszallitoKod != 0;
    r.adatPartnerKod = beszallitoKod;
    return r;
}

} // namespace planning::orders
