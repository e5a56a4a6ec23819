/*
 * Builds the statements of the customer-order analysis and decides its sorting and row colours. A
 * title click changes the sort state in MiniSzuro through miniKattintas, and foglalasokMiniSql
 * then turns that state into ORDER BY with the same key table, so both accept the same fields. The
 * main statement first totals the open quantity per item, then adds stock and applies the coverage
 * filter. miniSorSzin compares that total with the stock, and two small statements give the item's
 * stock by warehouse and overall.
 */
#include "data/document_kinds.h"
#include "planning/orders/foglalasok_mini.h"

#include <QtCore/QHash>

namespace planning::orders {

QString lefedettsegFelirat(Lefedettseg l)
{
    switch (l) {
    case Lefedettseg::Kiszolgalhato: return QStringLiteral("Kiszolgálható tételek");
    case Lefedettseg::Keszlethianyos: return QStringLiteral("Készlethiányos tételek");
    case Lefedettseg::Mind: break;
    }
    return QStringLiteral("Összes rendelés");
}

// The result is put into the statement as text, since a column name cannot be a bound value. That
// is why a name outside the two tables must give an empty string: "partner_txt" gives "p2.nev",
// "kelte" gives itself, an unknown name gives nothing.
QString miniRendezesKifejezes(const QString& mezo)
{
    // Names shown by their look-ups sort by the looked-up text; "foglalt"
    // stands on the output's fourth column, the delivery date.
    static const QHash<QString, QString> kulonleges{
        {QStringLiteral("partner_txt"), QStringLiteral("p2.nev")},
        {QStringLiteral("raktar_txt"), QStringLiteral("rn.lang_0000040e")},
        {QStringLiteral("tetel_txt"), QStringLiteral("t.lang_0000040e")},
        {QStringLiteral("sor2_txt"), QStringLiteral("t.sor2")},
        {QStringLiteral("sor3_txt"), QStringLiteral("t.sor3")},
        {QStringLiteral("sor4_txt"), QStringLiteral("t.sor4")},
        {QStringLiteral("mee_txt"), QStringLiteral("me.lang_0000040e")},
        {QStringLiteral("foglalt"), QStringLiteral("4")},
    };
    // These are output names of foglalasokMiniSql, used as they stand. PostgreSQL resolves a bare
    // name in ORDER BY to the output column, which lets computed ones such as fennmaradt sort.
    // Renaming a column there means renaming it here.
    static const QStringList sajat{
        QStringLiteral("bizonylatszam"), QStringLiteral("kelte"), QStringLiteral("telj_datum"),
        QStringLiteral("mennyiseg_szamlazva"), QStringLiteral("fennmaradt"), QStringLiteral("keszlet"),
        QStringLiteral("szabad"), QStringLiteral("rendelt"), QStringLiteral("fennmaradt_osszesen"),
        QStringLiteral("statusz"), QStringLiteral("netto_egysegar"), QStringLiteral("beszallito")};
    if (auto it = kulonleges.constFind(mezo); it != kulonleges.constEnd()) return *it;
    return sajat.contains(mezo) ? mezo : QString();
}

bool miniKattintas(MiniSzuro& sz, const QString& mezo)
{
    if (miniRendezesKifejezes(mezo).isEmpty()) return false;
    // Must run before the field is overwritten, since it compares with the previous one. From
    // telj_datum descending, a click on kelte gives kelte descending, and a second click gives
    // kelte ascending.
    if (sz.rendezes == mezo) sz.csokkeno = !sz.csokkeno;
    sz.rendezes = mezo;
    return true;
}

// The inner query o sums the open quantity per item with a window function, so each line keeps its
// own row and carries the item's total: open lines of 5 and 7 both show 12, even when they are in
// different warehouses.
Lekerdezes foglalasokMiniSql(const MiniSzuro& sz)
{
    Lekerdezes q;
    const QDateTime most = sz.most.isValid() ? sz.most : QDateTime::currentDateTime();
    q.bind(QStringLiteral("kezdet"), QDate(1990, 1, 1));
    q.bind(QStringLiteral("vege"), most.date());
    // The filtered open lines first, whatever their warehouse's stock: the
    // item's total open quantity is summed over them.
    q.add(QStringLiteral(
        "WITH o AS (\n"
        " SELECT rm.kod, sum(rm.mennyiseg - rm.mennyiseg_szamlazva) OVER (PARTITION BY rm.tetel_kod) AS fennmaradt_osszesen\n"
        " FROM raktar_mozgas rm\n"
        "  JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod\n"
        "  JOIN tetel t ON t.kod = rm.tetel_kod\n"
        "  JOIN partner p2 ON p2.kod = rmf.partner_kod\n"
        " WHERE rmf.bizonylat_fajta = :fajta AND rm.mennyiseg_szamlazva <> rm.mennyiseg\n"
        "  AND rmf.kelte BETWEEN :kezdet AND :vege"));
    q.bind(QStringLiteral("fajta"), kinds::Fajta::VevoiRendeles);
    // The conditions from here to the closing bracket belong inside o, so the total covers just
    // the orders that pass them. Moved outside, they would hide lines but still count them in the
    // total.
    q.kodSzuro(QStringLiteral("rmf.partner_kod"), QStringLiteral("partner"), sz.partnerKod);
    q.kodSzuro(QStringLiteral("t.jellemzo_beszallito"), QStringLiteral("beszallito"), sz.beszallitoKod);
    q.kodSzuro(QStringLiteral("rm.tetel_kod"), QStringLiteral("tetel"), sz.tetelKod);
    if (sz.sztornozottRejt) q.add(QStringLiteral("  AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0"));
    if (!sz.felhasznalo.isEmpty()) {
        q.add(QStringLiteral("  AND rmf.c_userid = :felhasznalo"));
        q.bind(QStringLiteral("felhasznalo"), sz.felhasznalo);
    }
    q.kodSzuro(QStringLiteral("p2.uzletkoto_kod"), QStringLiteral("uzletkoto"), sz.uzletkotoKod);
    q.add(QStringLiteral(")"));
    // The sort key "foglalt" refers to the fourth column by position, so inserting or moving a
    // column among the first four changes what that title sorts by.
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar_txt, rmf.bizonylatszam, rmf.kelte, rmf.telj_datum, p2.nev AS partner_txt,"
        " t.lang_0000040e AS tetel_txt, t.sor2 AS sor2_txt, t.sor3 AS sor3_txt, t.sor4 AS sor4_txt,"
        " rm.mennyiseg AS foglalt, rm.mennyiseg_szamlazva, rm.mennyiseg - rm.mennyiseg_szamlazva AS fennmaradt,"
        " tr.keszlet, tr.szabad, tr.rendelt, o.fennmaradt_osszesen, t.hasznalatban,"
        " CASE t.hasznalatban WHEN 1 THEN 'Aktív - normál' WHEN 2 THEN 'Aktív - elfekvő'"
        " WHEN 3 THEN 'Aktív - rendelésre' ELSE 'Inaktív' END AS statusz,"
        " me.lang_0000040e AS mee_txt, rm.netto_egysegar, p.nev AS beszallito,"
        " rmf.forras_raktar_kod AS raktar_kod, rmf.partner_kod, rm.tetel_kod, rm.kod AS sor_kod, rm.kod, rmf.kod AS fej_kod"));
    // These are inner joins: a line whose item has no stock row in the order's warehouse, or no
    // typical supplier, is not listed, though its quantity is already in the total.
    q.add(QStringLiteral(
        "FROM o\n"
        " JOIN raktar_mozgas rm ON rm.kod = o.kod\n"
        " JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod\n"
        " JOIN raktar_nevek rn ON rn.kod = rmf.forras_raktar_kod\n"
        " JOIN tetel t ON t.kod = rm.tetel_kod\n"
        " JOIN partner p2 ON p2.kod = rmf.partner_kod\n"
        " JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg\n"
        " JOIN partner p ON p.kod = t.jellemzo_beszallito\n"
        " JOIN tetel_raktar tr ON tr.raktar_kod = rmf.forras_raktar_kod AND tr.tetel_kod = rm.tetel_kod"));
    // Coverage is judged line by line. With stock 10 and two open lines of 6, both count as
    // servable, although their total of 12 makes miniSorSzin colour them maroon.
    switch (sz.lefedettseg) {
    case Lefedettseg::Kiszolgalhato: q.add(QStringLiteral("WHERE tr.keszlet >= (rm.mennyiseg - rm.mennyiseg_szamlazva)")); break;
    case Lefedettseg::Keszlethianyos: q.add(QStringLiteral("WHERE tr.keszlet < (rm.mennyiseg - rm.mennyiseg_szamlazva)")); break;
    case Lefedettseg::Mind: break;
    }
    // An unknown sort field falls back to the delivery date. The line code at the end fixes the
    // order of equal rows and stays ascending in either direction.
    QString kif = miniRendezesKifejezes(sz.rendezes);
    if (kif.isEmpty()) kif = QStringLiteral("telj_datum");
    q.add(QStringLiteral("  order by ") + kif + (sz.csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
          + QStringLiteral(", rm.kod"));
    return q;
}

