/*
 * Maintains the register of printed forms in the database: a form is a doc_fej row, and its pages
 * (doc) and variables (doc_var) point back to it through fej_kod. The instance methods use the
 * main connection and wrap changes that belong together in one transaction. The static ones work
 * on the connection or query the caller passes and begin no transaction themselves. Those that
 * change or delete a row match the form's key beside the row's own, so a key belonging to another
 * form touches nothing.
 */
#include "printing/forms/nyomtatvany_torzs.h"

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace printing::forms {

bool BelsoNyomtatvany(const QString& kod)
{
    // This is a plain, case-sensitive text search in the comma-separated list. The empty test is
    // needed because QString::contains finds an empty string in any text, which would make every
    // form without a code internal.
    return !kod.isEmpty() && BelsoNyomtatvanyKodok.contains(kod);
}

int NyomtatvanyTorzs::UjAlapertelmezettbol()
{
    auto& db = mainConnectionOf(m_dm);
    auto tx = platform::db::Transaction::joinOrBegin(db);
    // The head goes in first because both copies below need its generated key. Its default flag is
    // 0, so the next form made this way does not copy from this one as well.
    const auto r = db.exec(QStringLiteral("INSERT INTO doc_fej (nev, leiras, alapertelmezett, hasznalatban, "
                                          "fejlec_kapcsolodik, fejlec) VALUES ('névtelen', '', 0, 1, 1, 0) RETURNING kod"));
    const int kod = int(r.asInteger(0, 0));
    // Only the form key is replaced, by $1; page number and text come from the source page. When
    // no default form exists the select yields no rows and the new form simply has no pages.
    db.exec(QStringLiteral("INSERT INTO doc (lap, rtf, fej_kod) SELECT doc.lap, doc.rtf, $1::integer FROM doc_fej, doc "
                           "WHERE doc_fej.kod = doc.fej_kod AND doc_fej.alapertelmezett = 1 AND doc_fej.fejlec = 0 "
                           "ORDER BY doc.kod"),
            {kod});
    // The positions are copied unchanged and must be unique within the new form. That holds while
    // a single non-letterhead form is the default, which is the state SetAlapertelmezett leaves
    // behind.
    db.exec(QStringLiteral("INSERT INTO doc_var (var_id, var_nev, var_type, var_len, var_variablename, var_default, "
                           "var_combo, fej_kod) SELECT doc_var.var_id, doc_var.var_nev, doc_var.var_type, "
                           "doc_var.var_len, doc_var.var_variablename, doc_var.var_default, doc_var.var_combo, "
                           "$1::integer FROM doc_fej, doc_var WHERE doc_fej.kod = doc_var.fej_kod AND "
                           "doc_fej.alapertelmezett = 1 AND doc_fej.fejlec = 0 ORDER BY doc_var.kod"),
            {kod});
    tx.commit();
    return kod;
}

void NyomtatvanyTorzs::SetAlapertelmezett(int kod, bool alapertelmezett)
{
    auto& db = mainConnectionOf(m_dm);
    auto tx = platform::db::Transaction::joinOrBegin(db);
    // The subselect reads the kind of the form itself, so each kind keeps its own default: making
    // letterhead 5 the default clears letterhead 3 but leaves the default among the other forms
    // alone. An unknown key gives a null kind, which matches no row.
    if (alapertelmezett)
        db.exec(QStringLiteral("UPDATE doc_fej SET alapertelmezett = 0 WHERE kod <> $1::integer AND alapertelmezett = 1 "
                               "AND fejlec = (SELECT fejlec FROM doc_fej WHERE kod = $1::integer)"),
                {kod});
    db.exec(QStringLiteral("UPDATE doc_fej SET alapertelmezett = $2::smallint WHERE kod = $1::integer"),
            {kod, alapertelmezett ? 1 : 0});
    tx.commit();
}

// Gaps are not filled: pages 1, 2 and 5 give 6. The number is only read here, not reserved; UjLap
// works out its own when it inserts.
int NyomtatvanyTorzs::KovetkezoLap(int fejKod)
{
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT COALESCE(MAX(lap), 0) + 1 FROM doc WHERE fej_kod = $1::integer"), v, {fejKod});
    return v.toInt();
}

int NyomtatvanyTorzs::UjLap(int fejKod)
{
    // The number is taken in the insert itself, so two users adding a page
    // at once do not read the same largest one and write it twice unseen.
    auto& db = mainConnectionOf(m_dm);
    auto tx = platform::db::Transaction::joinOrBegin(db);
    // Locking the head row makes a second caller for the same form wait for the first one's
    // commit. Locking the pages would not do, since a form without pages has none to lock.
    db.exec(QStringLiteral("SELECT kod FROM doc_fej WHERE kod = $1::integer FOR UPDATE"), {fejKod});
    // An aggregate without GROUP BY returns one row even when nothing matches, so the first page
    // is inserted too, with number 1.
    const auto r = db.exec(QStringLiteral("INSERT INTO doc (fej_kod, lap) SELECT $1::integer, COALESCE(MAX(lap), 0) + 1 "
                                          "FROM doc WHERE fej_kod = $1::integer RETURNING kod"),
                           {fejKod});
    const int kod = int(r.asInteger(0, 0));
    tx.commit();
    return kod;
}

// Deleted variables leave gaps that are not reused: positions 1, 2 and 4 give 5. UjValtozo does
// not call this itself but takes the position from its caller.
int NyomtatvanyTorzs::KovetkezoValtozo(int fejKod)
{
    QString v;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT COALESCE(MAX(var_id), 0) + 1 FROM doc_var WHERE fej_kod = $1::integer"), v,
                        {fejKod});
    return v.toInt();
}

