#include "data/ini_funct_process.h"
#include "data/ini_funct_open.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <libpq-fe.h>
#include <sodium.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QFontDatabase>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkInterface>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include "data/dm_connection_params.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/services.h"
#include "data/temp_folder.h"
#include "platform/ui/dialog_service.h"
#include "platform/db/connection.h"

namespace IniFunct {

namespace {

void waitWithEvents(int ms)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(ms);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString noSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

} // namespace

// --- Processes ---------------------------------------------------------------------

int RunProcess(const QString& program, const QStringList& arguments, const QString& workingFolder, bool wait)
{
    if (program.isEmpty()) return -1;
    if (!wait) {
        qint64 pid = 0;
        return QProcess::startDetached(program, arguments, workingFolder, &pid) ? kStillActive : -1;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    // The started program writes where the program itself writes.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(-1)) return -1;
    // Short waits with the windows served between them, so that the user
    // can go on working in the other windows. Serving them may itself take
    // the program's end; a finished program is not waited for again (the
    // wait answers false for it at once, which would spin for ever).
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(100))
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : kEndedAbnormally;
}

int RunProcessHere(const QString& program, const QStringList& arguments, bool wait)
{
    return RunProcess(program, arguments, QDir::currentPath(), wait);
}

int RunStartBat(const QString& folder, const QString& program, const QStringList& arguments, bool hidden)
{
    // A folder that is not there would leave the program running somewhere
    // else: it does not start at all.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return kCouldNotStart;
    const int rc = RunProcess(program, arguments, folder, true);
    return rc == -1 ? kCouldNotStart : rc;
}

bool ShellOpen(const QString& pathOrAddress)
{
    if (pathOrAddress.isEmpty()) return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    // An address keeps its scheme; anything else is a path, given as an
    // absolute file address, so the opener never reads it as an option.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QString target = scheme.match(pathOrAddress).hasMatch()
        ? pathOrAddress
        : QUrl::fromLocalFile(QFileInfo(pathOrAddress).absoluteFilePath()).toString(QUrl::FullyEncoded);
    return QProcess::startDetached(opener, {target});
}

QString OpenAndWaitResult::commandLine() const
{
    QStringList parts{program};
    for (const QString& a : arguments) parts << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}

QStringList DesktopExecArguments(const QString& exec, const QString& path)
{
    // Split by blanks; a double-quoted part keeps its blanks, and inside it
    // a backslash takes the next character as it is.
    QStringList words;
    QString word;
    bool quoted = false, inWord = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) word += exec.at(++i);
            else if (c == QLatin1Char('"')) quoted = false;
            else word += c;
        } else if (c == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return {};
    if (inWord) words << word;
    if (words.isEmpty()) return {};

    QStringList out;
    bool fileGiven = false;
    for (const QString& w : std::as_const(words)) {
        static const QStringList fileCodes{QStringLiteral("%f"), QStringLiteral("%F"), QStringLiteral("%u"),
                                           QStringLiteral("%U")};
        if (fileCodes.contains(w)) {
            if (!fileGiven) out << path;
            fileGiven = true;
            continue;
        }
        QString a;
        for (int i = 0; i < w.size(); ++i) {
            if (w.at(i) != QLatin1Char('%') || i + 1 >= w.size()) {
                a += w.at(i);
                continue;
            }
            const QChar code = w.at(++i);
            if (code == QLatin1Char('%')) a += code;
            else if (QStringLiteral("fFuU").contains(code)) {
                a += path;
                fileGiven = true;
            }
            // %i, %c, %k and the deprecated codes are dropped.
        }
        if (!a.isEmpty() || w.isEmpty()) out << a;
    }
    if (out.isEmpty()) return {};
    if (!fileGiven) out << path;
    return out;
}

