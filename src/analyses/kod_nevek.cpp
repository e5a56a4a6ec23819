/*
 * Answers small lookups for the filter panels with fixed SQL statements. Single names go through
 * one function that picks its statement by an enum value, while the other functions read an item,
 * the logged-in user's rights and warehouse, the tick lists or the firm's settings. The user's
 * functions take the user id from IniFunct::MainTable, so it must be set before they are called.
 * Nothing is cached: each call queries the database, and a missing row yields default values, not
 * an error.
 */
#include "analyses/kod_nevek.h"

#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace analyses {

namespace {

// Each statement returns one column, since kodNev reads only the first value. All but Tulajdonos
// take the code as $1.
const char* statement(KodNev mi)
{
    switch (mi) {
    case KodNev::Partner:
        return "SELECT nev FROM partner WHERE kod = $1";
    // Returns the code itself, so this works as a test: 42 gives "42" when that partner is of type
    // 1 or 3, otherwise an empty text.
    case KodNev::VevoPartner:
        return "SELECT kod FROM partner WHERE ((partner_tipus = 1) OR (partner_tipus = 3)) AND (kod = $1)";
    case KodNev::Fizetesmod:
        return "SELECT lang_0000040e FROM fizetesmod WHERE kod = $1";
    case KodNev::Mozgasnem:
        return "SELECT lang_0000040e FROM mozgasnem WHERE kod = $1";
    case KodNev::Uzletkoto:
        return "SELECT nev FROM uzletkoto WHERE kod = $1";
    case KodNev::Raktar:
        return "SELECT lang_0000040e FROM raktar_nevek WHERE kod = $1";
    case KodNev::TetelFajta:
        return "SELECT lang_0000040e FROM tetel_fajtak WHERE kod = $1";
    case KodNev::Tetel:
        return "SELECT lang_0000040e FROM tetel WHERE kod = $1";
    case KodNev::Egysegar:
        return "SELECT lang_0000040e FROM egysegarak WHERE kod = $1";
    case KodNev::Szallitasmod:
        return "SELECT lang_0000040e FROM szallitasmod WHERE kod = $1";
    case KodNev::Munkatars:
        return "SELECT nev FROM munkatars WHERE kod = $1";
    case KodNev::MunkatarsUserId:
        return "SELECT userid FROM munkatars WHERE kod = $1";
    case KodNev::Tulajdonos:
        return "SELECT nev1 FROM tulajdonos LIMIT 1";
    }
    return nullptr;
}

} // namespace

QString kodNev(platform::db::Connection* db, KodNev mi, const QVariant& kod)
{
    if (!db) return {};
    const QString sql = QString::fromLatin1(statement(mi));
    // The Tulajdonos statement has no $1, so the code must not be sent along with it.
    const platform::db::Result r = mi == KodNev::Tulajdonos ? db->exec(sql) : db->exec(sql, {kod});
    // A missing row and an empty stored name both come back as an empty text, so the caller can't
    // tell them apart.
    return r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
}

TetelTipus tetelTipus(platform::db::Connection& db, int kod)
{
    TetelTipus t;
    // An item without a stored type reads as type 0, so check `van` to tell that from an item that
    // does not exist.
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT COALESCE(tetel_tipus, 0) AS tipus, lang_0000040e FROM tetel WHERE kod = $1"), {kod});
    if (r.rowCount() == 0) return t;
    t.van = true;
    t.tipus = int(r.asInteger(0, QStringLiteral("tipus")));
    t.nev = r.asString(0, QStringLiteral("lang_0000040e"));
    return t;
}

// Only a stored 1 grants the right; a NULL or a user without a _setup row gives false.
bool beszerzesiArLathato(platform::db::Connection& db)
{
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT coalesce(beszerzesiar_lathato, 0) FROM _setup WHERE userid = $1"), {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && r.value(0, 0).toInt() == 1;
}

