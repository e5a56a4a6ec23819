/*
 * Holds the rules behind the per-worker settings: the _setup row with its torzs_jog_ rights, and
 * the permission tables for movement types and warehouses. The two static tables describe which
 * columns belong to a right and which filter belongs to a movement type column. A caller reads a
 * row as a map with olvas, may change it with mindenJog or jogokFelcserelese, and gives it back to
 * ment. The writing methods, ment and engedely, share one pattern: open a transaction, check for
 * the superuser, write, log under the same category, and commit last.
 */
#include "settings/mukodesi_beallitasok.h"

#include "data/audit_service.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "settings/settings_rights.h"

namespace settings {

using platform::db::quoteIdentifier;

namespace {

// One prefix serves both sides: jogSor builds the column names with it, and mindenJog and
// jogokFelcserelese recognise the rights by it. Changing it means renaming the columns in _setup.
const QString kJogElotag = QStringLiteral("torzs_jog_");

// Derives the three column names from the key: "afa" gives torzs_jog_afa_i, torzs_jog_afa_e and
// torzs_jog_afa_d. A key therefore has to match the table's spelling exactly.
TorzsJogSor jogSor(const char* felirat, const char* kulcs)
{
    const QString k = QString::fromUtf8(kulcs);
    return {QString::fromUtf8(felirat), k,
            {kJogElotag + k + QStringLiteral("_i"), kJogElotag + k + QStringLiteral("_e"),
             kJogElotag + k + QStringLiteral("_d")}};
}

} // namespace

const std::vector<TorzsJogSor>& torzsJog()
{
    // Built once, at the first call, and shared from then on; callers get a reference to the same
    // constant list.
    static const std::vector<TorzsJogSor> sorok = [] {
        std::vector<TorzsJogSor> s = {
            jogSor("Irányítószám törzs", "iszam"),
            jogSor("Fizetésmód törzs", "fizmod"),
            jogSor("ÁFA kulcs törzs", "afa"),
            jogSor("Kedvezmény törzs", "kedv"),
            jogSor("Mennyiségi egység törzs", "mee"),
            jogSor("Üzletkötő törzs", "uzletkoto"),
            jogSor("Munkatárs törzs", "munkatars"),
            jogSor("Mozgásnem törzs", "mozgasnem"),
            jogSor("Partnertörzs", "partner"),
            jogSor("Partner csoport törzs", "partnercsop"),
            jogSor("Szállítók ISO bes.státuszai", "iso"),
            jogSor("Tétel törzs", "tetel"),
            jogSor("Tétel besorolás törzs", "tetelbes"),
            jogSor("Egységár törzs", "egysar"),
            jogSor("Raktárak törzs", "raktar"),
            jogSor("Tétel fajta törzs", "fajta"),
            jogSor("Szükséglet törzs (gyártás)", "szuksg"),
            jogSor("Szerződés (rendsz. számlához)", "szerzodes"),
            jogSor("E-mail lista törzs", "emaillista"),
            jogSor("Pénzeszköz törzs", "penzeszkozok"),
            jogSor("Esemény törzs", "esemenyek"),
            {QStringLiteral("Árajánlat adatlap"), QStringLiteral("arajanlatadatlap"),
             {QStringLiteral("torzs_jog_arajanlatadatlap_e")}},
            jogSor("Eseménynapló", "esemenynaplo"),
            jogSor("Boríték törzs", "boritek"),
            jogSor("Körlevél törzs", "korlevel"),
            jogSor("Projektek", "projektek"),
            jogSor("Projekt besorolás törzs", "projektbesorolas"),
            jogSor("Projekt státusz törzs", "projektstatusz"),
            jogSor("Projekt ütemezés törzs", "projektutemezes"),
            jogSor("Bizonylat nyelv törzs", "bizonylatnyelv"),
            jogSor("Szállítói számlák törzse", "szallitoi_szamlak"),
            jogSor("Partner kapcsolat törzs", "partner_kapcsolat"),
            jogSor("Megjegyzés szövegrészek törzse", "megjegyzes_szovegreszek"),
            jogSor("Nyomtatványok törzse", "nyomtatvanyedit"),
            jogSor("Folyamat blokk törzs", "folyamat_def_blokk"),
            jogSor("Folyamat törzs", "folyamat_def"),
            jogSor("Naptár", "naptar"),
        };
        // The exceptions are found by key and not by position, so rows can be added or moved above
        // without touching this loop. "projektek" ends up with four columns instead of three.
        for (TorzsJogSor& sor : s) {
            if (sor.kulcs == QLatin1String("projektek")) sor.oszlopok << QStringLiteral("torzs_jog_projektek_statusz");
            if (sor.kulcs == QLatin1String("naptar")) sor.tiltott = true;
        }
        return s;
    }();
    return sorok;
}

// Gives the movement type columns with the filter that mozgasnemLista applies to each. For example
// szamla_mozgasnem offers the movement types with tipus 2 and bizonylat_kapcsolat 5. The last
// three rows also ask for the join with the warehouses.
const std::vector<MozgasnemMezo>& mozgasnemMezok()
{
    static const std::vector<MozgasnemMezo> mezok = {
        {QStringLiteral("raktari_bevet_mozgasnem"), 1, 0},
        {QStringLiteral("raktari_kiadas_mozgasnem"), 2, 0},
        {QStringLiteral("raktarak_kozotti_mozgasnem"), 3, 0},
        {QStringLiteral("nyugta_mozgasnem"), 2, 3},
        {QStringLiteral("szallito_mozgasnem"), 2, 4},
        {QStringLiteral("szamla_mozgasnem"), 2, 5},
        {QStringLiteral("projektfelhasznalas_mozgasnem"), 2, 13},
        {QStringLiteral("felvasarlasijegy_mozgasnem"), 1, 14},
        {QStringLiteral("exportszamla_mozgasnem"), 2, 18},
        {QStringLiteral("bizatadas_mozgasnem"), 3, 2},
        {QStringLiteral("gyartas_felhasznalas_mozgasnem"), 2, 8, true},
        {QStringLiteral("gyartas_keszletrevetel_mozgasnem"), 1, 8, true},
        {QStringLiteral("gyartas_raktarakkozott_mozgasnem"), 3, 8, true},
    };
    return mezok;
}

// Changes only rights already in the map: keys without the prefix keep their value, and a right
// that is absent is not added.
void mindenJog(QVariantMap& sor, int ertek)
{
    for (auto it = sor.begin(); it != sor.end(); ++it)
        if (it.key().startsWith(kJogElotag)) it.value() = ertek;
}

// Turns each right into 0 or 1: null, blank and "0" become 1, anything else becomes 0. Swapping
// twice need not give the first value back, since a 2 becomes 0 and then 1.
void jogokFelcserelese(QVariantMap& sor)
{
    for (auto it = sor.begin(); it != sor.end(); ++it) {
        if (!it.key().startsWith(kJogElotag)) continue;
        const QVariant& v = it.value();
        const bool nulla = !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty() || v.toString() == QLatin1String("0");
        it.value() = nulla ? 1 : 0;
    }
}

// Shared by ment and engedely, so changes of settings and of permissions are found under one audit
// category.
QString jogNaploKategoria() { return QStringLiteral("MUNKATÁRS JOGOK"); }

MukodesiBeallitasok::MukodesiBeallitasok(platform::db::Connection& conn)
    : m_conn(conn)
{
}

// Columns that ment neither writes nor lists as changed, even when the map carries them. olvas
// does return them, so a map read there can be handed back whole. Two of them,
// torzs_jog_arajanlatadatlap_i and torzs_jog_arajanlatadatlap_d, are also missing from that
// right's row in torzsJog.
QStringList MukodesiBeallitasok::nemSzerkesztett()
{
    return {QStringLiteral("kod"),
            QStringLiteral("userid"),
            QStringLiteral("allwindowsmaximalized"),
            QStringLiteral("termekkereses_szuressel"),
            QStringLiteral("partnerkereses_szuressel"),
            QStringLiteral("nyugta_kiallitomezo_modosithato"),
            QStringLiteral("szallito_kiallitomezo_modosithato"),
            QStringLiteral("szamla_kiallitomezo_modosithato"),
            QStringLiteral("bizatadas_kiallitomezo_modosithato"),
            QStringLiteral("raktarbiz_kiallitomezo_modosithato"),
            QStringLiteral("projektfelhasznalas_kiallitomezo_modosithato"),
            QStringLiteral("torzs_jog_arajanlatadatlap_i"),
            QStringLiteral("torzs_jog_arajanlatadatlap_d"),
            QStringLiteral("color_sajat_bolt_keszlet"),
            QStringLiteral("betutipus_tablazatok"),
            QStringLiteral("betumeret_tablazatok"),
            QStringLiteral("betustilus_tablazatok"),
            QStringLiteral("betutipus_mindenmas"),
            QStringLiteral("betumeret_mindenmas"),
            QStringLiteral("betustilus_mindenmas")};
}

std::vector<MukodesiBeallitasok::Munkatars> MukodesiBeallitasok::munkatarsak()
{
    // Workers no longer in use are left out; kod settles the order of those with the same name.
    const platform::db::Result r = m_conn.exec(
        QStringLiteral("SELECT kod, userid, nev FROM munkatars WHERE hasznalatban = 1 ORDER BY nev, kod"));
    std::vector<Munkatars> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("userid")),
                       r.asString(i, QStringLiteral("nev"))});
    return out;
}

