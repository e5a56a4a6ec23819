#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile isoStatuszProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("ISO_statuszForm");
    p.caption = QStringLiteral("Szállítók ISO besorolási státuszai");
    p.queryName = QStringLiteral("ISO_statuszZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from ISO_statusz"), QStringLiteral("  where (kod <> 0)")};
    for (int i = 0; i < 8; ++i) p.sql << QString();
    p.orderLine = 10;
    p.table = QStringLiteral("iso_statusz");
    p.rightsKey = QStringLiteral("iso");
    p.logCategory = QStringLiteral("ISO STÁTUSZ");
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A státusz leírása mező nem maradhat üresen!")}};
    p.reportNumber = 5;
    p.reportTitle = QStringLiteral("Szállítók ISO besorolási státuszai");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű státusz leírás alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Státusz leírása"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Státusz leírása (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Státusz leírása (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Engedélyezett"), QStringLiteral("engedely_szoveg")}};
    p.helpPage = 311;
    p.lookupTable = QStringLiteral("iso_statusz");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("engedely_szoveg"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Státusz leírása")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Státusz leírása (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Státusz leírása (németül)")},
        {QStringLiteral("engedely_szoveg"), QStringLiteral("Engedély")},
    });
    return p;
}

} // namespace masters
