/*
 * Lists the documents still to be settled for a partner or a number, completes typed numbers and
 * works out what is still owed, on customer documents or supplier invoices according to a flag
 * fixed at construction. Both list methods go through run(), which joins each document header to
 * its payment rows and takes the balance as gross total less the linked amounts. Kiegeszites
 * builds candidate numbers from typed digits and accepts the first one for which NyitottEgyenleg
 * reports a balance. No balance is cached here; it is read from the database again on each call.
 */
#include "cash/desk/tartozo_szamlak.h"

#include "data/dm_support.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/numbering_service.h"
#include "platform/db/connection.h"

using platform::Decimal;

namespace cash {

namespace {

// The customer documents a voucher settles, their kinds bound as $2.
const QString kRendezhetoFajtakSql = QStringLiteral("(raktar_mozgas_fej.bizonylat_fajta = ANY($2::integer[]))");

// Fills $2 of kRendezhetoFajtakSql, so a statement using that condition keeps its own value in $1
// and passes this list second.
QVariant rendezhetoFajtak() { return kinds::kindsParam(kinds::KindTrait::CashSettled); }

// The join repeats the header once per payment row, so header values are grouped or taken with MAX
// and only the payment amount is summed. The outer join keeps documents without payments, whose
// SUM is then null. The column order matters: run() reads the first three columns by position and
// sorts by columns 4 and 5.
QString bejovoSelect()
{
    return QStringLiteral(
        "SELECT raktar_mozgas_fej.kod, raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.deviza_nev, "
        "raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.bizonylatszam, "
        "raktar_mozgas_fej.bizonylatszam as kapcsolt_fokonyviszam, "
        "bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_nev, MAX(raktar_mozgas_fej.kelte) as kelte, "
        "MAX(raktar_mozgas_fej.penzeszkoz_kod) as penzeszkoz_kod, "
        "MAX(raktar_mozgas_fej.netto_arbevetel_vegosszeg) as netto_vegosszeg, "
        "(SELECT nev FROM partner WHERE partner.kod = raktar_mozgas_fej.partner_kod) as partner_nev, "
        "MAX(raktar_mozgas_fej.brutto_arbevetel_vegosszeg) as brutto_vegosszeg, "
        "SUM(penzeszkoz_iktato.osszeg) as osszeg "
        "FROM raktar_mozgas_fej "
        "LEFT OUTER JOIN penzeszkoz_iktato ON (raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod) "
        "LEFT JOIN bizonylatszoveg_fej ON raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod ");
}

// Has to give the same column names and order as bejovoSelect(), because run() reads both results
// with one loop. The kind is a constant 0, which run() turns into the text "?".
QString kimenoSelect()
{
    return QStringLiteral(
        "SELECT szallitoi_szamlak.kod, szallitoi_szamlak.partner_kod, szallitoi_szamlak.deviza_nev, "
        "0 as bizonylat_fajta, szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.kapcsolt_fokonyviszam, "
        "fizetesmod.lang_0000040e as fizetesmod_nev, MAX(szallitoi_szamlak.kelte) as kelte, "
        "MAX(szallitoi_szamlak.penzeszkoz_kod) as penzeszkoz_kod, "
        "MAX(szallitoi_szamlak.netto_vegosszeg) as netto_vegosszeg, "
        "(SELECT nev FROM partner WHERE partner.kod = szallitoi_szamlak.partner_kod) as partner_nev, "
        "MAX(szallitoi_szamlak.brutto_vegosszeg) as brutto_vegosszeg, "
        "SUM(penzeszkoz_iktato.osszeg) as osszeg "
        "FROM szallitoi_szamlak "
        "LEFT OUTER JOIN penzeszkoz_iktato ON (szallitoi_szamlak.kod = penzeszkoz_iktato.szallitoi_szamlak_kod) "
        "LEFT JOIN fizetesmod ON szallitoi_szamlak.fizetesmod_kod = fizetesmod.kod ");
}

} // namespace

// Both references are kept, so `dm` and `conn` must outlive this object.
TartozoSzamlak::TartozoSzamlak(TDM& dm, platform::db::Connection& conn, bool incoming)
    : m_dm(dm)
    , m_conn(conn)
    , m_incoming(incoming)
{
}

// `where` is glued directly behind the table name and a dot, so it must start with a column of the
// header table and refer to `value` as $1. It becomes part of the SQL text: pass only fixed text
// there and put typed input in `value`. `having` limits the result to documents whose payments
// differ from the gross total.
std::vector<TartozoSzamla> TartozoSzamlak::run(const QString& where, const QVariant& value, bool having) const
{
    QString sql;
    if (m_incoming) {
        sql = bejovoSelect() + QStringLiteral(" WHERE raktar_mozgas_fej.") + where + QStringLiteral(" AND ")
              + kRendezhetoFajtakSql
              + QStringLiteral(" AND (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0) "
                               "AND (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0) "
                               "GROUP BY raktar_mozgas_fej.kod, raktar_mozgas_fej.partner_kod, "
                               "raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.bizonylat_fajta, "
                               "raktar_mozgas_fej.bizonylatszam, bizonylatszoveg_fej.fizetesmod_nev ");
        // Comparing with a null SUM yields null, not true, so documents without payments need the
        // second test. With a gross total of 1000, payments of 400 or 1200 keep the document in
        // the list and exactly 1000 drops it.
        if (having)
            sql += QStringLiteral("having (MAX(raktar_mozgas_fej.brutto_arbevetel_vegosszeg) <> "
                                  "SUM(penzeszkoz_iktato.osszeg)) or (SUM(penzeszkoz_iktato.osszeg) is null) ");
        sql += QStringLiteral("order by 4 DESC, 5 ASC");
    } else {
        sql = kimenoSelect() + QStringLiteral(" WHERE szallitoi_szamlak.") + where
              + QStringLiteral(" GROUP BY szallitoi_szamlak.kod, szallitoi_szamlak.partner_kod, "
                               "szallitoi_szamlak.deviza_nev, szallitoi_szamlak.bizonylatszam, "
                               "szallitoi_szamlak.kapcsolt_fokonyviszam, fizetesmod.lang_0000040e ");
        if (having)
            sql += QStringLiteral("having (MAX(szallitoi_szamlak.brutto_vegosszeg) <> SUM(penzeszkoz_iktato.osszeg)) "
                                  "or (SUM(penzeszkoz_iktato.osszeg) is null) ");
        sql += QStringLiteral("order by 5 ASC");
    }
    // The open list is asked by partner, the search by number.
    dmsupport::saveSqlWhenDebugging(where.startsWith(QStringLiteral("partner_kod"))
                                        ? QStringLiteral("PenzeszkozForm_TartozoSzamlakZQuery")
                                        : QStringLiteral("PenzeszkozForm_TartozoSzamlakKereseseZQuery"),
                                    sql);
    // The supplier statement has no $2, so the kinds are bound for customer documents only.
    const platform::db::Result r =
        m_conn.exec(sql, m_incoming ? QVariantList{value, rendezhetoFajtak()} : QVariantList{value});
    std::vector<TartozoSzamla> out;
    out.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        TartozoSzamla t;
        t.kod = int(r.asInteger(i, 0));
        t.partner_kod = int(r.asInteger(i, 1));
        t.deviza_nev = r.asString(i, 2);
        t.bizonylat_fajta = int(r.asInteger(i, QStringLiteral("bizonylat_fajta")));
        t.bizonylatszam = r.asString(i, QStringLiteral("bizonylatszam"));
        t.kapcsolt_fokonyviszam = r.asString(i, QStringLiteral("kapcsolt_fokonyviszam"));
        t.fizetesmod_nev = r.asString(i, QStringLiteral("fizetesmod_nev"));
        t.kelte = r.asDate(i, QStringLiteral("kelte"));
        t.penzeszkoz_kod = int(r.asInteger(i, QStringLiteral("penzeszkoz_kod")));
        t.netto_vegosszeg = r.asDecimal(i, QStringLiteral("netto_vegosszeg"));
        t.partner_nev = r.asString(i, QStringLiteral("partner_nev"));
        t.brutto_vegosszeg = r.asDecimal(i, QStringLiteral("brutto_vegosszeg"));
        // A null SUM means no payment amount is linked, which is different from linked rows that
        // add up to 0. Both leave the whole gross total as Tartozas, but only the second sets
        // fizetve.
        t.fizetve = !r.isNull(i, QStringLiteral("osszeg"));
        t.osszeg = t.fizetve ? r.asDecimal(i, QStringLiteral("osszeg")) : Decimal(0);
        t.Tartozas = t.brutto_vegosszeg - t.osszeg;
        t.bizonylat_fajta_text = t.bizonylat_fajta == 0 ? QStringLiteral("?")
                                                        : IniFunct::GetBizonylatFajtaNev(t.bizonylat_fajta);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<TartozoSzamla> TartozoSzamlak::nyitottak(int partnerKod, bool minden) const
{
    // `minden` is negated because it asks for the paid documents too, which means leaving the
    // HAVING filter out.
    return run(QStringLiteral("partner_kod = $1::integer"), qlonglong(partnerKod), !minden);
}

std::vector<TartozoSzamla> TartozoSzamlak::kereses(const QString& bizonylatszam) const
{
    // A paid customer document is still found by its full number; a paid
    // supplier invoice is not.
    return run(QStringLiteral("bizonylatszam = $1"), bizonylatszam, !m_incoming);
}

// Reads customer documents whatever m_incoming says, with the same kind and cancellation
// conditions as run(). An overpaid document gives a negative balance, so test the result against 0
// and not for being positive.
qint64 TartozoSzamlak::NyitottEgyenleg(const QString& bizonylatszam, int* fajta) const
{
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT raktar_mozgas_fej.bizonylat_fajta, "
                       "Round(MAX(raktar_mozgas_fej.brutto_arbevetel_vegosszeg) - "
                       "null_to_zero(SUM(penzeszkoz_iktato.osszeg))) as tartozas "
                       "FROM raktar_mozgas_fej "
                       "LEFT OUTER JOIN penzeszkoz_iktato ON (raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod) "
                       "WHERE ")
            + kRendezhetoFajtakSql
            + QStringLiteral(" AND (raktar_mozgas_fej.bizonylatszam = $1) "
                             "AND (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0) "
                             "AND (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0) "
                             "GROUP BY raktar_mozgas_fej.kod, raktar_mozgas_fej.bizonylat_fajta "
                             "having (MAX(raktar_mozgas_fej.brutto_arbevetel_vegosszeg) <> SUM(penzeszkoz_iktato.osszeg)) "
                             "or (SUM(penzeszkoz_iktato.osszeg) is null) "
                             "order by bizonylat_fajta desc"),
        {bizonylatszam, rendezhetoFajtak()});
    // If several open documents carry the number, the descending sort puts the highest kind first,
    // and both the kind and the balance come from that row.
    if (fajta) *fajta = r.rowCount() ? int(r.asInteger(0, 0)) : 0;
    return r.rowCount() && !r.isNull(0, 1) ? r.asInteger(0, 1) : 0;
}

