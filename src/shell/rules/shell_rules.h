#pragma once

// What the shell's windows read and write in the firm's database: the login
// check, the main menu's rows of a user and the owner's online-invoice login.

#include <utility>
#include <vector>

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
// Rewrites the user's menu rows (item names and their states, side by side)
// in one transaction: a failure throws and keeps the old rows.
void ReplaceMenuRows(platform::db::Connection& conn, const QString& userId, const QVariantList& menuItems,
                     const QVariantList& states);
// The employees in use, by name: (name, login name).
std::vector<std::pair<QString, QString>> ActiveUsers(platform::db::Connection& conn);
// Whether the employee of that login name is an administrator.
bool IsSuperuser(platform::db::Connection& conn, const QString& userId);

// The owner firm's online-invoice login name; empty when none is set.
QString NavLoginName(platform::db::Connection& conn);

// What a scanned picking number names among the live (not cancelled)
// documents: how many bear it, and the first picking document of them (kod 0
// when there is none).
struct KomissioTalalat {
    qlonglong elo = 0;
    int kod = 0;
    int fajta = 0;
};
KomissioTalalat FindKomissio(platform::db::Connection& conn, const QString& szam);

// One quick-start button of a user, in its row order.
struct GyorsGomb {
    QString caption;  // "|" for a separator
    int icon = 0;
    QString menuobject; // "nil" for none
};
// The user's buttons, in their order.
std::vector<GyorsGomb> LoadButtonRows(platform::db::Connection& conn, const QString& userId);
// The buttons' icon files (below the icon theme's 32x32 folder), by the
// number a stored button names.
const std::vector<QString>& ButtonIconFiles();
// Rewrites the user's buttons in one transaction: a failure throws and
// keeps the old ones.
void SaveButtons(platform::db::Connection& conn, const QString& userId, const std::vector<GyorsGomb>& gombok);

} // namespace shell
