/*
 * Describes the project list, sorted by helyszin and without the kod 0 row, with three grid
 * columns. It sets no mandatory fields, report or log fields, unlike the profiles of the edited
 * tables.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile projektValasztoProfile()
{
    auto p = master::tableProfile(QStringLiteral("ProjektValasztoForm"), QStringLiteral("Projektek"),
                                  QStringLiteral("ProjektekZQuery"), QStringLiteral("projektek"));
    p.sql = master::selectLines(QStringLiteral("projektek"), {QStringLiteral("  where (kod <> 0)")}, 4,
                                QStringLiteral("  order by helyszin"));
    // The same number as passed to selectLines above; the two have to change together.
    p.orderLine = 4;
    p.laterForm = true;
    p.columns = master::gridColumns({{QStringLiteral("helyszin"), QStringLiteral("Helyszín")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

} // namespace masters
