/*
 * Reads the shelf work of warehouse 1, each list in one SQL statement whose result columns are
 * matched to struct fields by name. One list holds items whose default shelf has run low while the
 * warehouse could fill it up; the other holds picking documents with at least one line not exactly
 * covered by its shelf rows. Outgoing and incoming picking share one query, and a flag chooses its
 * condition, kinds and order. Nothing is kept between calls, so each call shows the state of the
 * database at that moment.
 */
#include "planning/shelves/polc_listak.h"

#include "data/document_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

using platform::db::Result;

namespace planning::shelves {

namespace {

// The lines of picking documents with what their shelf rows hold; a line
// without shelf rows holds nothing.
const char* const kSorok = R"SQL(
WITH sorok AS (
 SELECT m.fej_kod, m.kod, m.tetel_kod, m.mennyiseg,
        (SELECT sum(p.mennyiseg) FROM raktar_mozgas_polc p WHERE p.rm_kod = m.kod) AS polcon
   FROM raktar_mozgas m
)
)SQL";

} // namespace

// An item is listed when its default shelf is below the minimum and the warehouse stock reaches
// the maximum. With minimum 10, maximum 50, 4 on the default shelf and 60 in stock, 4 < 10 and 60
// >= 50 hold, so 46 are to be moved. The source is the first other shelf, by kod, that alone holds
// those 46; smaller amounts on several shelves are not combined, and without such a shelf the item
// is still listed, with a null source.
QList<AtrakoSor> PolcListak::atrakolista(platform::db::Connection& conn)
{
    // Subqueries rather than joins: several shelf-address rows of one text
    // must not multiply the sums.
    const Result r = conn.exec(QStringLiteral(R"SQL(
SELECT x.*, x.polc_cim_maximum_keszlet - x.alap_polcon AS mennyiseg_atrakni,
       (SELECT p.polc_cim FROM tetel_raktar_polc p
         WHERE p.tetel_kod = x.kod AND p.raktar_kod = 1 AND p.polc_cim <> x.polcra_atrakni
           AND p.mennyiseg >= x.polc_cim_maximum_keszlet - x.alap_polcon
         ORDER BY p.kod LIMIT 1) AS polcrol
  FROM (
 SELECT t.kod, (SELECT max(rp.sorrend) FROM raktar_polc rp WHERE rp.polc_cim = t.polc_cim) AS sorrend,
        t.lang_0000040e AS megnevezes, t.sor2 AS cikkszam, t.polc_cim AS polcra_atrakni,
        t.polc_cim_minimum_keszlet, t.polc_cim_maximum_keszlet,
        coalesce((SELECT sum(trp.mennyiseg) FROM tetel_raktar_polc trp
                   WHERE trp.tetel_kod = t.kod AND trp.raktar_kod = 1 AND trp.polc_cim = t.polc_cim), 0) AS alap_polcon,
        coalesce((SELECT sum(tr.keszlet) FROM tetel_raktar tr WHERE tr.tetel_kod = t.kod AND tr.raktar_kod = 1), 0) AS keszlet,
        me.lang_0000040e AS mee
   FROM tetel t LEFT JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg
  WHERE coalesce(t.polc_cim, '') <> '' AND 0 < t.polc_cim_minimum_keszlet
    AND t.polc_cim_minimum_keszlet < t.polc_cim_maximum_keszlet
 ) x
 WHERE x.alap_polcon < x.polc_cim_minimum_keszlet AND x.keszlet >= x.polc_cim_maximum_keszlet
 ORDER BY x.sorrend, x.kod
)SQL"));
    using S = AtrakoSor;
    // The names on the left must match the aliases of the statement. keszlet is also selected, but
    // it serves only the filter and has no field.
    return platform::db::readRows<S>(
        r, {{"kod", &S::kod}, {"sorrend", &S::sorrend}, {"megnevezes", &S::megnevezes}, {"cikkszam", &S::cikkszam},
            {"polcra_atrakni", &S::polcraAtrakni}, {"polc_cim_minimum_keszlet", &S::minimum},
            {"polc_cim_maximum_keszlet", &S::maximum}, {"alap_polcon", &S::alapPolcon},
            {"mennyiseg_atrakni", &S::mennyisegAtrakni}, {"polcrol", &S::polcrol}, {"mee", &S::mee}});
}

// A line is done when its shelf rows sum to its quantity. Without shelf rows the sum is null, the
// comparison is not true and the line counts as open. Three lines of 5 with 5, 3 and nothing on
// shelves give tetel 3 and tetel_ok 1, so the document is listed; a document without lines gives 0
// < 0 and is left out. keszlethianyos counts lines whose open part exceeds the item's stock on its
// default shelf in the source warehouse: 10 with 4 shelved needs 6, so a stock of 5 counts.
static QList<KomissioSor> komissiok(platform::db::Connection& conn, bool kiadas)
{
    // The kinds go in as $1: the issuing picking kinds, or the picking receipt.
    const QString feltetel = kiadas ? QStringLiteral("f.bizonylat_fajta = ANY($1::integer[]) AND f.forras_raktar_kod = 1 AND f.cel_raktar_kod = 0")
                                    : QStringLiteral("f.bizonylat_fajta = ANY($1::integer[]) AND f.cel_raktar_kod = 1 AND f.forras_raktar_kod = 0 "
                                                     "AND f.partner_kod <> 0");
    // The single receipt kind is wrapped in a list so that it fits the same ANY($1::integer[]) as
    // the issuing kinds.
    const QVariant fajtak = kiadas ? kinds::kindsParam(kinds::KindTrait::PickingShelvedOut)
                                   : QVariant(QVariantList{kinds::Fajta::KomissioBevet});
    // Issues come by status downwards and then newest first, with kod to settle ties; receipts
    // come in key order.
    const QString sorrend = kiadas ? QStringLiteral("f.statusz DESC, f.c_date DESC, f.c_time DESC, f.kod DESC")
                                   : QStringLiteral("f.kod");
    // arg works on the second literal only and puts in the two fixed texts chosen above; the kinds
    // stay a bound parameter. The inner joins leave out a document that has no partner row or no
    // text header, while a missing delivery mode only gives an empty name.
    const Result r = conn.exec(QString::fromUtf8(kSorok) + QStringLiteral(R"SQL(
SELECT f.kod, rtrim(f.raktar_mozgas_bizonylat) AS bizonylat,
       p.nev || CASE WHEN coalesce(bf.partner_postacim_nev, '') <> '' AND bf.partner_postacim_nev <> p.nev
                     THEN ' (' || bf.partner_postacim_nev || ')' ELSE '' END AS partner_nev,
       f.partner_kod, coalesce(f.megjegyzes, '') AS megjegyzes,
       (SELECT count(*) FROM sorok s WHERE s.fej_kod = f.kod) AS tetel,
       (SELECT count(*) FROM sorok s WHERE s.fej_kod = f.kod AND s.polcon = s.mennyiseg) AS tetel_ok,
       coalesce(f.szallitasmod_kod, 0) AS szallitasmod_kod, coalesce(szm.lang_0000040e, '') AS szallitasmod,
       coalesce(bf.partner_postacim_telepules, '') || ', ' || coalesce(bf.partner_postacim_cim, '') || ' ('
         || CASE WHEN coalesce(bf.partner_postacim_orszag, '') NOT IN ('', 'Magyarország')
                 THEN bf.partner_postacim_orszag || ', ' ELSE '' END
         || coalesce(bf.partner_postacim_iszam, '') || ')' AS szallitasicim,
       (SELECT count(*) FROM sorok s WHERE s.fej_kod = f.kod
           AND s.mennyiseg - coalesce(s.polcon, 0) > coalesce((SELECT sum(trp.mennyiseg) FROM tetel_raktar_polc trp
                 JOIN tetel t ON t.kod = trp.tetel_kod AND trp.polc_cim = t.polc_cim
                WHERE trp.tetel_kod = s.tetel_kod AND trp.raktar_kod = f.forras_raktar_kod), 0)) AS keszlethianyos
  FROM raktar_mozgas_fej f
  JOIN partner p ON p.kod = f.partner_kod
  JOIN bizonylatszoveg_fej bf ON bf.fej_kod = f.kod
  LEFT JOIN szallitasmod szm ON szm.kod = f.szallitasmod_kod
 WHERE f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0 AND %1
   AND (SELECT count(*) FROM sorok s WHERE s.fej_kod = f.kod AND s.polcon = s.mennyiseg)
       < (SELECT count(*) FROM sorok s WHERE s.fej_kod = f.kod)
 ORDER BY %2
)SQL").arg(feltetel, sorrend), {fajtak});
    using S = KomissioSor;
    return platform::db::readRows<S>(
        r,
        {{"kod", &S::bizonylatKod}, {"bizonylat", &S::raktarMozgasBizonylat}, {"partner_nev", &S::partnerNev},
         {"partner_kod", &S::beszallitoKod}, {"megjegyzes", &S::megjegyzes}, {"tetel", &S::tetel}, {"tetel_ok", &S::tetelOk},
         {"szallitasmod_kod", &S::szallitasmodKod}, {"szallitasmod", &S::szallitasmod},
         {"szallitasicim", &S::szallitasicim}, {"keszlethianyos", &S::keszlethianyosTetelekSzama}},
        [](S& k, int) {
            k.megjegyzesVan = !k.megjegyzes.isEmpty();
            // A note of 15 characters stays whole; one of 16 is cut to its first 15 and gets the
            // three dots.
            k.megjegyzesRovid = k.megjegyzes.size() > 15 ? k.megjegyzes.left(15) + QStringLiteral("...") : k.megjegyzes;
        });
}

QList<KomissioSor> PolcListak::kiadasKomissiok(platform::db::Connection& conn) { return komissiok(conn, true); }
QList<KomissioSor> PolcListak::bevetKomissiok(platform::db::Connection& conn) { return komissiok(conn, false); }

} // namespace planning::shelves
