/*
 * Runs pg_dump and pg_restore as child processes to save the live database and to swap in a saved
 * one. Tool runs go through runTool(), which reports the ending as a ToolRun instead of throwing,
 * and both backup() and restore() write archives through dump(). restore() works in stages:
 * checks, safety dump, load into a new database, a look at the loaded data, two renames, a log
 * row. Until the renames the live database keeps its name and contents. After a successful restore
 * the data module's connections stay closed, so the program has to be restarted.
 */
#include "settings/maintenance/backup_service.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>

#include "data/dm_connection.h"
#include "data/presence.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/presence_sign.h"
#include "data/temp_folder.h"
#include "data/user_layouts.h"
#include "platform/core/owner_only_file.h"
#include "platform/core/user_error.h"
#include "platform/db/transaction.h"
#include "settings/settings_rights.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace settings {

using platform::db::Connection;
using platform::db::ConnectionParams;

namespace {

QString restoreCaption() { return QStringLiteral("Adatok visszatöltése"); }

// Marked noreturn because callers use it as a plain statement and rely on the code after it not
// running.
[[noreturn]] void refuse(const QString& text) { throw platform::UserError(text, restoreCaption()); }

// A database name as an identifier, quoted by the server.
QString quotedName(Connection& conn, const QString& name)
{
    // A database name cannot be passed as a $1 parameter in CREATE, ALTER or DROP DATABASE, so it
    // is pasted into the text. quote_ident makes that work for names with capitals, blanks or
    // quotes: My Db becomes "My Db".
    return conn.exec(QStringLiteral("SELECT quote_ident($1)"), {name}).asString(0, 0);
}

// Restores the heartbeat's sign when the restore ends without exiting.
struct SignPause {
    // The flag is set to fixed values, not saved and restored: with nested pauses the inner one's
    // end would switch the sign back on.
    SignPause() { dmpresence::SignSuppressed = true; }
    ~SignPause() { dmpresence::SignSuppressed = false; }
};

} // namespace

// The parameters are copied here, so host, login and database name remain at hand after restore()
// has closed the main connection. dm is held by reference and must outlive this object.
BackupService::BackupService(TDM& dm, QString binDir)
    : m_dm(dm)
    , m_binDir(std::move(binDir))
    , m_params(mainConnectionOf(dm).params())
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

QString BackupService::defaultFileName(const QString& folder, const QString& version, const QDate& today,
                                       const QString& shortDateFormat)
{
    // Example: 5 March 2024 with the default format gives "2024.03.05.", then "2024_03_05_"; with
    // version 1.2 the name is "V1.2_2024_03_05_.backup". Dots in the version stay.
    QString date = today.toString(shortDateFormat);
    date.remove(QLatin1Char(' '));
    date.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QDir(folder).filePath(QStringLiteral("V") + version + QStringLiteral("_") + date + QStringLiteral(".backup"));
}

QString BackupService::archiveFileName(TDM& dm, const QString& version, const QDate& today)
{
    // With several owner rows the lowest kod decides. Without one the prefix is empty and the name
    // starts with "V".
    const platform::db::Result r = mainConnectionOf(dm).exec(QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    QString adoszam = r.rowCount() ? r.asString(0, 0).trimmed() : QString();
    // Only the characters a tax number has go into the file's name.
    adoszam.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z-]")));
    const QString name = QFileInfo(defaultFileName(QString(), version, today)).fileName();
    return QDir(IniFunct::GetTempDir()).filePath(adoszam + name);
}

QString BackupService::stripQuotes(const QString& name)
{
    // Each end is looked at on its own, so a name quoted at one end only is cleaned too.
    QString s = name;
    if (s.startsWith(QLatin1Char('"'))) s.remove(0, 1);
    if (s.endsWith(QLatin1Char('"'))) s.chop(1);
    return s;
}

QString BackupService::absoluteFile(const QString& name)
{
    // Blank input gives an empty string, which dump() and checkRestore() test for. A relative name
    // is resolved against the current directory.
    const QString s = stripQuotes(name).trimmed();
    return s.isEmpty() ? QString() : QFileInfo(s).absoluteFilePath();
}

