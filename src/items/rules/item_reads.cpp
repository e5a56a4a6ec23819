/*
 * Holds the statements and small database reads behind the item and category windows, without any
 * widget. Some functions only return the lines of a statement, whose parameters the caller must
 * set before opening it; others run at once on the connection they get. The per-user reads find
 * the user through `IniFunct::MainTable.UserId`, so that has to be set first. The printed category
 * list is a sequence of calls: take a number with `fajtaListaAlkalom`, fill, read with
 * `fajtaListaSql`, then delete, all with that same number.
 */
#include "items/rules/item_reads.h"

#include <stdexcept>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/windows/rules/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"
#include "platform/db/scoped_detach.h"

namespace items {

QStringList termekdijTipusSql()
{
    return master::selectLines(QStringLiteral("termekdij_tipus"), {QStringLiteral("   where kod <> 0")}, 10,
                               QStringLiteral("  order by nev"));
}

QStringList tetelFajtaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from tetel_fajtak"), QStringLiteral("  where kod = :kod")};
}

// Names its columns instead of taking them all, so the list carries just the small pictures. The
// whole row of one picture comes from `tetelKepSql`.
QStringList tetelKepBelyegekSql()
{
    return {QStringLiteral("select kod, tetel_kod, nev, tipus, alapertelmezett, kep_kicsi, leiras"),
            QStringLiteral("  from tetel_kepek"), QStringLiteral("  where Tetel_kod = :Tetel_kod"),
            QStringLiteral("  order by nev")};
}

QStringList devizaListaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from deviza"), QStringLiteral("  order by nev")};
}

// Lists the categories of level `n` that fit the choices on the levels above. For n = 3 the
// condition is `lanc_kapcsolt_kod in (:fajta1, :fajta2)`, so a link to either upper level is
// enough; rows linked to nothing (0) and rows with `ures` = 1 are listed whatever was chosen.
// Level 1 has no parameters.
QStringList fajtaSzintSql(int n)
{
    QStringList sql{QStringLiteral("select *"), QStringLiteral("  from tetel_fajtak"),
                    QStringLiteral("  where fajta_kod = %1").arg(n)};
    if (n > 1) {
        QStringList params;
        for (int m = 1; m < n; ++m) params << QStringLiteral(":fajta%1").arg(m);
        sql << QStringLiteral("    and (lanc_kapcsolt_kod in (%1) or lanc_kapcsolt_kod = 0 or ures = 1)")
                   .arg(params.join(QStringLiteral(", ")));
    }
    // Descending, so that the rows with `ures` = 1 come first, ahead of the names.
    sql << QStringLiteral("  order by ures desc, lang_0000040e, kod");
    return sql;
}

// Gives the levels below `n` in a fixed order that is not simply descending: 5 comes before 6. For
// n = 3 the result is 5, 6, 4; for n = 1 it is 5, 6, 4, 3, 2; for n = 6 it is empty.
std::vector<int> fajtaKaszkadSzintek(int n)
{
    static const int order[] = {5, 6, 4, 3, 2};
    std::vector<int> szintek;
    for (int lower : order)
        if (lower > n) szintek.push_back(lower);
    return szintek;
}

// Whether the current row is a stored one with `ures` = 1. The first checks make sure there is a
// row to read, and a row still being inserted does not count.
bool fajtaUresSor(const platform::db::Dataset& q)
{
    return q.isActive() && !q.isEmpty() && q.state() != platform::db::DatasetState::Insert
           && q.fieldByName(QStringLiteral("ures")).asInteger() == 1;
}

bool keszletNelkuliTetel(const platform::db::Dataset& tetel)
{
    // With no item to look at the answer is also true, so a caller cannot take it as proof that an
    // item was found.
    if (!tetel.isActive() || tetel.isEmpty()) return true;
    const int tipus = int(tetel.fieldByName(QStringLiteral("tetel_tipus")).asInteger());
    return tipus == 0 || tipus == 8 || tipus == 9;
}

