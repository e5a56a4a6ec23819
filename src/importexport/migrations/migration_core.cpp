/*
 * Provides the shared machinery with which the migrations read source tables and write them into
 * the program's database. runMigration() confirms a full delete and passes on to
 * runInTransaction(), which commits the whole run or rolls it back and reports the place reached.
 * Inside it, eachRow() drives the step functions, and these write through MigrationWriter, which
 * caches known keys and stamps its rows 'Imported'. That stamp and fixed key ranges are how a
 * later full delete finds the rows. Master data has to be written before the invoices that refer
 * to it, and invoices before their payments.
 */
#include "importexport/migrations/migration_core.h"

#include <cstring>
#include <utility>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_storno_tx.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace importexport::migrations {

using platform::Decimal;
using platform::UserError;

// ---- files

QString superuserOnlyText() { return QStringLiteral("Csak adminisztrátori joggal indítható!"); }

// Tests the flag kept since login, which lets a migration refuse early. runInTransaction() asks
// the database again before writing.
void requireSuperuser()
{
    if (IniFunct::MainTable.UserSuperuser != 1) throw UserError(superuserOnlyText());
}

// Matches the whole name without regard to case, in the folder itself and not below it. An empty
// string means not found.
QString findSourceFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return {};
}

// Fails before any row is used if the file or a needed column is absent. The columns are checked
// together, so one message names all the missing ones.
SourceTable readSource(const QString& folder, const QString& name, const QStringList& columns, const QString& codepage)
{
    const QString path = findSourceFile(folder, name);
    if (path.isEmpty())
        throw UserError(QStringLiteral("Hiányzó forrásfájl: %1 (%2)").arg(name, QDir::toNativeSeparators(folder)));
    QString error;
    std::optional<SourceTable> t = readDesktopTable(path, codepage, &error);
    if (!t) throw UserError(error);
    QStringList missing;
    for (const QString& c : columns)
        if (t->fieldIndex(c) < 0) missing << c;
    if (!missing.isEmpty())
        throw UserError(QStringLiteral("A(z) %1 fájlból hiányzó oszlop: %2").arg(name, missing.join(QStringLiteral(", "))));
    // The explicit move is needed because *t is not a local variable's name, and returning it
    // plainly would copy the whole table.
    return std::move(*t);
}

QString itemFileNote()
{
    return QStringLiteral(
        "A CIKK_I.DBF előállítása a régi program CIKK.DBF fájljából (FoxPro):\n"
        "SELECT CIKKOD, NEV, TIPUS, ITJ, MEE, AFA, IDENY, EGYSAR, EGYSAR2, EGYSAR3, EGYSAR4, EGYSAR5, ALSOLIMIT, "
        "FELSOLIMIT, NYEGYSAR, COMPTIPUS, LEGNEGYSAR, LEGUEGYSAR, LISTAAR, NYEGYS1, NYEGYS2, NYEGYS3, NYEGYS4, NYEGYS5, "
        "NYITOSSZ1, NYITOSSZ2, NYITOSSZ3, NYITOSSZ4, NYITOSSZ5, NYITME1, NYITME2, NYITME3, NYITME4, NYITME5, MEBE1, "
        "MEKI1, CIKK.kod as vonalkod, OSSZ1, VEVOKOD, TTIPUS, NYITDAT, OSSZKI1, KOD, CCS, NOVOLKEDV, MENNYISEG, "
        "LISTAAR_B, EGYSAR_B, EGYSAR2_B, EGYSAR3_B, EGYSAR4_B, EGYSAR5_B FROM CIKK INTO TABLE CIKK_I.DBF\n\n"
        "BDEAdmin-ban a Foxpro natív meghajtót HUN 852-re állítani futtatás előtt!\n"
        "ÚJra betöltés esetén a mozgásokat és a fifo_tablát törölni!");
}

// The rate is a percentage: 1000 at 27 gives 1270.00. Ties go to the even digit, so 0.50 at 25,
// which is 0.625, becomes 0.62.
Decimal grossOf(const Decimal& net, const Decimal& rate)
{
    return (net * (Decimal(100) + rate) / Decimal(100)).rounded(2, platform::RoundingMode::HalfEven);
}

int vatKeyOfRate(const Decimal& rate)
{
    return rate.isZero() ? 0 : int(rate.truncated().toInt64()) + 100;
}

// ---- MigrationWriter

MigrationWriter::MigrationWriter(TDM& dm, const MigrationHooks& hooks) : m_dm(dm), m_hooks(hooks) {}

platform::db::Connection& MigrationWriter::conn() { return mainConnectionOf(m_dm); }

void MigrationWriter::log(const QString& line)
{
    if (m_hooks.log) m_hooks.log(line);
}

// Progress is reported first, then cancelling is checked. The exception it throws is what makes
// runInTransaction() roll back, so the message holds only for calls made inside that transaction.
void MigrationWriter::step(const QString& label, int position, int maximum)
{
    if (m_hooks.progress) m_hooks.progress(label, position, maximum);
    if (m_hooks.cancelled && m_hooks.cancelled())
        throw UserError(QStringLiteral("A migráció megszakítva; semmi sem került az adatbázisba."));
}

