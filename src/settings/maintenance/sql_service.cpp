#include "settings/maintenance/sql_service.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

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

SqlService::SqlService(TDM& dm)
    : m_dm(dm)
    , m_conn(QStringLiteral("SQLConnection"), mainConnectionOf(dm).params())
{
    if (!MayUseSqlConsole()) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
    m_conn.connect();
}

Result SqlService::runIn(const QString& sql, TransactionAccess access, bool keep)
{
    Transaction tx(m_conn, access);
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

std::optional<Result> SqlService::run(const QString& sql, SqlMode mode)
{
    if (!MayUseSqlConsole()) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
    try {
        return runIn(sql, TransactionAccess::ReadOnly, false);
    } catch (const platform::db::DbError& e) {
        // 25006: the server refused a write in a read-only transaction.
        if (mode == SqlMode::ReadOnly || e.sqlState() != QStringLiteral("25006")) throw;
    }
    // The read-only attempt is rolled back: the question is asked outside
    // any transaction.
    const auto answer = platform::ui::askQuestion(writeQuestion(), QStringLiteral("Szervíz ablak"),
                                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                                      | platform::ui::DialogButton::No,
                                                  platform::ui::DialogButton::No);
    if (answer != platform::ui::DialogButton::Yes) return std::nullopt;
    Result r = runIn(sql, TransactionAccess::ReadWrite, true);
    auditOf(m_dm).AddLogItem(QStringLiteral("SQL"), sql.left(250));
    return r;
}

void SqlService::refreshSequences()
{
    if (!MayUseSqlConsole()) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
    m_conn.exec(QStringLiteral("SELECT sys_refresh_sequences();"));
}

namespace {

QString firstDuplicate(Connection& conn, int kind)
{
    const Result r = conn.exec(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1 "
                                              "GROUP BY bizonylatszam HAVING COUNT(*) > 1 ORDER BY bizonylatszam LIMIT 1"),
                               {kind});
    return r.rowCount() ? r.asString(0, 0) : QString();
}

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

NumberCheck SqlService::checkNumbers()
{
    if (!MayUseSqlConsole()) throw platform::UserError(SqlConsoleRightMessage(), QStringLiteral("Szervíz ablak"));
    NumberCheck c;
    c.invoiceDuplicate = firstDuplicate(m_conn, kinds::Fajta::Szamla);
    c.deliveryDuplicate = firstDuplicate(m_conn, kinds::Fajta::Szallito);
    c.invoiceGaps = gaps(m_conn, kinds::Fajta::Szamla);
    c.deliveryGaps = gaps(m_conn, kinds::Fajta::Szallito);
    return c;
}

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