// Reads a level again without its `afterScroll` handler running for the moves this causes.
// `csendben` is called while the handler is still detached, so a caller can go back to a row there
// unnoticed; the handler returns when `quiet` goes out of scope, also after an exception.
void fajtaSzintUjraolvas(platform::db::Dataset& szint, const std::function<void()>& csendben)
{
    platform::db::ScopedDetach<platform::db::Dataset::Event> quiet(szint.events().afterScroll);
    szint.close();
    szint.open();
    if (csendben) csendben();
}

// `alkalom` picks the rows of one filling out of a table shared by all of them. Rows whose name is
// null or empty are left out.
QStringList fajtaListaSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from _temp_tetel_fajtak"),
            QStringLiteral("  where coalesce(lang_0000040e, '') <> '' and alkalom = :alkalom"),
            QStringLiteral("  order by lista_kod, kod")};
}

QStringList szuloListaSql()
{
    return {QStringLiteral("SELECT tetel.kod, tetel.Lang_0000040E, tetel.Lang_00000409, tetel.Lang_00000407, tetel.Sor2, "
                           "tetel.Sor3, tetel.Sor4, tetel.szoveges_kod, tetel.hasznalatban, tetel.tetel_tipus, "
                           "tetel.AFA_kulcs, tetel.mennyisegi_egyseg"),
            QStringLiteral("  FROM tetel"), QStringLiteral("  where (tetel.kod <> 0)")};
}

QStringList tetelKepSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from tetel_kepek"), QStringLiteral("  where kod = :KepKod")};
}

// The ends are compared as text, character by character: the range 100 to 199 also catches the
// barcode 1500. EXISTS lists a barcode once even when several ranges cover it, while an item with
// two excluded barcodes appears twice.
QStringList kizartVonalkodosTetelekSql()
{
    // Barcodes compare in "C" order, as the ends were checked; items without
    // a typical supplier are listed too.
    return {QStringLiteral("SELECT t.kod, tv.vonalkod, t.lang_0000040e, t.sor2, t.jellemzo_beszallito, "
                           "p.nev as jellemzo_beszallito_nev"),
            QStringLiteral("  FROM tetel t"),
            QStringLiteral(" INNER JOIN tetel_vonalkod tv ON tv.tetel_kod = t.kod"),
            QStringLiteral("  LEFT JOIN partner p ON p.kod = t.jellemzo_beszallito"),
            QStringLiteral(" WHERE EXISTS (SELECT 1 FROM tetel_kizart_vonalkodok k"),
            QStringLiteral("                WHERE tv.vonalkod COLLATE \"C\" >= k.vonalkod1 COLLATE \"C\""),
            QStringLiteral("                  AND tv.vonalkod COLLATE \"C\" <= k.vonalkod2 COLLATE \"C\")"),
            QStringLiteral(" ORDER BY tv.vonalkod COLLATE \"C\", t.kod")};
}

namespace {

// The column of each right and setting: the only names these reads put
// into their statements.
QLatin1String rightColumn(UserRight right)
{
    switch (right) {
    case UserRight::TetelFelvitel: return QLatin1String("torzs_jog_tetel_i");
    case UserRight::TetelModositas: return QLatin1String("torzs_jog_tetel_e");
    case UserRight::TetelTorles: return QLatin1String("torzs_jog_tetel_d");
    case UserRight::FajtaFelvitel: return QLatin1String("torzs_jog_fajta_i");
    case UserRight::FajtaModositas: return QLatin1String("torzs_jog_fajta_e");
    case UserRight::FajtaTorles: return QLatin1String("torzs_jog_fajta_d");
    case UserRight::TulajdonsagModositas: return QLatin1String("torzs_jog_afa_e");
    }
    // Reached by a value without a case above. Throwing keeps it from ending up as a statement
    // without a column name.
    throw std::invalid_argument("userRight: unknown right");
}

QLatin1String settingColumn(UserSettingInt setting)
{
    switch (setting) {
    case UserSettingInt::NyugtaPartnermezoModosithato: return QLatin1String("nyugta_partnermezo_modosithato");
    case UserSettingInt::NyugtaDefaultPartner: return QLatin1String("nyugta_default_partner");
    }
    throw std::invalid_argument("userSettingInt: unknown setting");
}

// The right of a one-letter operation ("i" new, "e" edit, "d" delete).
UserRight operationRight(const char* op, UserRight felvitel, UserRight modositas, UserRight torles)
{
    // A null `op` becomes an empty text, matches no letter and ends in the exception below. The
    // callers work this out before `userRight` runs, so a wrong letter never reaches the database.
    const QLatin1String o(op ? op : "");
    if (o == QLatin1String("i")) return felvitel;
    if (o == QLatin1String("e")) return modositas;
    if (o == QLatin1String("d")) return torles;
    throw std::invalid_argument("unknown right operation");
}

} // namespace

