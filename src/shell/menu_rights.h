#pragma once

// The superuser's menu rows, stored in one go.

#include <QtCore/QString>

namespace shell {

// A superuser sees every item: the rows missing for `userId` go in with
// state 0, all in one statement, so two workstations logging the same
// administrator in at once do not collide.
void InsertMissingSuperuserRows(const QString& userId);

} // namespace shell
