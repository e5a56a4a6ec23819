// lumaro-local-server start|stop|folder
// The program's own local database server, for the set-up scripts: "start"
// makes the cluster on first use and starts it exactly as the program does at
// its start (the settings of Lumaro.ini), "stop" stops it as the program does
// at its end, "folder" prints the server's folder (its socket is there too).
// Messages go to standard error; the exit code is 0 on success.
#include <cstdio>

#include <QtWidgets/QApplication>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"

int main(int argc, char** argv)
{
    // No window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    app::services().boxAnswer = IniFunct::QtBoxAnswer([](const QString& text, const QString&, QMessageBox::StandardButtons) {
        std::fprintf(stderr, "lumaro-local-server: %s\n", text.toLocal8Bit().constData());
        return QMessageBox::Ok;
    });
    const QString action = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (action == QStringLiteral("start")) return IniFunct::StartLocalPgServer() ? 0 : 1;
    IniFunct::ReadSettings();
    if (action == QStringLiteral("stop")) {
        IniFunct::StopLocalPgServer();
        return 0;
    }
    if (action == QStringLiteral("folder")) {
        std::printf("%s\n", IniFunct::LocalPgFolder().toLocal8Bit().constData());
        return 0;
    }
    std::fprintf(stderr, "usage: lumaro-local-server start|stop|folder\n");
    return 2;
}
