#include "shell/menu_rights.h"

#include <QtCore/QVariantList>

#include "data/dm.h"
#include "shell/menu_table.h"

namespace shell {

void InsertMissingSuperuserRows(const QString& userId)
{
    QVariantList names;
    for (const MenuItemDef& d : MenuTable()) names << d.Name();
    TDM& dm = TDM::instance();
    dm.ZConnection.exec(QStringLiteral("insert into _menus (userid, menuitem, menuitemvisible) "
                                       "select $1, m, 0 from unnest($2::text[]) as m "
                                       "on conflict (userid, menuitem) do nothing"),
                        {userId, QVariant(names)});
    CloseMenuQuery(dm);
}

} // namespace shell
