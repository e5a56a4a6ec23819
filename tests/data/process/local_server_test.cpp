// The program's own local database server: made on a fresh data folder,
// started, reached by the program's connection, stopped; and the tries of
// the start.
#include <csignal>
#include <pwd.h>
#include <unistd.h>
#include <utility>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

#include "data/dm_connection_params.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"
#include "platform/db/connection.h"
#include "data/process/process_support.h"

using namespace IniFunct;

namespace {

const QString kFailure = QStringLiteral("A szerver indítása sikertelen, kérem szóljon a rendszergazdájának.");

// Boxes of one test, answered OK and kept.
struct Boxes {
    QStringList texts;
    IniFunct::BoxAnswer previous;
    Boxes()
    {
        previous = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString&, QMessageBox::StandardButtons) {
            texts << text;
            return QMessageBox::Ok;
        }));
    }
    ~Boxes() { app::services().boxAnswer = std::move(previous); }
};

int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

TEST(WaitForLocalServer, ElevenTriesHalfASecondApart)
{
    struct Case {
        int succeedsAt; // 0: never
        bool ok;
        int tries;
    };
    for (const Case c : {Case{1, true, 1}, Case{11, true, 11}, Case{12, false, 11}, Case{0, false, 11}}) {
        int tries = 0;
        QList<int> waits;
        const bool ok = WaitForLocalServer([&] { return ++tries == c.succeedsAt; }, [&](int ms) { waits << ms; });
        EXPECT_EQ(ok, c.ok) << c.succeedsAt;
        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(waits, QList<int>(c.tries, 500));
    }
}

// A home, data and settings folder of the test's own, reachable by the
// server's system user when the tests run as root.
class LocalServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        m_home = std::make_unique<ScopedEnv>("HOME", m_dir.path().toUtf8());
        m_data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/share")).toUtf8());
        m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        m_port = freePort();
        ASSERT_GT(m_port, 0);
        m_saved = MainTable;
    }
    void TearDown() override
    {
        StopLocalPgServer();
        MainTable = m_saved;
    }

    void writeIni(const QString& host, const QString& port = {})
    {
        QDir().mkpath(UserSettingsDir());
        QFile ini(UserSettingsDir() + ConnectionFileName);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[DataBase]\nHost=%1\nPort=%2\nDatabase=helyi_ceg\nProtocol=postgresql-9\n"
                                 "User=helyi_felhasznalo\nPassword=%3\n")
                      .arg(host)
                      .arg(port.isEmpty() ? QString::number(m_port) : port)
                      .arg(m_password)
                      .toUtf8());
    }

    // The program's own connection settings, as the data module uses them.
    bool programConnects(QString* superuser = nullptr)
    {
        platform::db::Connection conn(QStringLiteral("probe"), MainTableConnectionParams());
        try {
            conn.connect();
            if (superuser) {
                auto r = conn.exec(QStringLiteral("SELECT rolsuper::text || ' ' || rolcreatedb::text || ' ' || current_database() "
                                                  "FROM pg_roles WHERE rolname = current_user"));
                *superuser = r.value(0, 0).toString();
            }
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/lumaro-local-server-XXXXXX")};
    std::unique_ptr<ScopedEnv> m_home, m_data, m_config;
    int m_port = 0;
    QString m_password = QStringLiteral("pw 'with' \"quotes\" ; and $x");
    TMainTable m_saved;
};

TEST_F(LocalServer, MadeStartedReachedAndStoppedOnAFreshDataFolder)
{
    ASSERT_TRUE(QFileInfo(PgBinDir() + QStringLiteral("pg_ctl")).isExecutable()) << "PostgreSQL 15 is not installed";
    writeIni(QStringLiteral("LocalHost"));
    ASSERT_TRUE(LocalPgFolder().startsWith(m_dir.path() + QStringLiteral("/share/Lumaro/")))
        << LocalPgFolder().toStdString();
    Boxes boxes;
    int windowShown = 0, windowHidden = 0;
    LocalServerHooks hooks;
    hooks.window = [&](bool visible) { ++(visible ? windowShown : windowHidden); };
    const LocalServerHooks previous = std::exchange(app::services().localServer, hooks);

    EXPECT_TRUE(StartLocalPgServer());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(windowShown, 1);
    EXPECT_EQ(windowHidden, 1);
    const QString folder = LocalPgFolder();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("data/PG_VERSION")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("pg.log")));
    // The program's login owns its database and is no superuser; it may
    // create databases, as the restore's new database needs.
    QString who;
    ASSERT_TRUE(programConnects(&who));
    EXPECT_EQ(who, QStringLiteral("false true helyi_ceg"));
    // The loopback only.
    QFile conf(folder + QStringLiteral("data/postgresql.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("listen_addresses = 'localhost'"));

    // A role made before the restore needed it (no CREATEDB) gets the right
    // at the next start.
    {
        platform::db::ConnectionParams admin;
        admin.host = folder.endsWith(u'/') ? folder.chopped(1) : folder;
        admin.port = m_port;
        admin.user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        admin.database = QStringLiteral("postgres");
        platform::db::Connection c(QStringLiteral("cluster_superuser"), admin);
        c.connect();
        c.exec(QStringLiteral("ALTER ROLE helyi_felhasznalo NOCREATEDB"));
    }
    ASSERT_TRUE(programConnects(&who));
    EXPECT_EQ(who, QStringLiteral("false false helyi_ceg"));

    StopLocalPgServer();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("data/postmaster.pid")));
    EXPECT_FALSE(programConnects());

    // The next start finds the cluster and starts it again; a server that
    // answers only at the eleventh try is no failure.
    int tries = 0;
    hooks.wait = [](int) {};
    hooks.testConnect = [&] {
        if (++tries < 11) return false;
        for (int i = 0; i < 100; ++i) {
            if (programConnects()) return true;
            QThread::msleep(100);
        }
        return false;
    };
    app::services().localServer = hooks;
    EXPECT_TRUE(StartLocalPgServer());
    EXPECT_EQ(tries, 11);
    ASSERT_TRUE(programConnects(&who));
    EXPECT_EQ(who, QStringLiteral("false true helyi_ceg"));
    StopLocalPgServer();
    EXPECT_FALSE(programConnects());
    EXPECT_TRUE(boxes.texts.isEmpty());
    app::services().localServer = previous;
}