QString NormalizeSlashNumber(const QString& text)
{
    QString s = text;
    const qsizetype slash = s.indexOf(u'/');
    // The ten-digit candidate of Kiegeszites has no slash and passes through here unchanged.
    if (slash < 0) return s;
    const int pos = int(slash) + 1; // 1-based
    // For "24/5" pos is 3, so "2" and one zero go in front and give "2024/5". Zeros are then
    // inserted at index 5, just behind the slash of a four-digit year, until there are 12
    // characters: "2024/0000005". Text that is already longer is not cut.
    if (pos <= 4) s = QStringLiteral("2") + QStringLiteral("00").left(4 - pos) + s;
    while (s.size() < 12) s.insert(5, u'0');
    return s;
}

QString TartozoSzamlak::Kiegeszites(const QString& typed, const QDate& today, bool* found) const
{
    // Set before the early return, so supplier invoices and text with a slash report true without
    // any look-up.
    if (found) *found = true;
    if (!m_incoming) return typed;
    QString s = typed;
    const QString o = typed;
    if (!s.contains(u'/')) {
        // Typing 5 in 2024 gives "2024/0000005". rightJustified only pads here, so more than seven
        // digits are kept whole.
        const QString b = QString::number(today.year()) + u'/' + o.rightJustified(7, u'0');
        QStringList candidates{b};
        // The order of the list decides which document wins: this year's plain number, the same
        // with the prefix of each of these kinds, ten digits without a year, and last year's
        // number at the end.
        for (const int kind : {5, 9, 3, 16}) candidates << numberingOf(m_dm).GetBetujel(kind) + b;
        candidates << o.rightJustified(10, u'0');
        candidates << QString::number(today.year() - 1) + u'/' + o.rightJustified(7, u'0');
        bool hit = false;
        // Runs one query per candidate, seven at most, and stops at the first balance other than
        // 0. Paid documents are passed over, so a later candidate can still match.
        for (const QString& c : candidates) {
            if (NyitottEgyenleg(c) != 0) {
                s = c;
                hit = true;
                break;
            }
        }
        if (!hit) {
            // The typed text goes back as it was, without padding or year.
            if (found) *found = false;
            return o;
        }
    }
    return NormalizeSlashNumber(s);
}

