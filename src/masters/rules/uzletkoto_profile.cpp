#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile uzletkotoProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("UzletkotoForm");
    p.caption = QStringLiteral("Üzletkötő törzs");
    p.queryName = QStringLiteral("UzletkotoZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from uzletkoto")};
    for (int i = 0; i < 8; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by Nev");
    p.orderLine = 10;
    p.table = QStringLiteral("uzletkoto");
    p.rightsKey = QStringLiteral("uzletkoto");
    p.logCategory = QStringLiteral("ÜZLETKÖTŐ");
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A nev mező nem maradhat üresen!")}};
    p.reportNumber = 6;
    p.reportTitle = QStringLiteral("Üzletkötő törzs");
    p.reportSubtitle = QStringLiteral("/ a lista üzletkötő név alfabetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Irányítószám"), QStringLiteral("iranyitoszam")},
                       {QStringLiteral("Település"), QStringLiteral("telepules")},
                       {QStringLiteral("Cím"), QStringLiteral("cim")},
                       {QStringLiteral("Telefon"), QStringLiteral("telefon")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}};
    p.helpPage = 197;
    p.lookupTable = QStringLiteral("uzletkoto");
    p.firstField = QStringLiteral("nev");
    p.calcFields = {{QStringLiteral("munkatars_nev"), platform::db::FieldType::String}};
    p.columns = withAuditColumns({
        {QStringLiteral("nev"), QStringLiteral("Név")},
        {QStringLiteral("iranyitoszam"), QStringLiteral("Irányítószám")},
        {QStringLiteral("telepules"), QStringLiteral("Település")},
        {QStringLiteral("cim"), QStringLiteral("Cím")},
        {QStringLiteral("telefon"), QStringLiteral("Telefon")},
        {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")},
    });
    return p;
}

} // namespace masters
