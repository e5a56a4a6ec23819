#pragma once

// The current user's list-report formats, loaded after login and stored
// slot by slot when the list-report dialog changes one.

#include "printing/report_formats.h"

namespace IniFunct {

// The formats of the logged user (slots 1..120).
inline printing::ReportFormats ReportFormats;

// Loads every named slot of the logged user, under the progress window; a
// failure keeps what was read so far.
void LoadReportFormats();
// Stores one slot of the logged user; nothing for a slot without a name.
void SaveReportFormat(int slot);

} // namespace IniFunct