// Returns the worker's settings keyed by column name. A null column is present with an invalid
// QVariant, while an empty map means that the worker has no row yet. Should several rows exist,
// the one with the lowest kod counts.
QVariantMap MukodesiBeallitasok::olvas(const QString& userId)
{
    const platform::db::Result r =
        m_conn.exec(QStringLiteral("SELECT * FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"), {userId});
    QVariantMap out;
    if (r.rowCount() == 0) return out;
    for (int c = 0; c < r.columnCount(); ++c) out.insert(r.columnName(c), r.isNull(0, c) ? QVariant() : r.value(0, c));
    return out;
}

// Saves the edited columns of one worker and logs which of them changed. Values are checked and
// converted first, the row is then locked or created, updated, and read again for the comparison.
// A column missing from adatok keeps its stored value.
void MukodesiBeallitasok::ment(const QString& bejelentkezett, const QString& userId, const QVariantMap& adatok)
{
    if (userId.trimmed().isEmpty()) throw platform::UserError(QStringLiteral("Nincs kiválasztva munkatárs!"));
    platform::db::Transaction tx(m_conn);
    // Checked inside the transaction and ahead of all other statements, so the right and the
    // change belong to the same unit of work.
    requireSuperuser(m_conn, bejelentkezett);
    // The columns come from the table itself; only those edited here are set.
    const platform::db::Result oszlopok = m_conn.exec(QStringLiteral("SELECT * FROM _setup WHERE false"));
    const QStringList kihagyott = nemSzerkesztett();
    QStringList sets;
    // The user id takes $1 for the WHERE clause, so the column values start at $2.
    QVariantList params{userId};
    for (int c = 0; c < oszlopok.columnCount(); ++c) {
        const QString nev = oszlopok.columnName(c);
        if (kihagyott.contains(nev) || !adatok.contains(nev)) continue;
        QVariant v = adatok.value(nev);
        // Blank text is stored as NULL whatever the column's type, so an emptied number box clears
        // the value and does not fail as a bad number.
        if (!v.isValid() || v.isNull() || (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
            v = QVariant();
        } else if (oszlopok.columnType(c) == platform::db::FieldType::Integer) {
            // The boxes give numbers as text too.
            bool ok = false;
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            // " 12 " is accepted as 12, while "1,5" or "abc" ends the save here, before the first
            // write.
            if (!ok) throw platform::UserError(QStringLiteral("Hibás számérték: ") + v.toString());
            v = n;
        }
        // The value is added before its number is taken: with the user id already in the list, the
        // first value makes the size 2 and gets $2.
        params << v;
        sets << quoteIdentifier(nev) + QStringLiteral(" = $") + QString::number(params.size());
    }
    // Keeps the old values for the comparison below and locks the row, so nobody else can change
    // it between this read and the UPDATE.
    const platform::db::Result van = m_conn.exec(
        QStringLiteral("SELECT * FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1 FOR UPDATE"), {userId});
    // A new worker first gets a row with the user id alone; the other columns take the table's
    // defaults until the UPDATE that follows.
    if (van.rowCount() == 0) m_conn.exec(QStringLiteral("INSERT INTO _setup (userid) VALUES ($1)"), {userId});
    // With no column to set, the statement would have an empty SET list and fail.
    if (!sets.isEmpty())
        m_conn.exec(QStringLiteral("UPDATE _setup SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE userid = $1"),
                    params);
    // The trace: whose rights, which columns (the values stay in the table).
    const platform::db::Result uj = m_conn.exec(
        QStringLiteral("SELECT * FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"), {userId});
    QStringList valtozott;
    for (int c = 0; c < uj.columnCount(); ++c) {
        const QString nev = uj.columnName(c);
        if (kihagyott.contains(nev)) continue;
        const bool volt = van.rowCount() > 0;
        const QVariant regi = volt ? van.value(0, nev) : QVariant();
        const QVariant most = uj.value(0, c);
        // Null is compared apart from the text, because a null and an empty string both read as ""
        // and the change from one to the other would be missed. For a row that did not exist
        // before, each non-null column counts as changed.
        if ((volt ? van.isNull(0, nev) : true) != uj.isNull(0, c) || regi.toString() != most.toString()) valtozott << nev;
    }
    // Saving without a real change leaves no audit row.
    if (!valtozott.isEmpty())
        AddLogItemInTransaction(m_conn, bejelentkezett, jogNaploKategoria(),
                                QStringLiteral("Munkatárs: %1; módosított beállítások: %2")
                                    .arg(userId, valtozott.join(QStringLiteral(", "))));
    tx.commit();
}

// The statement must return columns called kod and nev, which is why the callers rename theirs
// with AS.
std::vector<MukodesiBeallitasok::KodNev> MukodesiBeallitasok::kodNevek(const QString& sql, const QVariantList& params)
{
    const platform::db::Result r = m_conn.exec(sql, params);
    std::vector<KodNev> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.emplace_back(int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("nev")));
    return out;
}

