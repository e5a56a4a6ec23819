/*
 * Builds the SQL for three customer-order lists (order lines, items short in stock, customers with
 * open orders) and starts two database-side rebuilds. Each list function takes the same filter
 * struct, adds text and bound values to a Lekerdezes piece by piece and returns it unexecuted;
 * only the two rebuild functions use a connection. The order-line and customer lists share their
 * joins, period condition and cancellation and openness fragments, so a change to one of these
 * alters both. The fragments begin with AND, so they may only be added after a WHERE.
 */
#include "planning/orders/foglalasok.h"

#include "data/sql_helpers.h"
#include "data/document_kinds.h"

namespace planning::orders {

QString idoszakFelirat(FoglalasIdoszak i)
{
    switch (i) {
    case FoglalasIdoszak::KetHonap: return QStringLiteral("Elmúlt 2 hónap");
    case FoglalasIdoszak::HaromHonap: return QStringLiteral("Elmúlt 3 hónap");
    case FoglalasIdoszak::Osszes: break;
    }
    return QStringLiteral("Összes rendelés");
}

// The periods are fixed day counts, not calendar months: from 31 May, two months back gives 1
// April. A value outside the cases gets the same 1990 start as Osszes.
QDateTime idoszakKezdete(FoglalasIdoszak i, const QDateTime& most)
{
    switch (i) {
    case FoglalasIdoszak::KetHonap: return most.addDays(-60);
    case FoglalasIdoszak::HaromHonap: return most.addDays(-90);
    case FoglalasIdoszak::Osszes: break;
    }
    return QDateTime(QDate(1990, 1, 1), QTime(0, 0));
}

namespace {

QDateTime vege(const FoglalasSzuro& sz) { return sz.most.isValid() ? sz.most : QDateTime::currentDateTime(); }

// The order's issue date is a date: the period's ends compare as dates.
void idoszak(Lekerdezes& q, FoglalasIdoszak i, const FoglalasSzuro& sz)
{
    // BETWEEN includes both ends, so the 60-day period covers 61 calendar days. An order with no
    // issue date matches no period, not even Osszes.
    q.add(QStringLiteral("  AND rmf.kelte BETWEEN :kezdet AND :vege"));
    q.bind(QStringLiteral("kezdet"), idoszakKezdete(i, vege(sz)).date());
    q.bind(QStringLiteral("vege"), vege(sz).date());
}

// Both links must be 0, which leaves out the cancelled order as well as the document that cancels
// it.
const char* const kElo = "  AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0";
// The test is inequality, not "invoiced less than ordered": a line of 10 with 12 invoiced still
// counts as open and shows a remainder of -2.
const char* const kNyitott = "  AND rm.mennyiseg_szamlazva <> rm.mennyiseg";
// Order lines with their warehouse, item, customer, unit and the item's typical
// supplier (inner joins: an item without one is not listed).
const char* const kRendelesSorok = "FROM raktar_mozgas rm"
                                   " JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod"
                                   " JOIN raktar_nevek rn ON rn.kod = rmf.forras_raktar_kod"
                                   " JOIN tetel t ON t.kod = rm.tetel_kod"
                                   " JOIN partner p2 ON p2.kod = rmf.partner_kod"
                                   " JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg"
                                   " JOIN partner p ON p.kod = t.jellemzo_beszallito";

} // namespace

// One row per order line. The cancellation and fulfilment conditions depend on the filter's flags
// here, while vevokSql applies both regardless.
Lekerdezes foglalasokSql(const FoglalasSzuro& sz)
{
    Lekerdezes q;
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar_nev, rmf.bizonylatszam, rmf.kelte, rmf.telj_datum,"
        " t.lang_0000040e AS tetel_nev, t.sor2, t.sor3, t.sor4, rmf.forras_raktar_kod AS raktar_kod,"
        " rmf.partner_kod, rm.tetel_kod, rm.mennyiseg AS foglalt, rm.mennyiseg_szamlazva, rm.netto_egysegar,"
        " p2.nev AS partner_nev, rm.kod AS rm_kod, rmf.kod AS fej_kod, me.lang_0000040e AS mee,"
        " p.nev AS beszallito_nev, rm.mennyiseg - rm.mennyiseg_szamlazva AS fennmaradt"));
    q.add(QString::fromLatin1(kRendelesSorok));
    q.add(QStringLiteral("WHERE rmf.bizonylat_fajta = :fajta"));
    q.bind(QStringLiteral("fajta"), kinds::Fajta::VevoiRendeles);
    idoszak(q, sz.idoszak, sz);
    q.kodSzuro(QStringLiteral("p2.kod"), QStringLiteral("partner"), sz.partnerKod);
    q.kodSzuro(QStringLiteral("p.kod"), QStringLiteral("beszallito"), sz.beszallitoKod);
    q.kodSzuro(QStringLiteral("rm.tetel_kod"), QStringLiteral("tetel"), sz.tetelKod);
    if (sz.sztornozottRejt) q.add(QString::fromLatin1(kElo));
    if (sz.teljesultRejt) q.add(QString::fromLatin1(kNyitott));
    // Each order starts with the warehouse name, which keeps the rows of a warehouse together, and
    // ends with the order's code to settle ties between orders.
    switch (sz.sorrend) {
    case FoglalasSorrend::Alapertelmezett: q.add(QStringLiteral("ORDER BY rn.lang_0000040e, rm.tetel_kod, rmf.kod")); break;
    case FoglalasSorrend::TermekNeve: q.add(QStringLiteral("ORDER BY rn.lang_0000040e, t.lang_0000040e, rmf.kod")); break;
    case FoglalasSorrend::TermekSor2: q.add(QStringLiteral("ORDER BY rn.lang_0000040e, t.sor2, rmf.kod")); break;
    case FoglalasSorrend::PartnerNeve: q.add(QStringLiteral("ORDER BY rn.lang_0000040e, p2.nev, rmf.kod")); break;
    }
    return q;
}

