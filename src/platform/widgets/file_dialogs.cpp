/*
 * Wraps Qt's static file dialogs so that each opens in the folder last used for its purpose. The
 * three dialog functions take the same path: startFolder reads the kept folder from an ini file,
 * the dialog runs, and rememberFolder stores where the user went. Nothing is cached between calls;
 * the ini file is the only shared state and is loaded anew each time.
 */
#include "platform/widgets/file_dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QStandardPaths>
#include <QtCore/QTranslator>

#include "platform/ini/ini_file.h"

namespace platform::ui {

namespace {

const QString kSection = QStringLiteral("Folders");

QString storePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Lumaro/Lumaro_folders.ini");
}

// Purposes are captions; a key must not hold the ini file's own signs.
QString key(const QString& purpose)
{
    // Signs the ini format uses and white space become underscores, so "Lista export" is kept
    // under "Lista_export". Purposes that differ only in such signs share one entry.
    QString k = purpose.trimmed();
    for (QChar& c : k)
        if (c == u'=' || c == u'[' || c == u']' || c == u';' || c.isSpace()) c = u'_';
    return k.isEmpty() ? QStringLiteral("_") : k;
}

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs;
    return QDir::homePath();
}

QString inFolder(const QString& folder, const QString& name)
{
    // Only the last part of the suggestion counts, so a path in it cannot move the dialog
    // elsewhere: "/tmp/a.pdf" offered in "/home/u" gives "/home/u/a.pdf".
    return name.isEmpty() ? folder : QDir(folder).filePath(QFileInfo(name).fileName());
}

} // namespace

QTranslator* installQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto* qt = new QTranslator(app);
    if (!qt->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The translator is already a child of the application and would otherwise stay until exit
        // without use.
        delete qt;
        return nullptr;
    }
    QCoreApplication::installTranslator(qt);
    return qt;
}

QString startFolder(const QString& purpose)
{
    platform::ini::IniFile store(storePath());
    store.load();
    const QString kept = store.value(kSection, key(purpose));
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
    return documentsFolder();
}

void rememberFolder(const QString& purpose, const QString& path, bool isFolder)
{
    // A cancelled dialog returns an empty path, which leaves the kept folder as it was.
    if (path.isEmpty()) return;
    // For the file "/a/b/c.txt" this keeps "/a/b"; with isFolder, "/a/b" is kept as it is.
    const QString folder = isFolder ? QDir(path).absolutePath() : QFileInfo(path).absolutePath();
    platform::ini::IniFile store(storePath());
    store.load();
    if (store.value(kSection, key(purpose)) == folder) return;
    store.setValue(kSection, key(purpose), folder);
    // The settings folder may not exist yet, so it is made before the file is saved.
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    store.save(false);
}

QString openFileName(QWidget* parent, const QString& purpose, const QString& caption, const QString& filter,
                     QFileDialog::Options options)
{
    const QString name = QFileDialog::getOpenFileName(parent, caption, startFolder(purpose), filter, nullptr, options);
    rememberFolder(purpose, name);
    return name;
}

QString saveFileName(QWidget* parent, const QString& purpose, const QString& caption, const QString& filter,
                     const QString& suggestedName, QFileDialog::Options options, QString* selectedFilter)
{
    const QString name = QFileDialog::getSaveFileName(parent, caption, inFolder(startFolder(purpose), suggestedName),
                                                      filter, selectedFilter, options);
    rememberFolder(purpose, name);
    return name;
}

QString existingDirectory(QWidget* parent, const QString& purpose, const QString& caption)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, caption, startFolder(purpose));
    rememberFolder(purpose, folder, true);
    return folder;
}

} // namespace platform::ui
