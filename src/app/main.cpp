// The program's entry point: everything happens in the shell's main routine,
// which the tests also run in-process.
#include <QtWidgets/QApplication>

#include "shell/shell_main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    return shell::ShellMain(QApplication::arguments().mid(1));
}