// Finds the name that belongs to a code in the given settings column. The column is recognised by
// a part of its name and the first match wins, so one holding both "partner" and "statusz" would
// be looked up in partner. An unknown column, a missing row and a null name all give an empty
// text.
QString MukodesiBeallitasok::kodNev(const QString& mezo, int kod)
{
    // The table of each code column, named here only.
    QString sql;
    if (mezo == QLatin1String("kizarolagos_raktar_kod"))
        sql = QStringLiteral("SELECT lang_0000040e FROM raktar_nevek WHERE kod = $1");
    else if (mezo.contains(QLatin1String("partner")))
        sql = QStringLiteral("SELECT nev FROM partner WHERE kod = $1");
    else if (mezo.contains(QLatin1String("ellenorzi")))
        sql = QStringLiteral("SELECT nev FROM munkatars WHERE kod = $1");
    else if (mezo.contains(QLatin1String("statusz")))
        sql = QStringLiteral("SELECT lang_0000040e FROM projekt_statusz WHERE kod = $1");
    else if (mezo.contains(QLatin1String("besorolas")))
        sql = QStringLiteral("SELECT lang_0000040e FROM projekt_besorolas WHERE kod = $1");
    else if (mezo.contains(QLatin1String("utemezes")))
        sql = QStringLiteral("SELECT lang_0000040e FROM projekt_utemezes WHERE kod = $1");
    else
        return QString();
    // The name is read by position, since the queries above call it differently: nev in some,
    // lang_0000040e in others.
    const platform::db::Result r = m_conn.exec(sql, {kod});
    return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0).trimmed() : QString();
}

