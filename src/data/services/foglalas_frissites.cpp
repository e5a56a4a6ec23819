#include "data/foglalas_frissites.h"

#include "data/document_kinds.h"
#include "platform/db/connection.h"

namespace dmop {

void FoglalasokFrissitese(platform::db::Connection& conn, int fejKod)
{
    if (fejKod == 0) return;
    // One statement: the items of the document's order lines, or of its
    // lines linked to order lines, each rebuilt in item order (the order in
    // which every writer locks the stock rows).
    conn.execPrepared(
        QStringLiteral("SELECT foglalas_rendezes(x.tetel_kod)"
                       "  FROM (SELECT DISTINCT rm.tetel_kod"
                       "          FROM raktar_mozgas rm"
                       "          JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
                       "          LEFT JOIN raktar_mozgas r ON r.kod = rm.szallitos_tetel_kod"
                       "          LEFT JOIN raktar_mozgas_fej rf ON rf.kod = r.fej_kod"
                       "         WHERE rm.fej_kod = $1::integer AND rm.tetel_kod IS NOT NULL"
                       "           AND (f.bizonylat_fajta = $2::integer OR rf.bizonylat_fajta = $2::integer)) x"
                       " ORDER BY x.tetel_kod"),
        {fejKod, kinds::Fajta::VevoiRendeles});
}

} // namespace dmop