// A column name cannot be a bound parameter, so it is joined into the text from the fixed list
// above, while the user's id is bound. Only a stored 1 grants the right: a missing row, a null or
// any other number refuses it. If a user has several rows, the one with the lowest `kod` decides.
bool userRight(platform::db::Connection& conn, UserRight right)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT ") + rightColumn(right)
                        + QStringLiteral(" AS jog FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                    {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 && !r.isNull(0, QStringLiteral("jog")) && r.asInteger(0, QStringLiteral("jog")) == 1;
}

bool tetelJog(platform::db::Connection& conn, const char* op)
{
    return userRight(conn, operationRight(op, UserRight::TetelFelvitel, UserRight::TetelModositas, UserRight::TetelTorles));
}

bool fajtaJog(platform::db::Connection& conn, const char* op)
{
    return userRight(conn, operationRight(op, UserRight::FajtaFelvitel, UserRight::FajtaModositas, UserRight::FajtaTorles));
}

FajtaBeallitasok fajtaBeallitasok(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(QStringLiteral(
        "SELECT fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, fajta5_nev, fajta6_nev, fajta_ablak_szelessege"
        "  FROM _setup_main LIMIT 1"));
    FajtaBeallitasok b;
    // Without a settings row `van` is not set and `nevek` stays empty, so check `van` before
    // indexing the names.
    if (r.rowCount() == 0) return b;
    b.van = true;
    // The names are stored from index 0: level 1 is `nevek[0]`, level 6 is `nevek[5]`.
    for (int i = 1; i <= 6; ++i) b.nevek << r.asString(0, QStringLiteral("fajta%1_nev").arg(i));
    const QString width = QStringLiteral("fajta_ablak_szelessege");
    b.szelesseg = r.isNull(0, width) ? 0 : int(r.asInteger(0, width));
    return b;
}

// Takes the number from a sequence, so two lists filled at the same time get different numbers and
// do not mix their rows. A number is used up even if the transaction is rolled back.
int fajtaListaAlkalom(platform::db::Connection& conn)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT nextval('_temp_tetel_fajtak_alkalom_seq')::integer AS alkalom"));
    return int(r.asInteger(0, QStringLiteral("alkalom")));
}

// The rows are written by a function in the database, marked with `alkalom`; `fajtaListaTorles`
// with the same number removes them again.
void fajtaListaFeltoltes(platform::db::Connection& conn, int alkalom)
{
    conn.exec(QStringLiteral("SELECT temp_fajta_lista_feltoltes(0, 0, $1)"), {alkalom});
}

void fajtaListaTorles(platform::db::Connection& conn, int alkalom)
{
    conn.exec(QStringLiteral("DELETE FROM _temp_tetel_fajtak WHERE alkalom = $1"), {alkalom});
}

// The value travels as text whatever the column's type. A null or a text that is no number gives
// 0, which cannot be told from a stored 0.
int userSettingInt(TDM& dm, UserSettingInt setting)
{
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT coalesce(%1::text, '') FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1")
                                                  .arg(settingColumn(setting)),
                        v, {IniFunct::MainTable.UserId});
    return v.trimmed().toInt();
}

