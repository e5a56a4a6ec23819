#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile raktarNevekProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("raktar_nevekForm");
    p.caption = QStringLiteral("Raktárak / Telephelyek");
    p.queryName = QStringLiteral("Raktar_nevekZQuery");
    p.sql = {QStringLiteral("select raktar_nevek.*, (SELECT Nev||' ('||Telepules||', '||Cim||')' FROM partner "
                            "WHERE raktar_nevek.partner_kod = partner.kod) as partner_nev_prl"),
             QStringLiteral("  from raktar_nevek"),
             QStringLiteral("  where (kod <> 0)")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by Lang_0000040E");
    p.orderLine = 10;
    p.table = QStringLiteral("raktar_nevek");
    p.rightsKey = QStringLiteral("raktar");
    p.logCategory = QStringLiteral("RAKTÁRNEVEK");
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A raktár mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    p.reportNumber = 12;
    p.reportTitle = QStringLiteral("Raktárak / Telehelyek");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Raktár"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Raktár (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Raktár (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Raktár típus"), QStringLiteral("raktar_tipus_nev")},
                       {QStringLiteral("Kapcsolt partner"), QStringLiteral("partner_nev")},
                       {QStringLiteral("Vonalkód"), QStringLiteral("kod")}};
    p.helpPage = 354;
    p.lookupTable = QStringLiteral("raktar_nevek");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("raktar_tipus_nev"), platform::db::FieldType::String},
                    {QStringLiteral("partner_nev"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Raktár")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Raktár (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Raktár (németül)")},
        {QStringLiteral("raktar_tipus_nev"), QStringLiteral("Raktár típus:")},
    });
    return p;
}

} // namespace masters
