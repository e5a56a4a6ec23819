#pragma once

// Where the services working in the caller's transaction leave what must wait
// for its end (dm_storno_tx.h tells what is kept there).

#include "data/dm_fwd.h"

namespace dmop {

struct CallerFollowUp;

// The failures and steps waiting for the end of the caller's transaction on
// the data module's main connection (the services working in the caller's
// transaction add theirs; the caller runs them once its transaction is over).
CallerFollowUp& callerFollowUpOf(TDM& dm);

} // namespace dmop
