#pragma once

// The data module's in-memory look-up tables by name only, for code that
// forgets one after changing its table and needs nothing else of the data
// module (dm.h declares the same).

#include "data/dm_fwd.h"

class QString;

// Forgets the in-memory copy of `tabla`; its next use reads the table again.
void CloseLookup(TDM& dm, const QString& tabla);
// Reads every open look-up table again (after a dataset error).
void ReopenAll(TDM& dm);
