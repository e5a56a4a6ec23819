/*
 * Moves items to another VAT key in bulk and, on request, carries the change into contracts and
 * offers, recomputing gross amounts from the net ones. lista shows the items the filter selects,
 * and futtat puts the same filter into a plan of SQL and callbacks that bulk::futtat runs.
 * Contracts and offers are touched only when a filter on the old key is active, since their lines
 * are matched by that key. After lines change, the totals of their headers are computed again, for
 * offers with the document's rounding as well.
 */
#include "settings/bulk/afa_valtas.h"

#include "data/document_kinds.h"
#include "data/ini_funct_numbers.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "settings/bulk/tetel_sor_nevek.h"

namespace bulk {

AfaValtas::AfaValtas(TDM& dm, platform::db::Connection& conn)
    : m_dm(dm)
    , m_conn(conn)
{
}

QString AfaValtas::szuroHianyUzenet()
{
    return QStringLiteral("Amennyiben a szerződések vagy ajánlatok áfakulcsait is módosítani kívánja, úgy adjon meg "
                          "Áfa kulcs szűrőt!");
}

namespace {

// Refers to `afa_kulcs` under the alias `a`, which each query using it must supply. A rate of
// 27.00 is shown as the text followed by (27%); a zero or NULL rate shows the text alone.
const QString kLeiras = QStringLiteral(
    "CASE WHEN coalesce(a.afakulcs, 0) = 0 THEN a.lang_0000040e"
    " ELSE a.lang_0000040e || ' (' || trim_scale(a.afakulcs) || '%)' END");

} // namespace

// Key 0 is left out, in line with futtat, which refuses it as a target.
std::vector<std::pair<int, QString>> AfaValtas::kulcsok() const
{
    const auto r = m_conn.exec(QStringLiteral("SELECT a.kod, ") + kLeiras
                                         + QStringLiteral(" AS leiras FROM afa_kulcs a WHERE a.kod <> 0 ORDER BY a.kod"));
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.emplace_back(int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("leiras")));
    return out;
}

// An unknown key gives an empty text, not an error.
QString AfaValtas::kulcsLeiras(int kod) const
{
    const auto r = m_conn.exec(
        QStringLiteral("SELECT ") + kLeiras + QStringLiteral(" FROM afa_kulcs a WHERE a.kod = $1"), {kod});
    return r.rowCount() == 0 ? QString() : r.asString(0, 0);
}

// Appends its values to params, so the caller must have put its own numbered values there first.
// With hasznalatban it picks items in use and applies the old-key filter; without it, items no
// longer in use count too and their key is not tested, because the contract and offer queries test
// the key on their own lines.
QString AfaValtas::szuro(QVariantList& params, bool hasznalatban) const
{
    QString w = hasznalatban ? QStringLiteral(" WHERE tetel.hasznalatban = 1") : QStringLiteral(" WHERE tetel.kod <> 0");
    w += csoportosSzuroFeltetel(szurok, params, false);
    if (hasznalatban && szuroAktiv) w += QStringLiteral(" AND tetel.afa_kulcs = ") + param(params, szuroKulcs);
    return w;
}

QString AfaValtas::listaSql(QVariantList& params) const
{
    // Placeholders are numbered by position, so leftovers from an earlier call would shift them.
    // The new key's description becomes the first value.
    params.clear();
    const QString uj = param(params, kulcsLeiras(celKulcs));
    // The LEFT JOIN keeps items whose key has no row in `afa_kulcs`; they still need to appear so
    // that they can be given a valid one.
    return QStringLiteral("SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4,"
                          " ") + kLeiras + QStringLiteral(" AS afa_kulcs_leiras, ")
        + uj + QStringLiteral("::text AS uj_afa_kulcs_leiras FROM tetel LEFT JOIN afa_kulcs a ON a.kod = tetel.afa_kulcs")
        + szuro(params, true) + csoportosSorrend(szurok.sorrend);
}

std::vector<AfaValtas::Sor> AfaValtas::lista() const
{
    QVariantList params;
    const auto r = m_conn.exec(listaSql(params), params);
    std::vector<Sor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        Sor s;
        tetelSorNevek(r, i, s);
        s.afaLeiras = r.asString(i, QStringLiteral("afa_kulcs_leiras"));
        out.push_back(s);
    }
    return out;
}

