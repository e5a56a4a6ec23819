/*
 * Builds the settings of the campaign master window: master::tableProfile gives the base record,
 * and kampanyProfile then fills in the list statement, the name filter, the report and the grid
 * columns before handing it back by value.
 */
#include "partners/rules/partner_csoport_rules.h"
#include "partners/rules/partner_profiles.h"

namespace partners {

master::MasterProfile kampanyProfile()
{
    auto p = master::tableProfile(QStringLiteral("partner_csoport_tetel_kampanyForm"), QStringLiteral("Kampány törzs"),
                                  QStringLiteral("partner_csoport_tetel_kampanyZQuery"),
                                  QStringLiteral("partner_csoport_tetel_kampany"), csoport::kRightsKey,
                                  QStringLiteral("KAMPÁNY"));
    // The placeholder :kampany_szuro carries the same name as the entry in p.filters below; rename
    // both together. LIKE is case-sensitive in PostgreSQL, so "nyár" does not find "Nyár".
    p.sql = master::selectLines(QStringLiteral("partner_csoport_tetel_kampany"),
                                {QStringLiteral("   where (nev like :kampany_szuro)")}, 10,
                                QStringLiteral("  order by nev"));
    // Equal to the 10 given to selectLines with the ORDER BY text; change the two together.
    p.orderLine = 10;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.filters = {{QStringLiteral("kampany_szuro"), QStringLiteral("Kampány:"), true}};
    p.reportNumber = 3;
    p.reportTitle = QStringLiteral("Kampány törzs");
    // The report prints the key kod as well, which the grid columns below leave out.
    p.reportColumns = {{QStringLiteral("Kód"), QStringLiteral("kod")},
                       {QStringLiteral("Kampány"), QStringLiteral("nev")},
                       {QStringLiteral("Érvényesség kezdete"), QStringLiteral("datum1")},
                       {QStringLiteral("Érvényesség vége"), QStringLiteral("datum2")}};
    p.helpPage = 183;
    p.firstField = QStringLiteral("nev");
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Kampány"), 250},
                                     {QStringLiteral("datum1"), QStringLiteral("Kezdete")},
                                     {QStringLiteral("datum2"), QStringLiteral("Vége")}});

    return p;
}

} // namespace partners
