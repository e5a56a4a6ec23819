/*
 * Changes a user's login password in munkatars and supplies the texts for its outcomes. The row is
 * read once and the typed passwords are checked step by step; the first failed check decides the
 * message, before anything is written. The hash from that read then guards the UPDATE.
 */
#include "settings/jelszo_modositas.h"

#include "data/dm_lookups.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/password/password.h"

namespace settings {

QString hibasJelszoText() { return QStringLiteral("Hibásan megadott jelenlegi jelszó!"); }
QString nemEgyezikText() { return QStringLiteral("A két mezőben megadott új jelszó nem egyezik meg egymással!"); }
QString uresJelszoText() { return QStringLiteral("A jelszó mező nem maradhat üresen!"); }
QString modositasHibaText() { return QStringLiteral("A jelszó módosítási hiba!"); }
QString sikeresModositasText() { return QStringLiteral("A jelszó módosítás megtörtént."); }

void jelszoModositas(TDM& dm, platform::db::Connection& conn, const QString& userId, const QString& jelenlegi,
                     const QString& uj1, const QString& uj2)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT kod, pass FROM munkatars WHERE userid = $1"), {userId});
    // An unknown or empty user id gets the same text as a wrong password, so the answer does not
    // tell which ids exist.
    if (userId.isEmpty() || r.rowCount() != 1) throw platform::UserError(hibasJelszoText());
    const QString stored = r.asString(0, QStringLiteral("pass"));
    if (!platform::verifyPassword(jelenlegi, stored)) throw platform::UserError(hibasJelszoText());
    if (uj1 != uj2) throw platform::UserError(nemEgyezikText());
    // The two fields are equal by now, so testing uj1 covers both.
    if (uj1.isEmpty()) throw platform::UserError(uresJelszoText());
    if (!platform::longEnoughPassword(uj1)) throw platform::UserError(platform::shortPasswordText());
    const QString hash = platform::hashPassword(uj1);
    // Written only over the hash checked above: a change made meanwhile
    // elsewhere is not overwritten unseen.
    const platform::db::Result w = conn.exec(
        QStringLiteral("UPDATE munkatars SET pass = $1 WHERE kod = $2::int AND pass = $3 RETURNING kod"),
        {hash, r.value(0, QStringLiteral("kod")), stored});
    // Runs before the row count is judged: a refused UPDATE means the row changed elsewhere, so
    // cached copies may be stale then too.
    CloseLookup(dm, QStringLiteral("munkatars"));
    if (w.rowCount() != 1) throw platform::UserError(modositasHibaText());
}

} // namespace settings