OpenAndWaitResult OpenAndWait(const QString& path)
{
    OpenAndWaitResult result;
    const QString file = QFileInfo(path).absoluteFilePath();
    // The type by name and, without a known extension, by content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty() || !type.isValid()) return result;
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    if (!p.waitForStarted(5000) || !p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return result;
    }
    const QString id = QString::fromUtf8(p.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    // A desktop file id is a plain file name ending in ".desktop".
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/'))) return result;
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (entry.isEmpty()) return result;
    QFile f(entry);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return result;
    QString exec;
    bool mainGroup = false, terminal = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            mainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!mainGroup) continue;
        if (line.startsWith(QLatin1String("Exec="))) exec = line.mid(5);
        else if (line.startsWith(QLatin1String("Terminal="))) terminal = line.mid(9).trimmed() == QLatin1String("true");
    }
    QStringList args = DesktopExecArguments(exec, file);
    if (args.isEmpty()) return result;
    if (terminal) {
        // A program of the terminal runs in one of its own, or not at all.
        const QString term = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (term.isEmpty()) return result;
        args = QStringList{term, QStringLiteral("-e")} + args;
    }
    result.program = args.takeFirst();
    result.arguments = args;
    const QString program = QFileInfo(result.program).isAbsolute() ? result.program
                                                                    : QStandardPaths::findExecutable(result.program);
    QElapsedTimer clock;
    clock.start();
    const int rc = program.isEmpty() ? -1 : RunProcess(program, result.arguments, QFileInfo(file).absolutePath(), true);
    result.elapsedMs = clock.elapsed();
    if (rc == -1) {
        result.outcome = OpenAndWaitResult::NotStarted;
        return result;
    }
    result.outcome = OpenAndWaitResult::Finished;
    result.exitCode = rc;
    return result;
}

int CountRunningProcesses(const QString& program)
{
    if (program.isEmpty()) return 0;
    const auto same = [&program](const QString& s) {
        return !s.isEmpty() && s.compare(program, Qt::CaseInsensitive) == 0;
    };
    int count = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric) continue;
        const QString base = QStringLiteral("/proc/") + pid;
        QString exe = QFile::symLinkTarget(base + QStringLiteral("/exe"));
        if (exe.endsWith(QStringLiteral(" (deleted)"))) exe.chop(10);
        // Another user's program file may not be readable: its command line
        // still names it.
        QString argv0;
        QFile cmd(base + QStringLiteral("/cmdline"));
        if (cmd.open(QIODevice::ReadOnly)) {
            const QByteArray all = cmd.read(4096);
            argv0 = QString::fromLocal8Bit(all.left(all.indexOf('\0')));
        }
        if (same(exe) || same(QFileInfo(exe).fileName()) || same(argv0) || same(QFileInfo(argv0).fileName()))
            ++count;
    }
    return count;
}

// --- The local database server -------------------------------------------------------

namespace {

const QString kServerFailed = QStringLiteral("A szerver indítása sikertelen, kérem szóljon a rendszergazdájának.");

bool runningAsRoot()
{
    return geteuid() == 0;
}

// The server refuses to run as root: its programs then run as this user.
const char* const kServerSystemUser = "postgres";

struct SystemUser {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
    QString home;
    bool found = false;
};

SystemUser systemUser(const char* name)
{
    SystemUser u;
    if (const passwd* pw = getpwnam(name)) {
        u = SystemUser{pw->pw_uid, pw->pw_gid, QString::fromLocal8Bit(pw->pw_name),
                       QString::fromLocal8Bit(pw->pw_dir), true};
    }
    return u;
}

// The cluster's superuser: the system user running the program, who logs in
// through the server's socket only (peer authentication), never by password.
QString programUserName()
{
    if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

// Whether the server's system user can pass through every folder above `path`.
bool reachableByOthers(const QString& path)
{
    QString dir = QFileInfo(noSlash(path)).absolutePath();
    const SystemUser pg = systemUser(kServerSystemUser);
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(dir).constData(), &st) == 0) {
            const bool ok = (st.st_mode & S_IXOTH) || (pg.found && st.st_uid == pg.uid && (st.st_mode & S_IXUSR));
            if (!ok) return false;
        }
        if (dir == QStringLiteral("/") || dir.isEmpty()) return true;
        dir = QFileInfo(dir).absolutePath();
    }
}

// pg_ctl hands the data folder and the log file to the system shell inside
// double quotes: a path with a character the shell still reads there is
// refused instead of being passed on.
bool safeForServerTools(const QString& path)
{
    static const QRegularExpression bad(QStringLiteral("[\"$`\\\\\\n\\r]"));
    return !path.contains(bad);
}