TEST_F(LocalServer, OtherHostStartsNothing)
{
    writeIni(QStringLiteral("db.example.org"));
    Boxes boxes;
    EXPECT_FALSE(StartLocalPgServer());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LocalPgFolder()));
}

TEST_F(LocalServer, UnusableSettingsSayTheStartFailed)
{
    ASSERT_TRUE(QFileInfo(PgBinDir() + QStringLiteral("pg_ctl")).isExecutable()) << "PostgreSQL 15 is not installed";
    // A port out of range, a data folder whose name the server's tools
    // would hand to the shell, one too long for the server's socket: nothing
    // is made or started.
    struct Case {
        QString port;
        QString dataHome;
    };
    for (const Case& c : {Case{QStringLiteral("70000"), QStringLiteral("/share")},
                          Case{QString::number(m_port), QStringLiteral("/sh$(touch x)are")},
                          Case{QString::number(m_port), QStringLiteral("/sh\"are")},
                          Case{QString::number(m_port), QStringLiteral("/") + QString(80, u'x')}}) {
        ScopedEnv data("XDG_DATA_HOME", (m_dir.path() + c.dataHome).toUtf8());
        writeIni(QStringLiteral("127.0.0.1"), c.port);
        Boxes boxes;
        LocalServerHooks hooks;
        int tries = 0;
        hooks.testConnect = [&] { return ++tries > 0; };
        hooks.wait = [](int) {};
        const LocalServerHooks previous = std::exchange(app::services().localServer, hooks);
        EXPECT_FALSE(StartLocalPgServer());
        app::services().localServer = previous;
        EXPECT_EQ(tries, 0);
        EXPECT_EQ(boxes.texts, QStringList{kFailure});
        EXPECT_FALSE(QFileInfo::exists(LocalPgFolder() + QStringLiteral("data")));
    }
}

// Whether process `pid` runs, and how many processes it has as children.
bool running(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly)) return false;
    // A process that ended but was not reaped yet is no longer running.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("State:")) return !line.contains("zombie");
    return true;
}

int children(qint64 pid)
{
    int n = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/") + entry + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("PPid:") && line.mid(5).trimmed().toLongLong() == pid) ++n;
    }
    return n;
}

// The end of a log, for a failure's message.
std::string tail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return path.toStdString() + ": (none)";
    const QByteArray all = f.readAll();
    return path.toStdString() + ":\n" + all.right(4000).toStdString();
}

TEST_F(LocalServer, EndedByASignalTheProgramStopsItsServerUnlessAnotherProgramUsesIt)
{
    ASSERT_TRUE(QFileInfo(PgBinDir() + QStringLiteral("pg_ctl")).isExecutable()) << "PostgreSQL 15 is not installed";
    writeIni(QStringLiteral("localhost"));
    ReadSettings(); // the other program's settings are the same
    struct Case {
        int signal;
        bool anotherProgram; // a session of another program on the server
    };
    // The first run makes and starts the cluster, the second finds it running.
    for (const Case c : {Case{SIGHUP, true}, Case{SIGTERM, false}, Case{SIGINT, false}}) {
        SCOPED_TRACE(c.signal);
        QProcess program;
        program.start(QStringLiteral(LUMARO_SIGNAL_PROBE), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // Making a cluster (the first run) takes minutes on a busy machine:
        // its tools may take up to two minutes each before the program gives up.
        QByteArray said;
        while (!said.contains("connected\n") && program.waitForReadyRead(360000)) said += program.readAllStandardOutput();
        const QString folder = LocalPgFolder();
        if (!said.contains("connected")) {
            program.kill();
            program.waitForFinished(10000);
        }
        ASSERT_TRUE(said.contains("connected")) << program.readAllStandardError().toStdString() << "\n"
                                                << tail(folder + QStringLiteral("pg.log")) << "\n"
                                                << tail(LogFilePath());
        QFile pidFile(folder + QStringLiteral("data/postmaster.pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        const qint64 server = pidFile.readLine().trimmed().toLongLong();
        pidFile.close();
        ASSERT_TRUE(running(server));

        std::unique_ptr<platform::db::Connection> other;
        if (c.anotherProgram) {
            other = std::make_unique<platform::db::Connection>(QStringLiteral("other"), MainTableConnectionParams());
            other->connect();
        }
        ASSERT_EQ(::kill(pid_t(program.processId()), c.signal), 0);
        ASSERT_TRUE(program.waitForFinished(180000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        if (c.anotherProgram) {
            // The other program's session goes on.
            EXPECT_TRUE(running(server));
            EXPECT_TRUE(other->ping());
            // It ends before the next run, and the server sees it gone.
            other.reset();
            platform::db::Connection probe(QStringLiteral("probe"), MainTableConnectionParams());
            probe.connect();
            for (int i = 0; i < 100; ++i) {
                const auto r = probe.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                         "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()"));
                if (r.asInteger(0, 0) == 0) break;
                QThread::msleep(50);
            }
        } else {
            // No process of the cluster is left.
            EXPECT_FALSE(running(server));
            EXPECT_EQ(children(server), 0);
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("data/postmaster.pid")));
        }
    }
    EXPECT_FALSE(programConnects());
}

} // namespace