QStringList AfaValtas::szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                                   const QStringList& engkotNevek) const
{
    QStringList s{QStringLiteral("Új áfakulcs: ") + kulcsLeiras(celKulcs)};
    s << csoportosSzuroReszek(szurok, tipusNevek, akciosNevek, engkotNevek, false);
    return s;
}

// The checks come first: a bad target key throws, a missing right is returned as NincsJog, and
// neither changes anything. Then the plan is filled in according to hatokor, where 0 stands for
// items, 1 for contracts and 2 for offers.
AfaValtas::Eredmeny2 AfaValtas::futtat(const std::function<bool(int, int)>& halad)
{
    Eredmeny2 e;
    platform::db::Connection& c = m_conn;
    const auto kulcs = c.exec(QStringLiteral("SELECT afakulcs FROM afa_kulcs WHERE kod = $1"), {celKulcs});
    if (celKulcs == 0 || kulcs.rowCount() == 0)
        throw platform::UserError(QStringLiteral("Adja meg a cél áfa kulcsot!"));
    const platform::Decimal rate = kulcs.asDecimal(0, 0);
    // Without an old-key filter, contracts and offers are dropped from the run and szuroHianyzott
    // tells the caller so; the items are still processed if chosen.
    const bool szerzodes = hatokor[1] && szuroAktiv;
    const bool ajanlat = hatokor[2] && szuroAktiv;
    e.szuroHianyzott = (hatokor[1] || hatokor[2]) && !szuroAktiv;
    // The item right is needed whatever the scope. The contract right is asked for only if
    // contracts will really be changed.
    if (!vanJog(m_conn, "torzs_jog_tetel_e") || (szerzodes && !vanJog(m_conn, "torzs_jog_szerzodes_e"))) {
        e.futas.eredmeny = Eredmeny::NincsJog;
        return e;
    }
    FutasTerv t;
    t.cim = QStringLiteral("Áfa kulcs csoportos beállítása");
    t.kotegMeret = kotegMeret;
    t.naplo = QStringLiteral("afa_kulcs = ") + QString::number(celKulcs);
    // Gives a log text such as "afa_kulcs = 3 (volt: 2)".
    if (szuroAktiv) t.naplo += QStringLiteral(" (volt: ") + QString::number(szuroKulcs) + u')';
    if (hatokor[0]) {
        // Uses the same filter and order as listaSql, evaluated anew at the run. FOR UPDATE locks
        // the selected item rows, so others cannot change them until the transaction ends.
        t.zarSql = QStringLiteral("SELECT tetel.kod FROM tetel") + szuro(t.zarParams, true)
            + csoportosSorrend(szurok.sorrend) + QStringLiteral(" FOR UPDATE OF tetel");
        t.koteg = [this, rate, &c](const QVariantList& kodok) {
            // $1 is the batch of item codes, $2 the new key and $3 its rate.
            QVariantList p{QVariant(kodok), celKulcs, QVariant::fromValue(rate)};
            const int db = int(c.exec(QStringLiteral("UPDATE tetel SET afa_kulcs = $2,") + belyeg(p)
                                          + QStringLiteral(" WHERE kod = ANY($1::integer[])"),
                                      p)
                                   .affectedRows());
            // The net price stays and the gross follows the new rate: 99.99 at 27 gives 126.9873.
            // All price rows of the items are changed, but the batch's count covers items only.
            c.exec(QStringLiteral("UPDATE tetel_egysegar SET afa_kulcs = $2,"
                                  " egysegar_brutto = round_half_even(egysegar * (100 + $3::numeric) / 100, 4),")
                       + belyeg(p) + QStringLiteral(" WHERE tetel_kod = ANY($1::integer[])"),
                   p);
            return db;
        };
    }
    if (szerzodes || ajanlat)
        t.utana = [this, rate, szerzodes, ajanlat, &c]() {
            int db = 0;
            if (szerzodes) {
                // These four values are $1 to $4; szuro appends its own from $5 on, so the SQL has
                // to be complete before p is handed to exec.
                QVariantList p{celKulcs, QVariant::fromValue(rate), ma, szuroKulcs};
                // Covers contracts with no end or one later than `ma`; a contract ending on `ma`
                // itself is left alone. Only lines still carrying the old key change.
                const QString sql =
                    QStringLiteral(
                        "UPDATE szerzodes SET afakulcs = $1,"
                        " brutto_egysegar = round_half_even(netto_egysegar * (100 + $2::numeric) / 100, 4),"
                        " brutto_arbevetel = round_half_even(netto_arbevetel * (100 + $2::numeric) / 100, 4)"
                        " WHERE szerzodes.fej_kod IN (SELECT kod FROM szerzodes_fej WHERE vege IS NULL OR vege > $3::date)"
                        " AND szerzodes.afakulcs = $4 AND szerzodes.tetel_kod IN (SELECT tetel.kod FROM tetel")
                    + szuro(p, false) + QStringLiteral(") RETURNING fej_kod");
                const auto r = c.exec(sql, p);
                db += r.rowCount();
                QVariantList fejek;
                for (int i = 0; i < r.rowCount(); ++i) fejek << r.asInteger(i, 0);
                if (!fejek.isEmpty()) {
                    QVariantList q{QVariant(fejek)};
                    // The total is summed over all lines of the contract, not just the changed
                    // ones, as lines with other keys belong to it too. A header code may occur
                    // several times in the list, which does no harm in ANY.
                    c.exec(QStringLiteral("UPDATE szerzodes_fej f SET brutto_arbevetel_vegosszeg = coalesce((SELECT "
                                          "sum(s.brutto_arbevetel) FROM szerzodes s WHERE s.fej_kod = f.kod), 0),")
                               + belyeg(q) + QStringLiteral(" WHERE f.kod = ANY($1::integer[])"),
                           q);
                }
            }
            if (ajanlat) {
                // An offer qualifies if either of its dates falls in the year of `ma`: with `ma`
                // in 2024, one dated December 2023 and January 2024 is included.
                QVariantList p{celKulcs, QVariant::fromValue(rate), kinds::Fajta::Arajanlat, ma.year(), szuroKulcs};
                // The second marker is the number of decimals: 2 for line totals, 4 for unit
                // prices. A net 333.33 at 27 gives 423.33 as a total and 423.3291 as a unit price.
                const QString brutto = QStringLiteral("round_half_even(%1 * (100 + $2::numeric) / 100, %2)");
                const QString sql =
                    QStringLiteral("UPDATE raktar_mozgas SET afakulcs = $1, brutto_arbevetel = ")
                    + brutto.arg(QStringLiteral("netto_arbevetel")).arg(2) + QStringLiteral(", brutto_arbevetel_huf = ")
                    + brutto.arg(QStringLiteral("netto_arbevetel_huf")).arg(2) + QStringLiteral(", brutto_egysegar = ")
                    + brutto.arg(QStringLiteral("netto_egysegar")).arg(4) + QStringLiteral(", brutto_egysegar_huf = ")
                    + brutto.arg(QStringLiteral("netto_egysegar_huf")).arg(4)
                    + QStringLiteral(
                          " WHERE raktar_mozgas.fej_kod IN (SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = $3"
                          " AND rendben = 2 AND (EXTRACT(YEAR FROM datum1) = $4 OR EXTRACT(YEAR FROM datum2) = $4))"
                          " AND raktar_mozgas.afakulcs = $5 AND raktar_mozgas.tetel_kod IN (SELECT tetel.kod FROM tetel")
                    + szuro(p, false) + QStringLiteral(") RETURNING kod, fej_kod");
                const auto r = c.exec(sql, p);
                db += r.rowCount();
                QVariantList sorok, fejek;
                for (int i = 0; i < r.rowCount(); ++i) {
                    sorok << r.asInteger(i, 0);
                    // Several changed lines can share a header, so each header is kept once.
                    if (!fejek.contains(r.asInteger(i, 1))) fejek << r.asInteger(i, 1);
                }
                if (!sorok.isEmpty()) {
                    // The lines' printed VAT text follows their new key.
                    c.exec(QStringLiteral("UPDATE bizonylatszoveg SET afa_leiras = (SELECT lang_0000040e FROM afa_kulcs"
                                          " WHERE kod = $2) WHERE sor_kod = ANY($1::integer[])"),
                           {QVariant(sorok), celKulcs});
                    // Has to follow the line update, since it sums the lines as they now stand.
                    ajanlatFejek(fejek);
                }
            }
            return db;
        };
    e.futas = bulk::futtat(m_dm, t, halad);
    return e;
}

