// Presence of workstations in _currentip and the commands they leave for
// each other; whether the online-invoice sender runs.

#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/presence.h"
#include "data/module/dm_sql_internal.h"
#include "data/ini_funct_log.h"
#include "data/message_box.h"

using dmsql::MT;
using platform::db::Result;

namespace {

// A workstation is identified by its public address, host name and local
// address.
QString hostName()
{
    return MT().LocalHostName.isEmpty() ? QStringLiteral("default") : MT().LocalHostName;
}

QVariantList selfKey()
{
    return {MT().PublicIP, hostName(), MT().LocalIP};
}

// Windows are measured on the server's clock from the full moment of the
// last sign, so that midnight does not lose anybody.
QString signedWithin(int seconds)
{
    return QStringLiteral("(lastsign_date + lastsign_time) >= LOCALTIMESTAMP - interval '")
           + QString::number(seconds) + QStringLiteral(" seconds'");
}

const QString kNotSelf = QStringLiteral("NOT (ip = $%1 AND host = $%2 AND local_ip = $%3)");

} // namespace

void dmpresence::SendIPSign(platform::db::Connection& conn, bool firstSign, const TDateTimeRec& now, QString& command)
{
    // One statement signs the row (inserting it the first time) and takes
    // the pending command while holding the row, so that a command left in
    // between is either taken now or stays for the next sign.
    static const QString sql = QStringLiteral(
        "WITH o AS MATERIALIZED (SELECT kod, message FROM _currentip "
        "  WHERE ip = $1::text AND host = $2::text AND local_ip = $3::text FOR UPDATE), "
        "u AS (UPDATE _currentip c SET logged_userid = $4::text, logged_username = $5::text, "
        "  lastsign_date = $6::date, lastsign_time = $7::time, "
        "  connect_date = CASE WHEN $8::boolean THEN $6::date ELSE c.connect_date END, "
        "  connect_time = CASE WHEN $8::boolean THEN $7::time ELSE c.connect_time END, "
        "  message = '' FROM o WHERE c.kod = o.kod RETURNING o.message), "
        "i AS (INSERT INTO _currentip (ip, host, local_ip, logged_userid, logged_username, lastsign_date, "
        "  lastsign_time, connect_date, connect_time, message) "
        "  SELECT $1::text, $2::text, $3::text, $4::text, $5::text, $6::date, $7::time, "
        "  CASE WHEN $8::boolean THEN $6::date END, CASE WHEN $8::boolean THEN $7::time END, '' "
        "  WHERE NOT EXISTS (SELECT 1 FROM o) ON CONFLICT (ip, host, local_ip) DO NOTHING "
        "  RETURNING ''::text AS message) "
        "SELECT message FROM u UNION ALL SELECT message FROM i");
    QVariantList params = selfKey();
    params << MT().UserId << MT().UserNev << now.Date << now.Time << firstSign;
    const Result r = conn.execPrepared(sql, params);
    MT().LastSign = now.DateTime;
    command = (r.rowCount() > 0 && !r.isNull(0, 0)) ? r.asString(0, 0) : QString();
}

namespace {

// Closing other workstations is for superusers only; the right is read
// from the user's own row, not from what the workstation believes.
bool commandAllowed(platform::db::Connection& conn, const QString& command)
{
    if (command != QStringLiteral("close") && command != QStringLiteral("please_close")) return true;
    QString superuser;
    dmsql::GetSQLResult(conn, QStringLiteral("SELECT superuser FROM munkatars WHERE userid = $1 AND userid <> '' LIMIT 1"),
                        superuser, {MT().UserId});
    return superuser == QStringLiteral("1");
}

} // namespace

int dmpresence::RingingUser(TDM& dm, const QString& ip, const QString& host, const QString& localIp,
                            const QString& command)
{
    if (!commandAllowed(dm.ZConnection, command)) return 0;
    try {
        // On a connection of its own, so that a rollback of the main
        // connection does not take the command back.
        dmsql::execKeptOpen(dm, dm.ZConnection_behind,
                     QStringLiteral("UPDATE _currentip SET message = $4 WHERE ip = $1 AND host = $2 AND local_ip = $3"),
                     {ip, host, localIp, command});
    } catch (const platform::db::DbError&) {
        if (dmsql::isConnectionLost(dm.ZConnection_behind)) return 0;
        throw;
    }
    return 1;
}

int TDM::RingingUser(const QString& ip, const QString& host, const QString& localIp, const QString& command)
{
    return dmpresence::RingingUser(*this, ip, host, localIp, command);
}

int dmpresence::RingingAllUser(platform::db::Connection& conn, const QString& command)
{
    if (!commandAllowed(conn, command)) return 0;
    dmsql::ExecSQL(conn,
                   QStringLiteral("UPDATE _currentip SET message = $1 WHERE ") + signedWithin(35)
                       + QStringLiteral(" AND ") + kNotSelf.arg(2).arg(3).arg(4),
                   QVariantList{command} + selfKey());
    return 1;
}

QStringList dmpresence::GetAktivKliens(platform::db::Connection& conn, bool withoutSelf)
{
    QString sql = QStringLiteral("SELECT logged_username FROM _currentip WHERE ") + signedWithin(55);
    QVariantList params;
    if (withoutSelf) {
        sql += QStringLiteral(" AND ") + kNotSelf.arg(1).arg(2).arg(3);
        params = selfKey();
    }
    sql += QStringLiteral(" ORDER BY kod");
    return dmsql::GetSQLResultList(conn, sql, params);
}

void dmpresence::GetOnlineSzamlaNavPrg(platform::db::Connection& conn, QString& state)
{
    const QStringList senders = dmsql::GetSQLResultList(
        conn, QStringLiteral("SELECT local_ip FROM _currentip_nav WHERE ") + signedWithin(225) + QStringLiteral(" ORDER BY kod"));
    if (senders.isEmpty())
        state = QStringLiteral("nem_fut");
    else if (senders.size() > 1)
        state = QStringLiteral("tobbgepen!");
    else
        state = senders.first() == MT().LocalIP ? QStringLiteral("fut_helyben") : QStringLiteral("fut_masikgepen");
}