QString BackupService::restoreRightText(const QString& role, const QString& database)
{
    // Both values go into one arg() call, which fills the places in a single pass: a role name
    // that itself contains "%2" is not filled in again.
    return QStringLiteral("A visszatöltéshez a(z) \"%1\" adatbázis felhasználónak adatbázis létrehozási joggal "
                          "(CREATEDB) kell rendelkeznie, és a(z) \"%2\" adatbázis tulajdonosának kell lennie.\r"
                          "A szerver rendszergazdája ezt így adhatja meg:\r"
                          "ALTER ROLE \"%1\" CREATEDB;\rALTER DATABASE \"%2\" OWNER TO \"%1\";\r"
                          "A visszatöltés nem indult, semmi sem változott.")
        .arg(role, database);
}

bool BackupService::loginMayRestore()
{
    // PostgreSQL lets a role that is no superuser rename a database only if it owns it and has
    // CREATEDB, hence both conditions. Ownership is compared directly with the login; membership
    // in an owning role does not count here.
    const platform::db::Result right = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT (r.rolsuper OR (r.rolcreatedb AND d.datdba = r.oid))::int FROM pg_roles r, pg_database d "
                       "WHERE r.rolname = current_user AND d.datname = current_database()"));
    return right.rowCount() > 0 && right.asInteger(0, 0) == 1;
}

bool BackupService::userIsSuperuser()
{
    // Read from the table in a transaction of its own, so a demoted
    // administrator loses the right at once.
    Connection& conn = mainConnectionOf(m_dm);
    platform::db::Transaction tx(conn);
    const bool su = settings::isSuperuser(conn, IniFunct::MainTable.UserId);
    tx.commit();
    return su;
}

void BackupService::requireBackupRight(const QString& menuItem)
{
    // An empty menuItem skips the second test, which leaves administrators alone. For others a
    // menu value of 0 or more counts as holding the item.
    if (userIsSuperuser()) return;
    if (!menuItem.isEmpty() && layoutsOf(m_dm).GetMenuVisible(IniFunct::MainTable.UserId, menuItem) >= 0) return;
    throw platform::UserError(QStringLiteral("A mentéshez rendszergazdai jogosultság szükséges!"),
                              QStringLiteral("Adatok mentése"));
}

// The database name is left out because the tools take it differently: pg_dump as its last
// argument, pg_restore after -d.
QStringList BackupService::connectionArgs() const
{
    return {QStringLiteral("-h"), m_params.host, QStringLiteral("-p"), QString::number(m_params.port),
            QStringLiteral("-U"), m_params.user};
}

// Outcomes to tell apart: started false when the tool did not start, cancelled when the cancel
// check ended it, exitCode -1 after a crash, otherwise the tool's own code. Failures are returned,
// so callers must look at ok().
ToolRun BackupService::runTool(const QString& program, const QStringList& args, int outputFd)
{
    ToolRun run;
    QProcess p;
    // The tool writes into the file this program opened (as its descriptor
    // 3), never into whatever a name in the folder points to by then.
    if (outputFd >= 0)
        p.setChildProcessModifier([outputFd] {
            // This runs in the child between fork and exec, where only plain system calls are
            // allowed. dup2 gives a copy that survives exec, but called on 3 itself it would
            // change nothing, so there the close-on-exec flag is cleared by hand.
            if (outputFd == 3) ::fcntl(3, F_SETFD, 0);
            else if (::dup2(outputFd, 3) < 0) ::_exit(127);
        });
    // Starts from this program's own environment. Without a password PGPASSWORD is taken out, so
    // an inherited value cannot stand in for it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the child alone, never into a file or its
    // arguments.
    if (!m_params.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), m_params.password);
    else env.remove(QStringLiteral("PGPASSWORD"));
    p.setProcessEnvironment(env);
    // Messages on the error stream land in run.output as well. A dump's archive data goes to
    // descriptor 3, so it does not mix with them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(m_binDir).filePath(program), args);
    if (!p.waitForStarted(10000)) return run;
    run.started = true;
    // Wakes every 50 ms to collect output and call the hooks. waitForFinished() also returns false
    // for a process that has already ended, so the state is tested to keep the loop from running
    // on.
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning) break;
        run.output += QString::fromLocal8Bit(p.readAll());
        if (m_wait) m_wait();
        // The wait after kill() gives the child up to five seconds to go. The exit code stays -1,
        // and the output gathered so far is returned.
        if (m_cancel && m_cancel()) {
            p.kill();
            p.waitForFinished(5000);
            run.cancelled = true;
            return run;
        }
    }
    run.output += QString::fromLocal8Bit(p.readAll());
    // After a crash exitCode() has no meaning, so -1 takes its place and ok() is false.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