namespace {

// The rows a full delete removes, table by table, children first. Each is
// limited to the stamp and the imported key range, so the firm's own
// rows, partner groups and group prices stay.
struct Range {
    const char* table;
    // Pasted into both the count and the DELETE statement. It may use $1, which rangeParams() then
    // fills with the invoice kind.
    const char* where;
};
// The order carries meaning. Payments go first because their condition looks up the invoice
// headers that the next entry deletes. Categories come after items because their NOT EXISTS spares
// a category that an item still uses. Invoice headers with movement rows stay.
const Range kImportedRanges[] = {
    {"penzeszkoz_iktato", "c_userid = 'Imported' AND raktar_mozgas_fej_kod IN (SELECT kod FROM raktar_mozgas_fej "
                          "WHERE bizonylat_fajta = $1 AND c_userid = 'Imported')"},
    {"raktar_mozgas_fej", "bizonylat_fajta = $1 AND c_userid = 'Imported' AND NOT EXISTS "
                          "(SELECT 1 FROM raktar_mozgas t WHERE t.fej_kod = raktar_mozgas_fej.kod)"},
    {"tetel", "kod >= 10000 AND c_userid = 'Imported'"},
    {"partner", "kod >= 10000 AND c_userid = 'Imported'"},
    {"egysegarak", "kod BETWEEN 101 AND 106 AND c_userid = 'Imported'"},
    {"mennyisegi_egyseg", "kod >= 100 AND c_userid = 'Imported'"},
    {"fizetesmod", "kod >= 100 AND c_userid = 'Imported'"},
    {"afa_kulcs", "kod >= 100 AND c_userid = 'Imported'"},
    {"uzletkoto", "kod >= 100 AND c_userid = 'Imported'"},
    {"tetel_fajtak", "c_userid = 'Imported' AND NOT EXISTS (SELECT 1 FROM tetel t WHERE t.fajta1 = tetel_fajtak.kod)"},
    {"kedvezmeny", "c_userid = 'Imported' AND NOT EXISTS "
                   "(SELECT 1 FROM partner_kedvezmeny p WHERE p.kedvezmeny_kod = kedvezmeny.kod)"},
};

// The tables the full delete reaches, for its audit row.
QStringList importedTableNames()
{
    QStringList names;
    for (const Range& r : kImportedRanges) names << QString::fromLatin1(r.table);
    return names;
}

// The kind the ranges name: the old invoices.
QVariantList rangeParams(const Range& r)
{
    // PostgreSQL rejects a statement given more parameters than it names, so the value is bound
    // only where the condition contains $1.
    return std::strstr(r.where, "$1") ? QVariantList{kinds::Fajta::Szamla} : QVariantList{};
}

// Uses the same condition as the DELETE, so the number asked about and the rows removed follow one
// rule.
QString countSql(const Range& r)
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(r.table), QLatin1String(r.where));
}

} // namespace

ImportedCounts MigrationWriter::countImported()
{
    // Finds the range by table name and takes the first match, so a table listed twice would have
    // only its first range counted. A name not in the list gives 0.
    const auto n = [this](const char* table) {
        for (const Range& r : kImportedRanges)
            if (qstrcmp(r.table, table) == 0) return int(conn().exec(countSql(r), rangeParams(r)).asInteger(0, 0));
        return 0;
    };
    ImportedCounts c;
    c.partners = n("partner");
    c.items = n("tetel");
    c.units = n("mennyisegi_egyseg");
    c.paymentMethods = n("fizetesmod");
    c.vatKeys = n("afa_kulcs");
    c.priceKinds = n("egysegarak");
    c.agents = n("uzletkoto");
    c.invoices = n("raktar_mozgas_fej");
    c.payments = n("penzeszkoz_iktato");
    // Categories counted as they stand: those the deleted items leave unused.
    c.categories = int(conn().exec(QStringLiteral("SELECT count(*) FROM tetel_fajtak WHERE c_userid = 'Imported'"))
                           .asInteger(0, 0));
    return c;
}

// The arguments fill the markers from the lowest number up, so the order of the calls has to
// follow %1 to %10 in the text.
QString MigrationWriter::deleteQuestion(const ImportedCounts& c)
{
    return QStringLiteral("A teljes törlés csak a korábbi migrációval importált sorokat törli:\n"
                          "%1 partner, %2 tétel, %3 mennyiségi egység, %4 fizetésmód, %5 áfakulcs, %6 egységár-fajta, "
                          "%7 üzletkötő, %8 cikkcsoport, %9 számla és %10 befizetés.\n"
                          "A saját partnerek, partnercsoportok és csoportárak megmaradnak.\n"
                          "Biztosan törli ezeket?")
        .arg(c.partners)
        .arg(c.items)
        .arg(c.units)
        .arg(c.paymentMethods)
        .arg(c.vatKeys)
        .arg(c.priceKinds)
        .arg(c.agents)
        .arg(c.categories)
        .arg(c.invoices)
        .arg(c.payments);
}

