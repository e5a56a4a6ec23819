#pragma once

#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace settings {

// The refusal every settings service gives a user who may not make the change.
QString nincsJogText();

// Whether `userId` is an administrator (munkatars.superuser = 1), read from
// the table on `conn` (inside the caller's transaction, the row locked
// against a change until it ends), never from a cache.
bool isSuperuser(platform::db::Connection& conn, const QString& userId);

// Throws platform::UserError "Nincs jogosultsága ehhez a művelethez!" unless
// `userId` is an administrator.
void requireSuperuser(platform::db::Connection& conn, const QString& userId);

} // namespace settings