// Whether another piece already has this identifier. `kod` is the row being checked, which must
// not clash with itself: if piece 12 holds the identifier, asking with 12 gives false. A new row
// passes a null, turned into -1 because a comparison with null would match no row and hide every
// duplicate.
bool egyediAzonositoFoglalt(platform::db::Connection& conn, const QString& azonosito, const QVariant& kod)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT 1 FROM tetel_egyedi WHERE egyedi_azonosito = $1 AND kod <> coalesce($2::integer, -1)"),
        {azonosito, kod.isNull() ? QVariant() : QVariant(kod.toInt())});
    return r.rowCount() > 0;
}

QStringList csomagolasiEgysegek(TDM& dm)
{
    // Grouping lists each packaging unit once, however many items use it.
    return dmsql::GetSQLResultList(
        mainConnectionOf(dm), QStringLiteral("SELECT csomagolasi_egyseg FROM tetel GROUP BY csomagolasi_egyseg ORDER BY csomagolasi_egyseg"));
}

QString partnerNev(TDM& dm, int kod)
{
    QString nev;
    // Code 0 stands for no partner: the name stays empty and no query is run.
    if (kod != 0)
        dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT nev FROM partner WHERE kod = $1"), nev, {kod});
    return nev;
}

// Counts the complete stored texts and only then cuts the winner at its first comma, so "A,1" and
// "A,2" are counted apart although both would return "A". A text without a comma is returned
// whole. Between equal counts the statement sets no order.
QString leggyakoribbTetelAzonositoKod(TDM& dm)
{
    QString leggyakoribb;
    dmsql::GetSQLResult(
        mainConnectionOf(dm), QStringLiteral("SELECT tetel_azonosito_kod, COUNT(*) FROM tetel WHERE (tetel_azonosito_kod <> '') AND "
                             "(not(tetel_azonosito_kod IS null)) GROUP BY tetel_azonosito_kod ORDER BY 2 DESC LIMIT 1"),
        leggyakoribb);
    return leggyakoribb.section(u',', 0, 0);
}

KizarolagosRaktar kizarolagosRaktar(platform::db::Connection& conn)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT coalesce(kizarolagos_raktar, 0) AS kotott, coalesce(kizarolagos_raktar_kod, 0) AS kod "
                       "FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    if (r.rowCount() == 0)
        return {};
    // Any number but 0 counts as bound here, unlike the rights, where only 1 does. Nulls have
    // become 0 in the statement.
    return {r.asInteger(0, QStringLiteral("kotott")) != 0, int(r.asInteger(0, QStringLiteral("kod")))};
}

QString tetelNevSor2(TDM& dm, int tetelKod)
{
    QString nev;
    // Joining a null with || makes the whole text null, so without the coalesce an item lacking
    // `sor2` would lose its name too. Such an item's text ends in a space.
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT lang_0000040e||' '||coalesce(sor2, '') FROM tetel WHERE kod = $1"), nev,
                        {tetelKod});
    return nev;
}

QString hianyMegjegyzes(TDM& dm, int raktarKod, int tetelKod)
{
    QString megjegyzes;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT hiany_megjegyzes FROM tetel_raktar WHERE raktar_kod = $1 AND tetel_kod = $2"),
                        megjegyzes, {raktarKod, tetelKod});
    return megjegyzes;
}

namespace {

// Turns a lookup's first row into its code; no row and a null both become 0, so 0 means not found
// for the two lookups below.
int kodOf(const platform::db::Result& r)
{
    return r.rowCount() > 0 && !r.isNull(0, QStringLiteral("kod")) ? int(r.asInteger(0, QStringLiteral("kod"))) : 0;
}

} // namespace

int besorolasKod(platform::db::Connection& conn, const QString& besorolas)
{
    return kodOf(
        conn.exec(QStringLiteral("SELECT kod FROM besorolasok WHERE besorolas = $1 ORDER BY kod LIMIT 1"), {besorolas}));
}

int fokonyviszamKod(platform::db::Connection& conn, const QString& fokonyviszam)
{
    return kodOf(conn.exec(QStringLiteral("SELECT kod FROM fokonyviszamok WHERE fokonyviszam = $1 ORDER BY kod LIMIT 1"),
                           {fokonyviszam}));
}

