#pragma once

// The plain warehouse pick many filters and panels share: the picker
// standing on the code they hold.

#include "data/pick_code.h"

namespace pick {

// The warehouse picker standing on `kod`; a chosen warehouse's code goes
// into `kod`. False: nothing was chosen and `kod` stays.
inline bool raktarKod(int& kod)
{
    return kodValaszt<RaktarPicker>(kod);
}

} // namespace pick