// Must run inside the transaction of runInTransaction(), so that a later failure brings the rows
// back. The place is set per table, which lets an error message name the table that could not be
// emptied.
void MigrationWriter::deleteImported()
{
    // What was known before the delete may be gone after it.
    m_paymentMethods.clear();
    // If a cache survived, ensureRow() would take a deleted key for present and the next row using
    // it would refer to nothing. m_iso may stay, as the delete does not touch iso_statusz.
    m_vatKeys.clear();
    m_units.clear();
    m_agents.clear();
    m_categoriesByCode.clear();
    m_partners.clear();
    m_partnersKnown.clear();
    for (const Range& r : kImportedRanges) {
        setPlace(QStringLiteral("teljes törlés (%1)").arg(QLatin1String(r.table)));
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(r.table), QLatin1String(r.where)),
                    rangeParams(r));
    }
    // Read by runInTransaction() after the commit to decide whether an audit row is due.
    m_deletedImported = true;
}

namespace {

bool exists(platform::db::Connection& c, const QString& sql, const QVariantList& params)
{
    return c.exec(sql, params).rowCount() > 0;
}

// Both texts begin with a comma because they are appended to lists that already hold a column.
// They must be used as a pair, and the value 'Imported' has to match the conditions in
// kImportedRanges.
const QString kStampColumns = QStringLiteral(", c_userid, c_date, c_time");
const QString kStampValues = QStringLiteral(", 'Imported', current_date, localtime(0)");
// Rows a run writes into a table before the table's statistics are refreshed.
constexpr int kAnalyzeAfterRows = 1000;

} // namespace

// Adds a placeholder row when the key is absent and leaves an existing row as it is. Each key
// costs a lookup once, after which `known` answers. Table and values are pasted into the SQL and
// must therefore be fixed texts of the program; data belongs in params.
void MigrationWriter::ensureRow(QSet<int>& known, const char* table, int kod, const QString& values,
                                const QVariantList& params, const QString& logLine)
{
    if (known.contains(kod)) return;
    const QString t = QLatin1String(table);
    if (!exists(conn(), QStringLiteral("SELECT 1 FROM %1 WHERE kod = $1").arg(t), {kod})) {
        conn().exec(QStringLiteral("INSERT INTO %1 %2").arg(t, values), params);
        log(logLine);
    }
    known.insert(kod);
}

void MigrationWriter::ensurePaymentMethod(int kod)
{
    ensureRow(m_paymentMethods, "fizetesmod", kod,
              QStringLiteral("(kod, lang_0000040e") + kStampColumns + QStringLiteral(") VALUES ($1, '?\?\?'")
                  + kStampValues + QStringLiteral(")"),
              {kod}, QStringLiteral("fizetésmód pótlása: %1").arg(kod));
}

// A key added here gets rate 0, as only the number is known. A step that knows the real rate must
// write its row before this is called for the key.
void MigrationWriter::ensureVatKey(int kod)
{
    ensureRow(m_vatKeys, "afa_kulcs", kod,
              QStringLiteral("(kod, afakulcs, lang_0000040e") + kStampColumns
                  + QStringLiteral(") VALUES ($1, 0, '?\?\?'") + kStampValues + QStringLiteral(")"),
              {kod}, QStringLiteral("áfakulcs pótlása: %1").arg(kod));
}

void MigrationWriter::ensureUnit(int kod)
{
    ensureRow(m_units, "mennyisegi_egyseg", kod,
              QStringLiteral("(kod, lang_0000040e") + kStampColumns + QStringLiteral(") VALUES ($1, '?\?\?'")
                  + kStampValues + QStringLiteral(")"),
              {kod}, QStringLiteral("mennyiségi egység pótlása: %1").arg(kod));
}

// Unlike the other placeholders this one has a real name, but an agent already present keeps the
// name it has.
void MigrationWriter::ensureAgent(int kod, const QString& name)
{
    ensureRow(m_agents, "uzletkoto", kod,
              QStringLiteral("(kod, nev") + kStampColumns + QStringLiteral(") VALUES ($1, $2") + kStampValues
                  + QStringLiteral(")"),
              {kod, name}, QStringLiteral("üzletkötő pótlása: %1").arg(kod));
}

// Looks the discount up by its percentage and takes the lowest key if several match. Otherwise it
// adds one named after the value, such as "10 %", and reads back the key the database gave it.
// Nothing is cached, so each call runs a query.
int MigrationWriter::discountKey(const Decimal& percent)
{
    const QVariant p = QVariant::fromValue(percent);
    platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod FROM kedvezmeny WHERE kedvezmeny = $1 ORDER BY kod LIMIT 1"), {p});
    if (r.rowCount()) return int(r.asInteger(0, 0));
    r = conn().exec(QStringLiteral("INSERT INTO kedvezmeny (kedvezmeny, lang_0000040e") + kStampColumns
                        + QStringLiteral(") VALUES ($1, $2") + kStampValues + QStringLiteral(") RETURNING kod"),
                    {p, percent.toString() + QStringLiteral(" %")});
    return int(r.asInteger(0, 0));
}

