/*
 * Builds the settings of the partner group template window in the same way as those of the partner
 * groups, with its own table, a name filter and a row limit, and shares the name columns of
 * groupNameColumns with them.
 */
#include "partners/rules/partner_csoport_rules.h"
#include "partners/rules/partner_profiles.h"

namespace partners {

master::MasterProfile partnerCsoportSablonProfile()
{
    auto p
        = master::tableProfile(QStringLiteral("Partner_csoport_sablonForm"), QStringLiteral("Partner csoport SABLON"),
                               QStringLiteral("Partner_csoport_sablonZQuery"), QStringLiteral("partner_csoport_sablon"),
                               csoport::kRightsKey, QStringLiteral("TÉTEL-CSOPORT"));
    // The placeholder :nev is named like the entry in p.filters below; rename both together. A row
    // whose name is null matches no pattern, so it does not appear in the list.
    p.sql = master::selectLines(QStringLiteral("partner_csoport_sablon"),
                                {QStringLiteral("  where (kod >= 0) AND (lang_0000040e LIKE :nev)")}, 10,
                                QStringLiteral("  order by Lang_0000040E"));
    p.orderLine = 10;
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    // The same required name and message as in the partner group profile.
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A csoport név nem maradhat üresen!")}};
    // The name filter is a prefix with the name's own case (the escaped
    // text followed by "%").
    p.rowLimit = true;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Sablon név:"), true}};
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.columns = groupNameColumns();
    return p;
}

} // namespace partners
