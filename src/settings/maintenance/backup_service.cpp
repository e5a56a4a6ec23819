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
#include "platform/core/user_error.h"
#include "platform/db/transaction.h"

namespace settings {

using platform::db::Connection;
using platform::db::ConnectionParams;

namespace {

QString restoreCaption() { return QStringLiteral("Adatok visszatöltése"); }

[[noreturn]] void refuse(const QString& text) { throw platform::UserError(text, restoreCaption()); }

// A database name as an identifier, quoted by the server.
QString quotedName(Connection& conn, const QString& name)
{
    return conn.exec(QStringLiteral("SELECT quote_ident($1)"), {name}).asString(0, 0);
}

// Restores the heartbeat's sign when the restore ends without exiting.
struct SignPause {
    SignPause() { dmpresence::SignSuppressed = true; }
    ~SignPause() { dmpresence::SignSuppressed = false; }
};

} // namespace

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
    QString date = today.toString(shortDateFormat);
    date.remove(QLatin1Char(' '));
    date.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QDir(folder).filePath(QStringLiteral("V") + version + QStringLiteral("_") + date + QStringLiteral(".backup"));
}

QString BackupService::archiveFileName(TDM& dm, const QString& version, const QDate& today)
{
    const platform::db::Result r = mainConnectionOf(dm).exec(QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    QString adoszam = r.rowCount() ? r.asString(0, 0).trimmed() : QString();
    // Only the characters a tax number has go into the file's name.
    adoszam.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z-]")));
    const QString name = QFileInfo(defaultFileName(QString(), version, today)).fileName();
    return QDir(IniFunct::GetTempDir()).filePath(adoszam + name);
}

QString BackupService::stripQuotes(const QString& name)
{
    QString s = name;
    if (s.startsWith(QLatin1Char('"'))) s.remove(0, 1);
    if (s.endsWith(QLatin1Char('"'))) s.chop(1);
    return s;
}

QStringList BackupService::connectionArgs() const
{
    return {QStringLiteral("-h"), m_params.host, QStringLiteral("-p"), QString::number(m_params.port),
            QStringLiteral("-U"), m_params.user};
}

ToolRun BackupService::runTool(const QString& program, const QStringList& args)
{
    ToolRun run;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the child alone, never into a file or its
    // arguments.
    if (!m_params.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), m_params.password);
    else env.remove(QStringLiteral("PGPASSWORD"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(m_binDir).filePath(program), args);
    if (!p.waitForStarted(10000)) return run;
    run.started = true;
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning) break;
        run.output += QString::fromLocal8Bit(p.readAll());
        if (m_wait) m_wait();
        if (m_cancel && m_cancel()) {
            p.kill();
            p.waitForFinished(5000);
            run.cancelled = true;
            return run;
        }
    }
    run.output += QString::fromLocal8Bit(p.readAll());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

