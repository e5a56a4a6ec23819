/*
 * Builds the settings of the window for the ISO rating statuses of suppliers. The status text is
 * multilingual, with the Hungarian one required, and a calculated text tells whether the status
 * carries a permit. nameReportColumns and nameColumns build the report and grid columns from one
 * shared title plus the extra column given to them.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile isoStatuszProfile()
{
    auto p
        = master::tableProfile(QStringLiteral("ISO_statuszForm"), QStringLiteral("Szállítók ISO besorolási státuszai"),
                               QStringLiteral("ISO_statuszZQuery"), QStringLiteral("iso_statusz"),
                               QStringLiteral("iso"), QStringLiteral("ISO STÁTUSZ"));
    // The status with kod 0 is kept out of the list, as is a row with a NULL kod.
    p.sql = master::selectLines(QStringLiteral("ISO_statusz"), {QStringLiteral("  where (kod <> 0)")}, 10, QString());
    p.orderLine = 10;
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A státusz leírása mező nem maradhat üresen!")}};
    master::setReport(
        p, 5, QStringLiteral("Szállítók ISO besorolási státuszai"),
        QStringLiteral("/ a lista magyarnyelvű státusz leírás alfebetikus sorrendjében készült /"),
        master::nameReportColumns(QStringLiteral("Státusz leírása"),
                                  {{QStringLiteral("Engedélyezett"), QStringLiteral("engedely_szoveg")}}));
    p.helpPage = 311;
    p.lookupTable = QStringLiteral("iso_statusz");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // Both the report and the grid refer to engedely_szoveg by this name, so rename it in all
    // three places at once.
    p.calcFields = {{QStringLiteral("engedely_szoveg"), platform::db::FieldType::String}};
    // The extra pair is field first here, whereas nameReportColumns above takes the title first.
    p.columns = master::gridColumns(master::nameColumns(
        QStringLiteral("Státusz leírása"), {{QStringLiteral("engedely_szoveg"), QStringLiteral("Engedély")}}));
    return p;
}

} // namespace masters
