// Starting programs, counting them, opening files, autostart entries and the
// empty registry answers.
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/process/process_support.h"

using namespace IniFunct;

namespace {

// Exercises the program's process, autostart, registry, network and file helpers against real
// child processes and temporary folders, judging them by return codes and by what ends up on disk.
// The argument test builds its child from recorder and reads the result back through readAll,
// which gives an empty string for a file that can't be opened, so callers can poll a file that
// does not exist yet. Environment variables are changed through ScopedEnv, which must outlive the
// calls that depend on them. The current directory and the program folder are process-wide too and
// are reset by hand.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A child that writes each argument it got on its own line, in brackets.
QStringList recorder(const QString& out)
{
    // With sh -c, the first argument after the script becomes $0 and the rest become the
    // positional parameters. So out is the redirection target, and whatever a caller appends to
    // this list is what the loop prints.
    return {QStringLiteral("-c"), QStringLiteral("for a; do printf '[%s]\\n' \"$a\"; done > \"$0\""), out};
}

TEST(RunProcess, PassesArgumentsLiterally)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QString trap = dir.filePath(QStringLiteral("trap"));
    // Three of these would create the trap file if a shell ever parsed them. The empty string at
    // the end must arrive too, as a line holding just [].
    const QStringList args{QStringLiteral("a b"), QStringLiteral("\"quoted\""), QStringLiteral("x; touch ") + trap,
                           QStringLiteral("$(touch ") + trap + u')', QStringLiteral("'single'"),
                           QStringLiteral("`touch ") + trap + u'`', QStringLiteral("ünnepi – ő"), QString()};
    ASSERT_EQ(RunProcess(QStringLiteral("/bin/sh"), recorder(out) + args, dir.path(), true), 0);
    QString expected;
    for (const QString& a : args) expected += u'[' + a + QStringLiteral("]\n");
    EXPECT_EQ(readAll(out), expected);
    EXPECT_FALSE(QFile::exists(trap));
}

TEST(RunProcess, ExitCodesAndFailures)
{
    QTemporaryDir dir;
    EXPECT_EQ(RunProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")}, dir.path(), true), 7);
    // $$ is the shell's own process number, so the child dies by a signal and has no exit code to
    // hand back.
    EXPECT_EQ(RunProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, dir.path(), true),
              kEndedAbnormally);
    // A program that can't be started gives -1 whether or not the caller waits.
    EXPECT_EQ(RunProcess(dir.filePath(QStringLiteral("nothing-here")), {}, dir.path(), true), -1);
    EXPECT_EQ(RunProcess(dir.filePath(QStringLiteral("nothing-here")), {}, dir.path(), false), -1);
    // Without waiting, the answer is kStillActive even for a child that ends at once with 0.
    EXPECT_EQ(RunProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, QString(), false),
              kStillActive);
}

TEST(RunProcess, ServesEventsWhileWaiting)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    EXPECT_EQ(RunProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.5")}, QString(), true), 0);
    // A 20 ms timer could fire about 25 times in the half second. The low bound leaves room for a
    // busy machine, while a wait that blocked the event loop would leave the count at 0.
    EXPECT_GT(ticks, 3);
}