ToolRun BackupService::backup(const QString& fileName, const QString& menuItem)
{
    requireBackupRight(menuItem);
    return dump(fileName);
}

// Checks no right itself: backup() does so first, and restore() has already demanded an
// administrator through checkRestore().
ToolRun BackupService::dump(const QString& fileName)
{
    const QString file = absoluteFile(fileName);
    ToolRun run;
    // The untouched ToolRun has started false, so backupMessage() blames a wrong file name or
    // missing files.
    if (file.isEmpty()) return run;
    const QString part = file + QStringLiteral(".part");
    // A left-over part file (or a link planted under its name) goes; the new
    // one is created owner-only and new, so no link is followed.
    QFile::remove(part);
    QFile out(part);
    // Also reported as not started, with the system's reason in output.
    if (!platform::openOwnerOnly(out, QIODevice::WriteOnly | QIODevice::NewOnly)) {
        run.output = out.errorString();
        return run;
    }
    // /dev/fd/3 is the descriptor that runTool() sets up from out.handle(), so out has to stay
    // open until the tool has ended. The custom format (-F c) is one that pg_restore reads.
    run = runTool(QStringLiteral("pg_dump"),
                  connectionArgs() << QStringLiteral("-F") << QStringLiteral("c") << QStringLiteral("-b")
                                   << QStringLiteral("-v") << QStringLiteral("-f") << QStringLiteral("/dev/fd/3")
                                   << m_params.database,
                  out.handle());
    out.close();
    // std::rename replaces an existing target, which QFile::rename refuses to do. Part and final
    // file share a folder, so no copying between file systems is involved.
    if (run.ok()) {
        // The old backup of that name is replaced in one step: it stays
        // whole until the new one is complete.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
            // Marks the run as failed although pg_dump itself ended well; -2 keeps it apart from
            // the -1 of a crash.
            run.exitCode = -2;
            QFile::remove(part);
        }
    } else {
        QFile::remove(part);
    }
    return run;
}

QString BackupService::backupMessage(const ToolRun& run)
{
    // The order matters, since a run that did not start is not ok() either. A cancelled run gets
    // the second text, with code -1.
    if (!run.started)
        return QStringLiteral("A mentés sikertelen.\r\rA problémát a következők okozhatják:\ra mentéshez szükséges "
                              "fájlok hiányoznak, vagy a fájlnév megadása a hibás.");
    if (!run.ok())
        return QStringLiteral("Mentés hibával állt le. Hibakód:") + QStringLiteral(" ") + QString::number(run.exitCode);
    return QStringLiteral("Mentés sikerült.");
}

QString BackupService::successMessage()
{
    return QStringLiteral("A mentés visszatöltése sikeres.\rA program most kilép, indítsa újra.");
}

QStringList BackupService::otherSessions()
{
    // This program's own sessions on the database do not count.
    QVariantList own;
    // A closed connection has no server process to leave out, so it is skipped.
    for (Connection* c : {&mainConnectionOf(m_dm), &clockConnectionOf(m_dm), &behindConnectionOf(m_dm)})
        if (c->isConnected()) own << c->backendPid();
    // Server workers such as autovacuum are left out by backend_type. A session is named by its
    // application, else by its address; a local socket has no address and reads "helyi kapcsolat".
    // Sessions on other databases, such as restore()'s admin connection, do not match.
    const platform::db::Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT coalesce(nullif(application_name, ''), client_addr::text, 'helyi kapcsolat') "
                       "FROM pg_stat_activity WHERE datname = current_database() "
                       "AND backend_type = 'client backend' AND NOT (pid = ANY($1::int[]))"),
        {QVariant(own)});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

