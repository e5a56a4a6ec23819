/*
 * Reads the movements of one cash means from penzeszkoz_iktato and builds two reports from them: a
 * journal with a running balance, and a summary by ledger account. Both wrap the statement of
 * mozgasokSql, which lists a movement as a decrease where the cash means is the source and as an
 * increase where it is the target. The journal first sums everything before the range and hands
 * that sum to the statement as the start of the running balance. In both reports $1 to $3 are the
 * two dates and the cash means, while $4 is the opening balance in one and the account pattern in
 * the other.
 */
#include "cash/desk/penzeszkoz_naplo.h"

#include "cash/desk/cash_text.h"
#include "cash/desk/iktato_sor.h"

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_numbers.h"
#include "platform/db/connection.h"

using platform::Decimal;

namespace cash {

namespace {

// The rows of the cash means in the range as decreases and increases. A
// row whose partner is missing still counts, as it does in the opening
// balance.
QString mozgasokSql()
{
    // The marker %1 stands in both branches, and one arg() call fills both, so an extra condition
    // cannot reach the decreases without reaching the increases. A row with the same cash means on
    // both sides comes out of both branches and cancels out in the balance.
    return QStringLiteral(
        "select penzeszkoz_iktato.kod, penzeszkoz_iktato.datum, penzeszkoz_iktato.penztar_bizonylat, "
        "penzeszkoz_iktato.penztar_bizonylat_irany, penzeszkoz_iktato.partner_kod, penzeszkoz_iktato.fokonyviszam, "
        "penzeszkoz_iktato.forras_penzeszkoz, penzeszkoz_iktato.cel_penzeszkoz, penzeszkoz_iktato.megjegyzes, "
        "COALESCE(partner.nev, '') as nev, COALESCE(partner.telepules, '') as telepules, "
        "penzeszkoz_iktato.bizonylatszam, penzeszkoz_iktato.osszeg as csokkenes, 0::numeric as novekedes "
        "from penzeszkoz_iktato LEFT JOIN partner ON penzeszkoz_iktato.partner_kod = partner.kod "
        "where penzeszkoz_iktato.datum >= $1::date and penzeszkoz_iktato.datum <= $2::date "
        "and (forras_penzeszkoz = $3::integer) %1 "
        "union all "
        "select penzeszkoz_iktato.kod, penzeszkoz_iktato.datum, penzeszkoz_iktato.penztar_bizonylat, "
        "penzeszkoz_iktato.penztar_bizonylat_irany, penzeszkoz_iktato.partner_kod, penzeszkoz_iktato.fokonyviszam, "
        "penzeszkoz_iktato.forras_penzeszkoz, penzeszkoz_iktato.cel_penzeszkoz, penzeszkoz_iktato.megjegyzes, "
        "COALESCE(partner.nev, '') as nev, COALESCE(partner.telepules, '') as telepules, "
        "penzeszkoz_iktato.bizonylatszam, 0::numeric as csokkenes, penzeszkoz_iktato.osszeg as novekedes "
        "from penzeszkoz_iktato LEFT JOIN partner ON penzeszkoz_iktato.partner_kod = partner.kod "
        "where penzeszkoz_iktato.datum >= $1::date and penzeszkoz_iktato.datum <= $2::date "
        "and (cel_penzeszkoz = $3::integer) %1 ");
}

} // namespace

TPenzeszkoz_naplo::TPenzeszkoz_naplo(TDM& dm)
    : m_dm(dm)
{
}

Decimal TPenzeszkoz_naplo::nyito(int peszk, const QDate& datum1) const
{
    // The comparison is strictly before datum1: a movement of the first day belongs to the
    // journal's lines and would otherwise count twice. SUM over no rows is NULL, which COALESCE
    // turns into 0. With 1000 received and 300 paid earlier, the result is 700. Here $1 is the
    // date and $2 the cash means, unlike in mozgasokSql.
    const platform::db::Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN cel_penzeszkoz = $2::integer THEN osszeg ELSE 0 END), 0) "
                       "- COALESCE(SUM(CASE WHEN forras_penzeszkoz = $2::integer THEN osszeg ELSE 0 END), 0) "
                       "FROM penzeszkoz_iktato WHERE datum < $1::date "
                       "AND (forras_penzeszkoz = $2::integer OR cel_penzeszkoz = $2::integer)"),
        {datum1, qlonglong(peszk)});
    return r.rowCount() ? r.asDecimal(0, 0) : Decimal(0);
}