// The source's group code is kept in lang_00000409, which serves here as the search key and not as
// a name. Several items of one group thus share a row, and the cache saves the query from the
// second item on.
int MigrationWriter::categoryByCode(const QString& code)
{
    if (const auto it = m_categoriesByCode.constFind(code); it != m_categoriesByCode.constEnd()) return *it;
    platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod FROM tetel_fajtak WHERE fajta_kod = 1 AND lang_00000409 = $1 ORDER BY kod LIMIT 1"),
        {code});
    if (!r.rowCount()) {
        // The name stays empty until the category step gives the group's name.
        r = conn().exec(QStringLiteral("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, lang_00000409")
                            + kStampColumns + QStringLiteral(") VALUES (1, '', $1") + kStampValues
                            + QStringLiteral(") RETURNING kod"),
                        {code});
    }
    const int kod = int(r.asInteger(0, 0));
    m_categoriesByCode.insert(code, kod);
    return kod;
}

// Matches the name exactly and returns the lowest key, or adds the category. A row made by
// categoryByCode() is found here only once its name has been filled in.
int MigrationWriter::categoryByName(const QString& name)
{
    platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod FROM tetel_fajtak WHERE fajta_kod = 1 AND lang_0000040e = $1 ORDER BY kod LIMIT 1"),
        {name});
    if (r.rowCount()) return int(r.asInteger(0, 0));
    r = conn().exec(QStringLiteral("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e") + kStampColumns
                        + QStringLiteral(") VALUES (1, $1") + kStampValues + QStringLiteral(") RETURNING kod"),
                    {name});
    return int(r.asInteger(0, 0));
}

// A unit the firm already has under this exact name is reused, whatever its key; only a new one
// gets a key from 100 up.
int MigrationWriter::unitByName(const QString& name)
{
    platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod FROM mennyisegi_egyseg WHERE lang_0000040e = $1 ORDER BY kod LIMIT 1"), {name});
    if (r.rowCount()) return int(r.asInteger(0, 0));
    // Keys of units made by name follow the imported range.
    r = conn().exec(QStringLiteral("INSERT INTO mennyisegi_egyseg (kod, lang_0000040e") + kStampColumns
                        + QStringLiteral(") VALUES ((SELECT greatest(max(kod) + 1, 100) FROM mennyisegi_egyseg), $1")
                        + kStampValues + QStringLiteral(") RETURNING kod"),
                    {name});
    log(QStringLiteral("mennyiségi egység pótlása: %1").arg(name));
    return int(r.asInteger(0, 0));
}

// Reads all items with a text code in one query, to spare the caller a lookup per row. The result
// is a snapshot: items written afterwards are not in it. An item without a VAT key gets rate 0.
QHash<QString, MigrationWriter::ItemByCode> MigrationWriter::itemsByCode()
{
    const platform::db::Result r = conn().exec(
        QStringLiteral("SELECT t.szoveges_kod, t.kod, t.tetel_tipus, coalesce(a.afakulcs, 0) AS afakulcs FROM tetel t "
                       "LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs WHERE t.szoveges_kod IS NOT NULL ORDER BY t.kod"));
    QHash<QString, ItemByCode> items;
    items.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString code = r.asString(i, QStringLiteral("szoveges_kod"));
        // The rows come in key order, so of several items with the same code the one with the
        // lowest key is kept.
        if (items.contains(code)) continue;
        items.insert(code, {int(r.asInteger(i, QStringLiteral("kod"))), int(r.asInteger(i, QStringLiteral("tetel_tipus"))),
                            Decimal::parse(r.asString(i, QStringLiteral("afakulcs"))).value_or(Decimal())});
    }
    return items;
}

// m_partnersKnown holds the keys already settled, m_partners those that exist. A key in the first
// but not in the second is known to be missing, and false is returned without a query.
bool MigrationWriter::partnerExists(int kod)
{
    if (m_partnersKnown.contains(kod)) return m_partners.contains(kod);
    // Only a partner found is kept: one missing may be written later.
    if (!exists(conn(), QStringLiteral("SELECT 1 FROM partner WHERE kod = $1"), {kod})) return false;
    m_partners.insert(kod);
    m_partnersKnown.insert(kod);
    return true;
}

// Settles many keys with a single query, ahead of a loop that would otherwise ask for each one in
// partnerExists().
void MigrationWriter::knowPartners(const QList<int>& kods)
{
    if (kods.isEmpty()) return;
    QVariantList list;
    list.reserve(kods.size());
    for (const int k : kods) list << k;
    const platform::db::Result r =
        conn().exec(QStringLiteral("SELECT kod FROM partner WHERE kod = ANY($1)"), {QVariant(list)});
    for (int i = 0; i < r.rowCount(); ++i) m_partners.insert(int(r.asInteger(i, 0)));
    // Missing keys are marked as well. If such a partner is written later, insertStatement() adds
    // it to both sets, so the answer does not go stale.
    for (const int k : kods) m_partnersKnown.insert(k);
}

