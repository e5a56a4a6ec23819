#pragma once

// What the shell's windows read and write in the firm's database: the login
// check, the main menu's rows of a user and the owner's online-invoice login.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace platform::db {
class Connection;
}

namespace shell {

// The employee a login names, with the typed password checked against the
// stored hash (which is read for this check only and never leaves it).
struct LoginUser {
    bool match = false; // exactly one employee of that login name, password right
    int kod = 0;
    QString nev;
    int superuser = 0;
    int hasznalatban = 0;
};
LoginUser CheckLogin(platform::db::Connection& conn, const QString& userId, const QString& typedPassword);

// Adds a hidden row of `userId` for each menu item named that has none yet.
void AddMissingMenuRows(platform::db::Connection& conn, const QString& userId, const QVariantList& menuItems);

// The owner firm's online-invoice login name; empty when none is set.
QString NavLoginName(platform::db::Connection& conn);

} // namespace shell
