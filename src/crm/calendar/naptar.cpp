/*
 * Reads calendar entries per user and day and sets up the calendar's master-data editor. The rule
 * shared by both halves is requireAccess: users may reach their own calendar, and only a superuser
 * someone else's. The Naptar methods that take a user id call it before doing anything else, and
 * the editor hooks apply it when the list opens and before a row is written or deleted. A refusal
 * is thrown as a UserError, so callers get no partial result.
 */
#include "crm/calendar/naptar.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/result.h"

using platform::db::Result;

namespace crm {

// Only a reference to the connection is kept, so it must outlive this object; the user id is the
// one whose rights are tested.
Naptar::Naptar(platform::db::Connection& db, QString userId)
    : m_db(db)
    , m_user(std::move(userId))
{
}

// Asks the database on each call, so a right granted or withdrawn counts at once. A user id with
// no row in munkatars is not a superuser.
bool Naptar::isSuperuser()
{
    return m_db
               .exec(QStringLiteral("SELECT 1 FROM munkatars WHERE userid = $1 AND superuser = 1 LIMIT 1"), {m_user})
               .rowCount()
        > 0;
}

// Lists only users marked as in use and needs no access check; kod settles the order of people
// with the same name.
std::vector<NaptarFelhasznalo> Naptar::felhasznalok()
{
    const Result r = m_db.exec(QStringLiteral("SELECT userid, nev FROM munkatars WHERE hasznalatban = 1 ORDER BY nev, kod"));
    std::vector<NaptarFelhasznalo> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.asString(i, QStringLiteral("userid")), r.asString(i, QStringLiteral("nev"))});
    return out;
}

// The user's own id is compared first, so opening one's own calendar costs no extra query.
void Naptar::requireAccess(const QString& userid)
{
    if (userid != m_user && !isSuperuser())
        throw platform::UserError(QStringLiteral("Más felhasználó naptárát csak rendszergazda nézheti meg."));
}

// Both ends of the range are included. Only the start day counts: an entry running from the 5th to
// the 6th marks the 5th alone.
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

// Picks entries by start day, so one that began the day before is not listed. Entries without a
// start time come last, as PostgreSQL sorts NULL after other values in ascending order.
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
        // A NULL end date or time leaves the member at its default, so callers can tell "not
        // given" from a real value. The texts need no such test because the query turns NULL into
        // an empty string.
        if (!r.isNull(i, QStringLiteral("datum2"))) b.datum2 = r.asDate(i, QStringLiteral("datum2"));
        if (!r.isNull(i, QStringLiteral("ido1"))) b.ido1 = r.asTime(i, QStringLiteral("ido1"));
        if (!r.isNull(i, QStringLiteral("ido2"))) b.ido2 = r.asTime(i, QStringLiteral("ido2"));
        b.cim = r.asString(i, QStringLiteral("cim"));
        b.leiras = r.asString(i, QStringLiteral("leiras"));
        out.push_back(std::move(b));
    }
    return out;
}

// Only prepares an entry in memory; nothing is stored here. Seconds are dropped, so 14:07:45 gives
// 14:07 to 14:37.
NaptarBejegyzes Naptar::uj(const QString& userid, const QDate& nap, const QTime& most)
{
    requireAccess(userid);
    NaptarBejegyzes b;
    b.userid = userid;
    b.datum = b.datum2 = nap;
    b.ido1 = QTime(most.hour(), most.minute());
    b.ido2 = b.ido1.addSecs(30 * 60);
    // QTime wraps at midnight: 23:45 plus 30 minutes is 00:15, which is less than the start, so
    // the end date moves to the next day.
    if (b.ido2 < b.ido1) b.datum2 = nap.addDays(1);
    return b;
}

master::MasterProfile naptarProfile()
{
    auto p = master::tableProfile(QStringLiteral("NaptarForm"), QStringLiteral("Naptár"), QStringLiteral("NaptarZQuery"),
                                  QStringLiteral("naptar"), QStringLiteral("naptar"), QStringLiteral("NAPTÁR"));
    // Both parameters are filled by the beforeOpen hook of naptarHooks, so this profile has to be
    // used together with it.
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from naptar"),
             QStringLiteral("   WHERE userid = CAST(:userid AS text)"), QStringLiteral("      AND datum = CAST(:datum AS date)"),
             QStringLiteral("  order by ido1 ASC")};
    // Counted from 0, this is the "order by" line of the SQL above; adding a line before it means
    // changing this number.
    p.orderLine = 4;
    p.logFields = {QStringLiteral("datum"), QStringLiteral("leiras"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("datum"), QStringLiteral("Az datum mező nem maradhat üresen!")}};
    master::setReport(p, 79, QStringLiteral("Naptár"), QStringLiteral("/ idő sorrendben /"),
                      {{QStringLiteral("Kezdet"), QStringLiteral("ido1")},
                       {QStringLiteral("Vég"), QStringLiteral("ido2")},
                       {QStringLiteral("Teendők"), QStringLiteral("cim")},
                       {QStringLiteral("Leírás"), QStringLiteral("leiras")}});
    p.firstField = QStringLiteral("datum");
    p.columns = master::gridColumns({{QStringLiteral("ido1"), QStringLiteral("Kezdés"), 60},
                                     {QStringLiteral("ido2"), QStringLiteral("Vég"), 60},
                                     {QStringLiteral("cim"), QStringLiteral("Teendő"), 300}});
    return p;
}

master::MasterHooks naptarHooks(std::function<QString()> felhasznalo, std::function<QString()> valasztott,
                                std::function<QDate()> nap)
{
    master::MasterHooks h;
    // The functions are copied into the hook and asked again at each opening, so a newly selected
    // user or day takes effect then. Without valasztott the user's own calendar opens, without nap
    // today's; felhasznalo is called untested and must be given.
    h.beforeOpen = [felhasznalo, valasztott, nap](master::MasterEditor& e, platform::db::Query& q) {
        const QString userId = felhasznalo();
        const QString owner = valasztott ? valasztott() : userId;
        Naptar(e.connection(), userId).requireAccess(owner);
        q.setParam(QStringLiteral("userid"), owner);
        q.setParam(QStringLiteral("datum"), nap ? nap() : QDate::currentDate());
    };
    // Checks the owner stored in the row, not the user currently selected, so a changed selection
    // cannot open the way to someone else's entry.
    const auto rowOwner = [felhasznalo](master::MasterEditor& e, platform::db::Connection& c) {
        Naptar(c, felhasznalo()).requireAccess(e.rowValue(QStringLiteral("userid")).toString());
    };
    h.beforeWrite = rowOwner;
    h.beforeDelete = rowOwner;
    return h;
}

} // namespace crm