void BackupService::checkRestore(const QString& fileName, const QString& typedDatabase)
{
    if (!userIsSuperuser()) refuse(QStringLiteral("A visszatöltéshez rendszergazdai jogosultság szükséges!"));
    // The database role's right is said before anything else is asked.
    if (!loginMayRestore()) refuse(restoreRightText(m_params.user, m_params.database));
    const QString file = absoluteFile(fileName);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        refuse(QStringLiteral("A megadott mentés fájl nem található:\r") + file);
    // Listing reads the archive's table of contents and needs no server, hence no connection
    // arguments. A plain SQL script or another kind of file fails here; damage deeper in the data
    // shows up during the load.
    const ToolRun list = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
    if (!list.ok())
        refuse(QStringLiteral("A megadott fájl nem a program mentése, vagy sérült; nem tölthető vissza:\r") + file);
    // Compared exactly, so capitals and blanks count.
    if (typedDatabase != m_params.database)
        refuse(QStringLiteral("A visszatöltéshez az adatbázis nevét kell beírni: %1").arg(m_params.database));
    const QStringList others = otherSessions();
    if (!others.isEmpty()) {
        // The server's sessions decide the refusal; this list supplies the names shown, and the
        // session names stand in when it is empty.
        QStringList names = dmpresence::GetAktivKliens(mainConnectionOf(m_dm), true);
        if (names.isEmpty()) names = others;
        refuse(QStringLiteral("Az adatbázist más munkaállomás is használja, a visszatöltés nem indítható:\r")
               + names.join(QLatin1Char('\r')));
    }
    // For a database "firma" this is "firma_visszatoltes". CREATE DATABASE would fail on an
    // existing name, so it is refused here, before the safety backup is made.
    const QString fresh = restoredName(m_params.database);
    if (mainConnectionOf(m_dm).exec(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1"), {fresh})
            .asInteger(0, 0)
        > 0)
        refuse(QStringLiteral("A(z) \"%1\" adatbázis már létezik (egy korábbi visszatöltés maradéka?). A program nem "
                              "törli; a szerver rendszergazdája nézze meg és távolítsa el, a visszatöltés nem indult.")
                   .arg(fresh));
}

// Called while another error is being handled, so its own failure goes to the log and the first
// error still reaches the caller. WITH (FORCE) ends sessions still open on the database, which
// would otherwise block the drop.
void BackupService::dropRestored(Connection& admin, const QString& name)
{
    try {
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(admin, name)));
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("A visszatöltés adatbázisa nem törölhető: ") + QString::fromUtf8(e.what()));
    }
}

