#pragma once

// The program's version against the maker's newest release, and the marker
// file of the data-maintenance tools.

#include <QtCore/QString>

#include "data/dm_fwd.h"

// Reads the newest published version from the information database.
void ReadVersionInfo(TDM& dm);
// The program's version text in its short form ("7.74" for 7.7.4).
QString ProgramVersionText();
// Replaces the version the checks compare with (an empty text restores the
// built one); for tests and relabelled builds.
void SetProgramVersionText(const QString& version);

// The marker file that opens the data-maintenance tools on this workstation
// (in the per-user settings folder; its content is ignored).
QString MaintenanceMarkerPath();