// One row per item, read from the stock row of warehouse 1. Only the need list uses hetek and
// megrendelesAlattiTiltas; the period fields have no effect on it.
Lekerdezes szuksegletSql(const FoglalasSzuro& sz)
{
    Lekerdezes q;
    // The need is the part of the shortage that goods on order do not cover: free stock -8 with 5
    // on order gives 3, and -8 with 10 on order gives 0.
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar_nev, t.kod AS tetel_kod, t.lang_0000040e AS tetel_nev, t.sor2, t.sor3,"
        " t.sor4, me.lang_0000040e AS mee, p.nev AS beszallito_nev, tr.szabad, tr.rendelt, tr.foglalt,"
        " abs(least(0, tr.szabad + tr.rendelt)) AS szukseglet,"
        " r.legujabb AS rendeles_idoszak1, r.legregebbi AS rendeles_idoszak2"));
    // Open supplier orders are grouped to one row per item before the join, so several orders do
    // not repeat the item. The left join keeps items that have no open order; the dates are then
    // null.
    q.add(QStringLiteral(
        "FROM tetel t"
        " JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg"
        " JOIN partner p ON p.kod = t.jellemzo_beszallito"
        " JOIN tetel_raktar tr ON tr.tetel_kod = t.kod AND tr.raktar_kod = 1"
        " JOIN raktar_nevek rn ON rn.kod = tr.raktar_kod"
        " LEFT JOIN (SELECT rm.tetel_kod, max(rmf.kelte) AS legujabb, min(rmf.kelte) AS legregebbi"
        "              FROM raktar_mozgas rm JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod"
        "             WHERE rmf.bizonylat_fajta = :fajta AND rmf.sztornozott_bizonylat_kod = 0"
        "               AND rmf.sztornozo_bizonylat_kod = 0 AND rm.mennyiseg > rm.mennyiseg_szamlazva"
        "             GROUP BY rm.tetel_kod) r ON r.tetel_kod = t.kod"));
    // With the flag off, an item short in stock is listed even if goods on order cover it, and its
    // need then shows 0.
    q.add(sz.megrendelesAlattiTiltas ? QStringLiteral("WHERE tr.szabad + tr.rendelt < 0")
                                     : QStringLiteral("WHERE tr.szabad < 0"));
    // Only items whose open supplier orders (if any) are all older than the weeks chosen.
    q.add(QStringLiteral("  AND (r.tetel_kod IS NULL OR (r.legujabb < :hatar AND r.legregebbi < :hatar))"));
    // This type belongs to the joined subquery: the dates come from supplier orders, unlike the
    // customer orders of the other two lists.
    q.bind(QStringLiteral("fajta"), kinds::Fajta::SzallitoiRendeles);
    // Weeks are held to 1 to 4: 3 gives a limit 21 days back, 0 gives 7 and 9 gives 28. The
    // comparison is strict, so an open order issued on the limit day itself keeps its item off the
    // list.
    q.bind(QStringLiteral("hatar"), vege(sz).date().addDays(-7 * qBound(1, sz.hetek, 4)));
    q.kodSzuro(QStringLiteral("t.kod"), QStringLiteral("tetel"), sz.tetelKod);
    q.kodSzuro(QStringLiteral("p.kod"), QStringLiteral("beszallito"), sz.beszallitoKod);
    q.add(QStringLiteral("ORDER BY rn.lang_0000040e, t.jellemzo_beszallito, t.sor2, t.kod"));
    return q;
}

