// The program's temporary folder: one per user, closed to others, never another user's.

#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "data/temp_folder.h"

namespace {

// Each test points TMPDIR at its own scratch folder, so what GetTempDir makes is created there and
// goes away with m_tmp.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // Read before the next line overwrites it, because TearDown puts this value back.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }

    // Carries no trailing slash, while GetTempDir returns one; for user id 0 this is
    // "<scratch>/Lumaro.TMP-0".
    QString expected() const { return m_tmp.path() + QStringLiteral("/Lumaro.TMP-") + QString::number(geteuid()); }
    // lstat reports a link itself rather than its target. The mask 07777 drops the file type and
    // keeps the permission, setuid, setgid and sticky bits.
    static mode_t mode(const QString& path)
    {
        struct stat st {};
        EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    }
    // The folder in use is a private one of ours.
    static void expectPrivate(const QString& folder)
    {
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }

    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
};

TEST_F(TempFolder, MadePerUserAndClosedToOthers)
{
    const QString dir = IniFunct::GetTempDir();
    EXPECT_EQ(dir, expected() + u'/');
    expectPrivate(expected());
    // A second call has to accept the folder it finds already there, not take it for a foreign one
    // and choose another name.
    EXPECT_EQ(IniFunct::GetTempDir(), dir);
}

TEST_F(TempFolder, OwnFolderOpenToOthersIsClosed)
{
    ASSERT_TRUE(QDir().mkdir(expected()));
    // The mode is set with chmod because the one given at creation is narrowed by the umask.
    ASSERT_EQ(chmod(QFile::encodeName(expected()).constData(), 0777), 0);
    EXPECT_EQ(IniFunct::GetTempDir(), expected() + u'/');
    EXPECT_EQ(mode(expected()), 0700u);
}

TEST_F(TempFolder, SomethingElseUnderTheNameIsNeverUsed)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // Lies in the fixture's folder, not in the loop's, so it is still there for the check after
    // the last case.
    const QString target = m_tmp.path() + QStringLiteral("/elsewhere");
    const Case cases[] = {
        {"a plain file",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"a symbolic link to a folder",
         [&](const QString& p) {
             ASSERT_TRUE(QDir().mkpath(target));
             // The target is our own and has mode 0700, so it would pass a test that follows
             // links; only the link itself gives it away.
             ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0700), 0);
             ASSERT_TRUE(QFile::link(target, p));
         }},
        {"another user's folder",
         [](const QString& p) {
             ASSERT_TRUE(QDir().mkdir(p));
             ASSERT_EQ(chmod(QFile::encodeName(p).constData(), 0700), 0);
             // only root can hand a folder to somebody else; the suite runs as root here
             ASSERT_EQ(chown(QFile::encodeName(p).constData(), 65534, 65534), 0)
                 << "the test needs to run as root";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that no replacement made for an earlier case is found
        // again.
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toUtf8());
        const QString name = tmp.path() + QStringLiteral("/Lumaro.TMP-") + QString::number(geteuid());
        c.make(name);
        const QString dir = IniFunct::GetTempDir();
        ASSERT_TRUE(dir.endsWith(u'/'));
        // The slash has to go before lstat is used, since a path ending in a slash makes it follow
        // a final link.
        const QString folder = dir.chopped(1);
        // Canonical paths are compared so that a different spelling leading to the same place
        // would also be caught.
        EXPECT_NE(QFileInfo(folder).canonicalFilePath(), QFileInfo(name).canonicalFilePath());
        EXPECT_TRUE(folder.startsWith(name + u'-')) << folder.toStdString();
        expectPrivate(folder);
        // the same replacement for the rest of the run
        EXPECT_EQ(IniFunct::GetTempDir(), dir);
    }
    // Shows that nothing was written through the link.
    EXPECT_TRUE(QDir(target).isEmpty());
}

} // namespace
