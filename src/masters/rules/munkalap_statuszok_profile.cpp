#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile munkalapStatuszokProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("MunkalapStatuszokForm");
    p.caption = QStringLiteral("Munkalap státuszok törzs");
    p.queryName = QStringLiteral("Munkalap_statuszokZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from munkalap_statuszok"), QStringLiteral("   where kod <> 0")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by statusz");
    p.orderLine = 10;
    p.table = QStringLiteral("munkalap_statuszok");
    p.rightsKey = QStringLiteral("afa");
    p.logCategory = QStringLiteral("MUNKALAPSTATUSZKULCS");
    p.logFields = {QStringLiteral("statusz"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("statusz"), QStringLiteral("A státusz mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    p.reportNumber = 3;
    p.reportTitle = QStringLiteral("Munkalap státuszok törzs");
    p.reportSubtitle = QStringLiteral("/ a lista státusz sorrendben készült /");
    p.reportColumns = {{QStringLiteral("Státusz"), QStringLiteral("statusz")}};
    p.helpPage = 183;
    // Esc, Ins and Del and a refused write behave as in the later windows.
    p.laterForm = true;
    // A row the database refuses stays in edit with what the user typed.
    p.keepEditOnPostError = true;
    p.firstField = QStringLiteral("statusz");
    p.columns = master::gridColumns({{QStringLiteral("statusz"), QStringLiteral("Státusz")}});
    return p;
}

} // namespace masters
