#pragma once

// Messages between workstations: the workstations signed in during the last
// minute, and one shared conversation in _messages. A conversation view
// shows each row written after it was opened exactly once, also a row whose
// key is lower than one already shown because it was committed later.

#include <set>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>

namespace platform::db {
class Connection;
}

namespace crm {

struct Uzenet {
    int kod = 0;
    QString userid;
    QString message;
    QDate datum;
    QTime ido;
};

// A workstation that signed its presence.
struct Kliens {
    QString logged_username, logged_userid, ip, host, local_ip;
    QDate lastsign_date;
    QTime lastsign_time;

    bool sameWorkstation(const Kliens& o) const { return ip == o.ip && host == o.host && local_ip == o.local_ip; }
};

// The workstations whose last sign is within a minute of the server's
// moment (across midnight too), by user name.
std::vector<Kliens> belepettKliensek(platform::db::Connection& db);

// The selected workstations a command goes to: every one but `own`.
std::vector<Kliens> parancsCimzettek(const std::vector<Kliens>& selected, const Kliens& own);

class Beszelgetes {
public:
    static constexpr int kMaxHossz = 250;

    // Starts a view after the newest message there is now.
    Beszelgetes(platform::db::Connection& db, QString userId);

    // Writes a message of this user with the server's date and time; a
    // longer text is cut to kMaxHossz characters.
    void kuld(const QString& text);
    // The messages not shown yet, in key order; each is returned once.
    std::vector<Uzenet> ujak();

private:
    platform::db::Connection& m_db;
    QString m_user;
    int m_kezdet = 0;   // the newest key when the view started
    int m_legnagyobb = 0; // the highest key shown
    std::set<int> m_mutatott;
};

} // namespace crm
