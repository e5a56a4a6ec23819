// The owner and warehouse texts read from the database.

#include "data/ini_funct_names.h"

#include "platform/db/connection.h"

namespace IniFunct {

namespace {

QString textOrEmpty(const platform::db::Result& r, int column)
{
    // A missing row and a null column both read as empty, so the callers need no checks of their
    // own.
    return r.rowCount() > 0 && !r.isNull(0, column) ? r.asString(0, column) : QString();
}

QString ownerName(platform::db::Connection& db)
{
    return textOrEmpty(db.exec(QStringLiteral("select nev1 from tulajdonos where kod = $1"), {1}), 0);
}

MovementWarehouse warehouse(platform::db::Connection& db, int kod)
{
    MovementWarehouse w{kod, {}};
    // Code 0 needs no query. A code without a row keeps its number and gets an empty name, so the
    // movement sentence is still built, with empty quotes.
    if (kod != 0)
        w.nev = textOrEmpty(db.exec(QStringLiteral("select lang_0000040e from raktar_nevek where kod = $1"), {kod}), 0);
    return w;
}

} // namespace

QString GetTulajdonosLine(platform::db::Connection& db)
{
    const platform::db::Result r =
        db.exec(QStringLiteral("select nev1, telepules from tulajdonos where kod = $1"), {1});
    return GetTulajdonosLine(textOrEmpty(r, 0), textOrEmpty(r, 1));
}

QString GetMovementDescription(platform::db::Connection& db, int mozgasnemKod, int forrasRaktarKod,
                               int celRaktarKod)
{
    const MovementWarehouse source = warehouse(db, forrasRaktarKod);
    const MovementWarehouse target = warehouse(db, celRaktarKod);
    // Leaves before the owner is queried, since the text would be empty anyway.
    if (source.kod == 0 && target.kod == 0) return {};
    return GetMovementDescription(ownerName(db), source, target);
}

} // namespace IniFunct
