// The VAT codes of the special 0 % rates: a plain 0 % rate, the exempt
// intra-Community supply, the exempt export and the domestic reverse charge.
// A firm without the row gets it created, so that a sale never fails for
// want of the rate.

#include "data/dm.h"
#include "data/vat_rates.h"
#include "data/dm_support.h"

using platform::db::Result;
using namespace dmsupport;

namespace {

// One kind of special rate: its flags and the name of a created row.
struct SpecialRate {
    int kind; // also the advisory-lock key of the kind
    int eu;
    int harmadik;
    int forditott;
    const char* name;
};

const SpecialRate kNulla{1, 0, 0, 0, "0%-os ÁFA"};
const SpecialRate kEu{2, 1, 0, 0, "ÁFA mentes (vevő /országa törvényei szerinti/ adófizetésre kötelezett)"};
const SpecialRate kHarmadik{3, 0, 1, 0,
                            "Mentes az adó alól, igazoltan külföldön teljesített áru vagy szolgáltatás miatt"};
const SpecialRate kForditott{4, 0, 0, 1, "Fordított adózás /Áfa tv. 142.§ (1) b./ szerint adózó tétel(ek)"};

// Row 0 stands for "no VAT code" on documents and items and is never one of
// the special rates, although its flags would fit the plain 0 % rate.
const QString kFind = QStringLiteral(
    "SELECT kod FROM afa_kulcs"
    " WHERE afakulcs = 0 AND mentes = 0 AND targyi_adomentes = 0"
    "   AND eus_tagorszagbeli_ertekesiteshez = $1::int AND harmadik_orszagbeli_ertekesiteshez_am = $2::int"
    "   AND forditott_adozas = $3::int AND kod <> 0"
    " ORDER BY kod LIMIT 1");

int findRate(platform::db::Connection& conn, const SpecialRate& r)
{
    const Result res = conn.execPrepared(kFind, {r.eu, r.harmadik, r.forditott});
    return res.rowCount() == 0 ? 0 : intAt(res, 0, 0);
}

int findOrCreate(platform::db::Connection& conn, const SpecialRate& r)
{
    if (const int kod = findRate(conn, r)) return kod;
    // Two workstations missing the row at once must not both create it:
    // the second waits for the first and then finds its row.
    auto tx = platform::db::Transaction::joinOrBegin(conn);
    conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('afa_kulcs_specialis'), $1::int)"), {r.kind});
    int kod = findRate(conn, r);
    if (kod == 0) {
        const Result ins = conn.exec(
            QStringLiteral("INSERT INTO afa_kulcs (afakulcs, lang_0000040e, mentes, eus_tagorszagbeli_ertekesiteshez,"
                           " harmadik_orszagbeli_ertekesiteshez_am, forditott_adozas)"
                           " VALUES (0, $1, 0, $2::int, $3::int, $4::int) RETURNING kod"),
            {QString::fromUtf8(r.name), r.eu, r.harmadik, r.forditott});
        kod = intAt(ins, 0, 0);
    }
    tx.commit();
    return kod;
}

} // namespace

int dmvat::Get0AFAKulcs(platform::db::Connection& conn)
{
    return findOrCreate(conn, kNulla);
}

int dmvat::GetEUsMentesAFAKulcs(platform::db::Connection& conn)
{
    return findOrCreate(conn, kEu);
}

int dmvat::Get3OrszagbeliMentesAFAKulcs(platform::db::Connection& conn)
{
    return findOrCreate(conn, kHarmadik);
}

int dmvat::GetForditottAdosMentesAFAKulcs(platform::db::Connection& conn, int tetelKod)
{
    const Result own = conn.execPrepared(
        QStringLiteral("SELECT a.kod FROM tetel t"
                       "  JOIN afa_kulcs a ON a.kod = t.forditottado_kulcs AND a.forditott_adozas = 1"
                       " WHERE t.kod = $1::int"),
        {tetelKod});
    if (own.rowCount() == 1 && intAt(own, 0, 0) > 0) return intAt(own, 0, 0);
    return findOrCreate(conn, kForditott);
}