RestoreResult BackupService::restore(const QString& fileName, const QString& typedDatabase)
{
    checkRestore(fileName, typedDatabase);
    const QString file = absoluteFile(fileName);
    const QString live = m_params.database;
    const QString fresh = restoredName(live);
    // Taken once, so the safety backup and the set-aside database carry the same time:
    // "firma_elotte_20240305_140709.backup" and "firma_elotte_20240305_140709".
    const QString stamp = m_now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    SignPause pause;
    RestoreResult result;

    // A safety backup of the live database first.
    const QString folder = QFileInfo(file).absolutePath();
    // Placed beside the archive being restored, so that folder must be writable.
    result.safetyBackup = QDir(folder).filePath(live + QStringLiteral("_elotte_") + stamp + QStringLiteral(".backup"));
    const ToolRun safety = dump(result.safetyBackup);
    if (!safety.ok())
        refuse(QStringLiteral("A visszatöltés előtti biztonsági mentés nem sikerült, a visszatöltés nem indult.\r")
               + backupMessage(safety));

    ConnectionParams adminParams = m_params;
    adminParams.database = m_maintenanceDb;
    // A session cannot rename the database it is connected to, so the creating, renaming and
    // dropping are done from the maintenance database.
    Connection admin(QStringLiteral("RestoreConnection"), adminParams);
    admin.connect();
    // PostgreSQL accepts an encoding or locale that differs from the template's only when copying
    // template0.
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                              "ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'")
                   .arg(quotedName(admin, fresh)));
    // The creation above is kept outside this block: had it failed because the name was taken
    // meanwhile, the handler would drop a database this call did not make.
    try {
        // One transaction: the archive goes in whole or not at all; the
        // triggers are made after the data, so no row counts twice.
        const ToolRun load = runTool(QStringLiteral("pg_restore"),
                                     connectionArgs() << QStringLiteral("--exit-on-error")
                                                      << QStringLiteral("--single-transaction")
                                                      << QStringLiteral("--no-owner") << QStringLiteral("-d") << fresh
                                                      << file);
        if (!load.ok()) {
            // With --exit-on-error the cause stands near the end of the output, so the last 2000
            // characters are logged.
            IniFunct::WriteLog(QStringLiteral("pg_restore: ") + load.output.right(2000));
            refuse(QStringLiteral("Mentés visszatöltése hibával állt le. Hibakód:") + QStringLiteral(" ")
                   + QString::number(load.exitCode) + QStringLiteral("\rAz adatbázis nem változott."));
        }
        {
            // The inner block ends this connection's life before the swap, because a database with
            // sessions on it cannot be renamed.
            ConnectionParams freshParams = m_params;
            freshParams.database = fresh;
            Connection check(QStringLiteral("RestoreCheck"), freshParams);
            check.connect();
            // An archive can load without error and still not hold this program's data; at least
            // one owner row is demanded before the swap.
            const platform::db::Result owner = check.exec(QStringLiteral("SELECT count(*) FROM tulajdonos"));
            if (owner.asInteger(0, 0) < 1)
                refuse(QStringLiteral("A visszatöltött adatbázisban nincs tulajdonos adat, a visszatöltés "
                                      "megszakadt.\rAz adatbázis nem változott."));
            check.exec(QStringLiteral("SELECT sys_refresh_sequences()"));
        }
        // The swap: this program's sessions leave the live database first.
        const QStringList others = otherSessions();
        if (!others.isEmpty())
            refuse(QStringLiteral("Az adatbázist közben más munkaállomás is megnyitotta, a visszatöltés "
                                  "megszakadt.\rAz adatbázis nem változott."));
        result.oldDatabase = live + QStringLiteral("_elotte_") + stamp;
        // All three have to leave, as an open session would make the rename fail. They are not
        // reopened on success.
        behindConnectionOf(m_dm).disconnect();
        clockConnectionOf(m_dm).disconnect();
        mainConnectionOf(m_dm).disconnect();
        // Moving the live database aside frees its name for the new one. If this step fails,
        // nothing has been renamed yet.
        admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                       .arg(quotedName(admin, live), quotedName(admin, result.oldDatabase)));
        try {
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quotedName(admin, fresh), quotedName(admin, live)));
        } catch (...) {
            // Put the live database back under its name.
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quotedName(admin, result.oldDatabase), quotedName(admin, live)));
            // Passes the second rename's error on to the outer handler, which drops the new
            // database.
            throw;
        }
    } catch (...) {
        dropRestored(admin, fresh);
        // Still connected if the failure came before the swap. A failed reconnect is swallowed so
        // that the original error is the one thrown on.
        if (!mainConnectionOf(m_dm).isConnected()) {
            try {
                mainConnectionOf(m_dm).connect();
            } catch (...) {
            }
        }
        throw;
    }
    // The trace of the restore goes into the database now in use.
    try {
        // m_params still holds the live name, which now belongs to the restored database. The swap
        // is done by this point, so a failure here is logged and the restore still counts as
        // successful.
        Connection restored(QStringLiteral("RestoreLog"), m_params);
        restored.connect();
        restored.exec(QStringLiteral("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, $2, $3)"),
                      {IniFunct::MainTable.UserId, QStringLiteral("Visszatöltés"),
                       QStringLiteral("Mentés visszatöltve: %1; az előző adatbázis: %2")
                           .arg(QFileInfo(file).fileName(), result.oldDatabase)});
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("A visszatöltés naplósora nem írható: ") + QString::fromUtf8(e.what()));
    }
    return result;
}

} // namespace settings
