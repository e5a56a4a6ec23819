#pragma once

// The plain pick of a code-table row that many filters and edits share: the
// picker stands on the code the caller holds and hands back the chosen one.

#include "data/pick_contract.h"

namespace pick {

// The picker `Slot` standing on `code`; a chosen row's code goes into
// `code`. False: nothing was chosen and `code` stays.
template <class Slot>
bool kod(int& code)
{
    PickRequest request;
    request.KeresettKod = code;
    const PickResult r = Slot::pick(request);
    if (!r.picked()) return false;
    code = r.KivalasztottKod.toInt();
    return true;
}

} // namespace pick