std::vector<std::pair<QString, QString>> MukodesiBeallitasok::nyelvek()
{
    std::vector<std::pair<QString, QString>> out;
    // Read by position: 0 is the code and 1 the name. Both are trimmed, so padding in the table
    // does not get into comparisons or lists.
    const platform::db::Result r =
        m_conn.exec(QStringLiteral("SELECT key_code, key_name FROM lang_key ORDER BY key_order, key_code"));
    for (int i = 0; i < r.rowCount(); ++i) out.emplace_back(r.asString(i, 0).trimmed(), r.asString(i, 1).trimmed());
    return out;
}

// Lists the movement types that may be chosen for one settings column, using its row in
// mozgasnemMezok: bizatadas_mozgasnem, for instance, gives tipus 3 and bizonylat_kapcsolat 2. Rows
// with sztorno set or out of use are left out.
std::vector<MukodesiBeallitasok::KodNev> MukodesiBeallitasok::mozgasnemLista(const QString& mezo)
{
    for (const MozgasnemMezo& m : mozgasnemMezok()) {
        if (m.mezo != mezo) continue;
        // The joins act as a filter only: a movement type whose source or target warehouse has no
        // row in raktar_nevek drops out, and no warehouse column is returned.
        if (m.raktarakkal)
            return kodNevek(QStringLiteral("SELECT m.kod, m.lang_0000040e AS nev "
                                           "FROM mozgasnem m, raktar_nevek f, raktar_nevek c "
                                           "WHERE m.forras_raktar = f.kod AND m.cel_raktar = c.kod "
                                           "AND m.tipus = $1 AND m.bizonylat_kapcsolat = $2 AND m.sztorno = 0 "
                                           "AND m.hasznalatban = 1 ORDER BY m.lang_0000040e, m.kod"),
                            {m.tipus, m.bizonylatKapcsolat});
        return kodNevek(QStringLiteral("SELECT kod, lang_0000040e AS nev FROM mozgasnem "
                                       "WHERE tipus = $1 AND bizonylat_kapcsolat = $2 AND sztorno = 0 "
                                       "AND hasznalatban = 1 ORDER BY lang_0000040e, kod"),
                        {m.tipus, m.bizonylatKapcsolat});
    }
    // A column that is not in the table has no movement types to offer.
    return {};
}