std::vector<std::pair<QString, int>> TartozoSzamlak::Fokonyviszamok(int fejKod) const
{
    const platform::db::Result r
        = m_conn.exec(QStringLiteral("SELECT kapcsolt_fokonyviszam, count(*) as db FROM raktar_mozgas "
                                     "WHERE fej_kod = $1::integer GROUP BY 1"),
                      {qlonglong(fejKod)});
    std::vector<std::pair<QString, int>> out;
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(r.asString(i, 0), int(r.asInteger(i, 1)));
    return out;
}

// The payments are summed in a subquery, so the header row is not repeated and needs no grouping;
// COALESCE makes the sum 0 when nothing is linked. Rows come in no fixed order and an unknown key
// yields none, so match them by the key column. Cancelled documents are not filtered out here.
QString TartozoSzamlak::aktualisTartozasokSql(bool incoming)
{
    return incoming
        ? QStringLiteral("SELECT f.kod, f.brutto_arbevetel_vegosszeg - COALESCE((SELECT sum(i.osszeg) "
                         "FROM penzeszkoz_iktato i WHERE i.raktar_mozgas_fej_kod = f.kod), 0) "
                         "FROM raktar_mozgas_fej f WHERE f.kod = ANY($1::integer[])")
        : QStringLiteral("SELECT f.kod, f.brutto_vegosszeg - COALESCE((SELECT sum(i.osszeg) "
                         "FROM penzeszkoz_iktato i WHERE i.szallitoi_szamlak_kod = f.kod), 0) "
                         "FROM szallitoi_szamlak f WHERE f.kod = ANY($1::integer[])");
}

Decimal TartozoSzamlak::aktualisTartozas(int kod) const
{
    // The same calculation as in aktualisTartozasokSql() for a single key; change both together.
    const QString sql = m_incoming
        ? QStringLiteral("SELECT f.brutto_arbevetel_vegosszeg - COALESCE((SELECT sum(i.osszeg) FROM penzeszkoz_iktato i "
                         "WHERE i.raktar_mozgas_fej_kod = f.kod), 0) FROM raktar_mozgas_fej f WHERE f.kod = $1::integer")
        : QStringLiteral("SELECT f.brutto_vegosszeg - COALESCE((SELECT sum(i.osszeg) FROM penzeszkoz_iktato i "
                         "WHERE i.szallitoi_szamlak_kod = f.kod), 0) FROM szallitoi_szamlak f WHERE f.kod = $1::integer");
    const platform::db::Result r = m_conn.execPrepared(sql, {qlonglong(kod)});
    // An unknown key gives 0, just like a fully paid document.
    return r.rowCount() ? r.asDecimal(0, 0) : Decimal(0);
}

} // namespace cash
