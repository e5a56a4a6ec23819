/*
 * Runs console statements, opens tables for browsing or editing and checks document numbers, all
 * on a second connection built from the main one's parameters. The remembered login flag only
 * guards the constructor's start; run, refreshSequences, openTable and checkNumbers read the right
 * from the database again. A statement goes through runIn read-only first and a second time for
 * writing only after the user agrees. An editable table outlives the call that opened it: its
 * event handlers open, log and commit a transaction around each change. Those handlers use the
 * service and its connection, so the service must outlive the query it returned.
 */
#include "settings/maintenance/sql_service.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"
#include "settings/settings_rights.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

namespace settings {

using platform::db::Connection;
using platform::db::Result;
using platform::db::Transaction;
using platform::db::TransactionAccess;

bool MayUseSqlConsole() { return IniFunct::MainTable.UserSuperuser == 1; }

QString SqlConsoleRightMessage()
{
    return QStringLiteral("A szervíz ablak használatához rendszergazdai jogosultság szükséges!");
}

QString SqlReadOnlyMessage()
{
    return QStringLiteral("Írásvédett módban az utasítás nem módosíthat adatot.\r"
                          "Adatot módosító utasításhoz válassza a \"módosítható módban\" kapcsolót.");
}

// The name goes in as given. openTable() does not use this text but builds its own statement with
// the quoted name.
QString SqlOpenTableText(const QString& table)
{
    return QStringLiteral("SELECT * FROM ") + table;
}

// A statement without a secret name is kept with its values, cut to 250 characters. Otherwise its
// literals become question marks: "UPDATE munkatars SET jelszo = 'abc' WHERE userid = 5" is logged
// as "UPDATE munkatars SET jelszo = ? WHERE userid = ?".
QString SqlAuditText(const QString& sql)
{
    static const QRegularExpression secret(
        QStringLiteral("\\b(pass|[a-z_]*password[a-z_]*|[a-z_]*jelszo[a-z_]*|[a-z_]*xmlkey[a-z0-9_]*|[a-z_]*secret[a-z_]*)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!secret.match(sql).hasMatch()) return sql.left(250);
    // Every literal goes: quoted texts (E'', U&''), dollar-quoted bodies and
    // numbers.
    static const QRegularExpression literals(
        QStringLiteral("(\\$[A-Za-z_0-9]*\\$)[\\s\\S]*?\\1|[EeUu]?&?'(?:[^'\\\\]|''|\\\\.)*'|\\b\\d+(?:\\.\\d+)?\\b"));
    // The quoted forms stand before the number in the pattern, so digits inside a text go with it:
    // 'a1' becomes a single question mark.
    QString out = sql;
    out.replace(literals, QStringLiteral("?"));
    // Cut only after the replacement. Cutting first could split a literal at the limit, and
    // without its closing quote the pattern would not match it.
    return out.left(250);
}

// The connection has its own name and session, so the console's transactions and time limit do not
// touch work on the main connection.
SqlService::SqlService(TDM& dm)
    : m_dm(dm)
    , m_conn(QStringLiteral("SQLConnection"), mainConnectionOf(dm).params())
{
    // The remembered flag is tested first because it needs no query: a plain user is refused
    // before a connection is opened. requireRight() then asks the database, which needs the
    // connection.
    if (!MayUseSqlConsole()) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
    m_conn.connect();
    requireRight();
}

// Throws UserError when the user is no longer a superuser. Callers must put it before their own
// work; refreshSequences() calls it inside its open transaction, so check and refresh belong
// together.
void SqlService::requireRight()
{
    // Read from the table, so a demoted administrator loses the console at
    // once; inside the caller's transaction when one is open.
    Transaction tx = Transaction::joinOrBegin(m_conn);
    const bool su = isSuperuser(m_conn, IniFunct::MainTable.UserId);
    tx.commit();
    if (!su) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
}

// Right check, time limit and statement share one transaction, and `keep` decides whether it is
// committed or rolled back. The read-only case checks the right with a plain SELECT because
// PostgreSQL refuses row locks in a read-only transaction, and isSuperuser takes one.
Result SqlService::runIn(const QString& sql, TransactionAccess access, bool keep)
{
    Transaction tx(m_conn, access);
    // The right as the table holds it in this transaction (a write locks the
    // user's row against a demotion until it ends).
    const bool su = access == TransactionAccess::ReadWrite
        ? isSuperuser(m_conn, IniFunct::MainTable.UserId)
        : m_conn.exec(QStringLiteral("SELECT coalesce(max(superuser), 0) FROM munkatars WHERE userid = $1"),
                      {IniFunct::MainTable.UserId})
                  .asInteger(0, 0)
            == 1;
    // A user with no row in the table is refused too: max() over nothing is null and coalesce
    // turns it into 0.
    if (!su) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
    // The setting takes milliseconds, so the default 60 seconds are passed as "60000"; 0 would
    // switch the limit off. The last argument, true, binds it to this transaction, so it must be
    // set anew each time and before the statement runs.
    m_conn.exec(QStringLiteral("SELECT set_config('statement_timeout', $1, true)"),
                {QString::number(m_timeoutSeconds * 1000)});
    Result r = m_conn.exec(sql);
    if (keep)
        tx.commit();
    else
        tx.rollback();
    return r;
}

QString SqlService::writeQuestion()
{
    return QStringLiteral("Az utasítás adatokat módosít az adatbázisban.\rBiztosan végrehajtja?");
}

// The server, not a parse of the text, decides whether a statement writes. A query succeeds in the
// first attempt and is returned without a question, in either mode. A write fails there with 25006
// and runs again from the start after a Yes. A declined write gives nullopt, which differs from a
// result with no rows.
std::optional<Result> SqlService::run(const QString& sql, SqlMode mode)
{
    try {
        return runIn(sql, TransactionAccess::ReadOnly, false);
    } catch (const platform::db::DbError& e) {
        // 25006: the server refused a write in a read-only transaction.
        if (e.sqlState() != QStringLiteral("25006")) throw;
        // The only place where the mode matters: it chooses between refusing the write and asking
        // about it.
        if (mode == SqlMode::ReadOnly) throw platform::UserError(SqlReadOnlyMessage(), QStringLiteral("Szervíz ablak"));
    }
    // The read-only attempt is rolled back: the question is asked outside
    // any transaction.
    const auto answer = platform::ui::askQuestion(writeQuestion(), QStringLiteral("Szervíz ablak"),
                                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                                      | platform::ui::DialogButton::No,
                                                  platform::ui::DialogButton::No);
    if (answer != platform::ui::DialogButton::Yes) return std::nullopt;
    Result r = runIn(sql, TransactionAccess::ReadWrite, true);
    // runIn has committed by now, so a statement that failed is not logged. Reads do not reach
    // this line and leave no entry.
    auditOf(m_dm).AddLogItem(QStringLiteral("SQL"), SqlAuditText(sql));
    return r;
}

void SqlService::refreshSequences()
{
    Transaction tx(m_conn);
    requireRight();
    m_conn.exec(QStringLiteral("SELECT sys_refresh_sequences();"));
    tx.commit();
}

// The information schema lists views along with tables, so they appear here too. openTable()
// accepts exactly the names of this list.
QStringList SqlService::tableNames()
{
    const Result r = m_conn.exec(QStringLiteral("SELECT table_name::text FROM information_schema.tables "
                                                "WHERE table_schema = 'public' ORDER BY table_name"));
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

namespace {

// The open transaction of one saved change of an opened table.
struct ChangeTransaction {
    explicit ChangeTransaction(Connection& conn) : tx(Transaction::joinOrBegin(conn)) {}
    Transaction tx;
};

// Gives the key as "kod=12", or "kod=12, sor=3" for a key of two columns. A key column the dataset
// does not have is skipped.
QString keyText(platform::db::Query& q)
{
    QStringList parts;
    for (const QString& k : q.keyFields())
        if (platform::db::Field* f = q.findField(k)) parts << k + QStringLiteral("=") + f->asString();
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The name must match the list exactly before it gets into any SQL. An editable table needs a
// primary key; with one, the handlers below wrap each insert, edit and delete.
std::unique_ptr<platform::db::Query> SqlService::openTable(const QString& table, bool editable)
{
    requireRight();
    if (!tableNames().contains(table))
        throw platform::UserError(QStringLiteral("Nincs ilyen adattábla: %1").arg(table), QStringLiteral("Szervíz ablak"));
    auto q = std::make_unique<platform::db::Query>(&m_conn);
    q->setName(QStringLiteral("ZQuery_SQL"));
    // Quoting keeps names that are not plain lower case usable: Order becomes "Order" with its
    // quotes. The `::regclass` cast below needs the quoted form as well, since it folds unquoted
    // names to lower case.
    const QString quoted = m_conn.exec(QStringLiteral("SELECT quote_ident($1)"), {table}).asString(0, 0);
    q->sql().setText(QStringLiteral("SELECT * FROM ") + quoted);
    q->setReadOnly(!editable);
    if (editable) {
        q->setUpdateTable(table);
        const Result pk = m_conn.exec(
            QStringLiteral("SELECT a.attname::text FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                           "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = $1::regclass AND i.indisprimary "
                           "ORDER BY a.attnum"),
            {quoted});
        QStringList keys;
        for (int i = 0; i < pk.rowCount(); ++i) keys << pk.asString(i, 0);
        if (keys.isEmpty()) {
            // Without a key a change cannot name its row: read-only.
            q->setReadOnly(true);
        } else {
            q->setKeyFields(keys);
            // The handlers are copied into the event table, so they share the open transaction and
            // the column list through shared pointers. The inner unique_ptr is empty between
            // changes.
            auto open = std::make_shared<std::unique_ptr<ChangeTransaction>>();
            auto columns = std::make_shared<QStringList>();
            // Runs before the row is written, so the right check, the change and its log row fall
            // into one transaction. On a refusal the transaction is dropped before the throw, so
            // the next change starts anew.
            auto begin = [this, open](platform::db::Dataset&) {
                *open = std::make_unique<ChangeTransaction>(m_conn);
                if (!isSuperuser(m_conn, IniFunct::MainTable.UserId)) {
                    open->reset();
                    throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
                }
            };
            auto end = [this, open, table, columns](platform::db::Dataset& ds, const QString& what) {
                if (!*open) return;
                auto& query = static_cast<platform::db::Query&>(ds);
                // Runs on every way out from here. If the log insert throws, the uncommitted
                // transaction is destroyed and the change goes with it, so no change stays without
                // its log row.
                const auto undo = qScopeGuard([open, columns] {
                    open->reset();
                    columns->clear();
                });
                // Written directly on this connection, so that it commits together with the
                // change. An edit of two columns reads like "tetel tábla, mentés: kod=12;
                // oszlopok: nev, ar".
                m_conn.exec(QStringLiteral("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, 'SQL', $2)"),
                            {IniFunct::MainTable.UserId,
                             QStringLiteral("%1 tábla, %2: %3%4")
                                 .arg(table, what, keyText(query),
                                      columns->isEmpty() ? QString()
                                                         : QStringLiteral("; oszlopok: ") + columns->join(QStringLiteral(", ")))});
                (*open)->tx.commit();
            };
            // The write itself failed, so the after-handler will not close the transaction; it is
            // dropped here, before the error is passed on.
            auto fail = [open, columns](platform::db::Dataset&, const platform::db::DbError&) {
                open->reset();
                columns->clear();
                return platform::db::ErrorAction::Fail;
            };
            platform::db::Dataset::Events& ev = q->events();
            ev.beforePost = [begin, columns](platform::db::Dataset& ds) {
                columns->clear();
                for (int i = 0; i < ds.fieldCount(); ++i) {
                    platform::db::Field& f = ds.field(i);
                    // An insert names the columns that got a value, an edit those whose value
                    // differs from the old one. It has to be collected before the post, while old
                    // and new values can still be compared.
                    if (ds.state() == platform::db::DatasetState::Insert ? !f.isNull() : f.value() != f.oldValue())
                        *columns << f.name();
                }
                begin(ds);
            };
            ev.afterPost = [end](platform::db::Dataset& ds) { end(ds, QStringLiteral("mentés")); };
            ev.beforeDelete = [begin](platform::db::Dataset& ds) { begin(ds); };
            ev.afterDelete = [end](platform::db::Dataset& ds) { end(ds, QStringLiteral("törlés")); };
            ev.onPostError = fail;
            ev.onDeleteError = fail;
        }
    }
    // Opened last, when the key fields and handlers are already in place.
    q->open();
    return q;
}

namespace {

// Returns the first repeated number in text order, or an empty string when there is none; further
// duplicates show only after this one is resolved.
QString firstDuplicate(Connection& conn, int kind)
{
    const Result r = conn.exec(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1 "
                                              "GROUP BY bizonylatszam HAVING COUNT(*) > 1 ORDER BY bizonylatszam LIMIT 1"),
                               {kind});
    return r.rowCount() ? r.asString(0, 0) : QString();
}

// Rebuilds each journal number as text and keeps those without a header of the same kind. Year
// 2024, warehouse 2 and number 15 give 2024/2/0000015; with warehouse 0 it is 2024/0000015. The
// format must match the one stored in `bizonylatszam`, or every number would look like a gap.
QStringList gaps(Connection& conn, int kind)
{
    // A journal row's number: year/warehouse/7 digits, or year/7 digits for
    // warehouse 0; a number no document of the kind carries is a gap.
    static const QString sql = QStringLiteral(
        "SELECT n.szam_szoveg FROM ("
        " SELECT CASE WHEN s.raktar_kod <> 0"
        "  THEN s.ev || '/' || s.raktar_kod || '/' || right('000000000' || s.szam, 7)"
        "  ELSE s.ev || '/' || right('000000000' || s.szam, 7) END AS szam_szoveg,"
        "  s.datum, s.ido"
        " FROM szszb s WHERE s.bizonylat_fajta = $1) n"
        " WHERE NOT EXISTS (SELECT 1 FROM raktar_mozgas_fej f"
        "                    WHERE f.bizonylat_fajta = $1 AND f.bizonylatszam = n.szam_szoveg)"
        " ORDER BY n.szam_szoveg");
    const Result r = conn.exec(sql, {kind});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

} // namespace

// Only reads and reports; it corrects no number. Empty members mean nothing was found.
NumberCheck SqlService::checkNumbers()
{
    requireRight();
    NumberCheck c;
    c.invoiceDuplicate = firstDuplicate(m_conn, kinds::Fajta::Szamla);
    c.deliveryDuplicate = firstDuplicate(m_conn, kinds::Fajta::Szallito);
    c.invoiceGaps = gaps(m_conn, kinds::Fajta::Szamla);
    c.deliveryGaps = gaps(m_conn, kinds::Fajta::Szallito);
    return c;
}

// Each finding is one message: a label, a line break, then the number. All gaps of a kind share a
// single message, one number per line, and a check without findings gives an empty list.
QStringList SqlService::numberCheckMessages(const NumberCheck& c)
{
    QStringList out;
    if (!c.invoiceDuplicate.isEmpty()) out << QStringLiteral("szamlaszam_ismetlodes: \r") + c.invoiceDuplicate;
    if (!c.deliveryDuplicate.isEmpty()) out << QStringLiteral("szallitoszam_ismetlodes: \r") + c.deliveryDuplicate;
    if (!c.invoiceGaps.isEmpty())
        out << QStringLiteral("szamlaszam_kimaradas: \r") + c.invoiceGaps.join(QLatin1Char('\n'));
    if (!c.deliveryGaps.isEmpty())
        out << QStringLiteral("szallitoszam_kimaradas: \r") + c.deliveryGaps.join(QLatin1Char('\n'));
    return out;
}

} // namespace settings