std::vector<MukodesiBeallitasok::KodNev> MukodesiBeallitasok::gyartasRaktarLista(bool uzem)
{
    // The two lists overlap: a warehouse with raktar_tipus 4 is in this one and, unless its kod is
    // 0, in the other too. The other leaves out type 3, and also rows where raktar_tipus is null,
    // as the comparison is not true for them.
    if (uzem)
        return kodNevek(QStringLiteral("SELECT kod, lang_0000040e AS nev FROM raktar_nevek WHERE raktar_tipus = 4 "
                                       "ORDER BY raktar_tipus, lang_0000040e, kod"),
                        {});
    return kodNevek(QStringLiteral("SELECT kod, lang_0000040e AS nev FROM raktar_nevek WHERE kod <> 0 "
                                   "AND raktar_tipus <> 3 ORDER BY raktar_tipus, lang_0000040e, kod"),
                    {});
}

bool MukodesiBeallitasok::uzletkotohozRendelt(int munkatarsKod)
{
    const platform::db::Result r =
        m_conn.exec(QStringLiteral("SELECT COUNT(*) FROM uzletkoto WHERE munkatars_kod = $1"), {munkatarsKod});
    // COUNT without GROUP BY gives one row even when nothing matches, so the result can be read
    // without checking the row count.
    return r.asInteger(0, 0) > 0;
}

// Reads only pairs that have a row in _mozgasnem_engedely; one without a row is in neither the
// granted nor the refused list. The LEFT JOIN keeps a permission whose movement type is gone, with
// a null name.
std::vector<MukodesiBeallitasok::KodNev> MukodesiBeallitasok::mozgasnemEngedelyek(int munkatarsKod,
                                                                                  bool engedelyezett)
{
    return kodNevek(QStringLiteral("SELECT e.mozgasnem_kod AS kod, m.lang_0000040e AS nev "
                                   "FROM _mozgasnem_engedely e LEFT JOIN mozgasnem m ON m.kod = e.mozgasnem_kod "
                                   "WHERE e.munkatars_kod = $1 AND e.engedelyezett = $2 "
                                   "ORDER BY m.lang_0000040e, e.mozgasnem_kod"),
                    {munkatarsKod, engedelyezett ? 1 : 0});
}

