#pragma once

// The personal calendar (naptar): the days of a range that hold entries in
// one statement, a day's entries, and a new entry's default times. A user
// reads only his or her own calendar; a superuser anybody's.

#include <functional>
#include <set>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>

#include "data/windows/rules/master_editor.h"

namespace platform::db {
class Connection;
}

namespace crm {

struct NaptarBejegyzes {
    int kod = 0;
    QString userid;
    QDate datum, datum2;
    QTime ido1, ido2;
    QString cim, leiras;
};

// A user of the calendar's user choice: the users in use, by name.
struct NaptarFelhasznalo {
    QString userid, nev;
};

class Naptar {
public:
    Naptar(platform::db::Connection& db, QString userId);

    bool isSuperuser();
    std::vector<NaptarFelhasznalo> felhasznalok();
    // Refuses `userid`'s calendar to anybody but its owner and superusers.
    void requireAccess(const QString& userid);
    // The start days in [from, to] of `userid`'s entries.
    std::set<QDate> napok(const QString& userid, const QDate& from, const QDate& to);
    // `userid`'s entries starting on `nap`, by start time.
    std::vector<NaptarBejegyzes> bejegyzesek(const QString& userid, const QDate& nap);
    // A new entry of `userid` on `nap` from the workstation's time `most` for
    // half an hour; one begun after 23:30 ends the next day.
    NaptarBejegyzes uj(const QString& userid, const QDate& nap, const QTime& most);

private:
    platform::db::Connection& m_db;
    QString m_user;
};

// The calendar window's entries on the master-table editor: one user's
// entries of one day, by start time.
master::MasterProfile naptarProfile();
// `felhasznalo` the logged user (asked each time: the window outlives a
// login as another user); `valasztott` the calendar's owner chosen and
// `nap` the day shown. Reading, writing and deleting another user's entries
// is refused to all but superusers, on the editor's own connection.
master::MasterHooks naptarHooks(std::function<QString()> felhasznalo, std::function<QString()> valasztott,
                                std::function<QDate()> nap);

} // namespace crm
