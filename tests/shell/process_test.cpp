// The built program as processes: one instance per database and host on a
// workstation, told apart by a lock in the runtime folder and raised through
// a local socket. Boxes are answered by the dialog script file, and every box
// the program shows is written to its standard error.
#include <memory>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QLocalSocket>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "platform/ini/ini_file.h"
#include "shell/shell_main.h"
#include "support/test_database.h"

namespace {

// A host name for this machine that is neither "localhost" nor
// "127.0.0.1": the program then leaves the local database server alone and
// connects to the suite's server on the loopback.
const QString kHost = QStringLiteral("127.1");
const QString kSecondStart = QStringLiteral("box: A program egyszerre csak egy példányban futhat !");

class Processes : public ::testing::Test {
protected:
    Processes() : m_first("shell_proc_a"), m_second("shell_proc_b")
    {
        QDir().mkpath(runtimeDir());
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile script(m_root.path() + "/boxes.txt");
        script.open(QIODevice::WriteOnly);
        script.write("# every box is written to standard error; these are answered\n"
                     "*A program egyszerre csak egy p\xc3\xa9ld\xc3\xa1nyban futhat\tOK\n"
                     "*Nincs alapnyomtat\xc3\xb3 defini\xc3\xa1lva\tOK\n"
                     "*Val\xc3\xb3sz\xc3\xadn\xc5\xb1leg nincs internet\tOK\n");
    }
    ~Processes() override
    {
        for (auto& p : m_processes) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    }

    QString runtimeDir() const { return m_root.path() + "/run"; }

    // A workstation user's folders with a connection file naming `database`.
    QString workstation(const std::string& database, const QString& port = {})
    {
        const auto& s = testsupport::serverParams();
        const QString home = m_root.path() + "/home" + QString::number(++m_homes);
        platform::ini::IniFile ini(home + "/config/Lumaro/Lumaro.ini");
        ini.setValue("DataBase", "Host", kHost);
        ini.setValue("DataBase", "Port", port.isEmpty() ? QString::fromStdString(s.port) : port);
        ini.setValue("DataBase", "Database", QString::fromStdString(database));
        ini.setValue("DataBase", "Protocol", "postgresql-8");
        ini.setValue("DataBase", "User", QString::fromStdString(s.user));
        ini.setValue("DataBase", "Password", QString::fromStdString(s.password));
        ini.save(true);
        return home;
    }

    QProcess* start(const QString& home, const QStringList& extraEnvironment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_CONFIG_DIRS", home + "/etc");
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LUMARO_DIALOG_SCRIPT", m_root.path() + "/boxes.txt");
        for (const QString& kv : extraEnvironment) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(LUMARO_EXE), {"/LOCALNET"});
        EXPECT_TRUE(p->waitForStarted(5000));
        m_processes.push_back(std::move(p));
        return m_processes.back().get();
    }

    // Sessions of the program on `database`.
    int sessions(const testsupport::TestDatabase& database)
    {
        PGconn* c = database.connect();
        const std::string n = testsupport::execScalar(
            c, "select count(*) from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid()");
        PQfinish(c);
        return std::stoi(n);
    }
    // Waits up to 30 s for `ready`.
    static bool waitFor(const std::function<bool()>& ready)
    {
        QElapsedTimer t;
        t.start();
        while (!ready()) {
            if (t.elapsed() > 30000) return false;
            QTest::qWait(50);
        }
        return true;
    }
    // Whether the instance of `database` raises its window when knocked.
    static bool raises(const testsupport::TestDatabase& database)
    {
        QLocalSocket s;
        s.connectToServer(shell::InstanceKey(QString::fromStdString(database.name()), kHost));
        if (!s.waitForConnected(2000)) return false;
        s.write("raise\n");
        s.waitForBytesWritten(1000);
        QByteArray answer;
        while (!answer.contains('\n') && s.waitForReadyRead(10000)) answer += s.readAll();
        return answer.startsWith("raised");
    }
    // Up: connected to its database and answering on its socket.
    bool up(QProcess* p, const testsupport::TestDatabase& database)
    {
        return waitFor([&] { return p->state() != QProcess::Running || (sessions(database) > 0 && raises(database)); })
               && p->state() == QProcess::Running;
    }
    static QString errors(QProcess* p) { return QString::fromUtf8(p->readAllStandardError()); }

    QTemporaryDir m_root;
    testsupport::TestDatabase m_first, m_second;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    int m_homes = 0;
};

TEST_F(Processes, ASecondStartOnTheSameDatabaseEndsAndRaisesTheFirstWhileAnotherDatabaseRunsBeside)
{
    const QString home = workstation(m_first.name());
    QProcess* first = start(home);
    ASSERT_TRUE(up(first, m_first)) << errors(first).toStdString();

    // The message only comes once the first instance has raised its window.
    QProcess* second = start(home);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const QString secondSaid = errors(second);
    EXPECT_TRUE(secondSaid.contains(kSecondStart)) << secondSaid.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // Another database on the same workstation runs beside the first.
    QProcess* other = start(workstation(m_second.name()));
    EXPECT_TRUE(up(other, m_second)) << errors(other).toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_FALSE(errors(other).contains(kSecondStart));
    EXPECT_FALSE(errors(first).contains(kSecondStart));
}

TEST_F(Processes, AfterTheFirstIsKilledANewStartProceeds)
{
    const QString home = workstation(m_first.name());
    QProcess* first = start(home);
    ASSERT_TRUE(up(first, m_first)) << errors(first).toStdString();
    first->kill(); // SIGKILL: the lock file and the socket stay behind
    ASSERT_TRUE(first->waitForFinished(5000));
    ASSERT_TRUE(waitFor([&] { return sessions(m_first) == 0; }));
    EXPECT_TRUE(QDir(runtimeDir()).entryList({"*.lock"}, QDir::Files).size() == 1);

    QProcess* again = start(home);
    EXPECT_TRUE(up(again, m_first)) << errors(again).toStdString();
    EXPECT_FALSE(errors(again).contains(kSecondStart));
}

TEST_F(Processes, WithCupsUnreachableTheProgramEndsBeforeAnyConnection)
{
    // A database server that only counts who knocks.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QProcess* p = start(workstation(m_first.name(), QString::number(server.serverPort())),
                        {"CUPS_SERVER=" + m_root.path() + "/no-cups/cups.sock"});
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_EQ(p->exitCode(), 0);
    const QString said = errors(p);
    EXPECT_TRUE(said.contains("box: Nincs alapnyomtató definiálva")) << said.toStdString();
    EXPECT_FALSE(server.waitForNewConnection(200));
    EXPECT_EQ(sessions(m_first), 0);
}

} // namespace
