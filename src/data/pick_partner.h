#pragma once

// The plain partner pick many filters share: every partner type, the active
// ones, standing on the code the filter holds.

#include "data/pick_contract.h"

namespace pick {

// The partner picker standing on `kod`; a chosen partner's code goes into
// `kod`. False: nothing was chosen and `kod` stays.
inline bool partnerKod(int& kod)
{
    PartnerPickRequest request;
    request.KezdoKod = kod;
    const PartnerPickResult r = PartnerPick::pick(request);
    if (!r.picked()) return false;
    kod = r.KivalasztottKod.toInt();
    return true;
}

} // namespace pick
