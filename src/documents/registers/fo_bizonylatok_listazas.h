#pragma once

// The printed list of the main documents window: the listed documents
// (those taken over from older systems left out) on an A4 list report,
// grouped by currency with a sub-total per currency when any is not HUF,
// handed to the list-report engine with the kind's report number.

#include <functional>
#include <memory>

#include <QtCore/QString>

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

namespace platform::report {
class Report;
}

namespace documents::registers {

// The report number of the list of a kind; 80 for a kind without one.
int ListazasReportNumber(int fajta);

// The list report over the listed documents; nothing when none is left.
// `devizaCsoport` tells whether it groups by currency. The filter caption
// and sort come from the window (env.listazasKiegeszites).
struct ListazasRiport {
    std::unique_ptr<platform::report::Report> report;
    bool devizaCsoport = false;
    int sorok = 0;
    struct Adat;
    std::shared_ptr<Adat> adat; // the rows the report walks
};
ListazasRiport ListazasKeszites(FoBizonylatKornyezet& env);

// "Listázás": the report through the list-report engine.
void Listazas(FoBizonylatKornyezet& env);

// A register's list report handed to the list-report engine: a notice
// instead when it has no rows, the shared notice without an engine.
// `elotte` runs just before the engine does (a progress window, ...).
struct ListaFuttatas {
    platform::report::Report* report = nullptr;
    int sorok = 0;
    QString fejSav;
    QString osszegSav;
    int reportNumber = 0;
    std::function<void()> elotte;
};
void ListaFuttatasa(const ListaFuttatas& lista);

} // namespace documents::registers
