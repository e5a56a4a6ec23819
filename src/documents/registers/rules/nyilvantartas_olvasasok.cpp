/*
 * Runs the registers' smaller reads on the data module's main connection and hands back results,
 * plain structs or statement text for datasets. The printed list takes two queries over the same
 * keys: the first decides whether to group by currency, the second fetches the rows in the
 * matching order. Missing rows mostly come back as empty values or defaults rather than errors.
 * The one function with a lasting effect on the database session is the locking read, whose locks
 * stay until the caller's transaction ends.
 */
#include "documents/registers/rules/nyilvantartas_olvasasok.h"

#include <vector>

#include <QtCore/QVariantList>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"

namespace documents::registers {

namespace {

// The listed documents in list order (by their place in the key array),
// documents taken over from older systems left out; the currency first
// when grouped.
QStringList listaSql(bool devizaElol)
{
    // unnest with ordinality numbers the keys as they were passed, so keys 42 and 7 get sorrend 1
    // and 2 and 42 prints first although its key is larger. A key without a header drops out at
    // the inner join, and a key passed twice prints twice. The left joins keep documents that have
    // no printed header or movement type. An empty deviza_nev counts as HUF, both in the column
    // and in the sort.
    return {
        QStringLiteral("select f.kod, f.torolve, coalesce(nullif(f.deviza_nev, ''), 'HUF') as deviza_nev,"),
        QStringLiteral("  m.lang_0000040e as mozgasnem, f.datum as \"Datum\", f.bizonylatszam as \"Bizonylatszam\","),
        QStringLiteral("  f.raktar_mozgas_bizonylat, f.netto_arbevetel_vegosszeg_huf as \"netto_arbevetel_vegosszeg_HUF\","),
        QStringLiteral("  f.brutto_arbevetel_vegosszeg_huf as \"brutto_arbevetel_vegosszeg_HUF\","),
        QStringLiteral("  bf.partner_nev as nev, bf.partner_telepules as telepules, bf.partner_cim as cim,"),
        QStringLiteral("  bf.munkatars_nev as atvevo, bf.mozgasnem_nev as bizonylat_fajta_nev,"),
        QStringLiteral("  case f.rendben when 1 then 'Igen' when -1 then 'Nem' else '' end as \"Ajanlat_Elfogadva\","),
        QStringLiteral("  bf.fizetesmod_nev as fizetesmod_szla, f.netto_arbevetel_vegosszeg, f.brutto_arbevetel_vegosszeg,"),
        QStringLiteral("  f.kelte, f.fiz_hatarido, f.telj_datum, f.projekt, f.netto_kedvezmeny as kedvezmeny,"),
        QStringLiteral("  f.netto_kedvezmeny_huf as kedvezmeny_huf, f.partner_kod, bf.partner_szoveges_kod,"),
        QStringLiteral("  concat_ws(' ', nullif(f.sztornozott_bizonylat, ''), nullif(f.sztornozo_bizonylat, '')) as sztorno_info,"),
        QStringLiteral("  f.megjegyzes as megjegyzes_text, f.afa_arbevetel_vegosszeg, f.afa_arbevetel_vegosszeg_huf,"),
        QStringLiteral("  bf.partner_adoszam as adoszam"),
        QStringLiteral("from unnest($1::integer[]) with ordinality as k(kod, sorrend)"),
        QStringLiteral("  join raktar_mozgas_fej f on f.kod = k.kod"),
        QStringLiteral("  left join bizonylatszoveg_fej bf on bf.fej_kod = f.kod"),
        QStringLiteral("  left join mozgasnem m on m.kod = f.mozgasnem_kod"),
        QStringLiteral("where not (upper(coalesce(f.c_userid, '')) = 'IMPORTED')"),
        devizaElol ? QStringLiteral("order by coalesce(nullif(f.deviza_nev, ''), 'HUF'), k.sorrend")
                   : QStringLiteral("order by k.sorrend"),
    };
}

} // namespace

platform::db::Result listazasSorai(TDM& dm, const QList<int>& kodok, bool& devizaCsoport)
{
    QVariantList kodLista;
    // Becomes a single array parameter: the outer list at the calls is the parameter list and this
    // one its only element. Passed without the QVariant around it, each key could become a
    // parameter of its own.
    for (int k : kodok) kodLista << k;
    // Grouped by currency only when a listed document is not in HUF.
    const platform::db::Result d = mainConnectionOf(dm).exec(
        QStringLiteral("select 1 from raktar_mozgas_fej f where f.kod = any($1::integer[]) "
                       "and not (upper(coalesce(f.c_userid, '')) = 'IMPORTED') "
                       "and coalesce(nullif(f.deviza_nev, ''), 'HUF') <> 'HUF' limit 1"),
        QVariantList{QVariant(kodLista)});
    devizaCsoport = d.rowCount() > 0;
    // The flag just set also chooses the sort, so the caller's grouping and the row order agree.
    // With keys in HUF, EUR, HUF the rows come as EUR, HUF, HUF, the two HUF rows keeping their
    // list order.
    return mainConnectionOf(dm).exec(listaSql(devizaCsoport).join(u'\n'), QVariantList{QVariant(kodLista)});
}

QString tetelNev(TDM& dm, int kod)
{
    const platform::db::Result r =
        mainConnectionOf(dm).exec(QStringLiteral("SELECT lang_0000040e FROM tetel WHERE kod = $1::integer"), {kod});
    // A missing item and a null name both end as an empty string, so the caller cannot tell them
    // apart.
    return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
}

QStringList projektCsereFejSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas_fej"), QStringLiteral("  where kod = :kod")};
}

