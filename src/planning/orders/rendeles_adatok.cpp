/*
 * Runs short lookups for the order windows, the larger part of which end in a single text cell.
 * adatSzoveg turns a missing row and a NULL alike into an empty string, adatKodNev adds the
 * shortcut for code 0, and the public functions supply the SQL and convert the text where a number
 * or a yes/no is wanted. The warehouse list and munkatarsAzonosito need more than one column, so
 * they work on the result themselves. Nothing is cached here.
 */
#include "planning/orders/rendeles_adatok.h"

#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace planning::orders {

namespace {

QString adatSzoveg(platform::db::Connection& conn, const QString& sql, const QVariantList& ertekek = {})
{
    const platform::db::Result r = conn.exec(sql, ertekek);
    // The row count is tested first, since cell 0,0 exists only when there is a row.
    return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
}

QString adatKodNev(platform::db::Connection& conn, const QString& sql, int kod)
{
    return kod == 0 ? QString() : adatSzoveg(conn, sql, {kod});
}

} // namespace

QString tetelNev(platform::db::Connection& conn, int kod)
{
    return adatKodNev(conn, QStringLiteral("SELECT lang_0000040e FROM tetel WHERE kod = $1"), kod);
}

QString partnerNev(platform::db::Connection& conn, int kod)
{
    return adatKodNev(conn, QStringLiteral("SELECT nev FROM partner WHERE kod = $1"), kod);
}

QString uzletkotoNev(platform::db::Connection& conn, int kod)
{
    return adatKodNev(conn, QStringLiteral("SELECT nev FROM uzletkoto WHERE kod = $1"), kod);
}

QString fajtaNev(platform::db::Connection& conn, int kod)
{
    return adatKodNev(conn, QStringLiteral("SELECT lang_0000040e FROM tetel_fajtak WHERE kod = $1"), kod);
}

bool keszletesTetel(platform::db::Connection& conn, int kod)
{
    const QString tipus = adatSzoveg(conn, QStringLiteral("SELECT tetel_tipus::text FROM tetel WHERE kod = $1"), {kod});
    // An empty text means no such item or no type and counts as stock-keeping; a type that
    // converts to 0 gives false.
    return tipus.isEmpty() || tipus.toInt() != 0;
}

QString nevsorNev(platform::db::Connection& conn, int sor)
{
    static const char* const oszlopok[] = {"tetel_nevsor2", "tetel_nevsor3", "tetel_nevsor4"};
    if (sor < 2 || sor > 4) return {};
    return adatSzoveg(conn, QStringLiteral("SELECT %1 FROM _setup_main LIMIT 1").arg(QLatin1String(oszlopok[sor - 2])));
}

int arnyilvantartasModja(platform::db::Connection& conn)
{
    // No row or a NULL gives an empty text, which toInt turns into 0, the same as a stored 0.
    return adatSzoveg(conn, QStringLiteral("SELECT arnyilvantartas_modja::text FROM _setup_main LIMIT 1")).toInt();
}

QString tulajdonosAdoszam(platform::db::Connection& conn)
{
    return adatSzoveg(conn, QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1")).trimmed();
}

QString felhasznaloBeallitas(platform::db::Connection& conn, const QString& userId, const char* oszlop)
{
    // A column name cannot be a bound value, so it is put into the text while the user stays
    // bound; with several rows for a user the lowest kod wins.
    return adatSzoveg(conn,
                  QStringLiteral("SELECT %1::text FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1").arg(QLatin1String(oszlop)),
                  {userId});
}

QList<RaktarSor> hasznaltRaktarak(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT kod, lang_0000040e AS nev FROM raktar_nevek WHERE kod <> 0 AND hasznalatban = 1 "
                       "ORDER BY raktar_tipus, lang_0000040e"));
    QList<RaktarSor> out;
    for (int i = 0; i < r.rowCount(); ++i) out.append({int(r.asInteger(i, "kod")), r.asString(i, "nev")});
    return out;
}

MunkatarsAzonosito munkatarsAzonosito(platform::db::Connection& conn, int kod)
{
    const platform::db::Result r = conn.exec(QStringLiteral("SELECT userid, nev FROM munkatars WHERE kod = $1"), {kod});
    MunkatarsAzonosito m;
    if (r.rowCount() == 0) return m;
    if (!r.isNull(0, "userid")) m.userId = r.asString(0, "userid");
    if (!r.isNull(0, "nev")) m.nev = r.asString(0, "nev");
    return m;
}

QString munkatarsLogin(platform::db::Connection& conn, const QString& userId)
{
    return adatSzoveg(conn, QStringLiteral("SELECT userid FROM munkatars WHERE userid = $1"), {userId});
}

} // namespace planning::orders
