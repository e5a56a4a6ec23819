#include "shell/rules/shell_rules.h"

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/password/password.h"

namespace shell {

LoginUser CheckLogin(platform::db::Connection& conn, const QString& userId, const QString& typedPassword)
{
    LoginUser u;
    const platform::db::Result r = conn.exec(
        QStringLiteral("select kod, nev, userid, pass, superuser, hasznalatban from munkatars where userid = $1"),
        {userId});
    if (r.rowCount() == 1 && r.asString(0, QStringLiteral("userid")) == userId) {
        u.match = platform::verifyPassword(typedPassword, r.asString(0, QStringLiteral("pass")));
        u.kod = int(r.asInteger(0, QStringLiteral("kod")));
        u.nev = r.asString(0, QStringLiteral("nev"));
        u.superuser = int(r.asInteger(0, QStringLiteral("superuser")));
        u.hasznalatban = int(r.asInteger(0, QStringLiteral("hasznalatban")));
    }
    return u;
}

void AddMissingMenuRows(platform::db::Connection& conn, const QString& userId, const QVariantList& menuItems)
{
    conn.exec(QStringLiteral("insert into _menus (userid, menuitem, menuitemvisible) "
                             "select $1, m, 0 from unnest($2::text[]) as m "
                             "on conflict (userid, menuitem) do nothing"),
              {userId, QVariant(menuItems)});
}

QString NavLoginName(platform::db::Connection& conn)
{
    const platform::db::Result r =
        conn.exec(QStringLiteral("SELECT COALESCE(nav_loginname, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

} // namespace shell
