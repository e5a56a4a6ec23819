#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile fokonyviszamProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("fokonyviszamForm");
    p.caption = QStringLiteral("Főkönyvi számok");
    p.queryName = QStringLiteral("FokonyviszamokZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from fokonyviszamok"),
             QStringLiteral("  where Upper(nev) like Upper(:nev)"), QStringLiteral("   and fokonyviszam like :fokonyviszam"),
             QStringLiteral("  order by fokonyviszam ")};
    p.orderLine = 4;
    p.table = QStringLiteral("fokonyviszamok");
    p.rightsKey = QStringLiteral("iszam");
    p.logCategory = QStringLiteral("FŐKÖNYVI SZÁMOK");
    p.logFields = {QStringLiteral("fokonyviszam"), QStringLiteral("nev")};
    p.mandatory = {{QStringLiteral("fokonyviszam"), QStringLiteral("A főkönyvi szám mező nem maradhat üresen!")},
                   {QStringLiteral("nev"), QStringLiteral("A megnevezés mező nem maradhat üresen!")}};
    p.reportNumber = 1;
    p.reportTitle = QStringLiteral("Főkönyvi számok");
    p.reportSubtitle = QStringLiteral("/ részletezés /");
    p.reportColumns = {{QStringLiteral("Főkönyvi szám"), QStringLiteral("fokonyviszam")},
                       {QStringLiteral("Megnevezés"), QStringLiteral("nev")}};
    p.reportPageColumns = 2;
    p.helpPage = 207;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("fokonyviszam"), QStringLiteral("Főkönyvi szám:")},
                 {QStringLiteral("nev"), QStringLiteral("Megnevezés:")}};
    p.import = true;
    p.firstField = QStringLiteral("fokonyviszam");
    p.columns = master::gridColumns({{QStringLiteral("fokonyviszam"), QStringLiteral("Főkönyvi szám")},
                                     {QStringLiteral("nev"), QStringLiteral("Megnevezés")}});
    return p;
}

} // namespace masters
