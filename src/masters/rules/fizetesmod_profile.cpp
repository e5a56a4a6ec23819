#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile fizetesmodProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("FizetesmodForm");
    p.caption = QStringLiteral("Fizetésmód");
    p.queryName = QStringLiteral("FizetesmodZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from fizetesmod"), QStringLiteral("   where kod <> 0")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by Lang_0000040E");
    p.orderLine = 10;
    p.table = QStringLiteral("fizetesmod");
    p.rightsKey = QStringLiteral("fizmod");
    p.logCategory = QStringLiteral("FIZETÉSMÓD");
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A fizetésmód szöveg mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    p.reportNumber = 2;
    p.reportTitle = QStringLiteral("Fizetésmód");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Fizetésmód"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Fizetésmód (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Fizetésmód (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Halasztott fizetésű"), QStringLiteral("halasztott_szoveg")}};
    p.helpPage = 170;
    p.lookupTable = QStringLiteral("fizetesmod");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("halasztott_szoveg"), platform::db::FieldType::String},
                    {QStringLiteral("postakoltseg_szoveg"), platform::db::FieldType::String}};
    p.columns = withAuditColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Fizetésmód")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Fizetésmód (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Fizetésmód (németül)")},
        {QStringLiteral("halasztott_szoveg"), QStringLiteral("Halasztott fizetésű")},
        {QStringLiteral("postakoltseg_szoveg"), QStringLiteral("Szállítási díj kapcsolódhat")},
        {QStringLiteral("hatarido"), QStringLiteral("Határidő")},
        {QStringLiteral("zaradek"), QStringLiteral("Záradék")},
    });
    return p;
}

} // namespace masters