// A window served while waiting may itself serve events long enough to take
// the program's end (a box, a nested loop): the wait still comes back.
TEST(RunProcess, ReturnsWhenTheServedEventsTookTheEnd)
{
    // The zero timer fires once RunProcess serves events. Its 600 ms sleep outlasts the child's
    // 300 ms, so the nested processEvents can consume the child's end before the outer wait sees
    // it. A wait relying only on a later notification would hang here.
    QTimer::singleShot(0, [] {
        QThread::msleep(600);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(RunProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.3; exit 3")}, QString(), true),
              3);
}

TEST(RunStartBat, RunsInTheFolderOrNotAtAll)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("with space; and 'quote'"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(RunStartBat(folder, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd > here; exit 3")}, true),
              3);
    // The canonical path is compared because the temporary folder may lie behind a symbolic link;
    // trimming drops the newline that pwd adds.
    EXPECT_EQ(readAll(folder + QStringLiteral("/here")).trimmed(), QDir(folder).canonicalPath());
    // A folder that is not there runs nothing anywhere else.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // The shell itself could run, so this failure comes from the folder alone.
    EXPECT_EQ(RunStartBat(gone, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd > here")}, true),
              kCouldNotStart);
    EXPECT_EQ(RunStartBat(folder, dir.filePath(QStringLiteral("no-program")), {}, false), kCouldNotStart);
}

TEST(CountRunningProcesses, CountsByNameAndFullPath)
{
    QTemporaryDir dir;
    // A copy of sleep under a name no other process has.
    const QString name = QStringLiteral("lumaroSleep%1").arg(QCoreApplication::applicationPid());
    const QString program = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(CountRunningProcesses(name), 0);
    QProcess first, second;
    for (QProcess* p : {&first, &second}) {
        p->start(program, {QStringLiteral("30")});
        // Waiting for the start matters: before it, the child may not yet run under the copied
        // name and the count could fall short.
        ASSERT_TRUE(p->waitForStarted());
    }
    EXPECT_EQ(CountRunningProcesses(name), 2);
    EXPECT_EQ(CountRunningProcesses(name.toUpper()), 2);
    EXPECT_EQ(CountRunningProcesses(program), 2);
    // Part of a name must not match. With a process number of six digits the name has 17
    // characters, more than the 15 Linux keeps in a process's short name, so comparing short names
    // alone would count this one too.
    EXPECT_EQ(CountRunningProcesses(name.left(name.size() - 1)), 0);
    EXPECT_EQ(CountRunningProcesses(QString()), 0);
    first.kill();
    // Waiting also reaps the child; a killed but unreaped process would still be listed by the
    // system.
    first.waitForFinished();
    EXPECT_EQ(CountRunningProcesses(name), 1);
    second.kill();
    second.waitForFinished();
}

TEST(ShellOpen, HandsPathsAndAddressesToTheOpener)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("opened"));
    // A stand-in opener first on the search path, recording what it got.
    QFile fake(dir.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // Each call appends its argument count and first argument, so "1|" proves that a name with
    // spaces arrived as a single argument.
    fake.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(out).toUtf8());
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScopedEnv path("PATH", (dir.path() + u':' + qEnvironmentVariable("PATH")).toUtf8());

    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // The name is relative, starts with a dash and belongs to no existing file. It is expected to
    // reach the opener as an absolute file URL, which can't be taken for an option.
    EXPECT_TRUE(ShellOpen(QStringLiteral("-x; rm a \"b\".pdf")));
    QDir::setCurrent(oldCwd);
    EXPECT_TRUE(ShellOpen(QStringLiteral("https://example.org/a?b=1")));
    EXPECT_FALSE(ShellOpen(QString()));

    // The opener may still be writing after ShellOpen returns, so the file is polled for up to
    // five seconds. The two lines may come in either order, hence the contains checks below.
    QElapsedTimer t;
    t.start();
    while (readAll(out).count(u'\n') < 2 && t.elapsed() < 5000) QThread::msleep(20);
    const QStringList lines = readAll(out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QString expectedFile = QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath(QStringLiteral("-x; rm a \"b\".pdf")))
                                     .toString(QUrl::FullyEncoded);
    EXPECT_TRUE(lines.contains(QStringLiteral("1|") + expectedFile)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1|https://example.org/a?b=1")));
}

TEST(Autostart, WritesReadsAndDeletesDesktopEntries)
{
    QTemporaryDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    // Quotes, dollar, backtick, percent and backslash all have special meaning in a desktop
    // entry's Exec line, so reading back the same path shows that escaping and unescaping match.
    const QString program = dir.filePath(QStringLiteral("my \"odd\" $HOME `x` 100% \\ sender"));
    // The program only has to exist as a file: it stays empty and is never made executable.
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(SetAutostartEntry(QStringLiteral("NavSender"), program));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("config/autostart/NavSender.desktop"))));
    EXPECT_EQ(GetAutostartEntry(QStringLiteral("NavSender")), program);
    EXPECT_EQ(GetAutostartEntry(QStringLiteral("Other")), QString());

    struct Refused {
        QString name, program;
    };
    for (const Refused& r : {Refused{QString(), program}, Refused{QStringLiteral("../escape"), program},
                             Refused{QStringLiteral("a/b"), program}, Refused{QStringLiteral(".hidden"), program},
                             Refused{QStringLiteral("Missing"), dir.filePath(QStringLiteral("no-such-program"))},
                             Refused{QStringLiteral("Folder"), dir.path()}}) {
        EXPECT_FALSE(SetAutostartEntry(r.name, r.program)) << r.name.toStdString();
    }
    // From config/autostart, the name ../escape would have landed here.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("config/escape.desktop"))));

    EXPECT_TRUE(DeleteAutostartEntry(QStringLiteral("NavSender")));
    EXPECT_EQ(GetAutostartEntry(QStringLiteral("NavSender")), QString());
    EXPECT_FALSE(DeleteAutostartEntry(QStringLiteral("NavSender")));
}

