#pragma once

// The current user's list-report formats, loaded after login and stored
// slot by slot when the list-report dialog changes one.

#include "printing/report_formats.h"

namespace platform::db {
class Connection;
}

namespace IniFunct {

// The formats of the logged user (slots 1..120).
inline printing::ReportFormats ReportFormats;

// Loads every named slot of the logged user from `conn`'s database, under
// the progress window; a failure keeps what was read so far.
void LoadReportFormats(platform::db::Connection& conn);
// Stores one slot of the logged user; nothing for a slot without a name.
void SaveReportFormat(platform::db::Connection& conn, int slot);

} // namespace IniFunct
