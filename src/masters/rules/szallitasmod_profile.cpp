#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile szallitasmodProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("szallitasmodForm");
    p.caption = QStringLiteral("Szállításmód törzs (fizetésmód hozzárendeléssel)");
    p.queryName = QStringLiteral("SzallitasmodZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from szallitasmod"), QStringLiteral("   where kod > 0")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by Lang_0000040E");
    p.orderLine = 10;
    p.table = QStringLiteral("szallitasmod");
    p.rightsKey = QStringLiteral("fizmod");
    p.logCategory = QStringLiteral("SZÁLLÍTÁSMÓD");
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A szállításmód szöveg mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    p.reportNumber = 2;
    p.reportTitle = QStringLiteral("Szállításmód törzs");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Szállításmód"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Szállításmód (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Szállításmód (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Kapcsolódó díjtétel"), QStringLiteral("kapcsolt_tetel")}};
    p.helpPage = 178;
    p.lookupTable = QStringLiteral("szallitasmod");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("tetel_nev"), platform::db::FieldType::String},
                    {QStringLiteral("fizetesmod_str"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Szállításmód")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Szállításmód (angol)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Szállításmód (német)")},
        {QStringLiteral("tetel_nev"), QStringLiteral("Kapcsolódó díj tétel")},
        {QStringLiteral("suly_tol"), QStringLiteral("Súly -tól")},
        {QStringLiteral("suly_ig"), QStringLiteral("Súly -ig")},
        {QStringLiteral("vegosszeg_tol"), QStringLiteral("Végösszeg -től")},
        {QStringLiteral("vegosszeg_ig"), QStringLiteral("Végösszeg -ig")},
        {QStringLiteral("fizetesmod_str"), QStringLiteral("Fizetésmód")},
        {QStringLiteral("iranyitoszam_korlatozas"), QStringLiteral("Irányítószám korlátozás")},
    });
    return p;
}

} // namespace masters