Naplo TPenzeszkoz_naplo::lista(int peszk, const QDate& datum1, const QDate& datum2, bool bizonylatSzint) const
{
    Naplo n;
    n.nyito = nyito(peszk, datum1);
    const QString inner = mozgasokSql().arg(QString());
    QString sorok;
    // A voucher gives one line only as long as its rows agree in date, partner and both cash
    // means, since all of these are grouping keys. The largest kod of the group stands for it in
    // the ordering. The account becomes '-' because the grouped rows may be booked to different
    // accounts.
    if (bizonylatSzint)
        sorok = QStringLiteral(
            "select max(kod) as kod, datum, penztar_bizonylat_irany, penztar_bizonylat, partner_kod, nev, "
            "forras_penzeszkoz, cel_penzeszkoz, Sum(csokkenes) as csokkenes, sum(novekedes) as novekedes, "
            "concat_penzeszkoz_megj(penztar_bizonylat_irany, penztar_bizonylat) as megjegyzes, "
            "concat_penzeszkoz_biz(penztar_bizonylat_irany, penztar_bizonylat) as bizonylatszam, "
            "'-'::text as fokonyviszam from (")
            + inner
            + QStringLiteral(") penzeszkoz_iktato group by datum, penztar_bizonylat_irany, penztar_bizonylat, "
                             "partner_kod, nev, forras_penzeszkoz, cel_penzeszkoz");
    else
        sorok = QStringLiteral("select kod, datum, penztar_bizonylat_irany, penztar_bizonylat, partner_kod, nev, "
                               "forras_penzeszkoz, cel_penzeszkoz, csokkenes, novekedes, megjegyzes, bizonylatszam, "
                               "fokonyviszam from (")
                + inner + QStringLiteral(") penzeszkoz_iktato");
    // The window and the outer query must keep the same order, or the balance would not follow
    // from the line above it. Within a day the direction sorts descending, so receipts (1) come
    // before rows without direction (0) and payments (-1); kod breaks the remaining ties. From an
    // opening balance of 700, a receipt of 500 and a payment of 200 give 1200 and then 1000.
    const QString sql = QStringLiteral("select s.*, $4::numeric + SUM(s.novekedes - s.csokkenes) OVER ("
                                       "ORDER BY datum asc, penztar_bizonylat_irany desc, penztar_bizonylat asc, kod asc "
                                       "ROWS UNBOUNDED PRECEDING) as egyenleg from (")
                        + sorok
                        + QStringLiteral(") s order by datum asc, penztar_bizonylat_irany desc, penztar_bizonylat asc, "
                                         "kod asc");
    const platform::db::Result r
        = mainConnectionOf(m_dm).exec(sql, {datum1, datum2, qlonglong(peszk), QVariant::fromValue(n.nyito)});
    // With no movement in the range the loop never runs, and the journal closes with its opening
    // balance. Otherwise the balance of the last line read remains, which is why the rows must
    // arrive in the order of the window.
    n.zaro = n.nyito;
    for (int i = 0; i < r.rowCount(); ++i) {
        NaploSor s;
        readIktatoSor(r, i, s);
        s.csokkenes = r.asDecimal(i, QStringLiteral("csokkenes"));
        s.novekedes = r.asDecimal(i, QStringLiteral("novekedes"));
        s.egyenleg = r.asDecimal(i, QStringLiteral("egyenleg"));
        // A direction other than -1 and 1 leaves the full number empty, so that a row outside the
        // vouchers shows no bare prefix.
        s.penztar_bizonylat_teljes = s.penztar_bizonylat_irany == -1  ? QStringLiteral("KI ") + s.penztar_bizonylat
                                     : s.penztar_bizonylat_irany == 1 ? QStringLiteral("BE ") + s.penztar_bizonylat
                                                                      : QString();
        n.novekedes += s.novekedes;
        n.csokkenes += s.csokkenes;
        n.zaro = s.egyenleg;
        n.sorok.push_back(std::move(s));
    }
    TPenzeszkozInfo info;
    lookupsOf(m_dm).GetPenzeszkozInfo(peszk, info);
    n.cimletezes = CimletezesSzoveg(n.zaro, info.deviza_nev);
    return n;
}

