#pragma once

// "Listázás" of the stock-movement document browser: the listed documents
// on a list report grouped by movement type with a total per group and a
// grand total, handed to the list-report engine as report 19.

#include <memory>

#include <QtCore/QString>

namespace platform::report {
class Report;
class MemoryDataSource;
}

namespace documents::registers {

class RaktarmozgasBizonylatok;

struct RaktarListazasRiport {
    std::unique_ptr<platform::report::Report> report;
    std::unique_ptr<platform::report::MemoryDataSource> adat;
    int sorok = 0;
};

// The filter line's text from the list's filters.
QString RaktarSzuroSzoveg(RaktarmozgasBizonylatok& lista);
// The report over the rows the list holds now (nothing when it is empty).
RaktarListazasRiport RaktarListazasKeszites(RaktarmozgasBizonylatok& lista);
// The whole action: a pending refresh first, the empty list refused.
void RaktarListazas(RaktarmozgasBizonylatok& lista);

} // namespace documents::registers
