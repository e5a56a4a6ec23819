#pragma once

// The menu rights the shell asks about: the data module's visibility rule
// for one user and item, and the superuser's missing rows.

#include <QtCore/QString>

namespace shell {

// The visibility state of `item` for `userId` (0 shown, -1 hidden,
// -2 reserved to administrators, 3 always shown).
int MenuVisible(const QString& userId, const QString& item);

// A superuser sees every item: the rows missing for `userId` go in with
// state 0, all in one statement, so two workstations logging the same
// administrator in at once do not collide.
void InsertMissingSuperuserRows(const QString& userId);

} // namespace shell
