/*
 * Lists bill lines with the quantity needed and the free stock of the component in one warehouse,
 * and collects the starting data of the list's window. The caller is expected to ask ellenoriz
 * first, since sorok does not test the warehouse itself. The filter and the sort choice shape one
 * statement, whose rows are then completed with the computed need and the joined product name.
 */
#include "planning/production/gyartas_szukseglet_lista.h"

#include "data/sql_helpers.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

using platform::Decimal;

namespace planning::production {

namespace {

// Indexed by the filter's sorrend and spliced into the statement as text. The range test in sorok
// has to match the number of entries here.
const char* const kSorrendek[] = {
    "k.lang_0000040e, k.sor2, k.sor3, k.sor4, gy.mennyiseg",
    "k.sor2, gy.mennyiseg",
    "k.sor3, gy.mennyiseg",
    "k.sor4, gy.mennyiseg",
};

} // namespace

GyartasSzuksegletLista::GyartasSzuksegletLista(platform::db::Connection& conn)
    : m_conn(conn)
{
}

QString GyartasSzuksegletLista::ellenoriz(const SzuksegletListaSzuro& szuro)
{
    return szuro.raktar == 0 ? QStringLiteral("A listához meg kell adni egy raktárat!") : QString();
}

QString GyartasSzuksegletLista::alcim(const QString& sorrendFelirat)
{
    return QStringLiteral("/ A lista ") + sorrendFelirat + QStringLiteral(" sorrendben készült /");
}

QList<SzuksegletListaSor> GyartasSzuksegletLista::sorok(const SzuksegletListaSzuro& szuro)
{
    // A choice outside 0 to 3 falls back to sorting by name.
    const int sorrend = szuro.sorrend >= 0 && szuro.sorrend < 4 ? szuro.sorrend : 0;
    QString hatarolo;
    dmsql::GetSQLResult(m_conn, QStringLiteral("SELECT coalesce(tetel_megnevezes_delimiter, '') FROM _setup_main ORDER BY kod LIMIT 1"),
                        hatarolo);
    // Only one of the two filters holds at a time.
    const int kesztermek = szuro.kesztermek;
    // A chosen product wins over a chosen component. The 0 left in the other filter switches its
    // condition off in the WHERE clause.
    const int beepulo = kesztermek != 0 ? 0 : szuro.beepulo;
    // The warehouse condition stands in the join, not in WHERE, so a component with no stock row
    // there stays in the list with 0. The closing gy.kod fixes the order of lines that otherwise
    // sort equal.
    const QString sql = QStringLiteral(
        "SELECT k.kod AS k_kod, coalesce(k.lang_0000040e, '') AS k_nev, coalesce(k.sor2, '') AS k_sor2, "
        "coalesce(k.sor3, '') AS k_sor3, coalesce(k.sor4, '') AS k_sor4, b.kod AS b_kod, coalesce(b.lang_0000040e, '') AS b_nev, "
        "coalesce(b.sor2, '') AS b_sor2, coalesce(b.sor3, '') AS b_sor3, coalesce(b.sor4, '') AS b_sor4, "
        "coalesce(bm.lang_0000040e, '') AS b_mee, coalesce(gy.mennyiseg, 0) AS mennyiseg, coalesce(gy.osszeg, 0) AS ps_osszeg, "
        "coalesce(br.szabad, 0) AS b_szabad "
        "FROM gyartas gy JOIN tetel k ON gy.kesztermek = k.kod JOIN tetel b ON gy.beepulo = b.kod "
        "LEFT JOIN mennyisegi_egyseg bm ON b.mennyisegi_egyseg = bm.kod "
        "LEFT JOIN tetel_raktar br ON br.tetel_kod = b.kod AND br.raktar_kod = $1 "
        "WHERE ($2 = 0 OR gy.kesztermek = $2) AND ($3 = 0 OR gy.beepulo = $3) ORDER BY ")
        + QString::fromLatin1(kSorrendek[sorrend]) + QStringLiteral(", gy.kod");
    // The statement the list sent last stays in the temporary folder.
    IniFunct::WriteTempText(QStringLiteral("Gyartas_szukseglet_listaForm_BeepulesZReadOnlyQuery.sql"), sql.toUtf8(), true);
    // The three values follow the order of $1, $2 and $3 in the text above.
    const platform::db::Result r = m_conn.execPrepared(sql, {szuro.raktar, kesztermek, beepulo});
    using S = SzuksegletListaSor;
    const QString koz = QLatin1Char(' ') + hatarolo + QLatin1Char(' ');
    return platform::db::readRows<S>(
        r,
        {{"k_kod", &S::k_kod}, {"k_nev", &S::k_nev}, {"k_sor2", &S::k_sor2}, {"k_sor3", &S::k_sor3}, {"k_sor4", &S::k_sor4},
         {"b_kod", &S::b_kod}, {"b_nev", &S::b_nev}, {"b_sor2", &S::b_sor2}, {"b_sor3", &S::b_sor3}, {"b_sor4", &S::b_sor4},
         {"b_mee", &S::b_mee}, {"mennyiseg", &S::mennyiseg}, {"ps_osszeg", &S::ps_osszeg},
         {"b_szabad", &S::b_szabad_mennyiseg}},
        [&](S& s, int) {
            // The quantity to make counts only when a product is chosen. With gyartando 10 and 0.5
            // per piece the need is 5; listed by component it stays 0.5, the need of a single
            // piece. No rounding is applied here, unlike in szuksegletMennyiseg.
            s.sz_mennyiseg = (kesztermek != 0 ? szuro.gyartando : Decimal(1)) * s.mennyiseg;
            s.k_sor = QStringList{s.k_nev, s.k_sor2, s.k_sor3, s.k_sor4}.join(koz);
        });
}

// A user without a _setup row gets no binding and warehouse 0. sajatRaktar is filled even when
// raktarKotott is false, so the flag has to be read with it.
SzuksegletListaAlap szuksegletListaAlap(platform::db::Connection& conn, const QString& userId)
{
    SzuksegletListaAlap a;
    const platform::db::Result r = conn.execPrepared(
        QStringLiteral("SELECT kod, lang_0000040e AS nev FROM raktar_nevek WHERE kod <> 0 AND hasznalatban = 1 "
                       "ORDER BY lang_0000040e"));
    for (int i = 0; i < r.rowCount(); ++i) a.raktarak.append({int(r.asInteger(i, "kod")), r.asString(i, "nev")});
    const platform::db::Result u = conn.exec(
        QStringLiteral("SELECT coalesce(kizarolagos_raktar, 0) AS kotott, coalesce(kizarolagos_raktar_kod, 0) AS sajat FROM _setup "
                       "WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {userId});
    if (u.rowCount()) {
        a.raktarKotott = u.asInteger(0, "kotott") == 1;
        a.sajatRaktar = int(u.asInteger(0, "sajat"));
    }
    const platform::db::Result n = conn.exec(
        QStringLiteral("SELECT tetel_nevsor2, tetel_nevsor3, tetel_nevsor4 FROM _setup_main ORDER BY kod LIMIT 1"));
    // Index 0 belongs to tetel_nevsor2, whose default caption is "2. sor". A null or blank caption
    // leaves the default in place.
    for (int i = 0; i < 3 && n.rowCount(); ++i) {
        const QString oszlop = QStringLiteral("tetel_nevsor%1").arg(i + 2);
        if (!n.isNull(0, oszlop) && !n.asString(0, oszlop).trimmed().isEmpty()) a.nevsorok[size_t(i)] = n.asString(0, oszlop);
    }
    return a;
}

} // namespace planning::production