// The server's socket lies in the folder; the system allows socket paths of
// at most 107 bytes, and a server without its socket does not start.
bool socketPathFits(const QString& folder)
{
    return QFile::encodeName(noSlash(folder) + QStringLiteral("/.s.PGSQL.65535")).size() <= 107;
}

int serverPort()
{
    bool ok = false;
    const int p = MainTable.Port.trimmed().toInt(&ok);
    return ok && p > 0 ? p : 5432;
}

struct ToolResult {
    bool started = false;
    int exitCode = -1;
    QByteArray output;
};

// One of the server's programs, as the server's system user when the
// program runs as root. Its output is kept for the log.
ToolResult runServerTool(const QString& tool, const QStringList& arguments, int timeoutMs = 120000)
{
    QString program = PgBinDir() + tool;
    QStringList args = arguments;
    if (runningAsRoot()) {
        args = QStringList{QStringLiteral("-u"), QString::fromLatin1(kServerSystemUser), QStringLiteral("--"), program}
            + arguments;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A folder the server's user may not read would make the tools complain.
    p.setWorkingDirectory(QDir::rootPath());
    ToolResult r;
    p.start();
    if (!p.waitForStarted(-1)) return r;
    r.started = true;
    QElapsedTimer timer;
    timer.start();
    while (!p.waitForFinished(50)) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (timer.elapsed() > timeoutMs) {
            p.kill();
            p.waitForFinished(-1);
            break;
        }
    }
    r.output = p.readAll();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

void logTool(const QString& what, const ToolResult& r)
{
    WriteLog(QStringLiteral("Helyi szerver, ") + what + QStringLiteral(": ") + QString::number(r.exitCode)
             + u'\n' + QString::fromLocal8Bit(r.output).trimmed());
}

QString confLiteral(QString s)
{
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// A new cluster in the folder's "data": the program's system user is its
// superuser over the socket only; TCP logins need a password; the server
// listens on this machine only and keeps its socket in the folder.
bool createCluster(const QString& folder, const QString& data)
{
    const QString superuser = programUserName();
    if (superuser.isEmpty()) return false;
    if (!QDir().mkpath(folder)) return false;
    const QByteArray f = QFile::encodeName(noSlash(folder));
    ::chmod(f.constData(), 0700);
    if (runningAsRoot()) {
        const SystemUser pg = systemUser(kServerSystemUser);
        if (!pg.found || ::chown(f.constData(), pg.uid, pg.gid) != 0) return false;
    }
    const ToolResult r = runServerTool(
        QStringLiteral("initdb"),
        {QStringLiteral("-D"), data, QStringLiteral("-U"), superuser, QStringLiteral("--auth-local=peer"),
         QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
         QStringLiteral("--locale=C.UTF-8")});
    if (!r.started || r.exitCode != 0) {
        logTool(QStringLiteral("initdb"), r);
        return false;
    }
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::Append | QIODevice::Text)) return false;
    const QByteArray lines = "\n# Lumaro's local server: this machine only.\n"
                             "listen_addresses = 'localhost'\n"
                             "unix_socket_directories = "
        + confLiteral(noSlash(folder)).toUtf8() + "\n";
    return conf.write(lines) == lines.size();
}