bool NyomtatvanyTorzs::ValtozoMozgat(int valtozoKod, bool fel)
{
    auto& db = mainConnectionOf(m_dm);
    auto tx = platform::db::Transaction::joinOrBegin(db);
    // The row is locked so that its position cannot change between this read and the swap. An
    // unknown key ends in false.
    const auto sajat = db.exec(QStringLiteral("SELECT fej_kod, var_id FROM doc_var WHERE kod = $1::integer FOR UPDATE"),
                               {valtozoKod});
    if (sajat.rowCount() != 1) return false;
    const qlonglong fej = sajat.asInteger(0, 0);
    const qlonglong id = sajat.asInteger(0, 1);
    // The neighbour is the nearest existing position, not the position plus or minus one, so gaps
    // do not matter. With positions 1, 4 and 7, moving 4 up finds 1 (the largest below it) and
    // moving it down finds 7.
    const auto szomszed = db.exec(
        fel ? QStringLiteral("SELECT kod, var_id FROM doc_var WHERE fej_kod = $1::integer AND var_id < $2::integer "
                             "ORDER BY var_id DESC LIMIT 1 FOR UPDATE")
            : QStringLiteral("SELECT kod, var_id FROM doc_var WHERE fej_kod = $1::integer AND var_id > $2::integer "
                             "ORDER BY var_id LIMIT 1 FOR UPDATE"),
        {fej, id});
    if (szomszed.rowCount() != 1) return false;
    // The positions are unique within a form: checked at the commit, after
    // both rows have their new place.
    db.exec(QStringLiteral("SET CONSTRAINTS doc_var_fej_var_id_key DEFERRED"));
    // For a moment both rows hold the same position: moving 4 up to 1 gives two rows at 1 until
    // the next update puts the neighbour at 4.
    db.exec(QStringLiteral("UPDATE doc_var SET var_id = $1::smallint WHERE kod = $2::integer"),
            {szomszed.asInteger(0, 1), qlonglong(valtozoKod)});
    db.exec(QStringLiteral("UPDATE doc_var SET var_id = $1::smallint WHERE kod = $2::integer"), {id, szomszed.asInteger(0, 0)});
    // The deferred uniqueness check runs when the transaction really commits, so a clash surfaces
    // there and not at the updates.
    tx.commit();
    return true;
}

QString NyomtatvanyTorzs::Nev(int kod)
{
    QString nev;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT nev FROM doc_fej WHERE kod = $1::integer"), nev, {kod});
    return nev;
}

QString NyomtatvanyTorzs::LapSzam(int lapKod)
{
    QString lap;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT lap FROM doc WHERE kod = $1::integer"), lap, {lapKod});
    return lap;
}

int NyomtatvanyTorzs::TesztPartner()
{
    QString partner;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kod FROM partner ORDER BY nev DESC LIMIT 1"), partner);
    // An empty text converts to 0, which is how a missing partner is reported.
    return partner.toInt();
}

QStringList NyomtatvanyTorzs::RegiszterSql()
{
    // Both sides of each comparison are upper-cased, so the filters ignore case. The list is then
    // padded with empty lines to twelve, so that the order line exists although no order is set
    // here.
    QStringList sql = {QStringLiteral("select *"), QStringLiteral("  from doc_fej"),
                       QStringLiteral("  where Upper(nev) like Upper(:besorolas)"),
                       QStringLiteral("   and Upper(leiras) like Upper(:leiras)"),
                       QStringLiteral("   and Upper(azonosito) like Upper(:azonosito)")};
    while (sql.size() < 12) sql << QString();
    return sql;
}