// Counts the price kinds of one currency. A null name matches nothing and gives 0, since SQL
// equality is never true for null.
int egysegarakDevizaban(platform::db::Connection& conn, const QVariant& devizaNev)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT count(*) AS db FROM egysegarak WHERE deviza_nev = $1"), {devizaNev});
    return r.rowCount() ? int(r.asInteger(0, QStringLiteral("db"))) : 0;
}

// Gives each currency without a default price kind one, the lowest `kod`. If EUR has kinds 3 and 7
// and neither is marked, 3 becomes the default; a currency that already has one is left alone, so
// running it again does no harm.
void egysegarAlapertelmezesPotlasa(platform::db::Connection& conn)
{
    conn.exec(QStringLiteral("UPDATE egysegarak SET alapertelmezett = 1"
                             " WHERE kod IN (SELECT min(e.kod) FROM egysegarak e"
                             "                WHERE NOT EXISTS (SELECT 1 FROM egysegarak a"
                             "                                   WHERE a.deviza_nev = e.deviza_nev AND a.alapertelmezett = 1)"
                             "                GROUP BY e.deviza_nev)"));
}

QList<int> tetelKodokNevSzerint(platform::db::Connection& conn)
{
    // The code breaks ties between equal names, so the order is the same at each call.
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT kod FROM tetel WHERE kod <> 0 ORDER BY lang_0000040e, kod"));
    QList<int> kodok;
    kodok.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) kodok << int(r.asInteger(i, QStringLiteral("kod")));
    return kodok;
}

QString userSettingText(TDM& dm, const char* column)
{
    const platform::db::Result r
        = mainConnectionOf(dm).exec(QStringLiteral("SELECT ") + QString::fromLatin1(column)
                                        + QStringLiteral("::text AS ertek FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                                    {IniFunct::MainTable.UserId});
    return r.rowCount() > 0 ? r.value(0, QStringLiteral("ertek")).toString() : QString();
}

// Gives either no entries or exactly three, so test for an empty list before indexing. Index 0
// holds `tetel_nevsor2`, not a first title.
QStringList tetelNevsorCimek(platform::db::Connection& conn)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT tetel_nevsor2, tetel_nevsor3, tetel_nevsor4 FROM _setup_main LIMIT 1"));
    QStringList cimek;
    if (r.rowCount() == 0) return cimek;
    for (int i = 2; i <= 4; ++i) cimek << r.value(0, QStringLiteral("tetel_nevsor%1").arg(i)).toString();
    return cimek;
}

void defaultMennyisegiEgysegBeallitas(platform::db::Connection& conn, const QVariant& mennyisegiEgyseg)
{
    // Has no WHERE: the unit is set for the whole firm in `_setup_main`, not for the current user
    // as in `_setup`.
    conn.exec(QStringLiteral("UPDATE _setup_main SET default_mennyisegi_egyseg = $1"), {mennyisegiEgyseg});
}

// Counts the items that name this one as their parent; 0 means that none refers to it.
int szuloHivatkozasok(TDM& dm, qint64 szuloKod)
{
    QString db;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT count(*) FROM tetel WHERE tetel_kapcsolat_szulo = $1"), db, {szuloKod});
    return db.toInt();
}

QString tetelSor2(TDM& dm, int tetelKod)
{
    QString sor2;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT sor2 FROM tetel WHERE kod = $1"), sor2, {tetelKod});
    return sor2;
}

// Says how many item rows carry the property, so a caller can tell what a deletion would affect
// before calling `tulajdonsagElofordulasokTorlese`.
qint64 tulajdonsagElofordulasok(platform::db::Connection& conn, const QVariant& tulajdonsagKod)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT count(*) AS db FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1"), {tulajdonsagKod});
    return r.rowCount() > 0 && !r.isNull(0, QStringLiteral("db")) ? r.asInteger(0, QStringLiteral("db")) : 0;
}

void tulajdonsagElofordulasokTorlese(platform::db::Connection& conn, const QVariant& tulajdonsagKod)
{
    // Uses the same condition as the count above, so it removes the rows counted there unless they
    // change in between. The property's own record is not touched.
    conn.exec(QStringLiteral("DELETE FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1"), {tulajdonsagKod});
}

} // namespace items
