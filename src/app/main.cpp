// The program's entry point. The application shell is not built yet: for now
// the program only shows its main window.
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Lumaro"));
    w.setCentralWidget(new QLabel(QStringLiteral("Lumaro")));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
