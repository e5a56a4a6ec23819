#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile munkalapStatuszokProfile()
{
    auto p = master::tableProfile(QStringLiteral("MunkalapStatuszokForm"), QStringLiteral("Munkalap státuszok törzs"),
                                  QStringLiteral("Munkalap_statuszokZQuery"), QStringLiteral("munkalap_statuszok"),
                                  QStringLiteral("afa"), QStringLiteral("MUNKALAPSTATUSZKULCS"));
    p.sql = master::selectLines(QStringLiteral("munkalap_statuszok"), {QStringLiteral("   where kod <> 0")}, 10,
                                QStringLiteral("  order by statusz"));
    p.orderLine = 10;
    p.logFields = {QStringLiteral("statusz"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("statusz"), QStringLiteral("A státusz mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    master::setReport(p, 3, QStringLiteral("Munkalap státuszok törzs"),
                      QStringLiteral("/ a lista státusz sorrendben készült /"),
                      {{QStringLiteral("Státusz"), QStringLiteral("statusz")}});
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