ToolRun BackupService::backup(const QString& fileName)
{
    const QString file = stripQuotes(fileName);
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    ToolRun run = runTool(QStringLiteral("pg_dump"),
                          connectionArgs()
                              << QStringLiteral("-F") << QStringLiteral("c") << QStringLiteral("-b")
                              << QStringLiteral("-v") << QStringLiteral("-f") << part << m_params.database);
    if (run.ok()) {
        QFile::remove(file);
        if (!QFile::rename(part, file)) {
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
    for (Connection* c : {&mainConnectionOf(m_dm), &clockConnectionOf(m_dm), &behindConnectionOf(m_dm)})
        if (c->isConnected()) own << c->backendPid();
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
    if (IniFunct::MainTable.UserSuperuser != 1)
        refuse(QStringLiteral("A visszatöltéshez rendszergazdai jogosultság szükséges!"));
    const QString file = stripQuotes(fileName);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        refuse(QStringLiteral("A megadott mentés fájl nem található:\r") + file);
    const ToolRun list = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
    if (!list.ok())
        refuse(QStringLiteral("A megadott fájl nem a program mentése, vagy sérült; nem tölthető vissza:\r") + file);
    if (typedDatabase != m_params.database)
        refuse(QStringLiteral("A visszatöltéshez az adatbázis nevét kell beírni: %1").arg(m_params.database));
    const QStringList others = otherSessions();
    if (!others.isEmpty()) {
        QStringList names = dmpresence::GetAktivKliens(mainConnectionOf(m_dm), true);
        if (names.isEmpty()) names = others;
        refuse(QStringLiteral("Az adatbázist más munkaállomás is használja, a visszatöltés nem indítható:\r")
               + names.join(QLatin1Char('\r')));
    }
    const platform::db::Result right = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT (r.rolsuper OR (r.rolcreatedb AND d.datdba = r.oid))::int FROM pg_roles r, pg_database d "
                       "WHERE r.rolname = current_user AND d.datname = current_database()"));
    if (right.rowCount() == 0 || right.asInteger(0, 0) != 1)
        refuse(QStringLiteral("A bejelentkezett adatbázis felhasználó nem hozhat létre és nem nevezhet át "
                              "adatbázist, a visszatöltés nem indítható."));
}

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
    const QString file = stripQuotes(fileName);
    const QString live = m_params.database;
    const QString fresh = restoredName(live);
    const QString stamp = m_now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    SignPause pause;
    RestoreResult result;

    // A safety backup of the live database first.
    const QString folder = QFileInfo(file).absolutePath();
    result.safetyBackup = QDir(folder).filePath(live + QStringLiteral("_elotte_") + stamp + QStringLiteral(".backup"));
    const ToolRun safety = backup(result.safetyBackup);
    if (!safety.ok())
        refuse(QStringLiteral("A visszatöltés előtti biztonsági mentés nem sikerült, a visszatöltés nem indult.\r")
               + backupMessage(safety));

    ConnectionParams adminParams = m_params;
    adminParams.database = m_maintenanceDb;
    Connection admin(QStringLiteral("RestoreConnection"), adminParams);
    admin.connect();
    dropRestored(admin, fresh);
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                              "ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'")
                   .arg(quotedName(admin, fresh)));
    try {
        // One transaction: the archive goes in whole or not at all; the
        // triggers are made after the data, so no row counts twice.
        const ToolRun load = runTool(QStringLiteral("pg_restore"),
                                     connectionArgs() << QStringLiteral("--exit-on-error")
                                                      << QStringLiteral("--single-transaction")
                                                      << QStringLiteral("--no-owner") << QStringLiteral("-d") << fresh
                                                      << file);
        if (!load.ok()) {
            IniFunct::WriteLog(QStringLiteral("pg_restore: ") + load.output.right(2000));
            refuse(QStringLiteral("Mentés visszatöltése hibával állt le. Hibakód:") + QStringLiteral(" ")
                   + QString::number(load.exitCode) + QStringLiteral("\rAz adatbázis nem változott."));
        }
        {
            ConnectionParams freshParams = m_params;
            freshParams.database = fresh;
            Connection check(QStringLiteral("RestoreCheck"), freshParams);
            check.connect();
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
        behindConnectionOf(m_dm).disconnect();
        clockConnectionOf(m_dm).disconnect();
        mainConnectionOf(m_dm).disconnect();
        admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                       .arg(quotedName(admin, live), quotedName(admin, result.oldDatabase)));
        try {
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quotedName(admin, fresh), quotedName(admin, live)));
        } catch (...) {
            // Put the live database back under its name.
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quotedName(admin, result.oldDatabase), quotedName(admin, live)));
            throw;
        }
    } catch (...) {
        dropRestored(admin, fresh);
        if (!mainConnectionOf(m_dm).isConnected()) {
            try {
                mainConnectionOf(m_dm).connect();
            } catch (...) {
            }
        }
        throw;
    }
    return result;
}

} // namespace settings