QString pqError(PGconn* c)
{
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

// On a new cluster: the role and the (empty) database of the connection
// settings, so the program's own login works. The role is no superuser; it
// owns its database. Names are quoted by the client library, the password
// goes over as its SCRAM verifier, never in clear.
// The cluster's superuser (the program's system user) over the server's
// socket in the folder; the caller finishes it.
PGconn* superuserConnection(const QString& folder, int port, int timeoutSeconds)
{
    const QByteArray host = QFile::encodeName(noSlash(folder));
    const QByteArray portText = QByteArray::number(port);
    const QByteArray user = programUserName().toUtf8();
    const QByteArray timeout = QByteArray::number(timeoutSeconds);
    const char* keys[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const char* values[] = {host.constData(), portText.constData(), user.constData(), "postgres", timeout.constData(),
                            nullptr};
    return PQconnectdbParams(keys, values, 0);
}

void createConnectionRole(const QString& folder, int port)
{
    const auto& t = MainTable;
    const QByteArray user = programUserName().toUtf8();
    PGconn* c = superuserConnection(folder, port, 10);
    const auto done = qScopeGuard([c] { PQfinish(c); });
    if (PQstatus(c) != CONNECTION_OK) {
        WriteLog(QStringLiteral("Helyi szerver: ") + pqError(c));
        return;
    }
    const auto exec = [c](const QByteArray& sql) {
        PGresult* r = PQexec(c, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok) WriteLog(QStringLiteral("Helyi szerver: ") + pqError(c));
        return ok;
    };
    const auto ident = [c](const QString& name) {
        const QByteArray n = name.toUtf8();
        char* e = PQescapeIdentifier(c, n.constData(), size_t(n.size()));
        const QByteArray out = e ? QByteArray(e) : QByteArray();
        PQfreemem(e);
        return out;
    };
    QByteArray owner;
    if (!t.User.isEmpty() && t.User.toUtf8() != user) {
        // CREATEDB: the restore loads a backup into a new database, checks
        // it and only then swaps it with the live one.
        QByteArray sql = "CREATE ROLE " + ident(t.User) + " LOGIN NOSUPERUSER CREATEDB NOCREATEROLE";
        if (!t.Password.isEmpty()) {
            const QByteArray pw = t.Password.toUtf8();
            const QByteArray u = t.User.toUtf8();
            char* verifier = PQencryptPasswordConn(c, pw.constData(), u.constData(), "scram-sha-256");
            if (!verifier) {
                WriteLog(QStringLiteral("Helyi szerver: ") + pqError(c));
                return;
            }
            char* literal = PQescapeLiteral(c, verifier, strlen(verifier));
            PQfreemem(verifier);
            if (!literal) return;
            sql += " PASSWORD " + QByteArray(literal);
            PQfreemem(literal);
        }
        if (exec(sql)) owner = ident(t.User);
    }
    if (!t.Database.isEmpty() && t.Database != QStringLiteral("postgres")) {
        // Every firm database sorts names the Hungarian way.
        QByteArray sql = "CREATE DATABASE " + ident(t.Database)
            + " TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'";
        if (!owner.isEmpty()) sql += " OWNER " + owner;
        exec(sql);
    }
}

// A role made before the restore needed it gets the right to create
// databases (and nothing more), so a restore works on an older cluster too.
void allowRestoreRight(const QString& folder, int port)
{
    const auto& t = MainTable;
    if (t.User.isEmpty() || t.User == programUserName()) return;
    PGconn* c = superuserConnection(folder, port, 5);
    const auto done = qScopeGuard([c] { PQfinish(c); });
    if (PQstatus(c) != CONNECTION_OK) return;
    const QByteArray user = t.User.toUtf8();
    const char* values[] = {user.constData()};
    PGresult* r = PQexecParams(c, "SELECT rolcreatedb FROM pg_roles WHERE rolname = $1 AND NOT rolsuper", 1, nullptr,
                               values, nullptr, nullptr, 0);
    const bool missing = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1
        && QByteArray(PQgetvalue(r, 0, 0)) == "f";
    PQclear(r);
    if (!missing) return;
    char* e = PQescapeIdentifier(c, user.constData(), size_t(user.size()));
    if (!e) return;
    const QByteArray sql = "ALTER ROLE " + QByteArray(e) + " CREATEDB";
    PQfreemem(e);
    r = PQexec(c, sql.constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) WriteLog(QStringLiteral("Helyi szerver: ") + pqError(c));
    PQclear(r);
}

// Whether sessions of other programs are open on the server (on any of its
// databases): the server serves them too and is left running. Asked as the
// cluster's superuser over its socket; a server that cannot be asked is
// stopped as before.
bool otherClientsConnected(const QString& folder, int port)
{
    PGconn* c = superuserConnection(folder, port, 5);
    const auto done = qScopeGuard([c] { PQfinish(c); });
    if (PQstatus(c) != CONNECTION_OK) return false;
    PGresult* r = PQexec(c, "SELECT count(*) FROM pg_stat_activity "
                            "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()");
    const bool others = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1
        && QByteArray(PQgetvalue(r, 0, 0)).toInt() > 0;
    PQclear(r);
    return others;
}

bool defaultTestConnect()
{
    platform::db::Connection conn(QStringLiteral("ZTestConnect"), MainTableConnectionParams());
    try {
        conn.connect();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The two conditions of both the start and the stop.
bool localServerApplies()
{
    return IsLocalServerHost(MainTable.Host) && QFileInfo(PgBinDir() + QStringLiteral("pg_ctl")).isExecutable();
}

QStringList pgCtlArguments(const QString& folder, const QString& action)
{
    return {QStringLiteral("-D"), folder + QStringLiteral("data"), QStringLiteral("-l"),
            folder + QStringLiteral("pg.log"), action};
}

} // namespace

QString PgBinDir()
{
    return QStringLiteral("/usr/lib/postgresql/15/bin/");
}

QString LocalPgFolder()
{
    const QString own = DataDir() + QStringLiteral("pgsql/");
    if (!runningAsRoot() || reachableByOthers(own)) return own;
    const SystemUser pg = systemUser(kServerSystemUser);
    if (!pg.found || pg.home.isEmpty()) return own;
    return noSlash(pg.home) + QStringLiteral("/Lumaro/pgsql/");
}

bool IsLocalServerHost(const QString& host)
{
    const QString h = host.trimmed();
    return h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || h == QStringLiteral("127.0.0.1");
}

bool WaitForLocalServer(const std::function<bool()>& testConnect, const std::function<void(int)>& wait, int tries,
                        int stepMs)
{
    for (int i = 0; i < tries; ++i) {
        wait(stepMs);
        if (testConnect()) return true;
    }
    return false;
}

bool StartLocalPgServer()
{
    ReadSettings();
    if (!localServerApplies()) return false;
    const LocalServerHooks& h = app::services().localServer;
    const auto window = [&h](bool visible) {
        if (h.window) h.window(visible);
    };
    const QString folder = LocalPgFolder();
    const QString data = folder + QStringLiteral("data");
    const int port = serverPort();
    bool ok = false;
    window(true);
    if (port <= 65535 && safeForServerTools(folder) && socketPathFits(folder)) {
        const bool fresh = !QFileInfo::exists(data + QStringLiteral("/PG_VERSION"));
        if (!fresh || createCluster(folder, data)) {
            QStringList args = pgCtlArguments(folder, QStringLiteral("start"));
            // The port is a plain number: pg_ctl passes these options on
            // through the shell.
            args.insert(args.size() - 1, QStringLiteral("-o"));
            args.insert(args.size() - 1, QStringLiteral("-p ") + QString::number(port));
            // A new cluster is waited for, so its role and database can be
            // made before the program's own test connection.
            args.insert(args.size() - 1, fresh ? QStringLiteral("-w") : QStringLiteral("-W"));
            const ToolResult r = runServerTool(QStringLiteral("pg_ctl"), args);
            if (!r.started || r.exitCode != 0) logTool(QStringLiteral("pg_ctl start"), r);
            if (fresh && r.exitCode == 0) createConnectionRole(folder, port);
            ok = WaitForLocalServer(h.testConnect ? h.testConnect : std::function<bool()>(defaultTestConnect),
                                    h.wait ? h.wait : std::function<void(int)>(waitWithEvents));
            if (ok && !fresh) allowRestoreRight(folder, port);
        }
    } else {
        WriteLog(QStringLiteral("Helyi szerver: a mappa (") + folder + QStringLiteral(") vagy a port (")
                 + QString::number(port) + QStringLiteral(") nem használható."));
    }
    if (!ok) ShowBox(kServerFailed, DialogCaption());
    window(false);
    return ok;
}

void StopLocalPgServer()
{
    if (!localServerApplies()) return;
    const QString folder = LocalPgFolder();
    if (!safeForServerTools(folder) || !QFileInfo::exists(folder + QStringLiteral("data/postmaster.pid"))) return;
    if (otherClientsConnected(folder, serverPort())) {
        WriteLog(QStringLiteral("Helyi szerver: más program is használja, tovább fut."));
        return;
    }
    const ToolResult r = runServerTool(QStringLiteral("pg_ctl"), pgCtlArguments(folder, QStringLiteral("stop")));
    if (!r.started || r.exitCode != 0) logTool(QStringLiteral("pg_ctl stop"), r);
}

// --- Registry, autostart and .NET ------------------------------------------------------

QVariant ReadRegistryValue(const QString&, const QString&, const QString&)
{
    return {};
}

QString GetProgramFilesDir()
{
    return {};
}

QString GetApplicationPath(const QString&)
{
    return {};
}

QString GetFileTypeOpenCommand(const QString&)
{
    return {};
}

QStringList GetKeyboardLayouts()
{
    return {};
}

QString GetDotNetKeyVersion(const QString&)
{
    return {};
}

QString GetDotNetVersion()
{
    return {};
}

bool DownloadDotNet452()
{
    return false;
}

namespace {

QString autostartFile(const QString& name)
{
    // A plain file name only: the entry never lands outside the folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._ -]*$"));
    if (!plain.match(name).hasMatch()) return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + name + QStringLiteral(".desktop");
}

// The Exec key: the path quoted for the desktop-entry command line, then
// escaped as a desktop-file string.
QString execValue(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(u'%', QStringLiteral("%%"));
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return quoted;
}

QString pathOfExec(QString value)
{
    value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    value.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (!value.startsWith(u'"')) return value.section(u' ', 0, 0);
    QString path;
    for (int i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'"') return path;
        if (c == u'\\' && i + 1 < value.size()) {
            path += value.at(++i);
            continue;
        }
        path += c;
    }
    return {};
}

} // namespace

bool SetAutostartEntry(const QString& name, const QString& programPath)
{
    const QString file = autostartFile(name);
    if (file.isEmpty() || programPath.isEmpty() || programPath.contains(u'\n') || programPath.contains(u'\r')) return false;
    const QFileInfo program(programPath);
    if (!program.isFile()) return false;
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name + QStringLiteral("\nExec=")
        + execValue(program.absoluteFilePath()) + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    out.write(text.toUtf8());
    return out.commit();
}

bool DeleteAutostartEntry(const QString& name)
{
    const QString file = autostartFile(name);
    return !file.isEmpty() && QFile::remove(file);
}

QString GetAutostartEntry(const QString& name)
{
    const QString file = autostartFile(name);
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool entry = false;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.startsWith(u'[')) entry = line == QStringLiteral("[Desktop Entry]");
        else if (entry && line.startsWith(QStringLiteral("Exec="))) return pathOfExec(line.mid(5));
    }
    return {};
}

