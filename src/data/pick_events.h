#pragma once

// Pick slots of the partner events (see pick_contract.h for the protocol):
// the event kinds (the code to stand on as KeresettKod) and one partner's
// event log (preset "PartnerKod"; the entry to stand on as KeresettKod).

#include "data/pick_contract.h"

namespace pick {

struct EsemenyTag;
using EsemenyPicker = PickSlot<EsemenyTag>;
struct EsemenyNaploTag;
using EsemenyNaploPicker = PickSlot<EsemenyNaploTag>;

} // namespace pick
