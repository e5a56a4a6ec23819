#pragma once

// A list report run through the list-report engine without showing its
// dialog: the stored (or default) column choice of the report number, laid
// out, then printed, previewed or written as a PDF file. What the balance
// letters and the registers' direct actions use.

#include <QtCore/QString>

namespace platform::db {
class Dataset;
}
namespace platform::report {
class Report;
}
namespace printing {
class PrintOutput;
}

namespace analyses {

enum class DirektMod { Nyomtatas, Elonezet, Pdf };

struct DirektRiport {
    platform::report::Report* report = nullptr;
    platform::db::Dataset* rows = nullptr;
    QString header, detail, summary;
    int reportNumber = 0;
    DirektMod mod = DirektMod::Elonezet;
    QString pdfFajl;                          // for DirektMod::Pdf
    printing::PrintOutput* output = nullptr;  // nullptr: the program's printers
};

// False when nothing was produced (an empty list: the engine told the user).
bool direktFuttatas(const DirektRiport& d);

} // namespace analyses
