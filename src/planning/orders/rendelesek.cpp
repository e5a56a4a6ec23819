/*
 * Composes the statements behind the order window and the rules for sorting them; nothing here
 * runs a query. A title click is turned into a key by tablaMezoKulcs or sorMezoKulcs, kattintas
 * stores it in a Rendezes, and the next statement built from the filter puts it in its ORDER BY. A
 * sort key becomes part of the SQL text, so rendezes admits it only if tablaKulcs or sorKulcs
 * accepts it, while codes and dates are bound. Numeric keys are positions in the SELECT list, so
 * the field lists and the SELECTs have to change together.
 */
#include "data/document_kinds.h"
#include "planning/orders/rendelesek.h"

#include <QtCore/QStringList>

namespace planning::orders {

QString rendelesIdoszakFelirat(RendelesIdoszak i)
{
    switch (i) {
    case RendelesIdoszak::EgyHonap: return QStringLiteral("Elmúlt 1 hónap");
    case RendelesIdoszak::HaromHonap: return QStringLiteral("Elmúlt 3 hónap");
    case RendelesIdoszak::Osszes: break;
    }
    return QStringLiteral("Összes rendelés");
}

namespace {

// The order table's output columns: 1 warehouse, 2 supplier, 3 item text,
// 4 ordered, 5 warehouse code, then the unit and the other codes.
const QStringList kTablaMezok{QStringLiteral("raktar_nev"), QStringLiteral("partner_nev"), QStringLiteral("tetel"),
                              QStringLiteral("rendelt"), QStringLiteral("raktar_kod"), QStringLiteral("mee"),
                              QStringLiteral("partner_kod"), QStringLiteral("tetel_kod")};
// Same order as the SELECT list of rendelesSorokSql, so key 2 means kelte and 15 means fej_kod.
// The sixteenth column, fennmaradt, is left out and so cannot be a sort key.
const QStringList kSorMezok{QStringLiteral("bizonylatszam"), QStringLiteral("kelte"), QStringLiteral("telj_datum"),
                            QStringLiteral("tetel_nev"), QStringLiteral("sor2"), QStringLiteral("sor3"),
                            QStringLiteral("sor4"), QStringLiteral("deviza_nev"), QStringLiteral("tetel_kod"),
                            QStringLiteral("mennyiseg"), QStringLiteral("netto_egysegar"), QStringLiteral("partner_nev"),
                            QStringLiteral("rm_kod"), QStringLiteral("mennyiseg_szamlazva"), QStringLiteral("fej_kod")};

bool szamKulcs(const QString& k, int db)
{
    bool ok = false;
    const int n = k.toInt(&ok);
    // For the eight table columns 1 to 8 pass, while 0 and 9 do not: the database rejects a
    // position outside the SELECT list.
    return ok && n >= 1 && n <= db;
}

QString rendezes(const Rendezes& r, bool (*ervenyes)(const QString&), const QString& alap)
{
    const QString k = ervenyes(r.kulcs) ? r.kulcs : alap;
    QStringList reszek;
    // SQL applies a direction to one key only, so each part gets its own: 1,4 descending becomes 1
    // DESC, 4 DESC.
    for (const QString& p : k.split(u',')) reszek << p + (r.csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return QStringLiteral("  order by ") + reszek.join(QStringLiteral(", "));
}

QDateTime vege(const RendelesSzuro& sz) { return sz.most.isValid() ? sz.most : QDateTime::currentDateTime(); }

} // namespace

bool tablaKulcs(const QString& kulcs)
{
    if (kulcs == QLatin1String("1,4")) return true;
    return szamKulcs(kulcs, int(kTablaMezok.size())) || kTablaMezok.contains(kulcs);
}

bool sorKulcs(const QString& kulcs) { return szamKulcs(kulcs, int(kSorMezok.size())) || kSorMezok.contains(kulcs); }

QString tablaMezoKulcs(const QString& mezo)
{
    // The key is 1 and not the field name because a new Rendezes starts with 1: the first click on
    // the warehouse title then matches it and reverses the order.
    if (mezo == QLatin1String("raktar_nev")) return QStringLiteral("1");
    if (mezo == QLatin1String("partner_nev")) return QStringLiteral("2");
    // The unit column sorts by the fifth output column, the warehouse code.
    if (mezo == QLatin1String("mee")) return QStringLiteral("5");
    // The item text is calculated: its title does not sort.
    if (mezo == QLatin1String("tetel")) return {};
    return kTablaMezok.contains(mezo) ? mezo : QString();
}

QString sorMezoKulcs(const QString& mezo)
{
    if (mezo == QLatin1String("fennmaradt")) return {};
    return kSorMezok.contains(mezo) ? mezo : QString();
}

void kattintas(Rendezes& r, const QString& kulcs)
{
    if (kulcs.isEmpty()) return;
    // From 1 ascending, a click on 2 gives 2 ascending and a second click 2 descending. The
    // comparison has to come before the key is overwritten, or every click would reverse.
    if (r.kulcs == kulcs) r.csokkeno = !r.csokkeno;
    r.kulcs = kulcs;
}

Lekerdezes rendelesTablaSql(const RendelesSzuro& sz)
{
    Lekerdezes q;
    q.add(QStringLiteral(
        "SELECT rn.lang_0000040e AS raktar_nev, p.nev AS partner_nev,"
        " concat_ws(' ', t.lang_0000040e, t.sor2, t.sor3, t.sor4) AS tetel, tr.rendelt, tr.raktar_kod,"
        " me.lang_0000040e AS mee, tr.partner_kod, tr.tetel_kod"));
    // The inner joins drop an order row whose warehouse, supplier or item is missing; the unit is
    // left-joined, so an item without one stays, with a NULL mee.
    q.add(QStringLiteral(
        "FROM tetel_rendeles tr"
        " JOIN raktar_nevek rn ON rn.kod = tr.raktar_kod"
        " JOIN partner p ON p.kod = tr.partner_kod"
        " JOIN tetel t ON t.kod = tr.tetel_kod"
        " LEFT JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg"));
    // The WHERE line has to be there whatever the filter holds, since kodSzuro adds lines that
    // begin with AND.
    q.add(QStringLiteral("WHERE tr.rendelt <> 0"));
    q.kodSzuro(QStringLiteral("tr.partner_kod"), QStringLiteral("partner"), sz.partnerKod);
    q.kodSzuro(QStringLiteral("tr.tetel_kod"), QStringLiteral("tetel"), sz.tetelKod);
    q.add(rendezes(sz.tablaRendezes, &tablaKulcs, QStringLiteral("1")));
    return q;
}

Lekerdezes rendelesSorokSql(const RendelesSzuro& sz)
{
    Lekerdezes q;
    q.add(QStringLiteral(
        "SELECT rmf.bizonylatszam, rmf.kelte, rmf.telj_datum, t.lang_0000040e AS tetel_nev, t.sor2, t.sor3, t.sor4,"
        " rmf.deviza_nev, rm.tetel_kod, rm.mennyiseg, rm.netto_egysegar, p.nev AS partner_nev, rm.kod AS rm_kod,"
        " rm.mennyiseg_szamlazva, rmf.kod AS fej_kod, rm.mennyiseg - rm.mennyiseg_szamlazva AS fennmaradt"));
    q.add(QStringLiteral(
        "FROM raktar_mozgas rm"
        " JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod"
        " JOIN tetel t ON t.kod = rm.tetel_kod"
        " LEFT JOIN partner p ON p.kod = rmf.partner_kod"));
    q.add(QStringLiteral("WHERE rmf.bizonylat_fajta = :fajta AND rmf.kelte BETWEEN :kezdet AND :vege"));
    q.bind(QStringLiteral("fajta"), kinds::Fajta::SzallitoiRendeles);
    const QDate v = vege(sz).date();
    // BETWEEN includes both ends, so 30 days back covers 31 calendar days. The end is bound for
    // Osszes too, which keeps out orders dated after it.
    q.bind(QStringLiteral("kezdet"), sz.idoszak == RendelesIdoszak::EgyHonap     ? v.addDays(-30)
                                     : sz.idoszak == RendelesIdoszak::HaromHonap ? v.addDays(-90)
                                                                                 : QDate(1990, 1, 1));
    q.bind(QStringLiteral("vege"), v);
    q.kodSzuro(QStringLiteral("rmf.partner_kod"), QStringLiteral("partner"), sz.partnerKod);
    q.kodSzuro(QStringLiteral("rm.tetel_kod"), QStringLiteral("tetel"), sz.tetelKod);
    if (sz.sztornozottTiltas)
        q.add(QStringLiteral("  AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0"));
    // Of a line of 10, 4 invoiced leaves a fennmaradt of 6 and is listed, and 10 invoiced is
    // hidden; 12 invoiced differs as well and stays, with -2.
    if (sz.teljesultRejt) q.add(QStringLiteral("  AND rm.mennyiseg_szamlazva <> rm.mennyiseg"));
    q.add(rendezes(sz.sorRendezes, &sorKulcs, QStringLiteral("1")));
    return q;
}

// Counts open customer order lines short of stock, grouped by the item's jellemzo_beszallito. A
// line of 10 with 2 invoiced still needs 8; a keszlet of 3 and a rendelt of 4 in the order's
// source warehouse make 7, so it counts. Each line is compared on its own, and rendelendo is a
// number of lines, not a quantity. Of the filter only most is used, as the end of the period.
Lekerdezes beszallitokSql(const RendelesSzuro& sz)
{
    Lekerdezes q;
    q.add(QStringLiteral(
        "SELECT p.kod AS partner_kod, p.nev AS partner_nev, count(*) AS rendelendo"
        "  FROM raktar_mozgas rm"
        "  JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod"
        "  JOIN tetel t ON t.kod = rm.tetel_kod"
        "  JOIN partner p ON p.kod = t.jellemzo_beszallito"
        "  JOIN tetel_raktar tr ON tr.tetel_kod = rm.tetel_kod AND tr.raktar_kod = rmf.forras_raktar_kod"
        " WHERE rmf.bizonylat_fajta = :fajta AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0"
        "   AND rmf.kelte BETWEEN :kezdet AND :vege AND rm.mennyiseg_szamlazva <> rm.mennyiseg"
        "   AND tr.keszlet + tr.rendelt < rm.mennyiseg - rm.mennyiseg_szamlazva"
        " GROUP BY p.kod, p.nev"
        " ORDER BY p.nev"));
    q.bind(QStringLiteral("fajta"), kinds::Fajta::VevoiRendeles);
    q.bind(QStringLiteral("kezdet"), QDate(1990, 1, 1));
    q.bind(QStringLiteral("vege"), vege(sz).date());
    return q;
}

} // namespace planning::orders
