/*
 * Returns a folder path under the system's temporary directory, creating missing levels first.
 */
#include "data/temp_folder.h"

#include <QtCore/QDir>

namespace IniFunct {

QString GetTempDir()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/Lumaro.TMP");
    QDir().mkpath(folder);
    return folder + u'/';
}

} // namespace IniFunct