// --- The updater ---------------------------------------------------------------------

QString UpdaterSignatureMissingText()
{
    return QStringLiteral("A frissítő program aláírása nem érhető el, ezért a letöltött program nem indul el.");
}

QString UpdaterSignatureWrongText()
{
    return QStringLiteral("A letöltött frissítő program aláírása nem a program készítőjétől származik, "
                          "vagy a program megváltozott, ezért nem indul el.");
}

QByteArray UpdaterPublicKey()
{
    // The maker's Ed25519 public key (README, "Signing the updater").
    return QByteArray::fromHex("67945da52f0b65a39ee9f0b9c5f1f2cf52582fadfb856dc604bdbf20f5165872");
}

CheckedDownload DownloadCheckedProgram(QNetworkAccessManager& client, const QString& url, const QString& target,
                                       bool requireHttps, const DownloadProgress& progress, const QByteArray& publicKey)
{
    if (requireHttps && QUrl(url).scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0)
        return CheckedDownload::NotHttps;
    const HttpAnswer program = HttpGet(client, url, 300000, progress);
    if (!program.ok || program.status != 200 || program.body.isEmpty()) return CheckedDownload::DownloadFailed;
    // A checksum from the same server proves the download whole, not who
    // made it: the maker's signature proves both.
    const HttpAnswer sig = HttpGet(client, url + kSignatureSuffix, 30000);
    if (!sig.ok || sig.status != 200 || sig.body.size() != crypto_sign_BYTES) return CheckedDownload::SignatureMissing;
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0) return CheckedDownload::SignatureWrong;
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.body.constData()),
                                    reinterpret_cast<const unsigned char*>(program.body.constData()),
                                    static_cast<unsigned long long>(program.body.size()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()))
        != 0)
        return CheckedDownload::SignatureWrong;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(program.body) != program.body.size()) return CheckedDownload::WriteFailed;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return out.commit() ? CheckedDownload::Ok : CheckedDownload::WriteFailed;
}

