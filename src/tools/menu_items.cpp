// Prints the main-menu items this version does not have yet, as the README
// lists them; with "--update FILE" rewrites that list inside FILE.
#include <cstdio>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include "shell/shell_main.h"
#include "shell/window_registry.h"

// Registers the windows before asking for the list, then either prints it or passes the file's
// text through the shell's rewriting function and saves the result. Exit code 2 means wrong
// arguments, 1 a file that could not be read, updated or written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    shell::RegisterWindows();
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(qPrintable(shell::NotAvailableList().join(u'\n') + u'\n'), stdout);
        return 0;
    }
    if (args.size() != 2 || args[0] != QLatin1String("--update")) {
        std::fputs("usage: lumaro-menu-items [--update README.md]\n", stderr);
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString updated = shell::WithNotAvailableList(QString::fromUtf8(in.readAll()));
    in.close();
    // An empty result is the sign that the list's place was not found; stopping here keeps the
    // file from being overwritten with nothing.
    if (updated.isEmpty()) {
        std::fprintf(stderr, "%s has no list markers\n", qPrintable(args[1]));
        return 1;
    }
    // QSaveFile replaces the target only at commit, so a failed write leaves the old file whole.
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(updated.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
