#pragma once

// Pick slots of the project code tables (see pick_contract.h for the
// protocol): the caller may preset the code to stand on (KeresettKod); the
// result is the chosen row's code. The schedule-kind and status pickers list
// only rows in use, the classification picker every row.

#include "data/pick_contract.h"

namespace pick {

struct ProjektUtemezesTag;
using ProjektUtemezesPicker = PickSlot<ProjektUtemezesTag>;
struct ProjektStatuszTag;
using ProjektStatuszPicker = PickSlot<ProjektStatuszTag>;
struct ProjektBesorolasTag;
using ProjektBesorolasPicker = PickSlot<ProjektBesorolasTag>;

} // namespace pick
