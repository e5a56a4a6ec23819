// The set-password tool as the set-up scripts run it: login on the command line, password on
// standard input. Whatever it refuses changes no row.

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include "platform/password/password.h"
#include "support/sql_session.h"

namespace {

// Starts the set-password program as a separate process and checks its exit code, its error text
// and the munkatars rows it leaves behind. One database serves the whole suite: SetUpTestSuite
// adds three employees, run() hands the connection to the program through its environment and
// feeds the password to its standard input, and the helpers read the stored values back. Because
// the rows are shared, the refusal test compares with a snapshot taken at its start, so it holds
// whether or not Anna's password was replaced earlier.
struct Outcome {
    // -1 when the program did not end normally, for example after a crash.
    int exitCode;
    QString error;
};

class SetPassword : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new testsupport::SqlSession("set_password");
        // two employees without a login, the one an empty login would hit
        s_db->scalar("INSERT INTO munkatars (nev, userid, pass) VALUES ('Anna', 'anna', 'regi'),"
                     " ('Béla', '', 'regi'), ('Cecil', '', 'regi')");
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    Outcome run(const QByteArray& login, const QByteArray& input)
    {
        const auto& s = testsupport::serverParams();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // libpq reads its connection settings from these PG variables, so the command line carries
        // the login alone.
        env.insert(QStringLiteral("PGHOST"), QString::fromStdString(s.host));
        env.insert(QStringLiteral("PGPORT"), QString::fromStdString(s.port));
        env.insert(QStringLiteral("PGUSER"), QString::fromStdString(s.user));
        env.insert(QStringLiteral("PGPASSWORD"), QString::fromStdString(s.password));
        env.insert(QStringLiteral("PGDATABASE"), QString::fromStdString(s_db->database().name()));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMARO_SET_PASSWORD_EXE), {QString::fromUtf8(login)});
        EXPECT_TRUE(p.waitForStarted(10000));
        p.write(input);
        // Sends end of input. Without it a program that reads to the end would wait on, as in the
        // cases whose input has no line end.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Stored password values of every employee, by name.
    std::string passwords()
    {
        // Ordering by kod keeps the joined text comparable between calls, since the server
        // promises no row order without it.
        return s_db->scalar("SELECT string_agg(nev || '=' || pass, ' ' ORDER BY kod) FROM munkatars"
                            " WHERE nev IN ('Anna', 'Béla', 'Cecil')");
    }
    QString annasHash() { return QString::fromStdString(s_db->scalar("SELECT pass FROM munkatars WHERE userid = 'anna'")); }

    static testsupport::SqlSession* s_db;
};

testsupport::SqlSession* SetPassword::s_db = nullptr;

TEST_F(SetPassword, RefusedInputChangesNothing)
{
    struct Case {
        const char* name;
        QByteArray login;
        QByteArray input;
        const char* message;
    };
    // The byte cases in detail: C3 opens a two-byte UTF-8 sequence but 28 cannot continue one; C0
    // AF is a two-byte form of "/", which UTF-8 forbids. The NUL case gives its length, 7, because
    // a plain literal would end at the NUL. 1025 bytes are one over the limit.
    const Case cases[] = {
        {"empty login", "", "titok\n", "login name is empty"},
        {"unknown login", "nincs", "titok\n", "no user with login nincs"},
        {"empty password", "anna", "\n", "no password"},
        {"nothing on input", "anna", "", "no password"},
        {"CR LF only", "anna", "\r\n", "no password"},
        {"invalid UTF-8", "anna", "tit\xC3\x28ok\n", "not valid UTF-8"},
        {"overlong encoding", "anna", "\xC0\xAF\n", "not valid UTF-8"},
        {"NUL inside", "anna", QByteArray("ti\0tok\n", 7), "not valid UTF-8"},
        {"over 1 KB", "anna", QByteArray(1025, 'x') + "\n", "longer than 1 KB"},
        {"far over 1 KB", "anna", QByteArray(100000, 'x'), "longer than 1 KB"},
        {"two lines", "anna", "titok\nmasik\n", "more than one line"},
    };
    const std::string before = passwords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.login, c.input);
        // A crash's -1 would pass here as well; the two message checks below are what demand an
        // orderly refusal.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.message))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String("nothing changed"))) << r.error.toStdString();
        EXPECT_EQ(passwords(), before);
    }
}

TEST_F(SetPassword, StoresTheHashOfTheLineWithoutItsEnd)
{
    struct Case {
        const char* name;
        QByteArray input;
        QString password;
    };
    // The line end does not count towards the limit: 1024 characters and CR LF make 1026 bytes and
    // are still accepted.
    const Case cases[] = {
        {"LF", "Jelszó-1\n", QStringLiteral("Jelszó-1")},
        {"CR LF", "Jelszó-2\r\n", QStringLiteral("Jelszó-2")},
        {"no line end", "Jelszó-3", QStringLiteral("Jelszó-3")},
        {"exactly 1 KB", QByteArray(1024, 'y') + "\r\n", QString(1024, QLatin1Char('y'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run("anna", c.input);
        EXPECT_EQ(r.exitCode, 0) << r.error.toStdString();
        // Each case sets a different password for the same employee, so a hash left from the case
        // before would not verify.
        EXPECT_TRUE(platform::verifyPassword(c.password, annasHash()));
        // Catches a carriage return stored as part of the password, which the CR LF input could
        // cause.
        EXPECT_FALSE(platform::verifyPassword(c.password + QLatin1Char('\r'), annasHash()));
    }
    // the employees without a login keep theirs
    EXPECT_EQ(s_db->scalar("SELECT string_agg(pass, ' ') FROM munkatars WHERE userid = '' AND nev IN ('Béla', 'Cecil')"),
              "regi regi");
}

} // namespace
