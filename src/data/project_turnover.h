#pragma once

// The turnover figures of projects, read by one statement: for a list of
// projects, for a partner's projects or for every project, either one record
// per project or one record over the whole selection. The project master's
// page, the project lists and the summary window read all their rows at
// once; dmprojects::GetProjektForgalomInfo is the same statement with one key.

#include <vector>

#include <QtCore/QList>

#include "data/projekt_info.h"

namespace platform::db {
class Connection;
}

namespace dmprojects {

enum class TurnoverScope {
    Projects, // the projects listed in `projects`
    Partner,  // the projects of `partner`
    All,      // every project (row 0, "no project", never)
};

struct TurnoverSelection {
    TurnoverScope scope = TurnoverScope::All;
    QList<int> projects;
    int partner = 0;
    // true: one record per selected project (its `kod` the project's),
    // in the order of the codes; false: one record over the selection.
    bool perProject = false;
};

std::vector<TProjektForgalomInfo> ProjectTurnover(platform::db::Connection& db, const TurnoverSelection& selection);

// A record of zeros (every amount in forints).
TProjektForgalomInfo emptyRecord();

// The whole statement, for a look at its plan.
QString ProjectTurnoverSql();

} // namespace dmprojects
