/*
 * Puts fuzz input where path-taking readers can open it and supplies the Qt application object
 * some of them need.
 */
#include "fuzz_target.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace lumaro_fuzz {

QString inputFile(const uint8_t* data, size_t size, const QString& suffix)
{
    // Each call overwrites one file, so finish with a path's contents before asking again.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.") + suffix);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("fuzz: the input file cannot be written");
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

void ensureApplication()
{
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps referring to argc and argv, hence static storage.
    static int argc = 1;
    static char name[] = "lumaro-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

} // namespace lumaro_fuzz
