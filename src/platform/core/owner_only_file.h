#pragma once

// Files that hold personal data (partners' names and addresses, invoices,
// the program log) are readable and writable by their owner only (0600),
// whatever the process's umask, also in a folder the user picked.

#include <QtCore/QFileDevice>
#include <QtCore/QString>

namespace platform {

inline constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens `file` (a QFile or QSaveFile) for writing with `mode` and makes it
// 0600 before anything is written; false when either fails (the file's
// errorString() says why; a refused link leaves it empty). A new QFile is
// created 0600 from the start; an existing one is closed to others before
// it is written. A symbolic link under the name is refused, not followed.
bool openOwnerOnly(QFileDevice& file, QIODevice::OpenMode mode = QIODevice::WriteOnly);

// Makes the file at `path` 0600 (a file written by a library of its own);
// false when it cannot be changed.
bool makeOwnerOnly(const QString& path);

} // namespace platform