// The lookup runs once and its answer is kept for the writer's lifetime.
int MigrationWriter::isoPermission()
{
    if (!m_iso) m_iso = exists(conn(), QStringLiteral("SELECT 1 FROM iso_statusz WHERE kod = 1"), {}) ? 1 : 0;
    return *m_iso;
}

// Returns 0 when no default of that type exists. The invoice and payment steps pass 1 for cash and
// 2 for bank.
int MigrationWriter::defaultMoneyPlace(int tipus)
{
    const platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod FROM penzeszkoz_nevek WHERE tipus = $1 AND alapertelmezett = 1 ORDER BY kod LIMIT 1"),
        {tipus});
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

// Takes the lowest movement type linked to the invoice kind, or 0 when there is none.
int MigrationWriter::invoiceMovementType()
{
    const platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod FROM mozgasnem WHERE bizonylat_kapcsolat = $1 ORDER BY kod LIMIT 1"),
        {kinds::Fajta::Szamla});
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

// Builds the INSERT and also does the bookkeeping: the partner sets and row counts change here,
// not when the statement is sent. A statement that is built must therefore be sent, or the caches
// claim rows that do not exist. With columns kod and nev and the stamp, the values part reads ($1,
// $2, 'Imported', current_date, localtime(0)).
platform::db::BatchStatement MigrationWriter::insertStatement(const QString& table, const QStringList& columns,
                                                              const QVariantList& values, bool stamp)
{
    // A partner written by the run exists from here on.
    if (table == QLatin1String("partner"))
        if (const qsizetype k = columns.indexOf(QStringLiteral("kod")); k >= 0 && k < values.size()) {
            m_partners.insert(values.at(k).toInt());
            m_partnersKnown.insert(values.at(k).toInt());
        }
    // Compared with == and not >=, so a table is queued once, when its thousandth row is built,
    // and not again for each row after it.
    if (++m_inserted[table] == kAnalyzeAfterRows) m_grown << table;
    QStringList marks;
    for (int i = 1; i <= columns.size(); ++i) marks << QStringLiteral("$%1").arg(i);
    return {QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4%5)")
                .arg(table, columns.join(QStringLiteral(", ")), stamp ? kStampColumns : QString(),
                     marks.join(QStringLiteral(", ")), stamp ? kStampValues : QString())
                .toUtf8(),
            values};
}

// Sends one row at once. The analysis follows the write, so that the row which reached the limit
// is already in the table.
void MigrationWriter::insert(const QString& table, const QStringList& columns, const QVariantList& values, bool stamp)
{
    const platform::db::BatchStatement st = insertStatement(table, columns, values, stamp);
    conn().exec(QString::fromUtf8(st.sql), st.params);
    analyzeGrownTables();
}

// Meant for several rows together, such as a partner with its bank account and address. The
// statements run in the order given, so a row must come after the one it refers to.
void MigrationWriter::send(const std::vector<platform::db::BatchStatement>& statements)
{
    conn().execPreparedBatch(statements);
    analyzeGrownTables();
}

void MigrationWriter::analyzeGrownTables()
{
    // A new firm's tables have never been analysed, and the server then
    // guesses a table's rows from its declared width: for one as wide as
    // tetel that guess stays at no rows however many this transaction
    // writes. Every plan made meanwhile (the foreign-key checks on each
    // price, barcode and log row, the triggers' statements) may then walk
    // a whole index instead of the key's, and each row costs more than the
    // one before. Analysed once the run has put a thousand rows into it
    // (the run's own rows count, uncommitted as they are), the table is
    // planned by its real size from then on, and the plans made so far are
    // made again. A table the user may not analyse is passed over with the
    // server's warning.
    const QStringList tables = std::exchange(m_grown, {});
    for (const QString& table : tables) conn().exec(QStringLiteral("ANALYZE ") + table);
}

platform::db::BatchStatement MigrationWriter::partnerBankStatement(int partner, const QString& bank,
                                                                   const QString& account)
{
    return insertStatement(QStringLiteral("partner_bank"),
                           {QStringLiteral("partner_kod"), QStringLiteral("bank_neve"), QStringLiteral("bankszamla"),
                            QStringLiteral("alapertelmezetett")},
                           {partner, bank, account, 1});
}

// Country and default mark are fixed: each address written here is the partner's default one in
// Hungary.
platform::db::BatchStatement MigrationWriter::postalAddressStatement(int partner, const QString& nev,
                                                                     const QString& iszam, const QString& telepules,
                                                                     const QString& cim)
{
    return insertStatement(QStringLiteral("partner_cimtar"),
                           {QStringLiteral("partner_kod"), QStringLiteral("cim_tipus"), QStringLiteral("nev"),
                            QStringLiteral("iszam"), QStringLiteral("telepules"), QStringLiteral("cim"),
                            QStringLiteral("orszag"), QStringLiteral("alapertelmezett")},
                           {partner, 1, nev, iszam, telepules, cim, QStringLiteral("Magyarország"), 1});
}

