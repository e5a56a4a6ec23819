#include "data/ini_funct_abev.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include "data/ini_funct_settings.h"
#include "data/message_box.h"

namespace IniFunct {

namespace {

QString installedStartFile()
{
    const QString name = QStringLiteral("abevjava_start");
    if (QString onPath = QStandardPaths::findExecutable(name); !onPath.isEmpty()) return onPath;
    const QString inHome = QDir::homePath() + QStringLiteral("/abevjava/") + name;
    return QFileInfo(inHome).isFile() ? inHome : QString();
}

// The form program keeps its sending folder in KRDIR; the files it imports
// are read from the "import" folder next to it.
QString importFolderFromEnvironment()
{
    QString dir = QDir::cleanPath(qEnvironmentVariable("KRDIR"));
    if (dir.isEmpty() || dir == QStringLiteral(".")) return {};
    const int slash = int(dir.lastIndexOf(u'/'));
    if (dir.mid(slash + 1).compare(QStringLiteral("ekuldes"), Qt::CaseInsensitive) == 0) dir.truncate(slash);
    return dir + QStringLiteral("/import");
}

// True when the setting names something that exists; otherwise (when asked)
// the box saying whether it is missing or wrong.
bool settingExists(const QString& value, bool exists, bool show, const QString& missing, const QString& wrong)
{
    if (!value.isEmpty() && exists) return true;
    if (show) ShowBox(value.isEmpty() ? missing : wrong, DialogCaption());
    return false;
}

} // namespace

bool CheckAbevSettings(bool showMessages)
{
    TMainTable& t = MainTable;
    if (t.abev_inditofajl.isEmpty()) t.abev_inditofajl = installedStartFile();
    if (t.abev_import_konyvtar.isEmpty()) {
        const QString dir = importFolderFromEnvironment();
        if (!dir.isEmpty() && QFileInfo(dir).isDir()) t.abev_import_konyvtar = dir;
    }

    // Both are checked, so that both boxes may come one after the other.
    const bool startOk = settingExists(t.abev_inditofajl, QFileInfo(t.abev_inditofajl).isFile(), showMessages,
                                       QStringLiteral("Nincs megadva ABEV indítófájl a beállítások ablakban!"),
                                       QStringLiteral("Az ABEV indítófájl hibás - a beállítások ablakban!"));
    const bool importOk = settingExists(t.abev_import_konyvtar, QFileInfo(t.abev_import_konyvtar).isDir(),
                                        showMessages,
                                        QStringLiteral("Nincs megadva ABEV import könyvtár a beállítások ablakban!"),
                                        QStringLiteral("Az ABEV import könyvtár hibás - a beállítások ablakban!"));
    return startOk && importOk;
}

} // namespace IniFunct
