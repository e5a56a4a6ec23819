#include "printing/print_settings.h"

#include <QtPrintSupport/QPrinterInfo>

namespace printing {

QString CurrentPrinter;

QStringList PrintOutput::installedPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool PrintOutput::print(const platform::report::Document& doc, const platform::report::PrintJob& job,
                        QString* error)
{
    return platform::report::printDocument(doc, job, error);
}

PrintOutput& defaultPrintOutput()
{
    static PrintOutput out;
    return out;
}

int printerIndex(const QStringList& installed, const QString& name)
{
    return name.isEmpty() ? -1 : int(installed.indexOf(name));
}

} // namespace printing
