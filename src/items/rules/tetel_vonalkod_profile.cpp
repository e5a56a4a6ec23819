/*
 * Builds the settings of the table that lists the barcodes of one item. The statement filters on
 * the parameter :kod, so an item code has to be bound before the query can return that item's
 * rows.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile tetelVonalkodProfile()
{
    auto p = master::tableProfile(QStringLiteral("tetel_vonalkodForm"), QStringLiteral("Vonalkódok"),
                                  QStringLiteral("Tetel_vonalkodZQuery"), QStringLiteral("tetel_vonalkod"),
                                  QStringLiteral("tetel"), QStringLiteral("TÉTEL VONALKÓD"));
    p.sql = {QStringLiteral("select *"),
             QStringLiteral("  from tetel_vonalkod"),
             QStringLiteral("  where tetel_kod = :kod"),
             QString(),
             QString(),
             QStringLiteral("  order by alapertelmezett, kod")};
    p.logFields = {QStringLiteral("vonalkod"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("vonalkod"), QStringLiteral("A vonalkód mező nem maradhat üresen!")}};
    p.helpPage = 330;
    p.firstField = QStringLiteral("vonalkod");
    // Only the name and type are declared here; the select does not deliver statusz, although the
    // grid below has a column for it.
    p.calcFields = {{QStringLiteral("statusz"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("vonalkod"), QStringLiteral("Vonalkód")},
                                     {QStringLiteral("egyseg_szorzo"), QStringLiteral("Mennyiség")},
                                     {QStringLiteral("statusz"), QStringLiteral("Státusz")}});
    return p;
}

} // namespace items
