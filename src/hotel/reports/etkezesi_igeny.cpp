/*
 * Reads the meal portions of a period in one grouped statement and copies the result rows, in the
 * order the database gives them, into a vector.
 */
#include "hotel/reports/etkezesi_igeny.h"

#include "platform/db/connection.h"

namespace hotel {

std::vector<EtkezesiIgenySor> etkezesiIgeny(platform::db::Connection& conn, const QDate& datum1, const QDate& datum2)
{
    // Grouping is by code, so partners with equal names stay apart; max() is there only because
    // the names aren't grouped. Two bookings of one partner with 4 and 3 portions of a meal on a
    // day give one row of 7. Both end dates count. The order is day, kind name, kind code, partner
    // name, partner code, the codes settling equal names.
    const auto r = conn.execPrepared(
        QStringLiteral("SELECT e.datum, p.kod AS partner_kod, max(p.nev) AS partner, ef.kod AS fajta_kod, max(ef.nev) AS fajta,"
                       "       COALESCE(sum(e.letszam), 0) AS letszam"
                       "  FROM _57_foglalas_etkezes e"
                       "  JOIN _57_etkezes_fajta ef ON ef.kod = e.etkezes_kod"
                       "  JOIN _57_foglalas_fej f ON f.kod = e.fej_kod"
                       "  JOIN partner p ON p.kod = f.partner_kod"
                       " WHERE e.datum >= $1::date AND e.datum <= $2::date"
                       " GROUP BY e.datum, ef.kod, p.kod"
                       " ORDER BY 1, 5, 4, 3, 2"),
        {datum1, datum2});
    std::vector<EtkezesiIgenySor> out;
    out.reserve(size_t(r.rowCount()));
    // The values follow the field order of EtkezesiIgenySor; a null name becomes an empty string.
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.asDate(i, QStringLiteral("datum")), int(r.asInteger(i, QStringLiteral("partner_kod"))),
                       r.isNull(i, QStringLiteral("partner")) ? QString() : r.asString(i, QStringLiteral("partner")),
                       int(r.asInteger(i, QStringLiteral("fajta_kod"))),
                       r.isNull(i, QStringLiteral("fajta")) ? QString() : r.asString(i, QStringLiteral("fajta")),
                       r.asInteger(i, QStringLiteral("letszam"))});
    return out;
}

} // namespace hotel