void MigrationWriter::insertPartnerBank(int partner, const QString& bank, const QString& account)
{
    send({partnerBankStatement(partner, bank, account)});
}

void MigrationWriter::insertPostalAddress(int partner, const QString& nev, const QString& iszam,
                                          const QString& telepules, const QString& cim)
{
    send({postalAddressStatement(partner, nev, iszam, telepules, cim)});
}

// Creates kind 101, and with `all` also 102 to 106, named "Egységár 2" to "Egységár 6". The delete
// lets a repeated run reuse the same keys.
void MigrationWriter::makePriceKinds(bool all)
{
    // The imported price kinds are made anew; the firm's own stay.
    conn().exec(QStringLiteral("DELETE FROM egysegarak WHERE kod BETWEEN 101 AND 106 AND c_userid = 'Imported'"));
    // The list price is the default one unless the firm already has a
    // default price kind in forints (one default per currency).
    const bool hasDefault = exists(conn(),
                                   QStringLiteral("SELECT 1 FROM egysegarak WHERE deviza_nev = 'HUF' AND alapertelmezett = 1"), {});
    insert(QStringLiteral("egysegarak"),
           {QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("deviza_nev"),
            QStringLiteral("alapertelmezett")},
           {101, QStringLiteral("Listaár"), QStringLiteral("HUF"), hasDefault ? 0 : 1});
    if (!all) return;
    for (int k = 102; k <= 106; ++k)
        insert(QStringLiteral("egysegarak"),
               {QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("deviza_nev")},
               {k, QStringLiteral("Egységár %1").arg(k - 100), QStringLiteral("HUF")});
}

// An absent net or gross is bound as NULL, and coalesce then keeps the stored amount; the VAT key
// is overwritten in any case. It is an UPDATE, so the item's price row of this kind must exist
// already.
platform::db::BatchStatement MigrationWriter::priceStatement(int item, int kind, const std::optional<Decimal>& net,
                                                             const std::optional<Decimal>& gross, int vatKey)
{
    return {QByteArrayLiteral("UPDATE tetel_egysegar SET egysegar = coalesce($3, egysegar), "
                              "egysegar_brutto = coalesce($4, egysegar_brutto), afa_kulcs = $5 "
                              "WHERE tetel_kod = $1 AND egysegar_kod = $2"),
            {item, kind, net ? QVariant::fromValue(*net) : QVariant(), gross ? QVariant::fromValue(*gross) : QVariant(),
             vatKey}};
}

// Reports nothing when no price row matches. A caller that needs to know has to look first, as the
// Firebird import does.
void MigrationWriter::setPrice(int item, int kind, const std::optional<Decimal>& net,
                               const std::optional<Decimal>& gross, int vatKey)
{
    const platform::db::BatchStatement st = priceStatement(item, kind, net, gross, vatKey);
    conn().exec(QString::fromUtf8(st.sql), st.params);
}

// Returns true only if an invoice was written, which is what the caller counts.
bool MigrationWriter::insertOpenInvoice(const SourceRow& r, int partner, const InvoiceColumns& c, int cash, int bank)
{
    // Whole forints are compared, so 12700.40 paid on 12700.00 counts as settled. An invoice paid
    // beyond its gross is not equal and is still imported.
    if (r.number(c.paid).truncated() == r.number(c.gross).truncated()) return false;
    const QString fizmod = r.text(c.paymentMethod);
    // Source codes move up by 100 just as in writePaymentMethods(): "3" becomes 103. An empty code
    // falls back to 102.
    int fm = 102;
    if (!fizmod.isEmpty()) {
        fm = int(r.intOr0(c.paymentMethod)) + 100;
        ensurePaymentMethod(fm);
    }
    Invoice inv;
    inv.partner = partner;
    inv.datum = r.date(c.date);
    inv.number = r.text(c.number);
    inv.teljesites = r.date(c.fulfilment);
    inv.hatarido = r.date(c.due);
    inv.fizetesmod = fm;
    // Only the source code "1" leads to the cash desk; all others, an empty one included, go to
    // the bank.
    inv.penzeszkoz = fizmod == QLatin1String("1") ? cash : bank;
    inv.netto = r.number(c.net);
    inv.brutto = r.number(c.gross);
    inv.afa = r.number(c.vat);
    insertInvoice(inv);
    return true;
}

