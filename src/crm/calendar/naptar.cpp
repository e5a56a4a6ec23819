#include "crm/calendar/naptar.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

using platform::db::Result;

namespace crm {

Naptar::Naptar(platform::db::Connection& db, QString userId)
    : m_db(db)
    , m_user(std::move(userId))
{
}

bool Naptar::isSuperuser()
{
    return m_db
               .exec(QStringLiteral("SELECT 1 FROM munkatars WHERE userid = $1 AND superuser = 1 LIMIT 1"), {m_user})
               .rowCount()
        > 0;
}

void Naptar::requireAccess(const QString& userid)
{
    if (userid != m_user && !isSuperuser())
        throw platform::UserError(QStringLiteral("Más felhasználó naptárát csak rendszergazda nézheti meg."));
}

std::set<QDate> Naptar::napok(const QString& userid, const QDate& from, const QDate& to)
{
    requireAccess(userid);
    const Result r = m_db.exec(QStringLiteral("SELECT DISTINCT datum FROM naptar WHERE userid = $1 "
                                              "AND datum BETWEEN $2::date AND $3::date"),
                               {userid, from, to});
    std::set<QDate> out;
    for (int i = 0; i < r.rowCount(); ++i) out.insert(r.asDate(i, QStringLiteral("datum")));
    return out;
}

std::vector<NaptarBejegyzes> Naptar::bejegyzesek(const QString& userid, const QDate& nap)
{
    requireAccess(userid);
    const Result r = m_db.exec(QStringLiteral("SELECT kod, userid, datum, datum2, ido1, ido2, coalesce(cim, '') AS cim, "
                                              "coalesce(leiras, '') AS leiras FROM naptar WHERE userid = $1 "
                                              "AND datum = $2::date ORDER BY ido1, kod"),
                               {userid, nap});
    std::vector<NaptarBejegyzes> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        NaptarBejegyzes b;
        b.kod = int(r.asInteger(i, QStringLiteral("kod")));
        b.userid = r.asString(i, QStringLiteral("userid"));
        b.datum = r.asDate(i, QStringLiteral("datum"));
        if (!r.isNull(i, QStringLiteral("datum2"))) b.datum2 = r.asDate(i, QStringLiteral("datum2"));
        if (!r.isNull(i, QStringLiteral("ido1"))) b.ido1 = r.asTime(i, QStringLiteral("ido1"));
        if (!r.isNull(i, QStringLiteral("ido2"))) b.ido2 = r.asTime(i, QStringLiteral("ido2"));
        b.cim = r.asString(i, QStringLiteral("cim"));
        b.leiras = r.asString(i, QStringLiteral("leiras"));
        out.push_back(std::move(b));
    }
    return out;
}

NaptarBejegyzes Naptar::uj(const QString& userid, const QDate& nap, const QTime& most)
{
    requireAccess(userid);
    NaptarBejegyzes b;
    b.userid = userid;
    b.datum = b.datum2 = nap;
    b.ido1 = QTime(most.hour(), most.minute());
    b.ido2 = b.ido1.addSecs(30 * 60);
    if (b.ido2 < b.ido1) b.datum2 = nap.addDays(1);
    return b;
}

} // namespace crm
