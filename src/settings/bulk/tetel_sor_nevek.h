#pragma once

// The bulk tools' item lists all start their rows with the item's key and
// printed names: kod, lang_0000040e, sor2, sor3 and sor4.

#include "data/tetel_sor_nevek.h"

namespace bulk {

using tetelsor::tetelSorNevek;

} // namespace bulk
