#pragma once

// The three project code tables (schedule kinds, statuses, classifications)
// on the master-table editor: what each fixes about its table and the rules
// it adds (the defaults of a new row, the in-use and automatic-planning
// texts, the pick list of rows in use, the single default status).

#include <QtCore/QVariant>

#include "data/windows/rules/master_editor.h"

namespace crm {

enum class ProjectCodeTable { Utemezes, Statusz, Besorolas };

master::MasterProfile codeTableProfile(ProjectCodeTable table);
master::MasterHooks codeTableHooks(ProjectCodeTable table);

// "Használat": "Használatban" (1), "Nem használt" (0), empty otherwise.
QString hasznalatText(const QVariant& value);
// "Automata tervezés": "Bekapcsolva" (1), "Kikapcsolva" (0), empty otherwise.
QString automataText(const QVariant& value);

// After a delete, inside its transaction: when no status is the default any
// more, the status with the smallest code (row 0 included) becomes it.
void promoteDefaultStatus(platform::db::Connection& db);

} // namespace crm
