#include "platform/core/owner_only_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace platform {

namespace {

// The flags of open(2) for a QFile's write mode: created when missing,
// never through a symbolic link at the last step of the path.
int openFlags(QIODevice::OpenMode mode)
{
    int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    flags |= (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    if (mode & QIODevice::Append) flags |= O_APPEND;
    // As QFile: writing alone empties the file unless it appends or reads.
    if ((mode & QIODevice::Truncate) || !(mode & (QIODevice::Append | QIODevice::ReadOnly))) flags |= O_TRUNC;
    if (mode & QIODevice::NewOnly) flags |= O_EXCL;
    return flags;
}

} // namespace

bool openOwnerOnly(QFileDevice& file, QIODevice::OpenMode mode)
{
    if (auto* plain = qobject_cast<QFile*>(&file)) {
        if (mode & QIODevice::ExistingOnly) mode &= ~QIODevice::OpenMode(QIODevice::ExistingOnly);
        // Created with the mode itself, so that no other user can open it
        // between its creation and the change of its mode; a link planted
        // under the name is refused, not followed.
        const int fd = ::open(QFile::encodeName(plain->fileName()).constData(), openFlags(mode), 0600);
        if (fd < 0) {
            // The file's own error text: a second open that creates nothing
            // and follows nothing (a link or file there: "exists").
            plain->open(mode | QIODevice::NewOnly, kOwnerOnly);
            if (plain->isOpen()) plain->close();
            return false;
        }
        if (::fchmod(fd, 0600) != 0 || !plain->open(fd, mode, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        return true;
    }
    // A save file writes a fresh temporary file and renames it over the
    // name; Qt would write through a link to its target, so a link there
    // is refused.
    if (QFileInfo(file.fileName()).isSymLink()) return false;
    if (!file.open(mode)) return false;
    if (file.setPermissions(kOwnerOnly)) return true;
    // A save file is never closed by hand: its writing is given up and its
    // temporary file goes with it.
    if (auto* save = qobject_cast<QSaveFile*>(&file)) save->cancelWriting();
    else file.close();
    return false;
}

bool makeOwnerOnly(const QString& path)
{
    return QFile::setPermissions(path, kOwnerOnly);
}

} // namespace platform