// Uses vevoIdoszak, so the customers' period is set independently of the order lines' period.
Lekerdezes vevokSql(const FoglalasSzuro& sz)
{
    Lekerdezes q;
    // The value is the uninvoiced quantity at net unit price: 10 ordered, 4 invoiced at 250 adds
    // 1500. The padded code turns 42 into 00000042, so that it sorts as text in numeric order.
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar_nev, p2.nev AS partner_nev, p2.telepules,"
        " lpad(p2.kod::text, 8, '0') AS partner_kod_szoveg, p2.kod AS partner_kod, rmf.forras_raktar_kod AS raktar_kod,"
        " sum((rm.mennyiseg - rm.mennyiseg_szamlazva) * rm.netto_egysegar) AS fennallo_ertek"));
    q.add(QString::fromLatin1(kRendelesSorok));
    q.add(QStringLiteral("WHERE rmf.bizonylat_fajta = :fajta"));
    q.bind(QStringLiteral("fajta"), kinds::Fajta::VevoiRendeles);
    q.add(QString::fromLatin1(kElo));
    q.add(QString::fromLatin1(kNyitott));
    idoszak(q, sz.vevoIdoszak, sz);
    q.kodSzuro(QStringLiteral("p2.kod"), QStringLiteral("partner"), sz.partnerKod);
    q.kodSzuro(QStringLiteral("p2.uzletkoto_kod"), QStringLiteral("uzletkoto"), sz.uzletkotoKod);
    q.kodSzuro(QStringLiteral("rm.tetel_kod"), QStringLiteral("tetel"), sz.tetelKod);
    // The warehouse is part of the group, so a customer with open orders from two warehouses gets
    // a row and a sum for each.
    q.add(QStringLiteral("GROUP BY rn.lang_0000040e, p2.nev, p2.telepules, p2.kod, rmf.forras_raktar_kod"));
    q.add(QStringLiteral("ORDER BY rn.lang_0000040e, p2.nev"));
    return q;
}

QString hetekFelirat(int hetek)
{
    // The clamp matches the one in szuksegletSql, so the text names the limit really used, and it
    // keeps the index inside the four words.
    static const char* const szavak[] = {"egy", "kettő", "három", "négy"};
    return QStringLiteral("Legfeljebb %1 hétnél régebbi kimenő rendelése van.")
        .arg(QString::fromUtf8(szavak[qBound(1, hetek, 4) - 1]));
}

void foglalasRendezes(platform::db::Connection& conn, int tetelKod)
{
    dmsql::ExecSQL(conn, QStringLiteral("SELECT foglalas_rendezes($1::integer)"), {tetelKod});
}

void rendelesRendezes(platform::db::Connection& conn, int tetelKod)
{
    dmsql::ExecSQL(conn, QStringLiteral("SELECT rendeles_rendezes($1::integer)"), {tetelKod});
}

} // namespace planning::orders
