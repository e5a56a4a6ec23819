/*
 * Reads what stocktaking needs from the database: one user's warehouse and price settings,
 * company-wide names with the owner's tax number, and the counted rows of a warehouse marked
 * idokozi. Each function runs its own queries on the caller's connection and returns plain values,
 * keeping nothing between calls.
 */
#include "planning/stocktaking/leltar_beallitasok.h"

#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace planning::stocktaking {

LeltarFelhasznalo leltarFelhasznalo(platform::db::Connection& conn, const QString& userId)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT coalesce(kizarolagos_raktar, 0) AS kotott, coalesce(kizarolagos_raktar_kod, 0) AS sajat, "
                       "coalesce(beszerzesiar_lathato, 0) AS lathato FROM _setup WHERE userid = $1 LIMIT 1"),
        {userId});
    LeltarFelhasznalo f;
    // An unknown user gets the default record. For a known one the query turns nulls into 0, so
    // the fields below need no null checks.
    if (r.rowCount() == 0) return f;
    f.raktarKotott = r.asInteger(0, "kotott") != 0;
    f.sajatRaktar = int(r.asInteger(0, "sajat"));
    f.beszerzesiArLathato = r.asInteger(0, "lathato") == 1;
    return f;
}

LeltarCegAdatok leltarCegAdatok(platform::db::Connection& conn)
{
    LeltarCegAdatok c;
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT tetel_nevsor2, tetel_nevsor3, tetel_nevsor4, fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, "
                       "fajta5_nev, fajta6_nev FROM _setup_main LIMIT 1"));
    if (r.rowCount()) {
        // Column numbers start at 2 and slots at 0: tetel_nevsor2 goes to slot 0 and tetel_nevsor4
        // to slot 2. The kind names below run from fajta1_nev in slot 0 to fajta6_nev in slot 5.
        for (int i = 0; i < 3; ++i) c.nevsorok[size_t(i)] = r.asString(0, QStringLiteral("tetel_nevsor%1").arg(i + 2));
        for (int i = 0; i < 6; ++i) c.fajtaNevek[size_t(i)] = r.asString(0, QStringLiteral("fajta%1_nev").arg(i + 1));
    }
    const platform::db::Result t = conn.exec(QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"));
    if (t.rowCount()) c.tulajdonosAdoszam = t.asString(0, "adoszam").trimmed();
    return c;
}

QList<IdokoziNaploSor> idokoziNaplo(platform::db::Connection& conn, int raktarKod)
{
    // The left join keeps a counted item that has no tetel_raktar row for this warehouse; szabad
    // is then null.
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT t.lang_0000040e AS nev, t.sor2, tr.szabad, l.mennyiseg FROM leltar l "
                       "JOIN tetel t ON t.kod = l.tetel_kod "
                       "LEFT JOIN tetel_raktar tr ON tr.tetel_kod = l.tetel_kod AND tr.raktar_kod = l.raktar_kod "
                       "WHERE l.raktar_kod = $1 AND l.idokozi = 1 ORDER BY l.kod"),
        {raktarKod});
    QList<IdokoziNaploSor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        IdokoziNaploSor s;
        s.nev = r.asString(i, "nev");
        s.sor2 = r.asString(i, "sor2");
        // A null leaves the field at its initial value and is not read as a number.
        if (!r.isNull(i, "szabad")) s.szabad = r.asDecimal(i, "szabad");
        s.mennyiseg = r.asDecimal(i, "mennyiseg");
        out << s;
    }
    return out;
}

} // namespace planning::stocktaking