// Has its own INSERT because the new key is needed back. Fractions are cut off, not rounded, so
// 1270.90 is stored as 1270. With HUF at rate 1 the same amount serves both the currency and the
// forint column, and $3 fills datum as well as kelte.
int MigrationWriter::insertInvoice(const Invoice& inv)
{
    const QVariant n = QVariant::fromValue(inv.netto.truncated());
    const QVariant b = QVariant::fromValue(inv.brutto.truncated());
    const QVariant a = QVariant::fromValue(inv.afa.truncated());
    const platform::db::Result r = conn().exec(
        QStringLiteral(
            "INSERT INTO raktar_mozgas_fej (partner_kod, mozgasnem_kod, datum, kelte, bizonylatszam, deviza_nev, "
            "deviza_arfolyam, telj_datum, fiz_hatarido, fizetesmod_kod, penzeszkoz_kod, bizonylat_fajta, "
            "netto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg_huf, netto_kedvezmeny, netto_kedvezmeny_huf, "
            "brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, afa_arbevetel_vegosszeg, "
            "afa_arbevetel_vegosszeg_huf, nav_kuldendo, c_userid, c_date, c_time) "
            "VALUES ($1, $2, $3, $3, $4, 'HUF', 1, $5, $6, $7, $8, $12, $9, $9, 0, 0, $10, $10, $11, $11, 0, "
            "'Imported', current_date, localtime(0)) RETURNING kod"),
        {inv.partner, invoiceMovementType(), inv.datum, inv.number, inv.teljesites, inv.hatarido, inv.fizetesmod,
         inv.penzeszkoz, n, b, a, kinds::Fajta::Szamla});
    return int(r.asInteger(0, 0));
}

// Gives the invoice's key and its partner, or a pair of zeros when there is none. If a number
// occurs more than once, the lowest key wins.
std::pair<int, int> MigrationWriter::findInvoice(const QString& number)
{
    const platform::db::Result r = conn().exec(
        QStringLiteral("SELECT kod, partner_kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = $2 AND bizonylatszam = $1 "
                       "ORDER BY kod LIMIT 1"),
        {number, kinds::Fajta::Szamla});
    if (!r.rowCount()) return {0, 0};
    return {int(r.asInteger(0, 0)), int(r.asInteger(0, 1))};
}

// Goes through insert() and so carries the stamp, without which the full delete would not find the
// payment and its invoice would lose it from the condition.
void MigrationWriter::insertPayment(int invoice, int partner, const Decimal& amount, const QDate& datum,
                                    const QString& number, const QString& note, int target)
{
    insert(QStringLiteral("penzeszkoz_iktato"),
           {QStringLiteral("osszeg"), QStringLiteral("datum"), QStringLiteral("bizonylatszam"),
            QStringLiteral("megjegyzes"), QStringLiteral("partner_kod"), QStringLiteral("raktar_mozgas_fej_kod"),
            QStringLiteral("cel_penzeszkoz")},
           {QVariant::fromValue(amount), datum, number, note, partner, invoice, target});
}

// Does not return. The message says that nothing was stored, so it may be used only where the
// exception ends in a rollback. Before the first setPlace() the text names the preparation as the
// place.
void MigrationWriter::fail(const QString& reason)
{
    throw UserError(QStringLiteral("A migráció leállt (%1): %2\nSemmi sem került az adatbázisba.")
                        .arg(m_place.isEmpty() ? QStringLiteral("előkészítés") : m_place, reason));
}

// Commits only if `write` returns normally. Both handlers roll back, log the place and the reason,
// and let a UserError reach the caller, so the closing line is logged for a finished run alone.
void runInTransaction(MigrationWriter& w, const std::function<void()>& write, const QString& doneLine)
{
    {
        platform::db::Transaction tx(w.conn());
        try {
            // The superuser flag as the database holds it now: an
            // administrator demoted since the login writes nothing.
            if (!dmop::BejelentkezettAdmin(w.conn())) throw UserError(superuserOnlyText());
            write();
            tx.commit();
        } catch (const platform::db::DbError& e) {
            QString reason = e.message();
            // 23505 is PostgreSQL's code for a unique violation. Here it usually means that keys
            // of an earlier migration are still in place, so the text points to the full delete.
            if (e.sqlState() == QLatin1String("23505"))
                reason = QStringLiteral("ismétlődő kulcs (%1); a korábbi migráció sorait előbb a teljes törléssel "
                                        "kell eltávolítani. %2")
                             .arg(e.constraintName(), e.detail());
            const QString where = w.place();
            tx.rollback();
            w.log(QStringLiteral("HIBA: %1: %2").arg(where, reason));
            // Turns the database error into a UserError. Being thrown inside a handler, it is not
            // caught by the UserError handler below, so the failure is logged once.
            w.fail(reason);
        } catch (const UserError& e) {
            const QString where = w.place();
            tx.rollback();
            w.log(QStringLiteral("HIBA: %1: %2").arg(where, e.text()));
            throw;
        }
    }
    // The full delete leaves a trace: who removed the earlier migrations' rows.
    if (w.deletedImported())
        auditOf(w.dm()).AddLogItem(QStringLiteral("MIGRÁCIÓ TELJES TÖRLÉS"),
                                   QStringLiteral("Az importált sorok törölve: %1")
                                       .arg(importedTableNames().join(QStringLiteral(", "))));
    w.log(doneLine);
}

