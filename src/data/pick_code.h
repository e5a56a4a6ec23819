#pragma once

// The plain pick of a code many windows share: the picker standing on the
// code the window holds, the chosen row's code taken back.

#include "data/pick_contract.h"

namespace pick {

// The picker `Slot` (a PickSlot such as RaktarPicker) standing on `kod`; the
// chosen row's code goes into `kod`. False: nothing was chosen and `kod`
// stays.
template <class Slot>
bool kodValaszt(int& kod)
{
    PickRequest request;
    request.KeresettKod = kod;
    const PickResult r = Slot::pick(request);
    if (!r.picked()) return false;
    kod = r.KivalasztottKod.toInt();
    return true;
}

} // namespace pick
