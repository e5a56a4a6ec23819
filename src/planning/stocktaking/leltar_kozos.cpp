/*
 * Builds the SQL pieces for an item's six category columns and finds the same columns again in a
 * result, so the names fajtaOszlopok produces must stay those that fajtaHelyek looks up.
 */
#include "planning/stocktaking/leltar_kozos.h"

#include "platform/db/result.h"

namespace planning::stocktaking {

FajtaOszlopok fajtaOszlopok()
{
    FajtaOszlopok o;
    for (int i = 1; i <= 6; ++i) {
        o.oszlopok += QStringLiteral(", t.fajta%1, f%1.lang_0000040e AS fajta_nev%1").arg(i);
        // LEFT JOIN keeps an item that has no matching category; its name is then null.
        o.joinok += QStringLiteral(" LEFT JOIN tetel_fajtak f%1 ON f%1.kod = t.fajta%1").arg(i);
    }
    return o;
}

FajtaHelyek fajtaHelyek(const platform::db::Result& r)
{
    FajtaHelyek h;
    for (int f = 0; f < 6; ++f) {
        h.fajta[size_t(f)] = r.requireColumn(QStringLiteral("fajta%1").arg(f + 1));
        h.nev[size_t(f)] = r.requireColumn(QStringLiteral("fajta_nev%1").arg(f + 1));
    }
    return h;
}

std::optional<platform::Decimal> optDecimal(const platform::db::Result& r, int row, int col)
{
    if (r.isNull(row, col)) return std::nullopt;
    return r.asDecimal(row, col);
}

} // namespace planning::stocktaking
