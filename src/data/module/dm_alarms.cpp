// Calendar alarms: the heartbeat marks the logged user's alarms that have
// come due by the server's clock, lists those not acknowledged yet, and the
// user's acknowledgement is written back once.

#include "data/calendar_alarms.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

bool dmalarms::Naptar_hangjelzes_elerve(platform::db::Connection& conn, const TDateTimeRec& most)
{
    // Date and time are separate columns, so the time counts only on the same day. With the clock
    // at the 10th, 09:00, an alarm for the 9th, 23:50 is due by its date alone, while one for the
    // 10th, 09:05 must wait.
    static const QString sql = QStringLiteral(
        "UPDATE naptar SET hangjelzes_elerve = 1 "
        "WHERE hangjelzes_elotte = 1 AND hangjelzes_elerve = 0 AND userid = $1 "
        "  AND ((hangjelzes_elotte_datum = $2 AND hangjelzes_elotte_ido <= $3) OR hangjelzes_elotte_datum < $2)");
    try {
        conn.exec(sql, {IniFunct::MainTable.UserId, most.Date, most.Time});
        // True also when no alarm was due; only an exception gives false.
        return true;
    } catch (const std::exception& e) {
        // The heartbeat runs on; the next beat tries again.
        IniFunct::WriteLog(QStringLiteral("A naptár emlékeztetőinek jelzése nem sikerült: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void dmalarms::Naptar_hangjelzes_visszaigazolas(platform::db::Connection& conn, int kod, const TDateTimeRec& most)
{
    // The last condition keeps the first acknowledgement's date and time: a repeated call, or an
    // unknown kod, changes no row. Errors reach the caller here, unlike in the marking above.
    conn.exec(QStringLiteral("UPDATE naptar SET hangjelzes_visszaigazolva = 1, "
                             "hangjelzes_visszaigazolva_datum = $2, hangjelzes_visszaigazolva_ido = $3 "
                             "WHERE kod = $1 AND hangjelzes_visszaigazolva = 0"),
               {kod, most.Date, most.Time});
}

std::vector<dmalarms::TNaptar_hangjelzes> dmalarms::Naptar_hangjelzes_lekerdezes(platform::db::Connection& conn,
                                                                             const QString& userId)
{
    // Reads only rows the marking has already set, so that must run first for new alarms to
    // appear. An alarm comes back on each call until it is acknowledged.
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT kod, datum, cim FROM naptar "
                       "WHERE hangjelzes_elotte = 1 AND hangjelzes_elerve = 1 AND hangjelzes_visszaigazolva = 0 "
                       "  AND userid = $1 ORDER BY kod"),
        {userId});
    std::vector<TNaptar_hangjelzes> list;
    list.reserve(size_t(r.rowCount()));
    // Columns are read by position: 0, 1 and 2 follow the SELECT's order.
    for (int i = 0; i < r.rowCount(); ++i)
        list.push_back({int(r.asInteger(i, 0)), r.asDate(i, 1), r.asString(i, 2)});
    return list;
}
