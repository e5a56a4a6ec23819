/*
 * Builds the settings of the partner group master window on top of master::tableProfile, with the
 * list statement, the required name and the report; the grid columns come from groupNameColumns.
 */
#include "partners/rules/partner_csoport_rules.h"
#include "partners/rules/partner_profiles.h"

namespace partners {

master::MasterProfile partnerCsoportProfile()
{
    auto p = master::tableProfile(QStringLiteral("Partner_csoportForm"), QStringLiteral("Partner csoport"),
                                  QStringLiteral("Partner_csoportZQuery"), QStringLiteral("partner_csoport"),
                                  csoport::kRightsKey, QStringLiteral("TÉTEL-CSOPORT"));
    // Rows with a negative key stay out of the list. Lang_0000040E here and lang_0000040e below
    // are one column, because PostgreSQL folds unquoted names to lower case.
    p.sql = master::selectLines(QStringLiteral("partner_csoport"), {QStringLiteral("  where (kod >= 0)")}, 10,
                                QStringLiteral("  order by Lang_0000040E"));
    p.orderLine = 10;
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A csoport név nem maradhat üresen!")}};
    // The note says the list is in alphabetical order of the Hungarian name, which holds through
    // the ORDER BY above.
    master::setReport(p, 11, QStringLiteral("Partner csoport"),
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
                      master::nameReportColumns(QStringLiteral("Csoport név")));
    p.helpPage = 341;
    p.lookupTable = QStringLiteral("partner_csoport");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.columns = groupNameColumns();
    return p;
}

} // namespace partners
