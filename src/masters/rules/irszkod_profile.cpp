/*
 * Builds the settings of the window for Hungarian postal codes and towns, with two filters, a row
 * limit and import. Code and town name are required, logged and printed; the grid adds the county
 * code and the population. The rows are identified by cit_id, which none of the column lists
 * shows.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile irszkodProfile()
{
    auto p = master::tableProfile(QStringLiteral("IrszkodForm"), QStringLiteral("Magyarországi települések jegyzéke"),
                                  QStringLiteral("Wsh_co_cityZQuery"), QStringLiteral("wsh_co_city"),
                                  QStringLiteral("iszam"), QStringLiteral("IRÁNYÍTÓSZÁMOK"));
    // The parameters have names of their own here, :Telepules for cit_name and :Iszam for cit_zip.
    // A town with several postal codes gives several rows with the same cit_name, and their order
    // among themselves is not fixed.
    p.sql = master::selectLines(QStringLiteral("wsh_co_city"),
                                {QStringLiteral("  where Upper(cit_name) like Upper(:Telepules)"),
                                 QStringLiteral("   and cit_zip like :Iszam")},
                                4, QStringLiteral("  order by cit_name"));
    p.orderLine = 4;
    // Neither the postal code nor the town name could serve as key, as one code can cover several
    // towns and one town can have several codes.
    p.keyField = QStringLiteral("cit_id");
    p.logFields = {QStringLiteral("cit_zip"), QStringLiteral("cit_name")};
    p.mandatory = {{QStringLiteral("cit_zip"), QStringLiteral("Az irányítószám mező nem maradhat üresen!")},
                   {QStringLiteral("cit_name"), QStringLiteral("Az település mező nem maradhat üresen!")}};
    master::setReport(p, 1, QStringLiteral("Magyarországi települések jegyzéke"), QStringLiteral("/ részletezés /"),
                      {{QStringLiteral("I.szám"), QStringLiteral("cit_zip")},
                       {QStringLiteral("Település"), QStringLiteral("cit_name")}});
    p.reportPageColumns = 2;
    p.helpPage = 146;
    p.rowLimit = true;
    p.import = true;
    // These names must match the query's parameters, not the table's columns: Iszam filters
    // cit_zip and Telepules filters cit_name.
    p.filters = {{QStringLiteral("Iszam"), QStringLiteral("Irányítószám:")},
                 {QStringLiteral("Telepules"), QStringLiteral("Település neve:")}};
    // Ins and Del go through the (disabled) actions.
    p.laterForm = true;
    p.firstField = QStringLiteral("cit_zip");
    p.columns = master::gridColumns({{QStringLiteral("cit_zip"), QStringLiteral("Irányítószám")},
                                     {QStringLiteral("cit_name"), QStringLiteral("Település")},
                                     {QStringLiteral("cit_cty_code"), QStringLiteral("Megye kód")},
                                     {QStringLiteral("cit_population"), QStringLiteral("Lakosok száma (*2012)")}});
    return p;
}

} // namespace masters
