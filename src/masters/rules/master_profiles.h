#pragma once

// The master tables' profiles: what each reference table's window fixes
// about its table (the query, the table written, rights, audit, mandatory
// fields, report and grid columns), without any widget.

#include <vector>

#include "data/windows/rules/master_editor.h"

namespace masters {

using master::withAuditColumns;

master::MasterProfile afaKulcsProfile();
master::MasterProfile besorolasokProfile();
master::MasterProfile devizaProfile();
master::MasterProfile fizetesmodProfile();
master::MasterProfile fokonyviszamProfile();
master::MasterProfile isoStatuszProfile();
master::MasterProfile megjegyzesSzovegreszekProfile();
master::MasterProfile munkalapStatuszokProfile();
master::MasterProfile uzletkotoProfile();
master::MasterProfile szallitasmodProfile();
master::MasterProfile mozgasnemProfile();
master::MasterProfile devizaArfolyamProfile();
master::MasterProfile irszkodProfile();
master::MasterProfile raktarNevekProfile();

} // namespace masters
