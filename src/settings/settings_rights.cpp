/*
 * Answers administrator checks with a fresh query on each call, so requireSuperuser can stop a
 * caller by exception before it writes anything.
 */
#include "settings/settings_rights.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace settings {

QString nincsJogText() { return QStringLiteral("Nincs jogosultsága ehhez a művelethez!"); }

bool isSuperuser(platform::db::Connection& conn, const QString& userId)
{
    if (userId.isEmpty()) return false;
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT superuser FROM munkatars WHERE userid = $1 FOR SHARE"), {userId});
    // No matching row, a NULL or a value other than 1 all count as no right.
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

void requireSuperuser(platform::db::Connection& conn, const QString& userId)
{
    if (!isSuperuser(conn, userId)) throw platform::UserError(nincsJogText());
}

} // namespace settings
