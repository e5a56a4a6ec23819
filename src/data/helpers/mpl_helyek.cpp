/*
 * Looks up post offices and postal points by town. Both functions hand their own query to places,
 * which binds the town and turns the first two columns of each row into a Hely.
 */
#include "data/mpl_helyek.h"

#include "data/dm_connection.h"
#include "platform/db/connection.h"

namespace mpl {

namespace {

// The town is matched whole, case-insensitive (the user may type "%").
Helyek places(TDM& dm, const QString& sql, const QString& telepules)
{
    try {
        const auto r = mainConnectionOf(dm).exec(sql, {telepules});
        QList<Hely> out;
        for (int i = 0; i < r.rowCount(); ++i) out.push_back({r.asString(i, 0), r.asString(i, 1)});
        return out;
    } catch (const std::exception&) {
        // A failed query gives an empty list, just like a town without matches.
        return {};
    }
}

} // namespace

Helyek postak(TDM& dm, const QString& telepules)
{
    return places(dm,
                  QStringLiteral("SELECT postanev, postanev FROM _mpl_postai_szolgaltatohelyek "
                                 "WHERE UPPER(telepules) LIKE UPPER($1) ORDER BY 1"),
                  telepules);
}

Helyek postapontok(TDM& dm, const QString& telepules)
{
    return places(dm,
                  QStringLiteral("SELECT pontnev, CAST(pontnev || ' (' || COALESCE(cim, '') || ')' AS varchar(150)) "
                                 "AS nev_cimmel FROM _mpl_mol_postapontok WHERE UPPER(telepules) LIKE UPPER($1) "
                                 "ORDER BY 1"),
                  telepules);
}

} // namespace mpl
