#include "shell/menu_rights.h"

#include <QtCore/QVariantList>

#include "data/dm.h"
#include "platform/db/result.h"
#include "shell/menu_table.h"

namespace shell {

namespace {

// Stand-in for the data module's rule until it lands there.
int ruleStandIn(const QString& userId, const QString& item)
{
    auto& conn = TDM::instance().ZConnection;
    const platform::db::Result su =
        conn.exec(QStringLiteral("select superuser from munkatars where userid = $1"), {userId});
    if (su.rowCount() > 0 && su.asInteger(0, 0) == 1) {
        conn.exec(QStringLiteral("insert into _menus (userid, menuitem, menuitemvisible) values ($1, $2, 0) "
                                 "on conflict (userid, menuitem) do nothing"),
                  {userId, item});
        return 0;
    }
    static const QStringList reserved{"Mentestreszabsa1", "Mkdsibelltsok1", "Tulajdonosadatok1", "Munkatrs1",
                                      "PgAdminhelyiadatbzisszerver1", "Belltsokmsolsa1", "Belltsokkezelse1"};
    static const QStringList always{"Kilps1", "Fjl1", "Segtsg1", "NAVadhatsgiellenrzsiadatszolgltats1",
                                    "vsegtsgkrsinternetentvelrsbiztostsa1", "Nvjegy1"};
    if (reserved.contains(item)) return -2;
    if (always.contains(item)) return 3;
    const platform::db::Result r = conn.exec(
        QStringLiteral("select menuitemvisible from _menus where userid = $1 and menuitem = $2"), {userId, item});
    if (r.rowCount() == 0) return -1;
    const int v = int(r.asInteger(0, 0));
    return v == 1 ? 0 : v;
}

} // namespace

int MenuVisible(const QString& userId, const QString& item)
{
    return ruleStandIn(userId, item);
}

void InsertMissingSuperuserRows(const QString& userId)
{
    QVariantList names;
    for (const MenuItemDef& d : MenuTable()) names << d.Name();
    TDM::instance().ZConnection.exec(
        QStringLiteral("insert into _menus (userid, menuitem, menuitemvisible) "
                       "select $1, m, 0 from unnest($2::text[]) as m "
                       "on conflict (userid, menuitem) do nothing"),
        {userId, QVariant(names)});
}

} // namespace shell