QStringList projektCsereTetelSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from raktar_mozgas"), QStringLiteral("  where fej_kod = :kod")};
}

bool szamlazottZarolva(platform::db::Connection& conn, int kod)
{
    // The header is locked before its lines, so two callers on the same document queue here
    // instead of each holding some of the lines. The result is not needed, only the lock. Outside
    // a transaction the lock would be gone as soon as the statement ended.
    conn.exec(QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE kod = $1::integer FOR UPDATE"), {kod});
    // The quantities come from the locking read itself, so no other transaction can change them
    // between this answer and the caller's write.
    const platform::db::Result zar = conn.exec(
        QStringLiteral("SELECT kod, mennyiseg_szamlazva FROM raktar_mozgas WHERE fej_kod = $1::integer FOR UPDATE"), {kod});
    const int c = zar.requireColumn(QStringLiteral("mennyiseg_szamlazva"));
    bool szamlazva = false;
    // Null and zero both mean not invoiced, while a negative quantity counts as invoiced. Lines
    // with null, 0 and 2.5 give true; a document without lines gives false.
    for (int r = 0; r < zar.rowCount(); ++r)
        if (!zar.isNull(r, c) && !zar.asDecimal(r, c).isZero()) szamlazva = true;
    return szamlazva;
}

FoBizonylatBeallitas foBizonylatBeallitas(TDM& dm)
{
    // Starts from the struct's defaults, which stay in place for whichever of the two rows is
    // missing.
    FoBizonylatBeallitas b;
    // The user's row and the firm's, in one exchange.
    const std::vector<platform::db::Result> olvasott = mainConnectionOf(dm).execReadBatch(
        {{QByteArrayLiteral("SELECT coalesce(kizarolagos_raktar, 0) AS kizarolagos_raktar,"
                            " coalesce(kizarolagos_raktar_kod, 0) AS kizarolagos_raktar_kod FROM _setup "
                            "WHERE userid = $1 ORDER BY kod LIMIT 1"),
          {IniFunct::MainTable.UserId}},
         {QByteArrayLiteral("SELECT coalesce(projektkezeles, 0) AS projektkezeles, coalesce(tetel_nevsor2, '') AS "
                            "tetel_nevsor2, coalesce(tetel_nevsor3, '') AS tetel_nevsor3, coalesce(tetel_nevsor4, '') "
                            "AS tetel_nevsor4 FROM _setup_main LIMIT 1"),
          {}}});
    // Results come in the order of the statements above: 0 is the user's row, 1 the firm's.
    // Swapping the statements means swapping these indexes. The coalesce calls in the SQL spare
    // null checks here.
    const platform::db::Result& r = olvasott[0];
    if (r.rowCount() > 0) {
        b.kizarolagos = r.asInteger(0, QStringLiteral("kizarolagos_raktar")) == 1;
        b.kizarolagosKod = int(r.asInteger(0, QStringLiteral("kizarolagos_raktar_kod")));
    }
    const platform::db::Result& m = olvasott[1];
    if (m.rowCount() > 0) {
        // Tells a firm without a settings row from one whose project handling is off, as
        // projektkezeles is false in both cases.
        b.fo = true;
        b.projektkezeles = m.asInteger(0, QStringLiteral("projektkezeles")) == 1;
        for (const char* c : {"tetel_nevsor2", "tetel_nevsor3", "tetel_nevsor4"})
            b.nevsorCimek << m.asString(0, QLatin1String(c));
    }
    return b;
}

QString szuroNev(TDM& dm, SzuroNev mi, int kod)
{
    // Key 0 stands for no choice, so it needs no query.
    if (kod == 0) return {};
    QString sql;
    // Each value picks its own table and name column. A new SzuroNev value needs a case here, or
    // sql stays empty and an empty statement is run.
    switch (mi) {
    case SzuroNev::Raktar: sql = QStringLiteral("SELECT lang_0000040e FROM raktar_nevek WHERE kod = $1::integer"); break;
    case SzuroNev::Partner: sql = QStringLiteral("SELECT nev FROM partner WHERE kod = $1::integer"); break;
    case SzuroNev::Fizetesmod: sql = QStringLiteral("SELECT lang_0000040e FROM fizetesmod WHERE kod = $1::integer"); break;
    case SzuroNev::Uzletkoto: sql = QStringLiteral("SELECT nev FROM uzletkoto WHERE kod = $1::integer"); break;
    }
    const platform::db::Result r = mainConnectionOf(dm).exec(sql, {qlonglong(kod)});
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

std::optional<SzuroMozgasnem> szuroMozgasnem(TDM& dm, int kod)
{
    const platform::db::Result m = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT lang_0000040e, forras_raktar, cel_raktar, tipus FROM mozgasnem WHERE kod = $1::integer"),
        {qlonglong(kod)});
    // An empty optional means there is no such type; a struct of zeros would look like a type
    // without warehouses.
    if (m.rowCount() == 0) return std::nullopt;
    SzuroMozgasnem s;
    s.nev = m.asString(0, QStringLiteral("lang_0000040e"));
    s.tipus = int(m.asInteger(0, QStringLiteral("tipus")));
    s.forrasRaktar = int(m.asInteger(0, QStringLiteral("forras_raktar")));
    s.celRaktar = int(m.asInteger(0, QStringLiteral("cel_raktar")));
    return s;
}

namespace egysegarEllenorzoSql {

QStringList bevetSorai()
{
    // Each receipt line comes with the item's price number 1 beside the price on the receipt. The
    // join to tetel_egysegar is inner, so a line whose item has no price 1 is left out. An item
    // received on two lines comes twice, in the order the lines were recorded by key.
    return {
        QStringLiteral("SELECT rm.tetel_kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, te.egysegar, te.egysegar_brutto, "
                       "rm.netto_egysegar, rm.brutto_egysegar, t.Mennyisegi_egyseg"),
        QStringLiteral("   FROM raktar_mozgas rm"),
        QStringLiteral("   INNER JOIN tetel_egysegar te ON te.tetel_kod = rm.tetel_kod AND te.egysegar_kod = 1"),
        QStringLiteral("   INNER JOIN tetel t ON t.kod = rm.tetel_kod"),
        QStringLiteral("   WHERE rm.fej_kod = :kod"),
        QStringLiteral("   ORDER BY rm.kod"),
    };
}

QStringList tetel()
{
    return {QStringLiteral("SELECT tetel.*"), QStringLiteral("  FROM tetel"), QStringLiteral("  where (kod = :kod)")};
}

QStringList egysegarak()
{
    // Gives all prices of the item, not only number 1 as bevetSorai does. The parameter is named
    // :Tetel_kod here, not :kod as in the other statements.
    return {
        QStringLiteral("select tetel_egysegar.*"),
        QStringLiteral("  from tetel_egysegar"),
        QStringLiteral("  where tetel_kod = :Tetel_kod"),
        QStringLiteral("  "),
        QStringLiteral("  order by tetel_egysegar.egysegar_kod asc"),
    };
}

bool tetelJog(TDM& dm)
{
    // Reads the user's row with the lowest kod, the same choice foBizonylatBeallitas makes.
    // Anything but 1, a null or a missing row included, means no right.
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT torzs_jog_tetel_e FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && !r.isNull(0, 0) && r.asInteger(0, 0) == 1;
}

QString raktariSzam(TDM& dm, int kod)
{
    QString szam;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT raktar_mozgas_bizonylat FROM raktar_mozgas_fej WHERE kod = $1"), szam, {kod});
    return szam;
}

} // namespace egysegarEllenorzoSql

} // namespace documents::registers
