#pragma once

// The hourglass over the whole application for a scope, for the windows.

#include "data/busy_cursor.h"

namespace dmwindows {

using WaitCursor = dmsql::BusyCursor;

} // namespace dmwindows
