#include "platform/core/owner_only_file.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace platform {

bool openOwnerOnly(QFileDevice& file, QIODevice::OpenMode mode)
{
    // A plain file is created with the mode itself, so that no other user
    // can open it between its creation and the change of its mode.
    auto* plain = qobject_cast<QFile*>(&file);
    const bool opened = plain ? plain->open(mode, kOwnerOnly) : file.open(mode);
    if (!opened) return false;
    if (file.setPermissions(kOwnerOnly)) return true;
    // A save file is never closed by hand: its writing is given up and its
    // temporary file goes with it.
    if (auto* save = qobject_cast<QSaveFile*>(&file)) save->cancelWriting();
    else if (plain) plain->close();
    return false;
}

bool makeOwnerOnly(const QString& path)
{
    return QFile::setPermissions(path, kOwnerOnly);
}

} // namespace platform
