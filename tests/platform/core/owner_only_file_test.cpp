// Files with personal data: made 0600 whatever the umask, an existing file
// closed to others before it is written, and a link planted under the name
// refused, its target left as it was.

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include "platform/core/owner_only_file.h"

namespace {

unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
}

TEST(OwnerOnlyFile, NewOrExistingItIsTheOwnersAloneAndAPlantedLinkIsNotFollowed)
{
    const struct {
        const char* name;
        std::function<bool(const QString& path, const QByteArray& data)> write;
        QByteArray written; // what the file holds after writing "uj" over "regi"
    } writers[] = {
        {"a plain file",
         [](const QString& p, const QByteArray& d) {
             QFile f(p);
             return platform::openOwnerOnly(f) && f.write(d) == d.size();
         },
         "uj"},
        {"a plain file appended to",
         [](const QString& p, const QByteArray& d) {
             QFile f(p);
             return platform::openOwnerOnly(f, QIODevice::WriteOnly | QIODevice::Append) && f.write(d) == d.size();
         },
         "regiuj"},
        {"a save file",
         [](const QString& p, const QByteArray& d) {
             QSaveFile f(p);
             return platform::openOwnerOnly(f) && f.write(d) == d.size() && f.commit();
         },
         "uj"},
    };
    const mode_t old = ::umask(022);
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("partnerek.csv"));
        // New.
        ASSERT_TRUE(w.write(path, "regi"));
        EXPECT_EQ(modeOf(path), 0600u);
        // Over a file others could read.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        ASSERT_TRUE(w.write(path, "uj"));
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(contentOf(path), w.written);
        // A link planted under the name: refused, its target untouched.
        const QString target = dir.filePath(QStringLiteral("masoke.txt"));
        {
            QFile t(target);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write("idegen");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        ASSERT_TRUE(QFile::link(target, link));
        EXPECT_FALSE(w.write(link, "titok"));
        EXPECT_EQ(contentOf(target), QByteArray("idegen"));
        EXPECT_EQ(modeOf(target), 0644u);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    ::umask(old);
}

} // namespace
