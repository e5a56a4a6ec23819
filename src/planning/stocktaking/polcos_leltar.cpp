/*
 * Compares a warehouse's shelf stock with what was counted there and works out the differences row
 * by row. sql() puts one of two row sources, shelf level or item level, inside a common outer
 * select that adds item data, filters and order; olvas() runs it and passes each row through
 * szamol(). A posting first takes its settings through konyvelesBeallitas() and gets its line
 * remarks from the two remark methods. Nothing is kept between calls: the settings object carries
 * what sql() and olvas() must agree on.
 */
#include "planning/stocktaking/polcos_leltar.h"

#include "data/ini_funct_text.h"
#include "data/temp_folder.h"
#include "planning/stocktaking/leltar_kozos.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

using platform::Decimal;
using platform::db::Result;

namespace planning::stocktaking {

namespace {

// A package and a counted batch match on item, shelf and expiry (both empty
// is equal too).
const QString kIllik = QStringLiteral("l.tetel_kod = p.tetel_kod AND l.polc_cim::text = p.polc_cim::text "
                                      "AND l.lejarat IS NOT DISTINCT FROM p.lejarat");

// Joins the chosen row sets with UNION. A side without a partner is filled with 0 and empty text
// here, not NULL. The sets must keep the same eleven columns in the same order: sql() names them
// by position, so it makes no difference which set comes first.
QString polcSzint(const PolcosElemzesBeallitas& b)
{
    QStringList sets;
    // A count row of any quantity, even 0, takes the package out of this set: book 5 with a
    // counted 0 belongs to the matching set below, book 5 without a count row stays here.
    if (b.gepiLeltarNelkul)
        sets << QStringLiteral(
            "SELECT p.id::text AS trpcs_kod, p.tetel_kod AS trpcs_tetel_kod, p.mennyiseg AS trpcs_mennyiseg,"
            " p.polc_cim::text AS trpcs_polc_cim, p.lejarat AS trpcs_lejarat,"
            " ''::text AS l_kod, 0 AS l_tetel_kod, 0::numeric AS l_mennyiseg, ''::text AS l_polc_cim,"
            " NULL::timestamp AS l_lejarat, p.tetel_kod AS kod\n"
            " FROM tetel_raktar_polc_csomag_osszevont p\n"
            " WHERE p.raktar_kod = $1 AND p.mennyiseg <> 0\n"
            "  AND NOT EXISTS (SELECT 1 FROM leltar_osszevont l WHERE l.raktar_kod = $1 AND %1)")
                    .arg(kIllik);
    // A zero package counts as no package: counted 3 against a package of 0 is listed here. A
    // counted 0 without stock is left out, as there is no difference to show.
    if (b.leltarGepiNelkul)
        sets << QStringLiteral(
            "SELECT ''::text, 0, 0::numeric, ''::text, NULL::timestamp,"
            " l.id::text, l.tetel_kod, l.mennyiseg, l.polc_cim::text, l.lejarat, l.tetel_kod\n"
            " FROM leltar_osszevont l\n"
            " WHERE l.raktar_kod = $1 AND l.mennyiseg <> 0\n"
            "  AND NOT EXISTS (SELECT 1 FROM tetel_raktar_polc_csomag_osszevont p"
            " WHERE p.raktar_kod = $1 AND p.mennyiseg <> 0 AND %1)")
                    .arg(kIllik);
    // The counted quantity is not tested, so a package counted as 0 appears here with its book
    // quantity against 0. Zero packages are kept out, since the set above treats them as not
    // there.
    if (b.illeszkedo)
        sets << QStringLiteral(
            "SELECT p.id::text, p.tetel_kod, p.mennyiseg, p.polc_cim::text, p.lejarat,"
            " l.id::text, l.tetel_kod, l.mennyiseg, l.polc_cim::text, l.lejarat, p.tetel_kod\n"
            " FROM tetel_raktar_polc_csomag_osszevont p\n"
            " JOIN leltar_osszevont l ON l.raktar_kod = $1 AND %1\n"
            " WHERE p.raktar_kod = $1 AND p.mennyiseg <> 0")
                    .arg(kIllik);
    // Without this stop the outer select would wrap an empty pair of brackets, which the database
    // rejects.
    if (sets.isEmpty())
        throw PolcosBeallitasHiba(
            QStringLiteral("A polc szintű elemzéshez legalább egy listázandó sorcsoportot ki kell jelölni!"));
    return sets.join(QStringLiteral("\nUNION\n"));
}

// Two halves that do not overlap: items with stock, counted or not, then counted items whose stock
// is missing or 0. In the second half the non-zero test stands in the join, so a zero stock turns
// into NULLs and passes p.id IS NULL; in WHERE it would drop those rows. The missing side is NULL
// here, unlike at shelf level.
QString tetelSzint()
{
    // A counted item's shelf stock is looked for in the count's own
    // warehouse: another warehouse's shelves would hide it.
    return QStringLiteral(
        "SELECT p.id::text AS trpcs_kod, p.tetel_kod AS trpcs_tetel_kod, p.mennyiseg AS trpcs_mennyiseg,"
        " ''::text AS trpcs_polc_cim, NULL::timestamp AS trpcs_lejarat,"
        " l.id::text AS l_kod, l.tetel_kod AS l_tetel_kod, l.mennyiseg AS l_mennyiseg, ''::text AS l_polc_cim,"
        " NULL::timestamp AS l_lejarat, p.tetel_kod AS kod\n"
        " FROM tetel_raktar_polc_csomag_osszevont_tetel_kod p\n"
        " LEFT JOIN leltar_osszevont_tetel_kod l ON l.tetel_kod = p.tetel_kod AND l.raktar_kod = $1\n"
        " WHERE p.raktar_kod = $1 AND p.mennyiseg <> 0\n"
        "UNION\n"
        "SELECT p.id::text, p.tetel_kod, p.mennyiseg, ''::text, NULL::timestamp,"
        " l.id::text, l.tetel_kod, l.mennyiseg, ''::text, NULL::timestamp, l.tetel_kod\n"
        " FROM leltar_osszevont_tetel_kod l\n"
        " LEFT JOIN tetel_raktar_polc_csomag_osszevont_tetel_kod p"
        " ON p.tetel_kod = l.tetel_kod AND p.raktar_kod = l.raktar_kod AND p.mennyiseg <> 0\n"
        " WHERE l.raktar_kod = $1 AND p.id IS NULL");
}

// Builds the condition on counted against book quantity. A comparison with NULL is not true in
// SQL, so the shortage and surplus cases name the missing side themselves: an item with book 5 and
// no count row is a shortage through the IS NULL branch. Empty text means no condition.
QString scope(LeltarSorok s)
{
    const QString L = QStringLiteral("data.l_mennyiseg");
    const QString T = QStringLiteral("data.trpcs_mennyiseg");
    switch (s) {
    case LeltarSorok::Minden: return {};
    case LeltarSorok::CsakHiany: return QStringLiteral("((%1 < %2) OR (%1 IS NULL AND %2 IS NOT NULL))").arg(L, T);
    case LeltarSorok::CsakTobblet: return QStringLiteral("((%1 > %2) OR (%2 IS NULL AND %1 IS NOT NULL))").arg(L, T);
    case LeltarSorok::HianyVagyTobblet:
        return QStringLiteral("((%1 > %2) OR (%1 < %2) OR (%1 IS NULL AND %2 IS NOT NULL) OR (%2 IS NULL AND %1 IS NOT NULL))")
            .arg(L, T);
    case LeltarSorok::Egyezo: return QStringLiteral("(%1 = %2)").arg(L, T);
    case LeltarSorok::CsakLeltarsorok: return QStringLiteral("(%1 IS NOT NULL)").arg(L);
    }
    return {};
}

} // namespace

QString PolcosLeltar::sql(const PolcosElemzesBeallitas& b)
{
    // The column text goes straight after the afa column, so it has to bring its own leading
    // comma. The final arg() call fills its places in one pass, so a % in an inserted text is not
    // taken for another place.
    const FajtaOszlopok fajtak = fajtaOszlopok();
    QStringList where;
    if (const QString s = scope(b.sorok); !s.isEmpty()) where << s;
    // csakEgyezo wins when both flags are set. eltk is joined by item and warehouse, so the test
    // keeps or drops an item's rows together.
    if (!b.tetelSzint) {
        if (b.csakEgyezo) where << QStringLiteral("eltk.tetel_kod IS NOT NULL");
        else if (b.csakNemEgyezo) where << QStringLiteral("eltk.tetel_kod IS NULL");
    }
    // $2 appears under the same test that adds the second value in olvas(). Change both together:
    // the database expects as many values as the text refers to.
    if (!b.polcSzuro.isEmpty()) where << QStringLiteral("(data.trpcs_polc_cim LIKE $2 OR data.l_polc_cim LIKE $2)");
    QString order;
    // data.kod after the name keeps two items of the same name from mixing their rows.
    switch (b.sorrend) {
    case PolcosSorrend::Megnevezes: order = QStringLiteral("data.tetel_nev, data.kod"); break;
    case PolcosSorrend::Sor2: order = QStringLiteral("data.sor2, data.kod"); break;
    case PolcosSorrend::Sor3: order = QStringLiteral("data.sor3, data.kod"); break;
    }
    // Within an item, by the shelf the row is on (book or counted).
    order += QStringLiteral(", coalesce(nullif(data.trpcs_polc_cim, ''), data.l_polc_cim), data.trpcs_lejarat, data.l_lejarat");
    // The count's own warehouse: one warehouse's count must not match
    // another's shelves.
    return QStringLiteral(
               "SELECT data.*, iif(eltk.tetel_kod IS NULL, 0, 1) AS egyezo_leltarsor_tetel_kod FROM (\n"
               "SELECT c.*, t.lang_0000040e AS tetel_nev, t.sor2, t.sor3, me.lang_0000040e AS mee,"
               " a.lang_0000040e AS afa%1, t.utolsobeszerzesiar\n"
               "FROM (\n%2\n) c(trpcs_kod, trpcs_tetel_kod, trpcs_mennyiseg, trpcs_polc_cim, trpcs_lejarat,"
               " l_kod, l_tetel_kod, l_mennyiseg, l_polc_cim, l_lejarat, kod)\n"
               " JOIN tetel t ON t.kod = c.kod\n"
               " LEFT JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg\n"
               " LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs%3\n"
               ") data LEFT JOIN egyezo_leltarsorok_tetel_kod eltk ON eltk.tetel_kod = data.kod AND eltk.raktar_kod = $1\n"
               "%4\nORDER BY %5")
        .arg(fajtak.oszlopok, b.tetelSzint ? tetelSzint() : polcSzint(b), fajtak.joinok,
             where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")), order);
}

// Needs both quantities set beforehand. An uncounted book quantity of 5 is worked out as 0 against
// 5.
void PolcosLeltar::szamol(PolcosElemzesSor& s, bool beszerzesiArLathato)
{
    elteresSzamol(s, s.lMennyiseg.value_or(Decimal()), s.trpcsMennyiseg.value_or(Decimal()), beszerzesiArLathato);
}

QList<PolcosElemzesSor> PolcosLeltar::olvas(platform::db::Connection& conn, const PolcosElemzesBeallitas& b)
{
    const QString text = sql(b);
    // Written before the query runs, so the text is there to look at even when exec throws.
    IniFunct::WriteTempText(QStringLiteral("PradomitLeltar_kezelesForm_LeltarZReadOnly.sql"), text.toUtf8(), true);
    QVariantList params{b.raktarKod};
    // The % is added after the escaping, so it stays a wildcard and the filter finds shelves that
    // begin with the text.
    if (!b.polcSzuro.isEmpty()) params << IniFunct::EscapeLike(b.polcSzuro) + u'%';
    const Result r = conn.exec(text, params);
    const int tMenny = r.requireColumn(QStringLiteral("trpcs_mennyiseg")),
              lMenny = r.requireColumn(QStringLiteral("l_mennyiseg")),
              egyezo = r.requireColumn(QStringLiteral("egyezo_leltarsor_tetel_kod"));
    const FajtaHelyek fajta = fajtaHelyek(r);
    using S = PolcosElemzesSor;
    return platform::db::readRows<S>(
        r,
        {{"trpcs_kod", &S::trpcsKod}, {"trpcs_tetel_kod", &S::trpcsTetelKod}, {"trpcs_polc_cim", &S::trpcsPolcCim},
         {"trpcs_lejarat", &S::trpcsLejarat}, {"l_kod", &S::lKod}, {"l_tetel_kod", &S::lTetelKod},
         {"l_polc_cim", &S::lPolcCim}, {"l_lejarat", &S::lLejarat}, {"kod", &S::kod}, {"tetel_nev", &S::tetelNev},
         {"sor2", &S::sor2}, {"sor3", &S::sor3}, {"mee", &S::mee}, {"afa", &S::afa},
         {"utolsobeszerzesiar", &S::utolsobeszerzesiar}},
        [&](S& s, int i) {
            // An empty quantity stays empty; the categories by their number.
            s.trpcsMennyiseg = optDecimal(r, i, tMenny);
            s.lMennyiseg = optDecimal(r, i, lMenny);
            // Six is the size of fajta and fajtaNev in the row; the three have to change together.
            for (int f = 0; f < 6; ++f) {
                s.fajta[f] = int(r.asInteger(i, fajta.fajta[size_t(f)]));
                s.fajtaNev[f] = r.asString(i, fajta.nev[size_t(f)]);
            }
            s.egyezoLeltarsor = r.asInteger(i, egyezo) == 1;
            // Comes last because it works from the two quantities set at the top of this function.
            szamol(s, b.beszerzesiArLathato);
        });
}

// The inner join leaves out a count row whose item code is not in tetel. One pattern serves three
// columns and a hit in one is enough; an empty search text leaves the bare pattern %.
QList<PolcosLeltarsor> PolcosLeltar::leltarsorok(platform::db::Connection& conn, int raktarKod, const QString& kereses)
{
    const Result r = conn.exec(
        QStringLiteral("SELECT l.kod, l.tetel_kod, t.lang_0000040e, t.sor2, l.polc_cim, l.mennyiseg, l.lejarat, l.c_userid,"
                       " l.modosult, l.letrejott, l.megjegyzes\n"
                       "FROM leltar l INNER JOIN tetel t ON t.kod = l.tetel_kod\n"
                       "WHERE l.raktar_kod = $1 AND l.idokozi = 0\n"
                       " AND (t.lang_0000040e LIKE $2 OR t.sor2 LIKE $2 OR l.polc_cim LIKE $2)\n"
                       "ORDER BY l.kod"),
        {raktarKod, IniFunct::EscapeLike(kereses) + u'%'});
    using S = PolcosLeltarsor;
    return platform::db::readRows<S>(
        r, {{"kod", &S::kod}, {"tetel_kod", &S::tetelKod}, {"lang_0000040e", &S::tetelNev}, {"sor2", &S::sor2},
            {"polc_cim", &S::polcCim}, {"mennyiseg", &S::mennyiseg}, {"lejarat", &S::lejarat}, {"c_userid", &S::cUserid},
            {"modosult", &S::modosult}, {"letrejott", &S::letrejott}, {"megjegyzes", &S::megjegyzes}});
}

// Works on its own copy, so the caller's settings stay as they are. Clearing csakEgyezo also lets
// a kept csakNemEgyezo take effect, because sql() looks at csakEgyezo first.
PolcosElemzesBeallitas PolcosLeltar::konyvelesBeallitas(PolcosElemzesBeallitas b)
{
    b.tetelSzint = false;
    b.gepiLeltarNelkul = b.leltarGepiNelkul = b.illeszkedo = true;
    b.csakEgyezo = false;
    b.sorok = LeltarSorok::Minden;
    return b;
}

// 1899-12-30 itself is refused and 1899-12-31 is the first day that passes.
bool PolcosLeltar::vanLejarat(const QDateTime& d) { return d.isValid() && d.date() > QDate(1899, 12, 30); }

// Shelf A-01 with the expiry 31 March 2025 gives "A-01 / 2025.03.31.", without an expiry just
// "A-01". Without a shelf the expiry is dropped too.
QString PolcosLeltar::tobbletMegjegyzes(const PolcosElemzesSor& s)
{
    if (s.lPolcCim.isEmpty()) return {};
    if (!vanLejarat(s.lLejarat)) return s.lPolcCim;
    return s.lPolcCim + QStringLiteral(" / ") + s.lLejarat.date().toString(QStringLiteral("yyyy.MM.dd."));
}

// Unlike the surplus remark, an expiry is written even when the shelf is empty.
QString PolcosLeltar::hianyMegjegyzes(const PolcosElemzesSor& s)
{
    if (!vanLejarat(s.trpcsLejarat)) return s.trpcsPolcCim;
    return s.trpcsPolcCim + QStringLiteral(" / ") + s.trpcsLejarat.date().toString(QStringLiteral("yyyy.MM.dd."));
}

// Same order as the flags gepiLeltarNelkul, leltarGepiNelkul and illeszkedo in polcSzint().
QStringList PolcosLeltar::sorcsoportFeliratok()
{
    return {QStringLiteral("Gépi készlet sorok leltársorok nélkül"), QStringLiteral("Leltársorok gépi készlet sorok nélkül"),
            QStringLiteral("Illeszkedő gépi és leltár sorok")};
}

} // namespace planning::stocktaking
