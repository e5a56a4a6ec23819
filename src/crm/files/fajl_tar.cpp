/*
 * Keeps files and folders as rows of one table, fajl_tar, tied into a tree by mappa_kod; the root
 * is the row with mappa_kod = 0. Methods that change stored entries share one path: open a
 * transaction, lock the row, judge the rights on the locked values, write, and commit last. Lists
 * and locks read the columns without the bytes; content() fetches those, and writeBack() takes new
 * ones only against the hash of the version opened. Refusals leave as UserError with a text for
 * the user. storeLinked() needs a root, which ensureRoot() makes.
 */
#include "crm/files/fajl_tar.h"

#include <libpq-fe.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStringList>

#include "data/audit_service.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"

using platform::UserError;
using platform::db::Result;
using platform::db::Transaction;

namespace crm {

namespace {

// Every column a window shows or a rule reads: never the content.
const QString kColumns = QStringLiteral(
    "kod, nev, kiterjesztes, mappa, mappa_kod, betoltve, modositva, file_size_byte, tulajdonos_userid, leiras, "
    "jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles, jogosultsag_tulaj_olvasas, "
    "jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles, partner_kod, fesem_kod, projekt_kod");

QString noRight() { return QStringLiteral("Nincs jogosultsága ehhez a művelethez!"); }

// The sort columns of the lists; the size in kilobytes sorts by bytes.
const QStringList& sortColumns()
{
    static const QStringList c{QStringLiteral("nev"),      QStringLiteral("kiterjesztes"),
                               QStringLiteral("betoltve"), QStringLiteral("modositva"),
                               QStringLiteral("file_size_byte"), QStringLiteral("file_size_kb"),
                               QStringLiteral("leiras")};
    return c;
}

// The field name becomes part of the SQL text and cannot be a parameter, so a name outside
// sortColumns() is refused here. An empty field means nev, and case does not matter:
// "FILE_SIZE_KB" descending gives " ORDER BY mappa DESC, file_size_byte DESC, kod". mappa DESC
// puts folders (1) ahead of files (0) in both directions, and kod settles ties so that equal
// values keep one order.
QString orderLine(const QString& field, bool descending)
{
    QString f = field.isEmpty() ? QStringLiteral("nev") : field.toLower();
    if (!sortColumns().contains(f)) throw UserError(QStringLiteral("Erre az oszlopra a lista nem rendezhető!"));
    if (f == QLatin1String("file_size_kb")) f = QStringLiteral("file_size_byte");
    return QStringLiteral(" ORDER BY mappa DESC, ") + f + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
           + QStringLiteral(", kod");
}

// Only 1 grants a right; a 2 or -1 becomes 0, in line with the == 1 tests of rights().
int flag(int v) { return v == 1 ? 1 : 0; }

// The audit row's kind of a store, a delete and a change of rights.
const QString kNaplo = QStringLiteral("FÁJLTÁR");

// The first column of a one-row statement keyed by a row's code, answered
// in binary form: a bytea comes as its bytes, not as hex text twice its
// size. Empty for no row or null.
QByteArray binaryValue(platform::db::Connection& db, const char* sql, int kod)
{
    // values points into this buffer, so key has to live until the statement has run.
    const QByteArray key = QByteArray::number(kod);
    const char* values[1] = {key.constData()};
    // The parameter goes as text and the last argument asks for a binary result. The call uses the
    // same connection as m_db, so it runs inside the caller's open transaction and under the row
    // lock taken there.
    PGresult* r = PQexecParams(db.handle(), sql, 1, nullptr, values, nullptr, nullptr, 1);
    // r is null when libpq could not even make a result; the message then comes from the
    // connection. Both texts are copied out before PQclear(), which frees what they point to, and
    // the clear comes before the throw because nothing else releases r.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const QString message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(db.handle())).trimmed();
        const QString state = QString::fromUtf8(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        PQclear(r);
        throw platform::db::DbError(db.name(), message, state);
    }
    QByteArray out;
    // The length is passed explicitly because the bytes may contain zeros, and the copy is made
    // before PQclear() frees the original.
    if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = QByteArray(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
    PQclear(r);
    return out;
}

} // namespace

// The store's size limit in bytes, read from the settings file on every call. A missing key gives
// 256 MB, that is 268435456 bytes; zero, a negative number or text that is no number gives
// kDefaultMaxBytes.
qint64 fajlTarMaxBytes()
{
    QSettings ini(IniFunct::UserSettingsDir() + IniFunct::MachineFileName, QSettings::IniFormat);
    bool ok = false;
    const qint64 mb = ini.value(QStringLiteral("Fajltar/MaxMeretMB"), 256).toLongLong(&ok);
    return ok && mb > 0 ? mb * 1024 * 1024 : FajlTar::kDefaultMaxBytes;
}

// A limit of zero or less does not mean unlimited: it selects the default.
FajlTar::FajlTar(platform::db::Connection& db, QString userId, qint64 maxBytes)
    : m_db(db)
    , m_user(std::move(userId))
    , m_maxBytes(maxBytes > 0 ? maxBytes : kDefaultMaxBytes)
{
}

// Splits at the last dot of the bare file name: "docs/Terv.v2.pdf" gives "Terv.v2" and "PDF". A
// name without a dot has an empty extension. The cuts to 100 and 20 characters are the same as
// those insertRow() makes.
FajlNev FajlTar::splitName(const QString& fileName)
{
    const QString base = QFileInfo(fileName).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // A leading dot belongs to the name (".profile" has no extension).
    if (dot <= 0) return {base.left(100), {}};
    return {base.left(dot).left(100), base.mid(dot + 1).toUpper().left(20)};
}

// The two sets of flags are not added together: an owner is judged by the tulaj columns alone.
// With jogosultsag_modositas = 1 and jogosultsag_tulaj_modositas = 0 the others may modify the
// entry and its owner may not. The test for an empty owner keeps an ownerless row from matching an
// empty userId.
FajlJogok FajlTar::rights(const FajlSor& row, const QString& userId)
{
    const bool owner = !row.tulajdonos_userid.isEmpty() && row.tulajdonos_userid == userId;
    if (owner)
        return {row.jogosultsag_tulaj_olvasas == 1, row.jogosultsag_tulaj_modositas == 1,
                row.jogosultsag_tulaj_torles == 1};
    return {row.jogosultsag_olvasas == 1, row.jogosultsag_modositas == 1, row.jogosultsag_torles == 1};
}

// Without a user there is no query and the answer is no. A user no longer in use loses the
// superuser role as well, while a null hasznalatban counts as in use.
bool FajlTar::isSuperuser()
{
    if (m_user.isEmpty()) return false;
    const Result r = m_db.exec(QStringLiteral("SELECT 1 FROM munkatars WHERE userid = $1 AND superuser = 1 "
                                              "AND COALESCE(hasznalatban, 1) = 1 LIMIT 1"),
                               {m_user});
    return r.rowCount() > 0;
}

QByteArray FajlTar::sha256(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

// A size equal to the limit passes. The message rounds the limit down to whole megabytes.
void FajlTar::checkSize(qint64 size) const
{
    if (size > m_maxBytes)
        throw UserError(QStringLiteral("A fájl túl nagy: legfeljebb %1 MB tárolható.").arg(m_maxBytes / (1024 * 1024)));
}

// Turns a result into FajlSor rows; the statement has to select kColumns. The size is filled by
// the callback and the other 18 columns by the member list, so a new field needs its entry both in
// kColumns and here.
std::vector<FajlSor> FajlTar::readRows(const QString& sql, const QVariantList& params)
{
    const Result r = m_db.exec(sql, params);
    using S = FajlSor;
    const int size = r.requireColumn(QStringLiteral("file_size_byte"));
    const QList<S> rows = platform::db::readRows<S>(
        r,
        {{"kod", &S::kod}, {"nev", &S::nev}, {"kiterjesztes", &S::kiterjesztes}, {"mappa", &S::mappa},
         {"mappa_kod", &S::mappa_kod}, {"betoltve", &S::betoltve}, {"modositva", &S::modositva},
         {"tulajdonos_userid", &S::tulajdonos_userid}, {"leiras", &S::leiras},
         {"jogosultsag_olvasas", &S::jogosultsag_olvasas}, {"jogosultsag_modositas", &S::jogosultsag_modositas},
         {"jogosultsag_torles", &S::jogosultsag_torles}, {"jogosultsag_tulaj_olvasas", &S::jogosultsag_tulaj_olvasas},
         {"jogosultsag_tulaj_modositas", &S::jogosultsag_tulaj_modositas},
         {"jogosultsag_tulaj_torles", &S::jogosultsag_tulaj_torles}, {"partner_kod", &S::partner_kod},
         {"fesem_kod", &S::fesem_kod}, {"projekt_kod", &S::projekt_kod}},
        [&](S& f, int row) { f.file_size_byte = r.asInteger(row, size); });
    return {rows.cbegin(), rows.cend()};
}

// Gives 0 when no root exists, which callers take as "no store yet"; otherwise the lowest code.
int FajlTar::rootKod()
{
    const Result r = m_db.exec(QStringLiteral("SELECT kod FROM fajl_tar WHERE mappa_kod = 0 ORDER BY kod LIMIT 1"));
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

int FajlTar::ensureRoot()
{
    // The root belongs to the superuser who opens the store first: a new
    // firm's store takes files at once. Made by anyone else it has no owner
    // and others have no rights on it, and nobody stores into it until a
    // superuser opens the store (and takes it) or gives it rights.
    const bool superuser = isSuperuser();
    if (const int k = rootKod()) {
        // The IS NULL condition makes the first superuser keep the root: when a second one opens
        // the store, the update matches no row.
        if (superuser)
            m_db.exec(QStringLiteral("UPDATE fajl_tar SET tulajdonos_userid = $1 WHERE kod = $2::integer "
                                     "AND tulajdonos_userid IS NULL"),
                      {m_user, k});
        return k;
    }
    // Two users may get here at once. ON CONFLICT lets the later insert do nothing instead of
    // failing, and it needs a unique index on mappa_kod limited to mappa_kod = 0. The code is then
    // read back with rootKod(), since the row in place may be the other user's. The flags are 0
    // for others and 1 for the owner.
    m_db.exec(QStringLiteral(
                  "INSERT INTO fajl_tar (nev, kiterjesztes, mappa, mappa_kod, fajl, betoltve, modositva, tulajdonos, "
                  "jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles, jogosultsag_tulaj_olvasas, "
                  "jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles, file_size_byte, tulajdonos_userid, "
                  "c_userid, c_date, c_time, m_userid, m_date, m_time) "
                  "VALUES ($1, '', 0, 0, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 0, $2, NULL, NULL, NULL, NULL, "
                  "NULL, NULL) ON CONFLICT (mappa_kod) WHERE mappa_kod = 0 DO NOTHING"),
              {QStringLiteral("\\"), superuser ? QVariant(m_user) : QVariant()});
    return rootKod();
}

// Explains why storing into the root fails. The text comes back only if the root exists, has no
// owner and gives this user no right to modify; in any other case it is empty, so a caller can
// show it whenever it is not.
QString FajlTar::rootHint()
{
    const int k = rootKod();
    if (k == 0) return {};
    const std::optional<FajlSor> root = row(k);
    if (!root || !root->tulajdonos_userid.isEmpty() || rights(*root).modositas) return {};
    return QStringLiteral("A fájltár gyökérmappájának még nincs tulajdonosa, ezért ide senki nem tárolhat fájlt. "
                          "Egy rendszergazda (superuser) jogú felhasználó nyissa meg a Fájltárat: a gyökérmappa az "
                          "övé lesz, és a mappa tulajdonságainál jogot adhat a többieknek.");
}

// Walks down from the root, which is picked by mappa_kod = 0 because ensureRoot() stores it with
// mappa = 0; below it only rows with mappa = 1 are followed. szint is the depth: the root has 0,
// its folders 1, their folders 2. Sorting by it puts each parent ahead of its children, so a tree
// can be built in one pass.
QString FajlTar::folderTreeSql()
{
    return QStringLiteral(
        "WITH RECURSIVE t AS (SELECT kod, mappa_kod, nev, 0 AS szint FROM fajl_tar WHERE mappa_kod = 0 "
        "UNION ALL SELECT f.kod, f.mappa_kod, f.nev, t.szint + 1 FROM fajl_tar f JOIN t ON f.mappa_kod = t.kod "
        "WHERE f.mappa = 1) SELECT kod, mappa_kod, nev, szint FROM t ORDER BY szint, nev, kod");
}

std::vector<MappaCsomopont> FajlTar::folderTree()
{
    const Result r = m_db.exec(folderTreeSql());
    std::vector<MappaCsomopont> out;
    out.reserve(size_t(r.rowCount()));
    // The columns are looked up by name once, ahead of the loop, so their order in the SELECT does
    // not matter.
    const int kod = r.requireColumn(QStringLiteral("kod")), parent = r.requireColumn(QStringLiteral("mappa_kod")),
              nev = r.requireColumn(QStringLiteral("nev")), szint = r.requireColumn(QStringLiteral("szint"));
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({int(r.asInteger(i, kod)), int(r.asInteger(i, parent)),
                       r.isNull(i, nev) ? QString() : r.asString(i, nev), int(r.asInteger(i, szint))});
    return out;
}

// Lets a caller ask first, as list() and linked() throw on an unknown field. An empty field is
// false here, although orderLine() takes it as nev.
bool FajlTar::isSortField(const QString& field) { return sortColumns().contains(field.toLower()); }

// Gives the direct children of a folder, not the whole branch; with mappaKod 0 that is the root
// row itself. An unknown sort field throws before any query is sent.
std::vector<FajlSor> FajlTar::list(int mappaKod, const QString& sortField, bool descending)
{
    return readRows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM fajl_tar WHERE mappa_kod = $1::integer")
                        + orderLine(sortField, descending),
                    {mappaKod});
}

// Keys that are set must all match: partner 12, event 0 and project 5 finds the entries of partner
// 12 that also belong to project 5, whatever their event. With all three 0 every entry but the
// root comes back.
std::vector<FajlSor> FajlTar::linked(const FajlKapcsolat& keys, const QString& sortField, bool descending)
{
    // A key of 0 leaves its column free.
    return readRows(QStringLiteral("SELECT ") + kColumns
                        + QStringLiteral(" FROM fajl_tar WHERE mappa_kod <> 0"
                                         " AND ($1::integer = 0 OR partner_kod = $1::integer)"
                                         " AND ($2::integer = 0 OR fesem_kod = $2::integer)"
                                         " AND ($3::integer = 0 OR projekt_kod = $3::integer)")
                        + orderLine(sortField, descending),
                    {keys.partner_kod, keys.fesem_kod, keys.projekt_kod});
}

// Reads without a lock, so the row may change or vanish right after. The methods that modify an
// entry therefore read it again through lockedRow() and do not rely on this copy.
std::optional<FajlSor> FajlTar::row(int kod)
{
    auto rows = readRows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM fajl_tar WHERE kod = $1::integer"),
                         {kod});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Must be called inside a Transaction: the row lock lasts until the transaction ends, and without
// one it would be gone as soon as the statement finished. missingText is the refusal shown when
// the row no longer exists.
FajlSor FajlTar::lockedRow(int kod, const QString& missingText)
{
    auto rows = readRows(
        QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM fajl_tar WHERE kod = $1::integer FOR UPDATE"), {kod});
    if (rows.empty()) throw UserError(missingText);
    return rows.front();
}

// Adds a file or a folder under parent. The new row takes over the parent's six right flags, but
// its owner is the current user, whoever owns the parent: under a folder with 1, 0, 0 for others,
// they can read the new entry and neither modify nor delete it. A null content marks a folder,
// with no bytes and size 0. The caller must have locked the parent and checked its modify right,
// because nothing is checked here.
int FajlTar::insertRow(const FajlSor& parent, const QString& nev, const QString& kiterjesztes, int mappa,
                       const QByteArray* content, const QString& leiras, const FajlKapcsolat& links)
{
    const Result r = m_db.exec(
        QStringLiteral("INSERT INTO fajl_tar (nev, kiterjesztes, mappa, mappa_kod, fajl, betoltve, file_size_byte, "
                       "jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles, jogosultsag_tulaj_olvasas, "
                       "jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles, tulajdonos_userid, leiras, partner_kod, "
                       "fesem_kod, projekt_kod) VALUES ($1, $2, $3::smallint, $4::integer, $5::bytea, $6::timestamp, "
                       "$7::bigint, $8::smallint, $9::smallint, $10::smallint, $11::smallint, $12::smallint, "
                       "$13::smallint, $14, $15, $16::integer, $17::integer, $18::integer) RETURNING kod"),
        {nev.left(100), kiterjesztes.left(20), mappa, parent.kod, content ? QVariant(*content) : QVariant(),
         QDateTime::currentDateTime(), content ? qint64(content->size()) : qint64(0), flag(parent.jogosultsag_olvasas),
         flag(parent.jogosultsag_modositas), flag(parent.jogosultsag_torles), flag(parent.jogosultsag_tulaj_olvasas),
         flag(parent.jogosultsag_tulaj_modositas), flag(parent.jogosultsag_tulaj_torles), m_user, leiras.left(500),
         links.partner_kod, links.fesem_kod, links.projekt_kod});
    return int(r.asInteger(0, 0));
}

int FajlTar::store(int mappaKod, const QString& fileName, const QByteArray& content, const QString& leiras,
                   const FajlKapcsolat& links)
{
    // The size and the name are checked before the transaction starts, so these refusals hold no
    // lock.
    checkSize(content.size());
    const FajlNev name = splitName(fileName);
    if (name.nev.isEmpty() && name.kiterjesztes.isEmpty())
        throw UserError(QStringLiteral("A fájl neve nem lehet üres."));
    Transaction tx(m_db);
    // The folder stays locked until the file is in it: a delete of the
    // folder waits, or has already taken it and the store is refused.
    const FajlSor folder = lockedRow(mappaKod, QStringLiteral("A mappát közben törölték."));
    if (!folder.isFolder()) throw UserError(QStringLiteral("Fájlt csak mappába lehet betárolni."));
    // Putting something into a folder counts as modifying it; the right to read the folder is not
    // asked for.
    if (!rights(folder).modositas) throw UserError(noRight());
    const int kod = insertRow(folder, name.nev, name.kiterjesztes, 0, &content, leiras, links);
    // Written before the commit, on the same connection, so that the file and its audit row are
    // stored together.
    AddLogItemInTransaction(m_db, m_user, kNaplo,
                            QStringLiteral("Betárolva: %1 (kód %2) a(z) %3 mappába, %4 bájt")
                                .arg(QFileInfo(fileName).fileName())
                                .arg(kod)
                                .arg(folder.nev)
                                .arg(content.size()));
    tx.commit();
    return kod;
}

// Stores into the root folder, for files found by their links and not by their place. It does not
// create a missing root, and store() still demands the right to modify the root, so a user without
// it is refused.
int FajlTar::storeLinked(const QString& fileName, const QByteArray& content, const QString& leiras,
                         const FajlKapcsolat& links)
{
    const int root = rootKod();
    if (root == 0) throw UserError(QStringLiteral("Nincs root mappa definiálva !"));
    return store(root, fileName, content, leiras, links);
}

// A name of blanks only returns 0 without touching the database, so callers have to take 0 as
// "nothing created". Otherwise the steps are those of store(), with the folder locked while the
// new one goes into it.
int FajlTar::newFolder(int parent, const QString& nev)
{
    const QString name = nev.trimmed();
    if (name.isEmpty()) return 0;
    Transaction tx(m_db);
    const FajlSor folder = lockedRow(parent, QStringLiteral("A mappát közben törölték."));
    if (!folder.isFolder()) throw UserError(QStringLiteral("Mappát csak mappában lehet létrehozni."));
    if (!rights(folder).modositas) throw UserError(noRight());
    const int kod = insertRow(folder, name, QString(), 1, nullptr, QString(), {});
    tx.commit();
    return kod;
}

QByteArray FajlTar::content(int kod)
{
    // FOR SHARE lets several readers in at once but makes a change or delete of the row wait. The
    // rights checked and the bytes read after them therefore belong to the same state of the file.
    Transaction tx(m_db);
    auto rows = readRows(
        QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM fajl_tar WHERE kod = $1::integer FOR SHARE"), {kod});
    if (rows.empty()) throw UserError(QStringLiteral("A fájlt közben törölték."));
    const FajlSor& f = rows.front();
    if (f.isFolder()) throw UserError(QStringLiteral("A kijelölt sor mappa, nem fájl."));
    if (!rights(f).olvasas) throw UserError(noRight());
    // The bytes are fetched only after the folder and right checks, so a refused read transfers no
    // content.
    const QByteArray out = binaryValue(m_db, "SELECT fajl FROM fajl_tar WHERE kod = $1::integer", kod);
    tx.commit();
    return out;
}

// Replaces the content only if the stored one is still what the caller opened. If two users open
// the same version and the first saves, the stored hash changes; the second one's openedSha256 no
// longer matches and the save is refused instead of wiping out the first. The row lock keeps the
// content from changing between the comparison and the update.
void FajlTar::writeBack(int kod, const QByteArray& newContent, const QByteArray& openedSha256)
{
    checkSize(newContent.size());
    Transaction tx(m_db);
    const FajlSor f = lockedRow(kod, QStringLiteral("A fájlt közben törölték."));
    if (f.isFolder()) throw UserError(QStringLiteral("A kijelölt sor mappa, nem fájl."));
    const FajlJogok j = rights(f);
    // The read right is needed too, since the new content comes from an opened copy.
    if (!j.olvasas || !j.modositas) throw UserError(QStringLiteral("Nincs jogosultsága a fájl módosításához!"));
    // The database computes the hash, so the old content need not travel to the client. Both sides
    // are the raw 32 bytes, which is why they compare directly.
    const QByteArray stored
        = binaryValue(m_db, "SELECT sha256(COALESCE(fajl, ''::bytea)) FROM fajl_tar WHERE kod = $1::integer", kod);
    if (stored != openedSha256) throw UserError(QStringLiteral("A fájlt közben más módosította."));
    m_db.exec(QStringLiteral("UPDATE fajl_tar SET fajl = $1::bytea, modositva = $2::timestamp, "
                             "file_size_byte = $3::bigint WHERE kod = $4::integer"),
              {newContent, QDateTime::currentDateTime(), qint64(newContent.size()), kod});
    tx.commit();
}

// Counts files and folders directly inside, not those deeper down.
int FajlTar::childCount(int kod)
{
    const Result r = m_db.exec(QStringLiteral("SELECT count(*) FROM fajl_tar WHERE mappa_kod = $1::integer"), {kod});
    return int(r.asInteger(0, 0));
}

void FajlTar::remove(int kod)
{
    // The set begins with the entry itself, so a single file is a branch of one. UNION drops codes
    // already found, which also ends the recursion if rows should ever point at each other in a
    // circle.
    static const QString subtree = QStringLiteral(
        "WITH RECURSIVE t(kod) AS (SELECT $1::integer UNION SELECT f.kod FROM fajl_tar f JOIN t ON f.mappa_kod = t.kod) "
        "SELECT kod FROM t");
    Transaction tx(m_db);
    const FajlSor top = lockedRow(kod, QStringLiteral("A törlendő sort közben törölték."));
    // The root is refused before the branch is read, as deleting it would take the whole store
    // along.
    if (top.mappa_kod == 0) throw UserError(QStringLiteral("A gyökérmappa nem törölhető."));
    // Each statement sees what others committed before it: reading the
    // subtree again until it stops growing leaves every folder of it locked
    // by us with nothing stored into it meanwhile.
    std::vector<FajlSor> rows;
    // At least two rounds run. A folder with 3 entries gives 4 rows, then 4 again, and the loop
    // ends; if a file was stored meanwhile, the second round gives 5 and a third has to confirm
    // it.
    for (size_t seen = 0;;) {
        rows = readRows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM fajl_tar WHERE kod IN (") + subtree
                            + QStringLiteral(") ORDER BY kod FOR UPDATE"),
                        {kod});
        if (rows.size() == seen) break;
        seen = rows.size();
    }
    // Every row of the branch must be deletable, however deep it lies. One refusal throws before
    // the DELETE, so a branch is never removed in part.
    for (const FajlSor& f : rows)
        if (!rights(f).torles)
            throw UserError(QStringLiteral("Nincs joga törölni a(z) \"%1\" elemet, ezért semmi sem törlődött.")
                                .arg(f.kiterjesztes.isEmpty() ? f.nev : f.nev + QLatin1Char('.') + f.kiterjesztes));
    m_db.exec(QStringLiteral("DELETE FROM fajl_tar WHERE kod IN (") + subtree + QLatin1Char(')'), {kod});
    AddLogItemInTransaction(m_db, m_user, kNaplo,
                            QStringLiteral("Törölve: %1 (kód %2)%3")
                                .arg(top.kiterjesztes.isEmpty() ? top.nev : top.nev + QLatin1Char('.') + top.kiterjesztes)
                                .arg(kod)
                                .arg(rows.size() > 1 ? QStringLiteral(", %1 elemmel együtt").arg(rows.size())
                                                     : QString()));
    tx.commit();
}

// Saves the properties window. The differences from the locked row fall into three groups with
// different rules: the owner and the owner's rights are for superusers; the name, description and
// others' rights for the owner or a superuser; the links also for anyone who may modify the entry.
// A single forbidden group refuses the whole save.
void FajlTar::saveProperties(const FajlSor& changed)
{
    Transaction tx(m_db);
    const FajlSor cur = lockedRow(changed.kod, QStringLiteral("A sort közben törölték."));
    const bool su = isSuperuser();
    const bool owner = !cur.tulajdonos_userid.isEmpty() && cur.tulajdonos_userid == m_user;
    // Incoming flags are compared in the form they would be stored in, so a 2 against a stored 0
    // is no change.
    const bool ownerPart = changed.tulajdonos_userid != cur.tulajdonos_userid
        || flag(changed.jogosultsag_tulaj_olvasas) != cur.jogosultsag_tulaj_olvasas
        || flag(changed.jogosultsag_tulaj_modositas) != cur.jogosultsag_tulaj_modositas
        || flag(changed.jogosultsag_tulaj_torles) != cur.jogosultsag_tulaj_torles;
    const QString nev = changed.nev.trimmed().left(100);
    // The name and the description are compared after trimming and cutting: a text of 600
    // characters whose first 500 equal the stored description does not count as a change.
    const bool othersPart = flag(changed.jogosultsag_olvasas) != cur.jogosultsag_olvasas
        || flag(changed.jogosultsag_modositas) != cur.jogosultsag_modositas
        || flag(changed.jogosultsag_torles) != cur.jogosultsag_torles || nev != cur.nev
        || changed.leiras.left(500) != cur.leiras;
    const bool linksPart = changed.partner_kod != cur.partner_kod || changed.fesem_kod != cur.fesem_kod
        || changed.projekt_kod != cur.projekt_kod;
    if (ownerPart && !su)
        throw UserError(QStringLiteral("A tulajdonost és a tulajdonos jogait csak rendszergazda módosíthatja."));
    if (othersPart && !owner && !su)
        throw UserError(QStringLiteral("A nevet, a leírást és más felhasználók jogait csak a tulajdonos vagy "
                                       "rendszergazda módosíthatja."));
    if (linksPart && !owner && !su && !rights(cur).modositas) throw UserError(noRight());
    // The root alone may go without a name.
    if (nev.isEmpty() && cur.mappa_kod != 0) throw UserError(QStringLiteral("A név nem lehet üres."));
    // Only a newly set owner is looked up. An entry whose owner has since gone out of use can
    // still be saved, and an empty value takes the owner away.
    if (changed.tulajdonos_userid != cur.tulajdonos_userid && !changed.tulajdonos_userid.isEmpty()) {
        const Result u = m_db.exec(
            QStringLiteral("SELECT 1 FROM munkatars WHERE userid = $1 AND COALESCE(hasznalatban, 1) = 1 LIMIT 1"),
            {changed.tulajdonos_userid});
        if (u.rowCount() == 0) throw UserError(QStringLiteral("Ismeretlen felhasználó: %1").arg(changed.tulajdonos_userid));
    }
    // Nothing differs, so neither an update nor an audit row is made.
    if (!ownerPart && !othersPart && !linksPart) return;
    // An empty owner is written as NULL, the value ensureRoot() looks for when a superuser takes
    // over the root. The extension, the folder and the content are not touched here.
    m_db.exec(QStringLiteral("UPDATE fajl_tar SET nev = $1, leiras = $2, tulajdonos_userid = $3, "
                             "jogosultsag_olvasas = $4::smallint, jogosultsag_modositas = $5::smallint, "
                             "jogosultsag_torles = $6::smallint, jogosultsag_tulaj_olvasas = $7::smallint, "
                             "jogosultsag_tulaj_modositas = $8::smallint, jogosultsag_tulaj_torles = $9::smallint, "
                             "partner_kod = $10::integer, fesem_kod = $11::integer, projekt_kod = $12::integer "
                             "WHERE kod = $13::integer"),
              {nev, changed.leiras.left(500),
               changed.tulajdonos_userid.isEmpty() ? QVariant() : QVariant(changed.tulajdonos_userid),
               flag(changed.jogosultsag_olvasas), flag(changed.jogosultsag_modositas), flag(changed.jogosultsag_torles),
               flag(changed.jogosultsag_tulaj_olvasas), flag(changed.jogosultsag_tulaj_modositas),
               flag(changed.jogosultsag_tulaj_torles), changed.partner_kod, changed.fesem_kod, changed.projekt_kod,
               changed.kod});
    // A change of the owner or of anybody's rights leaves a trace.
    if (ownerPart || flag(changed.jogosultsag_olvasas) != cur.jogosultsag_olvasas
        || flag(changed.jogosultsag_modositas) != cur.jogosultsag_modositas
        || flag(changed.jogosultsag_torles) != cur.jogosultsag_torles) {
        // Three digits in the order read, modify, delete: "110 -> 100" in the log means that the
        // right to modify was taken away. Changes of the name, description or links alone are not
        // logged.
        const auto jogok = [](int o, int m, int t) { return QStringLiteral("%1%2%3").arg(o).arg(m).arg(t); };
        AddLogItemInTransaction(
            m_db, m_user, kNaplo,
            QStringLiteral("Jogok: %1 (kód %2); tulajdonos %3 -> %4; tulajdonos jogai %5 -> %6; mások jogai %7 -> %8")
                .arg(cur.nev)
                .arg(cur.kod)
                .arg(cur.tulajdonos_userid, changed.tulajdonos_userid,
                     jogok(cur.jogosultsag_tulaj_olvasas, cur.jogosultsag_tulaj_modositas, cur.jogosultsag_tulaj_torles),
                     jogok(flag(changed.jogosultsag_tulaj_olvasas), flag(changed.jogosultsag_tulaj_modositas),
                           flag(changed.jogosultsag_tulaj_torles)),
                     jogok(cur.jogosultsag_olvasas, cur.jogosultsag_modositas, cur.jogosultsag_torles),
                     jogok(flag(changed.jogosultsag_olvasas), flag(changed.jogosultsag_modositas),
                           flag(changed.jogosultsag_torles))));
    }
    tx.commit();
}

std::vector<std::pair<QString, QString>> FajlTar::activeUsers()
{
    // Stricter than the check in saveProperties(): a null hasznalatban keeps a user out of this
    // list. Users without a userid are left out because an empty one stands for "no owner".
    const Result r = m_db.exec(QStringLiteral("SELECT userid, nev FROM munkatars WHERE hasznalatban = 1 AND userid <> '' "
                                              "ORDER BY nev, userid"));
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.emplace_back(r.asString(i, QStringLiteral("userid")),
                         r.isNull(i, QStringLiteral("nev")) ? QString() : r.asString(i, QStringLiteral("nev")));
    return out;
}

// Gives the display texts of an entry's links. Without a partner all three stay empty, even if an
// event or project is set.
FajlTar::KapcsolatSzovegek FajlTar::linkTexts(const FajlKapcsolat& links)
{
    KapcsolatSzovegek out;
    if (links.partner_kod == 0) return out;
    // Three subqueries in one SELECT give exactly one row even when nothing is found, so row 0 can
    // be read without a check. A missing date leaves its side of the dash blank in the project
    // text.
    const Result r = m_db.exec(
        QStringLiteral("SELECT (SELECT nev FROM partner WHERE kod = $1::integer) AS partner, "
                       "(SELECT megjegyzes FROM esemeny_naplo WHERE kod = $2::integer AND $2::integer <> 0) AS esemeny, "
                       "(SELECT leiras || ' (' || COALESCE(to_char(datum1, 'YYYY.MM.DD.'), '') || ' - ' || "
                       "COALESCE(to_char(datum2, 'YYYY.MM.DD.'), '') || ')' FROM projektek "
                       "WHERE kod = $3::integer AND $3::integer <> 0) AS projekt"),
        {links.partner_kod, links.fesem_kod, links.projekt_kod});
    platform::db::readRow(r, 0, out,
                          {{"partner", &KapcsolatSzovegek::partner},
                           {"esemeny", &KapcsolatSzovegek::esemeny},
                           {"projekt", &KapcsolatSzovegek::projekt}});
    return out;
}

} // namespace crm
