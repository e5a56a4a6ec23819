/*
 * Describes the table of warehouses and sites to the shared master editor. Besides the table's own
 * columns, the query fetches a one-line text for the linked partner, while the type name and
 * partner name are declared as calculated fields. As the sort is found by line number, the layout
 * of the query and orderLine depend on each other.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile raktarNevekProfile()
{
    auto p = master::tableProfile(QStringLiteral("raktar_nevekForm"), QStringLiteral("Raktárak / Telephelyek"),
                                  QStringLiteral("Raktar_nevekZQuery"), QStringLiteral("raktar_nevek"),
                                  QStringLiteral("raktar"), QStringLiteral("RAKTÁRNEVEK"));
    // The subselect keeps a warehouse without a partner in the list, with partner_nev_prl NULL,
    // where an inner join would drop it. The || operator also gives NULL as soon as Nev, Telepules
    // or Cim is NULL.
    p.sql = {QStringLiteral("select raktar_nevek.*, (SELECT Nev||' ('||Telepules||', '||Cim||')' FROM partner "
                            "WHERE raktar_nevek.partner_kod = partner.kod) as partner_nev_prl"),
             QStringLiteral("  from raktar_nevek"), QStringLiteral("  where (kod <> 0)")};
    for (int i = 3; i <= 9; ++i)
        p.sql << QString();
    p.sql << QStringLiteral("  order by Lang_0000040E");
    p.orderLine = 10;
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A raktár mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    master::setReport(p, 12, QStringLiteral("Raktárak / Telehelyek"),
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
                      master::nameReportColumns(QStringLiteral("Raktár"),
                                                {{QStringLiteral("Raktár típus"), QStringLiteral("raktar_tipus_nev")},
                                                 {QStringLiteral("Kapcsolt partner"), QStringLiteral("partner_nev")},
                                                 {QStringLiteral("Vonalkód"), QStringLiteral("kod")}}));
    p.helpPage = 354;
    p.lookupTable = QStringLiteral("raktar_nevek");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // Neither name comes from the query: its partner text is called partner_nev_prl, so
    // partner_nev is a separate field that has to be filled by calculation.
    p.calcFields = {{QStringLiteral("raktar_tipus_nev"), platform::db::FieldType::String},
                    {QStringLiteral("partner_nev"), platform::db::FieldType::String}};
    p.columns = master::gridColumns(master::nameColumns(
        QStringLiteral("Raktár"), {{QStringLiteral("raktar_tipus_nev"), QStringLiteral("Raktár típus:")}}));
    return p;
}

} // namespace masters
