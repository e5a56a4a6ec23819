#pragma once

// Declared, but named by climbing out of the folder.
#include "../platform/db/table.h"
