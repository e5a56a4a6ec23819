#pragma once

// The layout picker ("Címke nyomtatványok") as the label windows and the
// settings see it: the shell wires it to its window.

#include "data/pick_contract.h"

namespace printing::labels {

struct CimkeTag;
using CimkePicker = pick::PickSlot<CimkeTag>;

} // namespace printing::labels
