/*
 * Reads which workstations are signed in and runs the shared conversation kept in _messages. A
 * Beszelgetes fixes its starting key when it is built; kuld only inserts, and the sender's own
 * message comes back through ujak like anyone else's. The start, the highest key shown and the set
 * of shown keys together decide what ujak returns.
 */
#include "crm/messages/uzenetek.h"

#include "platform/db/connection.h"
#include "platform/db/result.h"

using platform::db::Result;

namespace crm {

std::vector<Kliens> belepettKliensek(platform::db::Connection& db)
{
    // Date and time are joined into one timestamp before comparing, so at 00:00:20 a sign from
    // 23:59:40 still counts.
    const Result r = db.exec(QStringLiteral(
        "SELECT logged_username, logged_userid, ip, host, local_ip, lastsign_date, lastsign_time FROM _currentip "
        "WHERE lastsign_date + lastsign_time >= localtimestamp - interval '1 minute' ORDER BY logged_username, kod"));
    std::vector<Kliens> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        Kliens k;
        k.logged_username = r.asString(i, QStringLiteral("logged_username"));
        k.logged_userid = r.asString(i, QStringLiteral("logged_userid"));
        k.ip = r.asString(i, QStringLiteral("ip"));
        k.host = r.asString(i, QStringLiteral("host"));
        k.local_ip = r.asString(i, QStringLiteral("local_ip"));
        k.lastsign_date = r.asDate(i, QStringLiteral("lastsign_date"));
        k.lastsign_time = r.asTime(i, QStringLiteral("lastsign_time"));
        out.push_back(std::move(k));
    }
    return out;
}

// The comparison is by addresses and computer name, not by user: a second user's row from the own
// workstation is dropped too.
std::vector<Kliens> parancsCimzettek(const std::vector<Kliens>& selected, const Kliens& own)
{
    std::vector<Kliens> out;
    for (const Kliens& k : selected)
        if (!k.sameWorkstation(own)) out.push_back(k);
    return out;
}

Beszelgetes::Beszelgetes(platform::db::Connection& db, QString userId)
    : m_db(db)
    , m_user(std::move(userId))
{
    // An empty table gives 0, so its first message already counts as new.
    const Result r = m_db.exec(QStringLiteral("SELECT coalesce(max(kod), 0) AS kod FROM _messages"));
    m_kezdet = m_legnagyobb = int(r.asInteger(0, QStringLiteral("kod")));
}

void Beszelgetes::kuld(const QString& text)
{
    m_db.exec(QStringLiteral("INSERT INTO _messages (userid, message, datum, ido) "
                             "VALUES ($1, $2, current_date, localtime)"),
              {m_user, text.left(kMaxHossz)});
}

std::vector<Uzenet> Beszelgetes::ujak()
{
    // Past the highest key shown, and the last minute's rows below it: a
    // lower key committed after a higher one is still found.
    const Result r = m_db.exec(QStringLiteral("SELECT kod, userid, message, datum, ido FROM _messages "
                                              "WHERE kod > $1::integer AND (kod > $2::integer OR "
                                              "datum + ido >= localtimestamp - interval '1 minute') ORDER BY kod"),
                               {m_kezdet, m_legnagyobb});
    std::vector<Uzenet> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        const int kod = int(r.asInteger(i, QStringLiteral("kod")));
        // With start 10 and 12 already shown, a late 11 is read, and 12 is read again with it;
        // insert fails for 12, which is skipped.
        if (!m_mutatott.insert(kod).second) continue;
        Uzenet u;
        u.kod = kod;
        u.userid = r.asString(i, QStringLiteral("userid"));
        u.message = r.asString(i, QStringLiteral("message"));
        u.datum = r.asDate(i, QStringLiteral("datum"));
        u.ido = r.asTime(i, QStringLiteral("ido"));
        // The maximum keeps a late, lower key from pulling the mark back.
        m_legnagyobb = std::max(m_legnagyobb, kod);
        out.push_back(std::move(u));
    }
    return out;
}

} // namespace crm