// Works in two steps: the first UPDATE stores the plain sums of the lines, the SELECT reads them
// back with the rounding rule, and the last UPDATE stores the rounded totals and the differences.
// The VAT totals keep their unrounded sums.
void AfaValtas::ajanlatFejek(const QVariantList& fejek)
{
    platform::db::Connection& c = m_conn;
    QVariantList q{QVariant(fejek)};
    // The sums of the lines; the VAT as the sum of the lines' differences.
    c.exec(QStringLiteral("UPDATE raktar_mozgas_fej f SET"
                          " brutto_arbevetel_vegosszeg = coalesce(s.b, 0), brutto_arbevetel_vegosszeg_huf = coalesce(s.bh, 0),"
                          " afa_arbevetel_vegosszeg = coalesce(s.a, 0), afa_arbevetel_vegosszeg_huf = coalesce(s.ah, 0),")
               + belyeg(q)
               + QStringLiteral(" FROM (SELECT m.fej_kod, sum(m.brutto_arbevetel) AS b, sum(m.brutto_arbevetel_huf) AS bh,"
                                " sum(m.brutto_arbevetel - m.netto_arbevetel) AS a,"
                                " sum(m.brutto_arbevetel_huf - m.netto_arbevetel_huf) AS ah"
                                " FROM raktar_mozgas m WHERE m.fej_kod = ANY($1::integer[]) GROUP BY m.fej_kod) s"
                                " WHERE f.kod = s.fej_kod"),
           q);
    // The document's rounding of its gross revenue: the currency's code, a
    // cash-only five-rounding resolved by the kind and the payment method.
    const auto h = c.exec(
        QStringLiteral("SELECT f.kod, f.bizonylat_fajta, coalesce(d.bizonylat_vegosszeg_kerekites, 0) AS kerekites,"
                       " coalesce(fm.keszpenzes, 0) AS keszpenzes, f.brutto_arbevetel_vegosszeg,"
                       " f.brutto_arbevetel_vegosszeg_huf"
                       " FROM raktar_mozgas_fej f LEFT JOIN fizetesmod fm ON fm.kod = f.fizetesmod_kod"
                       " LEFT JOIN deviza d ON d.nev = coalesce(nullif(f.deviza_nev, ''), 'HUF')"
                       " WHERE f.kod = ANY($1::integer[])"),
        q);
    QVariantList kod;
    QStringList b, bh, k, kh;
    for (int i = 0; i < h.rowCount(); ++i) {
        int kerekites = int(h.asInteger(i, QStringLiteral("kerekites")));
        // Five-rounding for cash applies only if the document kind has the trait and the payment
        // method is marked as cash; otherwise mode 0 is used.
        if (kerekites == IniFunct::kRoundToFiveIfCash)
            kerekites = kinds::has(int(h.asInteger(i, QStringLiteral("bizonylat_fajta"))), kinds::KindTrait::CashRoundsToFive)
                    && h.asInteger(i, QStringLiteral("keszpenzes")) == 1
                ? IniFunct::kRoundToFive
                : 0;
        // A document with any other rounding code keeps the plain sums written above. Skipping
        // before the first append also keeps the five lists equally long.
        if (!((kerekites >= 0 && kerekites <= 6) || kerekites == IniFunct::kRoundToFive)) continue;
        using platform::Decimal;
        const Decimal brutto = h.asDecimal(i, QStringLiteral("brutto_arbevetel_vegosszeg"));
        const Decimal bruttoHuf = h.asDecimal(i, QStringLiteral("brutto_arbevetel_vegosszeg_huf"));
        const Decimal r = IniFunct::RoundDecimals(kerekites, brutto);
        const Decimal rHuf = IniFunct::RoundDecimals(kerekites, bruttoHuf);
        kod << h.asInteger(i, QStringLiteral("kod"));
        b << r.toString();
        bh << rHuf.toString();
        // Stores rounded minus unrounded: a sum of 1273 rounded to 1275 gives 2, and 1272 rounded
        // to 1270 gives -2.
        k << (r - brutto).toString();
        kh << (rHuf - bruttoHuf).toString();
    }
    if (kod.isEmpty()) return;
    // unnest turns the parallel arrays into rows by position, so one statement updates all
    // documents. The amounts travel as decimal text and so avoid binary floating point.
    c.exec(QStringLiteral("UPDATE raktar_mozgas_fej f SET brutto_arbevetel_vegosszeg = v.b,"
                          " brutto_arbevetel_vegosszeg_huf = v.bh, kerekites = v.k, kerekites_huf = v.kh"
                          " FROM unnest($1::integer[], $2::numeric[], $3::numeric[], $4::numeric[], $5::numeric[])"
                          " AS v(kod, b, bh, k, kh) WHERE f.kod = v.kod"),
           {QVariant(kod), b, bh, k, kh});
}

} // namespace bulk
