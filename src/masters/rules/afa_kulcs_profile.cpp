#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile afaKulcsProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("AFAkulcsForm");
    p.caption = QStringLiteral("Áfakulcs törzs");
    p.queryName = QStringLiteral("AFA_kulcsZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from afa_kulcs"), QStringLiteral("   where kod <> 0")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by AFAkulcs");
    p.orderLine = 10;
    p.table = QStringLiteral("afa_kulcs");
    p.rightsKey = QStringLiteral("afa");
    p.logCategory = QStringLiteral("ÁFAKULCS");
    p.logFields = {QStringLiteral("afakulcs"), QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("afakulcs"), QStringLiteral("Az ÁFA-kulcs mező nem maradhat üresen!")},
                   {QStringLiteral("lang_0000040e"), QStringLiteral("Az ÁFA leírás mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    p.reportNumber = 3;
    p.reportTitle = QStringLiteral("Áfakulcs törzs");
    p.reportSubtitle = QStringLiteral("/ a lista Áfakulcs sorrendben készült /");
    p.reportColumns = {{QStringLiteral("Áfakulcs"), QStringLiteral("afakulcs")},
                       {QStringLiteral("ÁFA leírás"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("ÁFA leírás (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("ÁFA leírás (németül)"), QStringLiteral("lang_00000407")}};
    p.helpPage = 183;
    p.lookupTable = QStringLiteral("afa_kulcs");
    // Esc, Ins and Del, the grid's colour and a refused write as in the
    // later windows.
    p.laterForm = true;
    // A row the database refuses stays in edit with what the user typed.
    p.keepEditOnPostError = true;
    p.multilingual = true;
    p.firstField = QStringLiteral("afakulcs");
    p.columns = withAuditColumns({
        {QStringLiteral("afakulcs"), QStringLiteral("ÁFA kulcs")},
        {QStringLiteral("lang_0000040e"), QStringLiteral("ÁFA leírás")},
        {QStringLiteral("lang_00000409"), QStringLiteral("ÁFA leírás (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("ÁFA leírás (németül)")},
    });
    return p;
}

} // namespace masters
