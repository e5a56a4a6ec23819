#pragma once

// The program's one data module, as the shell hands it on: wire files pass it
// to the windows they build, start-up and menu code reach their services
// through it. Only the shell asks for it; everything else takes it from its
// creator.

#include "data/dm_fwd.h"

namespace shell {

// The data module the program started with (throws when none was created).
TDM& dataModule();
// Whether a data module exists yet (false before start-up and in tests that
// build shell code without one).
bool hasDataModule();

} // namespace shell