QString CimletezesSzoveg(const Decimal& egyenleg, const QString& deviza)
{
    // The denominations are those of the forint, so another currency gets an empty text.
    if (deviza != QStringLiteral("HUF")) return {};
    // Half-even rounding takes 1234.5 to 1234 and 1235.5 to 1236. The sign is tested after the
    // rounding, so a balance of -0.4 counts as 0 and is not turned away.
    const std::int64_t whole = egyenleg.rounded(0, platform::RoundingMode::HalfEven).toInt64();
    if (whole < 0) return {};
    return IniFunct::GetCimletezesText(whole);
}

TCashFlow_fokonyviszamos::TCashFlow_fokonyviszamos(TDM& dm)
    : m_dm(dm)
{
}

std::vector<OsszesitoSor> TCashFlow_fokonyviszamos::lista(int peszk, const QDate& datum1, const QDate& datum2,
                                                         const QString& fokonyviszam, const QList<int>& partnerek,
                                                         bool partnerenkent) const
{
    // The appended % makes this a prefix match: the text 38 finds 38, 381 and 3812. The pattern is
    // bound as $4 and never becomes part of the statement's text.
    QString filter = QStringLiteral("and (penzeszkoz_iktato.fokonyviszam like $4) ");
    QVariantList params{datum1, datum2, qlonglong(peszk), LikeEscaped(fokonyviszam) + u'%'};
    // The placeholder $5 exists only when partners were chosen, so the condition and its parameter
    // must be added together. The keys 3 and 7 travel as the array literal {3,7}.
    if (!partnerek.isEmpty()) {
        QStringList keys;
        for (int k : partnerek) keys << QString::number(k);
        filter += QStringLiteral("and (penzeszkoz_iktato.partner_kod = ANY($5::integer[])) ");
        params << u'{' + keys.join(u',') + u'}';
    }
    const QString inner = mozgasokSql().arg(filter);
    // Both forms return the same six columns in the same order, with empty partner texts in the
    // shorter one, so one loop reads either. The outer join keeps an account that fokonyviszamok
    // does not list, with an empty name.
    const QString sql = partnerenkent
        ? QStringLiteral("select m.fokonyviszam, COALESCE(fokonyviszamok.nev, '') as fnev, m.nev as partner_nev, "
                         "m.telepules as partner_telepules, sum(m.csokkenes) as csokkenes, sum(m.novekedes) as novekedes "
                         "from (")
              + inner
              + QStringLiteral(") m LEFT JOIN fokonyviszamok ON m.fokonyviszam = fokonyviszamok.fokonyviszam "
                               "group by m.fokonyviszam, fokonyviszamok.nev, m.nev, m.telepules "
                               "order by m.fokonyviszam, fokonyviszamok.nev, m.nev, m.telepules")
        : QStringLiteral("select m.fokonyviszam, COALESCE(fokonyviszamok.nev, '') as fnev, ''::text as partner_nev, "
                         "''::text as partner_telepules, sum(m.csokkenes) as csokkenes, sum(m.novekedes) as novekedes "
                         "from (")
              + inner
              + QStringLiteral(") m LEFT JOIN fokonyviszamok ON m.fokonyviszam = fokonyviszamok.fokonyviszam "
                               "group by m.fokonyviszam, fokonyviszamok.nev order by m.fokonyviszam, fokonyviszamok.nev");
    const platform::db::Result r = mainConnectionOf(m_dm).exec(sql, params);
    std::vector<OsszesitoSor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        OsszesitoSor s;
        s.fokonyviszam = r.asString(i, 0);
        s.fokonyviszam_nev = r.asString(i, 1);
        s.partner_nev = r.asString(i, 2);
        s.partner_telepules = r.asString(i, QStringLiteral("partner_telepules"));
        s.csokkenes = r.asDecimal(i, QStringLiteral("csokkenes"));
        s.novekedes = r.asDecimal(i, QStringLiteral("novekedes"));
        // Positive when more came in than went out: 500 in and 800 out give -300.
        s.elojelhelyes = s.novekedes - s.csokkenes;
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace cash
