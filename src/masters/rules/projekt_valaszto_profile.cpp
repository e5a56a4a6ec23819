#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile projektValasztoProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("ProjektValasztoForm");
    p.caption = QStringLiteral("Projektek");
    p.queryName = QStringLiteral("ProjektekZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from projektek"), QStringLiteral("  where (kod <> 0)"),
             QString(), QStringLiteral("  order by helyszin")};
    p.orderLine = 4;
    p.table = QStringLiteral("projektek");
    p.laterForm = true;
    p.columns = master::gridColumns({{QStringLiteral("helyszin"), QStringLiteral("Helyszín")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

} // namespace masters
