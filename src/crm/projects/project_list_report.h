#pragma once

// The printed project list ("Projektek listája", report 49): the projects the
// filters let through with their sixteen financial figures, read by one
// turnover statement over the listed projects, the filter line, and the
// report's layout (per-partner group, optional page break and subtotals).

#include <memory>

#include "crm/projects/project_list.h"
#include "platform/decimal/decimal.h"

namespace platform::report {
class MemoryDataSource;
class Report;
} // namespace platform::report

namespace crm {

struct ProjectListOptions {
    ProjectFilters filters;
    // The shown names of the code filters, for the filter line.
    QString partnerNev, besorolasNev, statuszNev, utemezesNev, ellenorziNev;
    bool byPartnerName = false; // "Partner név sorrendben"
    bool pageBreak = false;     // "Partnerenkénti lapdobás"
    bool subtotals = false;     // "Partnerenkénti részösszeg"
};

// The sixteen financial columns of a project, in report order.
struct ProjectListFigure {
    const char* field;
    const char* title;
};
const ProjectListFigure (&projectListFigures())[16];
std::vector<platform::Decimal> projectListValues(const TProjektForgalomInfo& info);

ProjectListStatement projectListReportStatement(const ProjectListOptions& options);
// "Helyszín: ", "Leírás: ", ... of every filter in use ("Kód: " alone for a code).
QString projectListFilterLine(const ProjectListOptions& options);

// The rows of the list: the project's columns, its names and the sixteen
// figures. Two statements whatever the number of rows.
std::unique_ptr<platform::report::MemoryDataSource> projectListRows(platform::db::Connection& db,
                                                                    const ProjectListOptions& options);

std::unique_ptr<platform::report::Report> projectListReport(const ProjectListOptions& options);

} // namespace crm
