#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile devizaArfolyamProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("Deviza_arfolyamForm");
    p.caption = QStringLiteral("Deviza árfolyam");
    p.queryName = QStringLiteral("Deviza_arfolyamZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from deviza_arfolyam"),
             QStringLiteral("  where Upper(deviza_nev) like Upper(:deviza_nev)"),
             QStringLiteral("   and EXTRACT(YEAR FROM datum) > 1900"), QString(), QStringLiteral("  order by datum")};
    p.orderLine = 5;
    p.table = QStringLiteral("deviza_arfolyam");
    p.rightsKey = QStringLiteral("iszam");
    p.logCategory = QStringLiteral("DEVIZA ÁRFOLYAM");
    p.logFields = {QStringLiteral("deviza_nev"), QStringLiteral("datum")};
    p.mandatory = {{QStringLiteral("deviza_nev"), QStringLiteral("A deviza kód mező nem maradhat üresen!")}};
    p.reportNumber = 1;
    p.reportTitle = QStringLiteral("Deviza árfolyam");
    p.reportSubtitle = QStringLiteral("/ részletezés /");
    p.reportColumns = {{QStringLiteral("Deviza kód"), QStringLiteral("deviza_nev")},
                       {QStringLiteral("Változás dátuma"), QStringLiteral("datum")},
                       {QStringLiteral("HUF érték"), QStringLiteral("huf_ertek")}};
    p.helpPage = 320;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("deviza_nev"), QStringLiteral("Deviza kód:")}};
    p.import = true;
    p.firstField = QStringLiteral("deviza_nev");
    p.columns = master::gridColumns({{QStringLiteral("datum"), QStringLiteral("Változás dátuma")},
                                     {QStringLiteral("deviza_nev"), QStringLiteral("Deviza kód")},
                                     {QStringLiteral("huf_ertek"), QStringLiteral("Érték HUF-ban")}});
    return p;
}

} // namespace masters