std::vector<MukodesiBeallitasok::KodNev> MukodesiBeallitasok::raktarEngedelyek(int munkatarsKod, bool engedelyezett)
{
    // Still allowable warehouses are only those in use.
    return kodNevek(QStringLiteral("SELECT re.raktar_kod AS kod, rn.lang_0000040e AS nev "
                                   "FROM _raktar_engedely re LEFT JOIN raktar_nevek rn ON rn.kod = re.raktar_kod "
                                   "WHERE re.munkatars_kod = $1 AND re.engedelyezett = $2 "
                                   "AND ($2 = 1 OR rn.hasznalatban = 1) "
                                   "ORDER BY rn.lang_0000040e, re.raktar_kod"),
                    {munkatarsKod, engedelyezett ? 1 : 0});
}

// Sets one permission of a worker, or all of them when kod is empty, in either permission table.
// It updates existing rows and inserts none. tabla and oszlop go into the statement as they are,
// so they must be fixed names like those the two callers below pass, and not input.
void MukodesiBeallitasok::engedely(const QString& bejelentkezett, const QString& tabla, const QString& oszlop,
                                   int munkatarsKod, std::optional<int> kod, bool engedelyezett)
{
    platform::db::Transaction tx(m_conn);
    requireSuperuser(m_conn, bejelentkezett);
    QString sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET engedelyezett = $1 WHERE munkatars_kod = $2");
    QVariantList params{engedelyezett ? 1 : 0, munkatarsKod};
    // Warehouse 5 for worker 12 adds "AND raktar_kod = $3" with the values 1, 12, 5; without a
    // code the condition stays at the worker alone.
    if (kod) {
        sql += QStringLiteral(" AND ") + oszlop + QStringLiteral(" = $3");
        params << *kod;
    }
    // RETURNING gives one row for each updated permission, which tells whether anything matched. A
    // row that already had the wanted value is counted as well.
    const platform::db::Result r = m_conn.exec(sql + QStringLiteral(" RETURNING ") + oszlop, params);
    if (r.rowCount() > 0) {
        const platform::db::Result ki =
            m_conn.exec(QStringLiteral("SELECT userid FROM munkatars WHERE kod = $1"), {munkatarsKod});
        // One audit row is written per call, however many permissions it touched: a single code is
        // logged by its number, a change of all as "mind". A worker code not found in munkatars
        // leaves the user id empty, but the number still identifies it.
        AddLogItemInTransaction(m_conn, bejelentkezett, jogNaploKategoria(),
                                QStringLiteral("Munkatárs: %1 (%2); %3 %4: %5")
                                    .arg(ki.rowCount() ? ki.asString(0, 0) : QString(), QString::number(munkatarsKod),
                                         tabla == QLatin1String("_raktar_engedely") ? QStringLiteral("raktár")
                                                                                     : QStringLiteral("mozgásnem"),
                                         kod ? QString::number(*kod) : QStringLiteral("mind"),
                                         engedelyezett ? QStringLiteral("engedélyezve") : QStringLiteral("tiltva")));
    }
    // Also reached when nothing matched; the transaction then ends without a change or an audit
    // row.
    tx.commit();
}

void MukodesiBeallitasok::mozgasnemEngedely(const QString& bejelentkezett, int munkatarsKod,
                                            std::optional<int> mozgasnemKod, bool engedelyezett)
{
    // The table and its code column have to be passed as a pair, since the column is used both in
    // the condition and in RETURNING.
    engedely(bejelentkezett, QStringLiteral("_mozgasnem_engedely"), QStringLiteral("mozgasnem_kod"), munkatarsKod,
             mozgasnemKod, engedelyezett);
}

void MukodesiBeallitasok::raktarEngedely(const QString& bejelentkezett, int munkatarsKod, std::optional<int> raktarKod,
                                         bool engedelyezett)
{
    engedely(bejelentkezett, QStringLiteral("_raktar_engedely"), QStringLiteral("raktar_kod"), munkatarsKod, raktarKod,
             engedelyezett);
}

} // namespace settings
