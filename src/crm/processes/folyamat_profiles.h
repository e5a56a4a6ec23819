#pragma once

// The process windows on the master-table editor: building blocks, process
// templates and processes. The step lists under a template and of a process
// are kept by crm::Folyamatok (folyamat.h).

#include <optional>

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "crm/processes/folyamat.h"
#include "data/windows/rules/master_editor.h"

class TDM;

namespace crm {

master::MasterProfile folyamatBlokkProfile();
master::MasterProfile folyamatDefProfile();
master::MasterProfile folyamatProfile();

// Report 86 under every listed template (or process) prints its steps:
// block name, responsible person and duration ("Név", "Felelős", "Hossz"),
// read for all listed rows in one statement when printing starts.
void lepesekANyomtatasban(master::MasterHooks& h, Folyamatok::Tabla tabla);

// The responsible person's name into felelos_kod_text of the row read.
void felelosNev(TDM& dm, platform::db::Dataset& ds);

// The process list's own filters: the responsible person (0: everybody's)
// and the moment the listed processes are in progress at (none: any).
struct FolyamatListaSzuro {
    int felelos_kod = 0;
    std::optional<QDateTime> folyamatban;
};
void folyamatSzuroSorok(platform::db::Query& q, const FolyamatListaSzuro& szuro);

// After a process is written, in the write's transaction: a process started
// from a template and still without steps gets the template's steps. The
// process row is locked first, so two workstations saving it at once copy
// the steps once.
void masolSablonLepesek(platform::db::Connection& conn, int folyamatKod, int defKod);

// A process's line of the step window: name, start date and start time;
// empty when there is no such process.
QString folyamatSor(platform::db::Connection& conn, int kod);

} // namespace crm