bool DownloadUpdater(const DownloadProgress& progress)
{
    QString server = MainTable.Maker.WebServer.trimmed();
    if (server.isEmpty()) return false;
    return DownloadUpdaterFrom(noSlash(server) + kUpdaterPath, true, progress);
}

bool DownloadUpdaterFrom(const QString& url, bool requireHttps, const DownloadProgress& progress,
                         const QByteArray& publicKey)
{
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = DataDir() + QStringLiteral("update/");
    const QString target = folder + QStringLiteral("updater.exe");
    CheckedDownload result = CheckedDownload::WriteFailed;
    if (QDir().mkpath(folder)) {
        // An older download is never started in place of this one.
        QFile::remove(target);
        const auto client = CreateNetworkClient();
        result = DownloadCheckedProgram(*client, url, target, requireHttps, progress, publicKey);
    }
    if (gui) QGuiApplication::restoreOverrideCursor();
    switch (result) {
    case CheckedDownload::Ok:
        break;
    case CheckedDownload::NotHttps:
        ShowBox(QStringLiteral("A frissítő program csak biztonságos (https) kapcsolaton tölthető le, "
                               "ezért a letöltés elmaradt."),
                DialogCaption());
        return false;
    case CheckedDownload::SignatureMissing:
        ShowBox(UpdaterSignatureMissingText(), DialogCaption());
        return false;
    case CheckedDownload::SignatureWrong:
        ShowBox(UpdaterSignatureWrongText(), DialogCaption());
        return false;
    case CheckedDownload::DownloadFailed:
    case CheckedDownload::WriteFailed:
        return false;
    }
    if (RunProcess(target, {}, folder, false) == -1) {
        for (int i = 0; i < 3; ++i) BeepSound(0, 0);
        ShowBox(QStringLiteral("A frissítés nem tudott elindulni.\n"
                               "Vagy nem rendszergazda módban fut a program, vagy egy biztonsági program "
                               "akadályozza a működést!\n"
                               "Lépjen kapcsolatba a rendszergazdájával!"),
                DialogCaption());
        return false;
    }
    return true;
}

