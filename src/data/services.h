#pragma once

// What the program reaches beyond its rules through: the document printer,
// where paper copies go, the print clock, and the outside steps of the main
// routine. The shell builds the parts it leaves unset at its start
// (shell::BuildServices); tests fill the parts they replace before that, or
// instead of it. One object, so that a test sees in one place what it
// replaced and resets it in one assignment (`app::services() = {}`).

#include <functional>
#include <memory>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/ini_funct_print.h"

namespace printing {
class PrintOutput;
}

namespace app {

struct Services {
    // Prints and previews saved documents and drafts (null: nothing is
    // printed; see IniFunct::PrintBizonylat).
    std::shared_ptr<IniFunct::DocumentPrinter> printer;

    // Where paper copies of the invoice and receipt layouts go (null: CUPS).
    printing::PrintOutput* printOutput = nullptr;
    // The clock of the layouts' print-time fields (invalid: now).
    QDateTime printTime;
    // Told of each page layout an invoice print makes, by the layout's class
    // name and copy number (unset: nobody listens).
    std::function<void(const QString& layout, int copy)> invoiceLaidOut;

    // The main routine's outside steps (shell::ShellMain).
    // The local database server's start and stop (unset: the program's own
    // local server, when the settings name this machine).
    std::function<void()> startLocalPgServer;
    std::function<void()> stopLocalPgServer;
    // The installed printers of the printer check (unset: ask CUPS).
    std::function<QStringList()> installedPrinters;
    // Called once the main window is shown and the loop is about to run
    // (tests drive the program from here).
    std::function<void()> running;
};

// The program's one services object.
Services& services();

} // namespace app
