#pragma once

// The plain warehouse pick many filters and panels share: the picker
// standing on the code they hold.

#include "data/pick_contract.h"

namespace pick {

// The warehouse picker standing on `kod`; a chosen warehouse's code goes
// into `kod`. False: nothing was chosen and `kod` stays.
inline bool raktarKod(int& kod)
{
    PickRequest request;
    request.KeresettKod = kod;
    const PickResult r = RaktarPicker::pick(request);
    if (!r.picked()) return false;
    kod = r.KivalasztottKod.toInt();
    return true;
}

} // namespace pick