TEST(Registry, AnswersEmpty)
{
    EXPECT_FALSE(ReadRegistryValue(QStringLiteral("HKLM"), QStringLiteral("\\SOFTWARE"), QStringLiteral("x")).isValid());
    EXPECT_EQ(GetProgramFilesDir(), QString());
    EXPECT_EQ(GetApplicationPath(QStringLiteral("wordpad")), QString());
    EXPECT_EQ(GetFileTypeOpenCommand(QStringLiteral(".pdf")), QString());
    EXPECT_TRUE(GetKeyboardLayouts().isEmpty());
    EXPECT_EQ(GetDotNetVersion(), QString());
    EXPECT_FALSE(DownloadDotNet452());
}

TEST(Network, AdapterAddresses)
{
    // The stale entry shows that the list is replaced, not extended; it would also fail the
    // pattern below.
    MacAddressList = {QStringLiteral("stale")};
    const bool any = GetMacAddresses();
    EXPECT_EQ(any, !MacAddressList.isEmpty());
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{2}(-[0-9a-f]{2}){5}$"));
    for (const QString& a : MacAddressList) {
        EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
        // The all-zero address fits the pattern, so it needs its own check.
        EXPECT_NE(a, QStringLiteral("00-00-00-00-00-00"));
    }
}

TEST(Files, PathAndSizeHelpers)
{
    QTemporaryDir dir;
    SetExeDir(dir.path());
    // Only the leading $ and its separator are replaced, by the folder and a slash; the later
    // backslash stays.
    EXPECT_EQ(ExpandExeDirPath(QStringLiteral("$\\FRX\\invoice.fr3")), dir.path() + QStringLiteral("/FRX\\invoice.fr3"));
    EXPECT_EQ(ExpandExeDirPath(QStringLiteral("$/FRX/invoice.fr3")), dir.path() + QStringLiteral("/FRX/invoice.fr3"));
    EXPECT_EQ(ExpandExeDirPath(QStringLiteral("C:\\x")), QStringLiteral("C:\\x"));
    // The folder is global state, so it is cleared for the tests that follow.
    SetExeDir(QString());

    const QString missing = dir.filePath(QStringLiteral("missing"));
    // The flag selects kilobytes. A missing file is -1 in bytes but 0 in kilobytes, so only the
    // byte form tells it from an empty file.
    EXPECT_EQ(GetFileSize(missing, false), -1);
    EXPECT_EQ(GetFileSize(missing, true), 0);
    QFile f(dir.filePath(QStringLiteral("x")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'a'));
    f.close();
    EXPECT_EQ(GetFileSize(f.fileName(), false), 3000);
    // 3000 / 1024 is about 2.9, and the fraction is dropped.
    EXPECT_EQ(GetFileSize(f.fileName(), true), 2);

    for (const QString& ext : {QStringLiteral("pdf"), QStringLiteral(".xml")}) {
        const QString name = GetTempFileNameExt(ext);
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QStringLiteral("TMP")));
        EXPECT_TRUE(name.endsWith(ext.startsWith(u'.') ? ext : u'.' + ext)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(name));
        // The call creates the file as well as naming it, outside this test's folder handling, so
        // it is removed here.
        QFile::remove(name);
    }
}

} // namespace
