#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile besorolasokProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("BesorolasokForm");
    p.caption = QStringLiteral("Besorolások");
    p.queryName = QStringLiteral("BesorolasokZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from besorolasok"),
             QStringLiteral("  where Upper(besorolas) like Upper(:besorolas)"),
             QStringLiteral("   and Upper(leiras) like Upper(:leiras)"), QStringLiteral("   and tipus = :tipus"),
             QStringLiteral("  order by besorolas")};
    p.orderLine = 5;
    p.table = QStringLiteral("besorolasok");
    p.rightsKey = QStringLiteral("tetelbes");
    p.logCategory = QStringLiteral("BESOROLÁSOK");
    p.logFields = {QStringLiteral("besorolas"), QStringLiteral("leiras")};
    p.mandatory = {{QStringLiteral("besorolas"), QStringLiteral("Az besorolás mező nem maradhat üresen!")},
                   {QStringLiteral("leiras"), QStringLiteral("A leírás mező nem maradhat üresen!")}};
    p.reportNumber = 31;
    p.reportTitle = QStringLiteral("Besorolások");
    p.reportSubtitle = QStringLiteral("/ részletezés /");
    p.reportColumns = {{QStringLiteral("Besorolás"), QStringLiteral("besorolas")},
                       {QStringLiteral("Leírás"), QStringLiteral("leiras")},
                       {QStringLiteral("Tipus"), QStringLiteral("tipus_szoveg")}};
    p.helpPage = 330;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("besorolas"), QStringLiteral("Besorolás:")},
                 {QStringLiteral("leiras"), QStringLiteral("Leírás:"), true, true}};
    p.import = true;
    p.firstField = QStringLiteral("besorolas");
    p.calcFields = {{QStringLiteral("tipus_szoveg"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("besorolas"), QStringLiteral("Besorolás")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")},
                                     {QStringLiteral("tipus_szoveg"), QStringLiteral("Típus")}});
    return p;
}

} // namespace masters
