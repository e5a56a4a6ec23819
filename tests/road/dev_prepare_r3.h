#pragma once

#include "road.h"

namespace road {

// Stages 3 to 7's end state, made headlessly.
void DevPrepareR3(Road& road);

} // namespace road
