#include "data/temp_folder.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IniFunct {

namespace {

enum class Folder { Ours, Missing, Foreign };

// Whether `path` is a folder owned by this user and closed to others; closes
// one of ours that is open wider. Looks at the folder itself, never through
// a symbolic link.
Folder checkFolder(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        return ::lstat(path.constData(), &st) != 0 && errno == ENOENT ? Folder::Missing : Folder::Foreign;
    }
    struct stat st;
    Folder result = Folder::Foreign;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
        if ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0) result = Folder::Ours;
    }
    ::close(fd);
    return result;
}

QString privateFolder(const QString& base)
{
    const QByteArray path = QFile::encodeName(base);
    switch (checkFolder(path)) {
    case Folder::Ours:
        return base;
    case Folder::Missing:
        if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
            if (checkFolder(path) == Folder::Ours) return base;
            break;
        }
        return base; // cannot be made: writes into it fail
    case Folder::Foreign:
        break;
    }
    // Somebody else's entry holds the name: a fresh folder of our own instead.
    QByteArray pattern = path + "-XXXXXX";
    if (::mkdtemp(pattern.data())) return QFile::decodeName(pattern);
    return QFile::decodeName(path + "-XXXXXX");
}

} // namespace

QString GetTempDir()
{
    const QString base = QDir::tempPath() + QStringLiteral("/Lumaro.TMP-") + QString::number(::geteuid());
    // a replacement folder is kept for the rest of the run
    static std::mutex s_mutex;
    static QString s_base, s_folder;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (base != s_base || checkFolder(QFile::encodeName(s_folder)) != Folder::Ours) {
        s_folder = privateFolder(base);
        s_base = base;
    }
    return s_folder + u'/';
}

void WriteTempText(const QString& fileName, const QByteArray& text, bool ownerOnly)
{
    struct Written {
        QByteArray text;
        qint64 size = -1;
        QDateTime modified;
    };
    static std::mutex s_mutex;
    static QHash<QString, Written> s_written; // by path
    const QString path = GetTempDir() + fileName;
    const std::lock_guard<std::mutex> lock(s_mutex);
    const auto last = s_written.constFind(path);
    if (last != s_written.constEnd() && last->text == text) {
        const QFileInfo now(path);
        if (now.exists() && now.size() == last->size && now.lastModified() == last->modified) return;
    }
    s_written.remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(text);
    if (ownerOnly) file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.close();
    if (file.error() != QFileDevice::NoError) return;
    const QFileInfo now(path);
    s_written.insert(path, Written{text, now.size(), now.lastModified()});
}

} // namespace IniFunct
