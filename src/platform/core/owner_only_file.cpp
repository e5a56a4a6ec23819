#include "platform/core/owner_only_file.h"

#include <sys/stat.h>

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace platform {

namespace {

// Whether `path` names a symbolic link (lstat: the link itself).
bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether the open file `fd` is the one `path` names now, not reached
// through a link planted there meanwhile.
bool sameFile(int fd, const QString& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && !S_ISLNK(named.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

bool openOwnerOnly(QFileDevice& file, QIODevice::OpenMode mode)
{
    // A link planted under the name is refused, never followed: the file is
    // not opened through it (and, should one be planted between the look and
    // the opening, nothing is written through it).
    if (isLink(file.fileName())) return false;
    auto* plain = qobject_cast<QFile*>(&file);
    // A plain file is created with the mode itself, so that no other user
    // can open it between its creation and the change of its mode.
    const bool opened = plain ? plain->open(mode, kOwnerOnly) : file.open(mode);
    if (!opened) return false;
    if ((!plain || sameFile(plain->handle(), plain->fileName())) && file.setPermissions(kOwnerOnly)) return true;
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