// --- Files, paths, sound ------------------------------------------------------------

QString ExpandExeDirPath(const QString& path)
{
    if (path.startsWith(QStringLiteral("$\\")) || path.startsWith(QStringLiteral("$/"))) return ExeDir() + path.mid(2);
    return path;
}

QString GetShortPath(const QString& path)
{
    return path;
}

QString GetTempFileNameExt(const QString& extension)
{
    QString ext = extension;
    if (!ext.isEmpty() && !ext.startsWith(u'.')) ext.prepend(u'.');
    QTemporaryFile f(GetTempDir() + QStringLiteral("TMPXXXXXX") + ext);
    f.setAutoRemove(false);
    if (!f.open()) return {};
    return f.fileName();
}

qint64 GetFileSize(const QString& path, bool inKB)
{
    const QFileInfo fi(path);
    if (!fi.isFile()) return inKB ? 0 : -1;
    return inKB ? fi.size() / 1024 : fi.size();
}

QStringList GetFontNames()
{
    return QFontDatabase::families();
}

bool GetMacAddresses()
{
    MacAddressList.clear();
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const QString a = i.hardwareAddress().toLower().replace(u':', u'-');
        if (a.size() == 17 && a != QStringLiteral("00-00-00-00-00-00") && !MacAddressList.contains(a))
            MacAddressList << a;
    }
    return !MacAddressList.isEmpty();
}

void BeepSound(int, int)
{
    platform::ui::beep();
}

void SpeakerOn(int) {}

void SpeakerOff() {}

} // namespace IniFunct