// The rows are counted and the question asked before the transaction opens, so no transaction
// waits for the user's answer.
void runMigration(MigrationWriter& w, const MigrationHooks& hooks, bool fullDelete, const std::function<void()>& write,
                  const QString& doneLine)
{
    if (fullDelete) {
        const QString question = MigrationWriter::deleteQuestion(w.countImported());
        // Without a confirm hook the answer counts as no. Declining gives up the whole run, not
        // just the delete, and returns without an exception.
        if (!hooks.confirm || !hooks.confirm(question)) {
            w.log(QStringLiteral("A teljes törlés elmaradt; semmi sem került az adatbázisba."));
            return;
        }
    }
    runInTransaction(w, write, doneLine);
}

// The place is set before the label is read, so a bad value in the label is reported with its row
// too. Rows are counted from 1 in messages. Errors other than SourceValueError pass through to
// runInTransaction().
void eachRow(MigrationWriter& w, const SourceTable& t, const QString& file,
             const std::function<QString(const SourceRow&)>& label, const std::function<void(const SourceRow&)>& work)
{
    for (int i = 0; i < t.rowCount(); ++i) {
        const SourceRow r(t, i);
        w.setPlace(QStringLiteral("%1 %2. sor").arg(file).arg(i + 1));
        try {
            w.step(label(r), i + 1, t.rowCount());
            work(r);
        } catch (const SourceValueError& e) {
            // The place names the file and the row.
            w.fail(e.text());
        }
    }
}

// Source code 5 becomes kod 105. The shift keeps clear of the firm's own low keys and puts the
// rows into the range of the full delete.
void writeUnits(MigrationWriter& w, const SourceTable& t, const QString& file, const QString& codeField,
                const QString& nameField)
{
    eachRow(w, t, file, [&](const SourceRow& r) { return r.text(nameField); }, [&](const SourceRow& r) {
        w.insert(QStringLiteral("mennyisegi_egyseg"), {QStringLiteral("kod"), QStringLiteral("lang_0000040e")},
                 {int(r.intOr0(codeField)) + 100, r.text(nameField)});
    });
}

void writePaymentMethods(MigrationWriter& w, const SourceTable& t, const QString& file, const QString& codeField,
                         const QString& nameField, const std::function<PaymentMethodKind(const SourceRow&)>& kind)
{
    eachRow(w, t, file, [&](const SourceRow& r) { return r.text(nameField); }, [&](const SourceRow& r) {
        const PaymentMethodKind k = kind(r);
        w.insert(QStringLiteral("fizetesmod"),
                 {QStringLiteral("kod"), QStringLiteral("lang_0000040e"), QStringLiteral("halasztott_fizetesu"),
                  QStringLiteral("keszpenzes")},
                 {int(r.intOr0(codeField)) + 100, r.text(nameField), k.deferred ? 1 : 0, k.cash ? 1 : 0});
    });
}

// Writes an invoice only if the row names a partner that is present, so the partners have to be
// imported first. partnerOffset must equal the one used for their keys.
void writeOpenInvoices(MigrationWriter& w, const SourceTable& t, const OpenInvoiceStep& step)
{
    const int cash = w.defaultMoneyPlace(1);
    const int bank = w.defaultMoneyPlace(2);
    int written = 0;
    // The label is made before the row is handled, so the count it shows covers the earlier rows
    // only.
    eachRow(w, t, step.file, [&](const SourceRow& r) { return step.label(r, written); }, [&](const SourceRow& r) {
        if (r.text(step.partnerField).isEmpty()) return;
        const int partner = int(r.intOr0(step.partnerField)) + step.partnerOffset;
        if (!w.partnerExists(partner)) return;
        // An optional extra filter of the caller; when it is not set, no row is held back.
        if (step.skip && step.skip(r)) return;
        if (w.insertOpenInvoice(r, partner, step.columns, cash, bank)) ++written;
    });
}

// Needs the invoices in place, since each payment is attached by invoice number.
void writePayments(MigrationWriter& w, const SourceTable& t, const PaymentStep& step)
{
    const int cash = w.defaultMoneyPlace(1);
    const int bank = w.defaultMoneyPlace(2);
    int written = 0;
    eachRow(w, t, step.file, [&](const SourceRow& r) { return step.label(r, written); }, [&](const SourceRow& r) {
        const QString number = r.text(step.numberField);
        const auto [invoice, invoicePartner] = w.findInvoice(number);
        // A payment whose invoice was not found is passed over without a log line; this also
        // covers invoices that were left out as settled.
        if (invoice == 0) return;
        // The invoice's own partner is used unless the step supplies a function for it. toBank has
        // to be set, as it is called unchecked.
        w.insertPayment(invoice, step.partner ? step.partner(r) : invoicePartner, r.number(step.amountField),
                        r.date(step.dateField), number,
                        step.referenceField.isEmpty() ? QString() : r.text(step.referenceField),
                        step.toBank(r) ? bank : cash);
        ++written;
    });
}

} // namespace importexport::migrations
