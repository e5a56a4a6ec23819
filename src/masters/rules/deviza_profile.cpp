#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile devizaProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("DevizaForm");
    p.caption = QStringLiteral("Deviza törzs");
    p.queryName = QStringLiteral("DevizaZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from deviza")};
    for (int i = 2; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by nev");
    p.orderLine = 10;
    p.table = QStringLiteral("deviza");
    p.keyField = QStringLiteral("nev");
    p.rightsKey = QStringLiteral("fizmod");
    p.logCategory = QStringLiteral("DEVIZA");
    p.logFields = {QStringLiteral("nev")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A deviza kód mező nem maradhat üresen!")}};
    p.reportNumber = 2;
    p.reportTitle = QStringLiteral("Deviza törzs");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Deviza kód"), QStringLiteral("nev")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}};
    p.helpPage = 315;
    p.lookupTable = QStringLiteral("deviza");
    p.firstField = QStringLiteral("nev");
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Deviza kód")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

} // namespace masters
