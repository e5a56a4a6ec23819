#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile mozgasnemProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("MozgasnemForm");
    p.caption = QStringLiteral("Mozgásnem");
    p.queryName = QStringLiteral("MozgasnemZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from mozgasnem"), QStringLiteral("  where (sztorno = 0)")};
    for (int i = 3; i <= 8; ++i) p.sql << QString();
    p.sql << QStringLiteral("   and (kod <> 0)") << QStringLiteral("  order by Lang_0000040E") << QString();
    p.orderLine = 10;
    p.table = QStringLiteral("mozgasnem");
    p.rightsKey = QStringLiteral("mozgasnem");
    p.logCategory = QStringLiteral("MOZGÁSNEM");
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A mozgásnem mező nem maradhat üresen!")}};
    p.reportNumber = 13;
    p.reportTitle = QStringLiteral("Mozgásnem");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Mozgásnem"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Mozgásnem (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Mozgásnem (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Tipus"), QStringLiteral("Tipus_nev")},
                       {QStringLiteral("Forrás raktár"), QStringLiteral("Forras_raktar_nev")},
                       {QStringLiteral("Cél raktár"), QStringLiteral("Cel_raktar_nev")}};
    p.helpPage = 205;
    p.lookupTable = QStringLiteral("mozgasnem");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("Tipus_nev"), platform::db::FieldType::String},
                    {QStringLiteral("Forras_raktar_nev"), platform::db::FieldType::String},
                    {QStringLiteral("Cel_raktar_nev"), platform::db::FieldType::String}};
    p.columns = withAuditColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Mozgásnem")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Mozgásnem (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Mozgásnem (németül)")},
        {QStringLiteral("Tipus_nev"), QStringLiteral("Tipus")},
        {QStringLiteral("Forras_raktar_nev"), QStringLiteral("Forrás raktár")},
        {QStringLiteral("Cel_raktar_nev"), QStringLiteral("Cél raktár")},
        {QStringLiteral("kod"), QStringLiteral("Kód")},
    });
    return p;
}

} // namespace masters
