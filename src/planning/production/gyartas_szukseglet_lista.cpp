#include "planning/production/gyartas_szukseglet_lista.h"

#include "data/dm.h"
#include "data/temp_folder.h"
#include "platform/db/result.h"

using platform::Decimal;

namespace planning::production {

namespace {

const char* const kSorrendek[] = {
    "k.lang_0000040e, k.sor2, k.sor3, k.sor4, gy.mennyiseg",
    "k.sor2, gy.mennyiseg",
    "k.sor3, gy.mennyiseg",
    "k.sor4, gy.mennyiseg",
};

} // namespace

GyartasSzuksegletLista::GyartasSzuksegletLista(TDM& dm)
    : m_dm(dm)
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
    const int sorrend = szuro.sorrend >= 0 && szuro.sorrend < 4 ? szuro.sorrend : 0;
    QString hatarolo;
    m_dm.GetSQLResult(QStringLiteral("SELECT coalesce(tetel_megnevezes_delimiter, '') FROM _setup_main ORDER BY kod LIMIT 1"),
                      hatarolo);
    // Only one of the two filters holds at a time.
    const int kesztermek = szuro.kesztermek;
    const int beepulo = kesztermek != 0 ? 0 : szuro.beepulo;
    const QString sql = QStringLiteral(
        "SELECT k.kod, coalesce(k.lang_0000040e, ''), coalesce(k.sor2, ''), coalesce(k.sor3, ''), coalesce(k.sor4, ''), "
        "b.kod, coalesce(b.lang_0000040e, ''), coalesce(b.sor2, ''), coalesce(b.sor3, ''), coalesce(b.sor4, ''), "
        "coalesce(bm.lang_0000040e, ''), coalesce(gy.mennyiseg, 0), coalesce(gy.osszeg, 0), coalesce(br.szabad, 0) "
        "FROM gyartas gy JOIN tetel k ON gy.kesztermek = k.kod JOIN tetel b ON gy.beepulo = b.kod "
        "LEFT JOIN mennyisegi_egyseg bm ON b.mennyisegi_egyseg = bm.kod "
        "LEFT JOIN tetel_raktar br ON br.tetel_kod = b.kod AND br.raktar_kod = $1 "
        "WHERE ($2 = 0 OR gy.kesztermek = $2) AND ($3 = 0 OR gy.beepulo = $3) ORDER BY ")
        + QString::fromLatin1(kSorrendek[sorrend]) + QStringLiteral(", gy.kod");
    // The statement the list sent last stays in the temporary folder.
    IniFunct::WriteTempText(QStringLiteral("Gyartas_szukseglet_listaForm_BeepulesZReadOnlyQuery.sql"), sql.toUtf8(), true);
    const platform::db::Result r = m_dm.ZConnection.execPrepared(sql, {szuro.raktar, kesztermek, beepulo});
    QList<SzuksegletListaSor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        SzuksegletListaSor s;
        s.k_kod = int(r.asInteger(i, 0));
        s.k_nev = r.asString(i, 1);
        s.k_sor2 = r.asString(i, 2);
        s.k_sor3 = r.asString(i, 3);
        s.k_sor4 = r.asString(i, 4);
        s.b_kod = int(r.asInteger(i, 5));
        s.b_nev = r.asString(i, 6);
        s.b_sor2 = r.asString(i, 7);
        s.b_sor3 = r.asString(i, 8);
        s.b_sor4 = r.asString(i, 9);
        s.b_mee = r.asString(i, 10);
        s.mennyiseg = r.asDecimal(i, 11);
        s.ps_osszeg = r.asDecimal(i, 12);
        s.b_szabad_mennyiseg = r.asDecimal(i, 13);
        s.sz_mennyiseg = (kesztermek != 0 ? szuro.gyartando : Decimal(1)) * s.mennyiseg;
        const QString koz = QLatin1Char(' ') + hatarolo + QLatin1Char(' ');
        s.k_sor = QStringList{s.k_nev, s.k_sor2, s.k_sor3, s.k_sor4}.join(koz);
        out << s;
    }
    return out;
}

} // namespace planning::production
