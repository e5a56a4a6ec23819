#pragma once

// The personal calendar (naptar): the days of a range that hold entries in
// one statement, a day's entries, and a new entry's default times. A user
// reads only his or her own calendar; a superuser anybody's.

#include <set>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>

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

class Naptar {
public:
    Naptar(platform::db::Connection& db, QString userId);

    bool isSuperuser();
    // The start days in [from, to] of `userid`'s entries.
    std::set<QDate> napok(const QString& userid, const QDate& from, const QDate& to);
    // `userid`'s entries starting on `nap`, by start time.
    std::vector<NaptarBejegyzes> bejegyzesek(const QString& userid, const QDate& nap);
    // A new entry of `userid` on `nap` from the workstation's time `most` for
    // half an hour; one begun after 23:30 ends the next day.
    NaptarBejegyzes uj(const QString& userid, const QDate& nap, const QTime& most);

private:
    void requireAccess(const QString& userid);

    platform::db::Connection& m_db;
    QString m_user;
};

} // namespace crm