Lekerdezes miniRaktarakSql(int tetelKod)
{
    Lekerdezes q;
    // The condition is "not zero", so warehouses with negative free stock are listed too.
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar, tr.keszlet, tr.szabad, tr.foglalt, tr.rendelt, tr.raktar_kod"
        " FROM tetel_raktar tr JOIN raktar_nevek rn ON rn.kod = tr.raktar_kod"
        " WHERE tr.tetel_kod = :tetel AND tr.szabad <> 0"
        " ORDER BY rn.raktar_tipus, rn.lang_0000040e"));
    q.bind(QStringLiteral("tetel"), tetelKod);
    return q;
}

Lekerdezes miniOsszesenSql(int tetelKod)
{
    Lekerdezes q;
    // A sum without grouping returns one row even for an item with no stock rows; COALESCE turns
    // its nulls into 0. Warehouses with zero free stock are included here, unlike in
    // miniRaktarakSql.
    q.add(QStringLiteral(
        "SELECT COALESCE(sum(keszlet), 0) AS keszlet, COALESCE(sum(foglalt), 0) AS foglalt, COALESCE(sum(szabad), 0) AS szabad"
        " FROM tetel_raktar WHERE tetel_kod = :tetel"));
    q.bind(QStringLiteral("tetel"), tetelKod);
    return q;
}

// The fulfilled test comes first, so a finished line is grey whatever the stock. The next
// comparison is strict: a total of 12 against stock 10 is maroon, 10 against 10 is black.
MiniSzin miniSorSzin(const platform::Decimal& foglalt, const platform::Decimal& teljesult,
                     const platform::Decimal& fennmaradtOsszesen, const platform::Decimal& keszlet)
{
    if (foglalt == teljesult) return MiniSzin::Szurke;
    return fennmaradtOsszesen > keszlet ? MiniSzin::Bordo : MiniSzin::Fekete;
}

} // namespace planning::orders
