/*
 * Passes every menu table name to AddMissingMenuRows for one user in a single call, and closes the
 * menu query only after it returns.
 */
#include "shell/menu_rights.h"

#include <QtCore/QVariantList>

#include "data/dm.h"
#include "shell/data_module.h"
#include "shell/menu_table.h"
#include "shell/rules/shell_rules.h"

namespace shell {

void InsertMissingSuperuserRows(const QString& userId)
{
    QVariantList names;
    for (const MenuItemDef& d : MenuTable()) names << d.Name();
    TDM& dm = shell::dataModule();
    AddMissingMenuRows(dm.ZConnection, userId, names);
    CloseMenuQuery(dm);
}

} // namespace shell