std::vector<NyomtatvanyTorzs::Lap> NyomtatvanyTorzs::Lapok(platform::db::Connection& conn, int fejKod)
{
    // Pages may share a number, so the key is the second sort column and keeps their order stable.
    const auto r = conn.exec(QStringLiteral("SELECT kod, lap, COALESCE(megjegyzes, '') AS megjegyzes FROM doc "
                                            "WHERE fej_kod = $1::integer ORDER BY lap, kod"),
                             {fejKod});
    std::vector<Lap> lapok;
    for (int i = 0; i < r.rowCount(); ++i)
        lapok.push_back({int(r.asInteger(i, QStringLiteral("kod"))), int(r.asInteger(i, QStringLiteral("lap"))),
                         r.asString(i, QStringLiteral("megjegyzes"))});
    return lapok;
}

void NyomtatvanyTorzs::LapModositas(platform::db::Connection& conn, int fejKod, int lapKod, int lap,
                                    const QString& megjegyzes)
{
    // The new number is not compared with those of the other pages; rows sharing a number are
    // treated by the preview as variants of one page.
    conn.exec(QStringLiteral("UPDATE doc SET lap = $1::smallint, megjegyzes = $2 WHERE kod = $3::integer AND fej_kod = $4::integer"),
              {lap, megjegyzes, lapKod, fejKod});
}

void NyomtatvanyTorzs::LapTorles(platform::db::Connection& conn, int fejKod, int lapKod)
{
    // The remaining pages keep their numbers.
    conn.exec(QStringLiteral("DELETE FROM doc WHERE kod = $1::integer AND fej_kod = $2::integer"), {lapKod, fejKod});
}

void NyomtatvanyTorzs::LapSzovegNyit(platform::db::Query& lap, int fejKod, int lapKod)
{
    // The key is selected beside the text so that the row being edited can be identified, and the
    // update table names where the edit goes.
    lap.sql().setText(QStringLiteral("SELECT kod, fej_kod, rtf FROM doc WHERE kod = :kod AND fej_kod = :fej"));
    lap.setParam(QStringLiteral("kod"), lapKod);
    lap.setParam(QStringLiteral("fej"), fejKod);
    lap.setUpdateTable(QStringLiteral("doc"));
    lap.open();
}

std::vector<NyomtatvanyTorzs::Valtozo> NyomtatvanyTorzs::Valtozok(platform::db::Connection& conn, int fejKod)
{
    const auto r = conn.exec(
        QStringLiteral("SELECT kod, var_id, var_nev, var_variablename, var_type, var_default, var_combo FROM doc_var "
                       "WHERE fej_kod = $1::integer ORDER BY var_id"),
        {fejKod});
    const int kod = r.requireColumn(QStringLiteral("kod"));
    int oszlopok[5];
    int n = 0;
    // This order fixes the meaning of the indexes in szovegek: 0 is the name, 2 the type, 4 the
    // choices. ValtozoModositas writes by the same indexes, so the two must change together.
    for (const char* o : {"var_nev", "var_variablename", "var_type", "var_default", "var_combo"})
        oszlopok[n++] = r.requireColumn(QString::fromLatin1(o));
    std::vector<Valtozo> valtozok;
    for (int i = 0; i < r.rowCount(); ++i) {
        Valtozo v;
        v.kod = int(r.asInteger(i, kod));
        for (int o : oszlopok) v.szovegek << r.asString(i, o);
        valtozok.push_back(v);
    }
    return valtozok;
}

void NyomtatvanyTorzs::ValtozoModositas(platform::db::Connection& conn, int fejKod, int valtozoKod,
                                        const QStringList& szovegek)
{
    // All five columns are overwritten on every call. QStringList::value returns an empty string
    // for a missing index, so a short list blanks the remaining columns instead of reading out of
    // range.
    conn.exec(QStringLiteral("UPDATE doc_var SET var_nev = $1, var_variablename = $2, var_type = $3, var_default = $4, "
                             "var_combo = $5 WHERE kod = $6::integer AND fej_kod = $7::integer"),
              {szovegek.value(0), szovegek.value(1), szovegek.value(2), szovegek.value(3), szovegek.value(4), valtozoKod,
               fejKod});
}

int NyomtatvanyTorzs::UjValtozo(platform::db::Connection& conn, int fejKod, int pozicio)
{
    // The position must still be free within the form, as positions there are unique.
    const auto r = conn.exec(
        QStringLiteral("INSERT INTO doc_var (fej_kod, var_id, var_type) VALUES ($1::integer, $2::smallint, 'SZÖVEG') "
                       "RETURNING kod"),
        {fejKod, pozicio});
    return int(r.asInteger(0, 0));
}

void NyomtatvanyTorzs::ValtozoTorles(platform::db::Connection& conn, int fejKod, int valtozoKod)
{
    // The positions of the other variables do not close up; the move and the next-position query
    // both cope with the gap.
    conn.exec(QStringLiteral("DELETE FROM doc_var WHERE kod = $1::integer AND fej_kod = $2::integer"), {valtozoKod, fejKod});
}

} // namespace printing::forms