SajatRaktar sajatRaktar(platform::db::Connection& db)
{
    SajatRaktar s;
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT coalesce(kizarolagos_raktar, 0) AS kotott, coalesce(kizarolagos_raktar_kod, 0) AS kod "
                       "FROM _setup WHERE userid = $1"),
        {IniFunct::MainTable.UserId});
    // Without a row both numbers stay 0, which reads as not bound to a warehouse.
    if (r.rowCount() > 0) {
        s.kotott = r.value(0, QStringLiteral("kotott")).toInt();
        s.kod = r.value(0, QStringLiteral("kod")).toInt();
    }
    return s;
}

QList<JeloltSor> aktivRaktarak(platform::db::Connection& db, const QString& feltetel,
                               const QList<QPair<QString, QVariant>>& params)
{
    TZReadOnlyQuery q(&db);
    q.sql().setLines({QStringLiteral("select kod, lang_0000040e from raktar_nevek"),
                      QStringLiteral("where (kod <> 0) and (hasznalatban = 1)")});
    // The condition lands between the WHERE lines and the ORDER BY, so it has to begin with its
    // own AND. Its parameters are set once the text naming them is in place and before the query
    // opens.
    if (!feltetel.isEmpty()) q.sql().add(feltetel);
    for (const auto& [name, value] : params) q.setParam(name, value);
    q.sql().add(QStringLiteral("order by raktar_tipus, lang_0000040e"));
    q.open();
    QList<JeloltSor> rows;
    for (q.first(); !q.eof(); q.next())
        rows << JeloltSor{int(q.fieldByName(QStringLiteral("kod")).asInteger()),
                          q.fieldByName(QStringLiteral("lang_0000040e")).asString(), false, 0};
    return rows;
}

QList<JeloltSor> aktivMozgasnemek(platform::db::Connection& db, bool csakBejovo)
{
    // The text starts with a space because it is glued straight onto the closing bracket of the
    // WHERE part.
    const QString bejovo = csakBejovo ? QStringLiteral(" and (tipus = 1)") : QString();
    const platform::db::Result r = db.exec(QStringLiteral("SELECT kod, lang_0000040e, kapcsolt_mozgas FROM mozgasnem "
                                                          "WHERE (kod <> 0) and (hasznalatban = 1) and (sztorno = 0)")
                                           + bejovo + QStringLiteral(" ORDER BY tipus, lang_0000040e"));
    QList<JeloltSor> rows;
    // The fourth value carries the linked movement kind, which aktivRaktarak leaves at 0.
    for (int i = 0; i < r.rowCount(); ++i)
        rows << JeloltSor{int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("lang_0000040e")), true,
                          int(r.asInteger(i, QStringLiteral("kapcsolt_mozgas")))};
    return rows;
}

AnalizisBeallitasok analizisBeallitasok(platform::db::Connection& db)
{
    AnalizisBeallitasok b;
    const platform::db::Result r = db.exec(QStringLiteral(
        "SELECT tetel_nevsor2, tetel_nevsor3, tetel_nevsor4, fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, fajta5_nev, "
        "fajta6_nev, coalesce(projektkezeles, 0) AS projektkezeles, coalesce(arnyilvantartas_modja, 0) AS arnyilvantartas_modja "
        "FROM _setup_main LIMIT 1"));
    // Without a settings row both name lists stay empty, so callers must check their size before
    // indexing.
    if (r.rowCount() == 0) return b;
    // The order fixes the positions: index 0 is the second name line, index 2 the fourth.
    for (const char* c : {"tetel_nevsor2", "tetel_nevsor3", "tetel_nevsor4"})
        b.tetelNevsorok << r.asString(0, QString::fromLatin1(c));
    // Builds fajta1_nev to fajta6_nev, which must all be in the SELECT above; level 1 lands at
    // index 0.
    for (int i = 1; i <= 6; ++i) b.fajtaNevek << r.asString(0, QStringLiteral("fajta%1_nev").arg(i));
    b.projektkezeles = r.value(0, QStringLiteral("projektkezeles")).toInt() == 1;
    b.arnyilvantartasModja = r.value(0, QStringLiteral("arnyilvantartas_modja")).toInt();
    return b;
}

} // namespace analyses
