// The program's entry point. The application shell is not built yet: for now
// the program only shows its main window.
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

#include "data/dm_seams.h"
#include "data/ini_funct_process.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    // The updater the version check offers: downloaded, checked, started.
    dmseam::SetUpdaterHandler([] { return IniFunct::DownloadUpdater(); });
    // The local database server, when the settings name this machine, runs
    // while the program does.
    IniFunct::StartLocalPgServer();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Lumaro"));
    w.setCentralWidget(new QLabel(QStringLiteral("Lumaro")));
    w.resize(800, 600);
    w.show();
    const int rc = app.exec();
    IniFunct::StopLocalPgServer();
    return rc;
}
