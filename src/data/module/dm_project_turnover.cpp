// The projects' turnover figures in one statement. Each document is summed
// on its own first (its open quantity at price and at book value, its
// highest VAT rate, the payments of each invoice), then the documents are
// summed per project or over the selection. Nothing is read row by row.

#include "data/project_turnover.h"

#include "data/document_kinds.h"
#include "platform/db/connection.h"

using platform::Decimal;
using platform::db::Result;
using kinds::KindTrait;
using kinds::kindsParam;
namespace Fajta = kinds::Fajta;

namespace dmprojects {

namespace {

// A paid share in forints is rounded to a whole number, halves to the even
// neighbour (the program's rounding).
QString roundedEven(const QString& x)
{
    // The argument is pasted into the SQL text at each %1, so it should be a plain column name or
    // something equally cheap to repeat. A tie goes to the floor plus its remainder by 2: 2.5
    // gives 2 + 0 = 2, 3.5 gives 3 + 1 = 4, and -2.5 gives -3 + 1 = -2, where abs() is needed
    // because mod() of a negative number is negative. Everything else goes through the ordinary
    // round().
    return QStringLiteral("CASE WHEN %1 - floor(%1) = 0.5 THEN floor(%1) + abs(mod(floor(%1), 2)) ELSE round(%1) END")
        .arg(x);
}

// $1 project keys (NULL: not limited), $2 partner (NULL: not limited),
// $3 one row per project, $4 the kinds of a project's cost (delivery notes,
// project consumption, invoices), $5 the delivery kinds, $6 the delivery
// note, $7 the invoice.
QString statement()
{
    // The steps build on each other: sel picks the projects and their group g (the key, or 0 for
    // one common row), docs their documents without cancelled pairs, sorok and fiz reduce lines
    // and payments to one row per document, and dl joins these. Joining lines and payments
    // directly would multiply the sums. The *_g steps then give at most one row per g, so the last
    // joins cannot multiply either. The outer list comes from sel, so a selected project without
    // documents still gets a row, with NULL figures. The single arg() fills both %1 places, and
    // both need a column named fizetve.
    return QStringLiteral(
               "WITH sel AS ("
               " SELECT p.kod, CASE WHEN $3::boolean THEN p.kod ELSE 0 END AS g,"
               "  (b.kod IS NOT NULL OR p.besorolas = 0) AS besorolt, COALESCE(b.automata_tervezes, 0) = 1 AS automata"
               " FROM projektek p LEFT JOIN projekt_besorolas b ON b.kod = p.besorolas"
               " WHERE p.kod <> 0 AND ($1::integer[] IS NULL OR p.kod = ANY($1::integer[]))"
               "  AND ($2::integer IS NULL OR p.partner_kod = $2::integer)),"
               "docs AS ("
               " SELECT s.g, s.besorolt, s.automata, f.kod, f.bizonylat_fajta AS fajta, f.partner_kod,"
               "  bf.fej_kod IS NOT NULL AS szoveg,"
               "  COALESCE(f.netto_arbevetel_vegosszeg_huf, 0) AS netto,"
               "  COALESCE(f.brutto_arbevetel_vegosszeg_huf, 0) AS brutto,"
               "  COALESCE(f.brutto_arbevetel_vegosszeg, 0) AS brutto_dev"
               " FROM sel s JOIN raktar_mozgas_fej f ON f.projekt = s.kod"
               " LEFT JOIN bizonylatszoveg_fej bf ON bf.fej_kod = f.kod"
               " WHERE f.bizonylat_fajta = ANY($4::integer[])"
               "  AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0),"
               "sorok AS ("
               " SELECT m.fej_kod,"
               "  sum(COALESCE(m.netto_egysegar_huf, 0) * (COALESCE(m.mennyiseg, 0) - COALESCE(m.mennyiseg_szamlazva, 0)))"
               "   AS nyitott_netto,"
               "  sum(COALESCE(m.brutto_egysegar_huf, 0) * (COALESCE(m.mennyiseg, 0) - COALESCE(m.mennyiseg_szamlazva, 0)))"
               "   AS nyitott_brutto,"
               "  sum(COALESCE(m.forras_raktar_atlagar, 0) * (COALESCE(m.mennyiseg, 0) - COALESCE(m.mennyiseg_szamlazva, 0)))"
               "   AS nyitott_konyv,"
               "  sum(COALESCE(m.forras_raktar_atlagar, 0) * COALESCE(m.mennyiseg, 0)) AS konyv,"
               "  max(COALESCE(a.afakulcs, 0)) AS afakulcs"
               " FROM docs d JOIN raktar_mozgas m ON m.fej_kod = d.kod"
               " LEFT JOIN tetel t ON t.kod = m.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
               " GROUP BY m.fej_kod),"
               "fiz AS ("
               " SELECT pi.raktar_mozgas_fej_kod AS kod, sum(pi.osszeg) AS osszeg"
               " FROM docs d JOIN penzeszkoz_iktato pi ON pi.raktar_mozgas_fej_kod = d.kod"
               " WHERE d.fajta = $7::integer GROUP BY pi.raktar_mozgas_fej_kod),"
               "dl AS ("
               " SELECT d.*, l.fej_kod IS NOT NULL AS van_sor,"
               "  COALESCE(l.nyitott_netto, 0) AS nyitott_netto, COALESCE(l.nyitott_brutto, 0) AS nyitott_brutto,"
               "  COALESCE(l.nyitott_konyv, 0) AS nyitott_konyv, COALESCE(l.konyv, 0) AS konyv,"
               "  COALESCE(l.afakulcs, 0) AS afakulcs,"
               "  CASE WHEN d.brutto_dev = 0 THEN 0 ELSE COALESCE(p.osszeg, 0) / d.brutto_dev * d.brutto END AS fizetve"
               " FROM docs d LEFT JOIN sorok l ON l.fej_kod = d.kod LEFT JOIN fiz p ON p.kod = d.kod),"
               // open delivery notes and project consumption, per partner and planning kind
               "jegyek AS ("
               " SELECT g, fajta, sum(nyitott_netto) AS n, sum(nyitott_brutto) AS b, sum(nyitott_konyv) AS k,"
               "  max(afakulcs) AS r"
               " FROM dl WHERE fajta = ANY($5::integer[]) AND besorolt AND szoveg AND van_sor"
               " GROUP BY g, fajta, partner_kod, automata),"
               "jegy_g AS ("
               " SELECT g,"
               "  sum(n) FILTER (WHERE fajta = $6::integer) AS szall_n, sum(b) FILTER (WHERE fajta = $6::integer) AS szall_b,"
               "  sum(k) FILTER (WHERE fajta = $6::integer) AS szall_kn,"
               "  sum(k * (1 + r / 100)) FILTER (WHERE fajta = $6::integer) AS szall_kb,"
               "  sum(n) FILTER (WHERE fajta <> $6::integer) AS proj_n, sum(b) FILTER (WHERE fajta <> $6::integer) AS proj_b,"
               "  sum(k) FILTER (WHERE fajta <> $6::integer) AS proj_kn,"
               "  sum(k * (1 + r / 100)) FILTER (WHERE fajta <> $6::integer) AS proj_kb"
               " FROM jegyek GROUP BY g),"
               // invoices, each counted once
               "szamla_g AS ("
               " SELECT g, sum(netto) AS sz_n, sum(brutto) AS sz_b, sum(konyv) AS sz_kn,"
               "  sum(konyv * (1 + afakulcs / 100)) AS sz_kb, sum(%1) AS sz_fiz"
               " FROM dl WHERE fajta = $7::integer AND szoveg GROUP BY g),"
               // automatically planned projects: planned income and cost from their documents
               "auto_p AS ("
               " SELECT g,"
               "  sum(nyitott_konyv) FILTER (WHERE van_sor) AS k, max(afakulcs) FILTER (WHERE van_sor) AS r,"
               "  sum(nyitott_netto) FILTER (WHERE fajta = ANY($5::integer[])) AS jn,"
               "  sum(nyitott_brutto) FILTER (WHERE fajta = ANY($5::integer[])) AS jb,"
               "  sum(netto) FILTER (WHERE fajta = $7::integer) AS sn, sum(brutto) FILTER (WHERE fajta = $7::integer) AS sb"
               " FROM dl WHERE besorolt AND automata GROUP BY g, partner_kod),"
               "auto_g AS ("
               " SELECT g, sum(COALESCE(jn, 0) + COALESCE(sn, 0)) AS terv_n, sum(COALESCE(jb, 0) + COALESCE(sb, 0)) AS terv_b,"
               "  sum(k) AS kolts_n, sum(k * (1 + COALESCE(r, 0) / 100)) AS kolts_b"
               " FROM auto_p GROUP BY g),"
               // planning entries of manually planned projects and the corrections
               "konyv_g AS ("
               " SELECT s.g,"
               "  sum(k.novekedes) FILTER (WHERE k.tipus = 1 AND k.novekedes > 0 AND NOT s.automata) AS terv_n,"
               "  sum(k.novekedes + k.afa) FILTER (WHERE k.tipus = 1 AND k.novekedes > 0 AND NOT s.automata) AS terv_b,"
               "  -sum(k.novekedes) FILTER (WHERE k.tipus = 1 AND k.novekedes < 0 AND NOT s.automata) AS kolts_n,"
               "  -sum(k.novekedes + k.afa) FILTER (WHERE k.tipus = 1 AND k.novekedes < 0 AND NOT s.automata) AS kolts_b,"
               "  sum(k.novekedes) FILTER (WHERE k.tipus = 4) AS tipus4,"
               "  sum(k.novekedes) FILTER (WHERE k.tipus = 5) AS tipus5"
               " FROM sel s JOIN projektek_konyveles k ON k.projekt = s.kod GROUP BY s.g),"
               // supplier invoices and their payments, summed per invoice first
               "szsz AS ("
               " SELECT s.g, sz.kod, COALESCE(sz.netto_vegosszeg_huf, 0) AS n, COALESCE(sz.brutto_vegosszeg_huf, 0) AS b,"
               "  COALESCE(sz.brutto_vegosszeg, 0) AS bd"
               " FROM sel s JOIN szallitoi_szamlak sz ON sz.projekt = s.kod WHERE sz.kod > 0),"
               "szfiz AS ("
               " SELECT pi.szallitoi_szamlak_kod AS kod, sum(pi.osszeg) AS osszeg"
               " FROM szsz JOIN penzeszkoz_iktato pi ON pi.szallitoi_szamlak_kod = szsz.kod"
               " GROUP BY pi.szallitoi_szamlak_kod),"
               "szsz_g AS ("
               " SELECT g, sum(n) AS szsz_n, sum(b) AS szsz_b, sum(%1) AS szsz_fiz"
               " FROM (SELECT szsz.g, szsz.n, szsz.b,"
               "   CASE WHEN szsz.bd = 0 THEN 0 ELSE COALESCE(f.osszeg, 0) / szsz.bd * szsz.b END AS fizetve"
               "  FROM szsz LEFT JOIN szfiz f ON f.kod = szsz.kod) x GROUP BY g) "
               "SELECT k.g AS kod,"
               " COALESCE(kg.terv_n, 0) + COALESCE(ag.terv_n, 0) AS tervezett_netto,"
               " COALESCE(kg.terv_b, 0) + COALESCE(ag.terv_b, 0) AS tervezett_brutto,"
               " jg.szall_n, jg.szall_b, jg.proj_n, jg.proj_b, jg.szall_kn, jg.szall_kb, jg.proj_kn, jg.proj_kb,"
               " sg.sz_n, sg.sz_b, sg.sz_kn, sg.sz_kb, sg.sz_fiz,"
               " COALESCE(kg.kolts_n, 0) + COALESCE(ag.kolts_n, 0) AS koltseg_netto,"
               " COALESCE(kg.kolts_b, 0) + COALESCE(ag.kolts_b, 0) AS koltseg_brutto,"
               " kg.tipus4, kg.tipus5, zg.szsz_n, zg.szsz_b, zg.szsz_fiz "
               "FROM (SELECT DISTINCT g FROM sel) k"
               " LEFT JOIN jegy_g jg ON jg.g = k.g LEFT JOIN szamla_g sg ON sg.g = k.g"
               " LEFT JOIN auto_g ag ON ag.g = k.g LEFT JOIN konyv_g kg ON kg.g = k.g"
               " LEFT JOIN szsz_g zg ON zg.g = k.g "
               "ORDER BY k.g")
        .arg(roundedEven(QStringLiteral("fizetve")));
}

// Reads a figure by its column name and turns NULL into zero. NULL is normal here: a group missing
// from a left-joined step, or a filtered sum that matched nothing, arrives that way.
Decimal dec(const Result& r, int row, const char* column)
{
    // The name is looked up for each cell, so the order of the columns in the SELECT does not
    // matter, but their aliases do.
    const int c = r.requireColumn(QLatin1String(column));
    return r.isNull(row, c) ? Decimal(0) : r.asDecimal(row, c);
}

// Turns one result row into a record. The column names must match the aliases of the last SELECT
// in statement(). The delivery figures hold only what is not yet invoiced: 10 pieces at 100 with 4
// invoiced count as 600, the other 400 being left to the invoice figures.
TProjektForgalomInfo record(const Result& r, int i)
{
    TProjektForgalomInfo out;
    // A null net name marks a figure that has only a gross amount, as the paid sums do. Those are
    // the paid part of the document's own total applied to its forint total: 50 paid of 200, worth
    // 80000 forints, counts as 20000. A document with a zero total counts as 0.
    const auto set = [&](TDMFormula::TEgysegar& e, const char* net, const char* gross) {
        e.netto = net ? dec(r, i, net) : Decimal(0);
        e.brutto = dec(r, i, gross);
        e.deviza_nev = QStringLiteral("HUF");
    };
    // This is the group g, so it is the project key with one row per project and 0 in the common
    // row.
    out.kod = int(r.asInteger(i, r.requireColumn(QStringLiteral("kod"))));
    set(out.tervezett_bevetel, "tervezett_netto", "tervezett_brutto");
    set(out.szallitolevelek, "szall_n", "szall_b");
    set(out.projekt_szallitolevelek, "proj_n", "proj_b");
    set(out.szamlak, "sz_n", "sz_b");
    // Booked income is the invoice figure itself, copied with its currency, so it must follow the
    // line that fills szamlak.
    out.konyvelt_bevetel = out.szamlak;
    set(out.szamlak_kifizetve, nullptr, "sz_fiz");
    set(out.koltseg, "koltseg_netto", "koltseg_brutto");
    set(out.szallitolevelek_nyilv, "szall_kn", "szall_kb");
    set(out.projekt_szallitolevelek_nyilv, "proj_kn", "proj_kb");
    set(out.szamlak_nyilv, "sz_kn", "sz_kb");
    // Book value is added up here and not in the SQL, so the three parts must already be filled.
    // The open delivery parts and the invoices do not overlap, because invoiced quantities are
    // taken off the deliveries.
    out.nyilvantartasi_ertek.netto =
        out.szallitolevelek_nyilv.netto + out.projekt_szallitolevelek_nyilv.netto + out.szamlak_nyilv.netto;
    // The gross parts are added separately and cannot be derived from the net total: each was
    // raised by the highest VAT rate of its own group, a partner's deliveries of one kind or a
    // single invoice.
    out.nyilvantartasi_ertek.brutto =
        out.szallitolevelek_nyilv.brutto + out.projekt_szallitolevelek_nyilv.brutto + out.szamlak_nyilv.brutto;
    // The total does not go through set, so its currency has to be given here.
    out.nyilvantartasi_ertek.deviza_nev = QStringLiteral("HUF");
    // These two are plain sums of the entries of types 4 and 5. They keep their sign and, unlike
    // the planning figures, also count entries of automatically planned projects.
    out.konyveles_tipus4 = dec(r, i, "tipus4");
    out.konyveles_tipus5 = dec(r, i, "tipus5");
    set(out.szallitoi_szamlak, "szsz_n", "szsz_b");
    set(out.szallitoi_szamlak_kifizetve, nullptr, "szsz_fiz");
    return out;
}

} // namespace

// Stands in for a result with no rows. The amounts keep their default values and only the currency
// is set, so callers see the same currency name as in a record that was read.
TProjektForgalomInfo emptyRecord()
{
    TProjektForgalomInfo empty;
    // The list holds pointers, so the loop writes into the record itself and not into copies. It
    // names the same price fields that record() fills; one added there belongs here too.
    for (auto* e : {&empty.tervezett_bevetel, &empty.konyvelt_bevetel, &empty.szallitolevelek,
                    &empty.projekt_szallitolevelek, &empty.szamlak, &empty.szamlak_kifizetve, &empty.koltseg,
                    &empty.nyilvantartasi_ertek, &empty.szallitolevelek_nyilv, &empty.projekt_szallitolevelek_nyilv,
                    &empty.szamlak_nyilv, &empty.szallitoi_szamlak, &empty.szallitoi_szamlak_kifizetve})
        e->deviza_nev = QStringLiteral("HUF");
    return empty;
}

// Gives out the same text that ProjectTurnover runs, with $1 to $7 still to be bound.
QString ProjectTurnoverSql() { return statement(); }

// Returns one record per selected project, ordered by key, when perProject is set, and otherwise
// exactly one record for the whole selection.
std::vector<TProjektForgalomInfo> ProjectTurnover(platform::db::Connection& db, const TurnoverSelection& selection)
{
    // Both stay null unless the scope fills them, and a null parameter means no limit in the
    // statement. With scope All, both are left null.
    QVariant keys, partner;
    if (selection.scope == TurnoverScope::Projects) {
        QVariantList list;
        // A key given twice is not counted twice, since the statement only tests whether a project
        // is in the list. Key 0 never matches.
        for (int k : selection.projects) list << k;
        keys = QVariant(list);
    } else if (selection.scope == TurnoverScope::Partner) {
        partner = qlonglong(selection.partner);
    }
    std::vector<TProjektForgalomInfo> out;
    // No project asked for: nothing to read.
    if (!(selection.scope == TurnoverScope::Projects && selection.projects.isEmpty())) {
        // The order of the values is the order of $1 to $7. The delivery kinds in $5 only have an
        // effect for kinds also present in $4, because the documents are first limited to those.
        const Result r = db.exec(statement(), {keys, partner, selection.perProject, kindsParam(KindTrait::ProjectCost),
                                               kindsParam(KindTrait::ProjectDelivery), Fajta::Szallito, Fajta::Szamla});
        for (int i = 0; i < r.rowCount(); ++i) out.push_back(record(r, i));
    }
    // The common row is missing when no project was selected or matched, for example for a partner
    // without projects. A caller wanting one summary may then still take the first element; with
    // perProject an empty list is a valid answer.
    if (!selection.perProject && out.empty()) out.push_back(emptyRecord());
    return out;
}

} // namespace dmprojects
